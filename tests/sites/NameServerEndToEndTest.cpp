// A name-server site over loopback: front lists, site parameters, probing of
// live and dead fronts, cipher kinds, refusals and an absent server.
#include <gtest/gtest.h>

#include "SiteFixture.h"
#include "counter/loginsvr/LoginServer.h"
#include "counter/loginsvr/NameServer.h"
#include "support/Unpacked.h"

using namespace pravex;
using namespace pravex::sites;
using namespace pravex::sites::test;
using pravex::loginsvr::NameServer;
using pravex::loginsvr::NameServerConfig;
using pravex::loginsvr::NameServerFront;

namespace {

// A listening socket: connects to it succeed (the kernel completes them).
struct LiveFront {
    // listenTcp on port 0 takes a free port and writes it into port; any error text is ignored.
    LiveFront() {
        std::string e;
        fd = net::listenTcp("127.0.0.1", 0, port, e);
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port); }
    // Holding fd keeps the socket listening for as long as the object lives.
    net::Fd fd;
    std::uint16_t port = 0;
};

// An address on the closed loopback port: a front that never answers.
QString deadAddress() { return QStringLiteral("127.0.0.1:%1").arg(loginsvr::closedLoopbackPort()); }

// Starts a name server on a free loopback port. useSite then makes it the only site, with an
// optional last field naming a secure-channel kind.
class NameServerSite : public SiteFixture {
protected:
    void SetUp() override {
        SiteFixture::SetUp();
        QString error;
        ASSERT_TRUE(ns.start(QStringLiteral("127.0.0.1"), 0, &error)) << error.toStdString();
    }
    void TearDown() override {
        SiteFixture::TearDown();
        ns.stop();
    }
    void useSite(const QString& secure = {}) {
        config->LoginServers.clear();
        addSite(QStringLiteral("名称服务#Name server;127.0.0.1;%1;Vorn;%2").arg(ns.port()).arg(secure));
    }
    NameServer ns;
};

}  // namespace

// The real prober must pick the live trading and upgrade fronts over the dead entries of the same
// kinds.
TEST_F(NameServerSite, LiveFrontsWinOverDeadOnesAndSiteParametersAreTaken) {
    LiveFront trade, md, upgrade;
    NameServerConfig c;
    // Entries give kind, address, display name and network operator; the next test also sets a
    // cipher kind and a certificate store.
    c.fronts = {
        {'0', deadAddress(), QStringLiteral("死站"), QStringLiteral("1")},
        {'0', trade.address(), QStringLiteral("交易"), QStringLiteral("2")},
        {'1', md.address(), QStringLiteral("行情"), QStringLiteral("1")},
        {'3', deadAddress(), {}, {}},
        {'3', upgrade.address(), {}, {}},
    };
    // Site parameters with all three flags '1' and minimum version 1.0.0.0. The options and notice
    // checked below come from them.
    c.siteParam = loginsvr::makeSiteParam('1', '1', '1', QStringLiteral("1.0.0.0"), QStringLiteral("通知"));
    ns.setConfig(c);
    useSite();
    makeSite().ConnectSite(0);  // the real prober
    ASSERT_TRUE(spi.waitOutcome(10000));
    ASSERT_EQ(spi.firstOutcome().kind, SiteEvent::Ready) << spi.firstOutcome().text.toStdString();
    const SiteConnectionValues v = site->Values();
    EXPECT_EQ(v.SiteType, QStringLiteral("Vorn"));
    EXPECT_EQ(v.Trade.Address(), trade.address());
    EXPECT_EQ(v.Trade.DisplayAddress, QStringLiteral("交易"));
    EXPECT_EQ(v.Md.Address(), md.address());
    EXPECT_TRUE(v.Options.UnifiedAuth);
    EXPECT_TRUE(v.Options.RiskRatio);
    EXPECT_EQ(v.Options.ProxyClientAllowed, std::optional<bool>(true));
    EXPECT_EQ(v.Notice, QStringLiteral("通知"));
    EXPECT_EQ(v.Options.Option27, QStringLiteral("15"));
    EXPECT_TRUE(v.Options.ReverseAllowed);
    EXPECT_EQ(ns.lastAccount(), QStringLiteral("8001"));
    // Both trading fronts are kept, though only one answered.
    EXPECT_EQ(site->TradeFronts().size(), 2u);
    std::lock_guard lock(host.m);
    // Exactly one upgrade front reaches host, the live one, together with the account.
    ASSERT_EQ(host.upgrades.size(), 1u);
    EXPECT_EQ(host.upgrades[0].first.Address(), upgrade.address());
    EXPECT_EQ(host.upgrades[0].second, QStringLiteral("8001"));
    EXPECT_EQ(host.storedSite, QStringLiteral("名称服务#Name server"));
    EXPECT_EQ(host.safeLevelInits, 1);
    // A minimum version older than ours raises no version check.
    for (const SiteEvent& e : spi.events()) EXPECT_NE(e.kind, SiteEvent::VersionCheck);
}

TEST_F(NameServerSite, SecureChannelSiteTakesTheFirstFrontOfItsKindWithoutProbing) {
    NameServerConfig c;
    c.fronts = {
        {'0', QStringLiteral("127.0.0.1:7001"), {}, QStringLiteral("1"), QStringLiteral("xasjgmssl")},
        {'0', QStringLiteral("127.0.0.1:7002"), {}, QStringLiteral("1"), QStringLiteral("gergmssl")},
        {'0', QStringLiteral("127.0.0.1:7003"), {}, QStringLiteral("1"), QStringLiteral("gergmssl")},
        {'1', QStringLiteral("127.0.0.1:7101"), {}, QStringLiteral("1"), {}, QStringLiteral("store.pfx")},
        {'1', QStringLiteral("127.0.0.1:7102"), {}, QStringLiteral("1")},
    };
    c.siteParam = loginsvr::makeSiteParam('0', '0', '0', QStringLiteral("9.0.0.0"));
    ns.setConfig(c);
    // The site asks for gergmssl, so only trading fronts of that kind are kept. The first of them
    // (7002) is taken, and market data takes 7101 with its store; the prober is never called.
    useSite(QStringLiteral("gergmssl"));
    auto prober = std::make_shared<ScriptedProber>();
    makeSite(prober).ConnectSite(0);
    ASSERT_TRUE(spi.waitOutcome(5000));
    // A newer minimum version is reported first, then the site is ready.
    for (int i = 0; i < 50 && spi.outcomeCount() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::vector<SiteEvent> events = spi.events();
    // events[0] is an earlier event not checked here.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[1].kind, SiteEvent::VersionCheck);
    EXPECT_EQ(events[1].text, QStringLiteral("9.0.0.0"));
    EXPECT_EQ(events[2].kind, SiteEvent::Ready);
    EXPECT_EQ(site->TradeFronts().size(), 2u);  // only the gergmssl fronts are kept
    EXPECT_EQ(unpacked(site->Values().Trade.Port), 7002);
    EXPECT_EQ(unpacked(site->Values().Md.Port), 7101);
    EXPECT_EQ(prober->calls, 0);
}

// Only the market-data front answers, so the site stops with an Error before login and is no
// longer connecting.
TEST_F(NameServerSite, NoAnsweringFrontFailsBeforeLogin) {
    NameServerConfig c;
    c.fronts = {{'0', QStringLiteral("127.0.0.1:7001"), {}, QStringLiteral("1")},
                {'1', QStringLiteral("127.0.0.1:7101"), {}, QStringLiteral("1")}};
    ns.setConfig(c);
    useSite();
    auto prober = std::make_shared<ScriptedProber>();
    prober->delays = {{7101, 5}};  // the market-data front answers, no trading front does
    makeSite(prober).ConnectSite(0);
    ASSERT_TRUE(spi.waitOutcome(5000));
    EXPECT_EQ(spi.firstOutcome().kind, SiteEvent::Error);
    EXPECT_EQ(spi.firstOutcome().text, QStringLiteral("交易或行情站点全部测速失败，请选择其他站点尝试登陆！"));
    EXPECT_FALSE(site->Connecting());
}

// The one upgrade front does not answer. It stays in UpgradeFronts, but none is handed to host.
TEST_F(NameServerSite, UpgradeFrontsThatDoNotAnswerChooseNothingAndRaiseNothing) {
    NameServerConfig c;
    c.fronts = {{'0', QStringLiteral("127.0.0.1:7001"), {}, QStringLiteral("1")},
                {'1', QStringLiteral("127.0.0.1:7101"), {}, QStringLiteral("1")},
                {'3', QStringLiteral("127.0.0.1:7301"), {}, {}}};
    ns.setConfig(c);
    useSite();
    auto prober = std::make_shared<ScriptedProber>();
    prober->delays = {{7001, 3}, {7101, 4}};
    makeSite(prober).ConnectSite(0);
    ASSERT_TRUE(spi.waitOutcome(5000));
    EXPECT_EQ(spi.firstOutcome().kind, SiteEvent::Ready);
    EXPECT_EQ(site->UpgradeFronts().size(), 1u);
    std::lock_guard lock(host.m);
    EXPECT_TRUE(host.upgrades.empty());
}

// Both kinds are refused with the same error, yet only one Error is reported, its text prefixed
// with [Vorn].
TEST_F(NameServerSite, ARefusedFrontListIsReportedOnce) {
    NameServerConfig c;
    c.fronts = {{'0', QStringLiteral("127.0.0.1:7001"), {}, QStringLiteral("1")}};
    ns.setConfig(c);
    ns.refuseKind('0', 1001, QStringLiteral("账户不存在"));
    ns.refuseKind('1', 1001, QStringLiteral("账户不存在"));
    useSite();
    makeSite(std::make_shared<ScriptedProber>()).ConnectSite(0);
    ASSERT_TRUE(spi.waitOutcome(5000));
    // The 200 ms wait lets a second report, from the other refused kind, show up if one were sent.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(spi.outcomeCount(), 1);
    EXPECT_EQ(spi.firstOutcome().kind, SiteEvent::Error);
    EXPECT_EQ(spi.firstOutcome().text, QStringLiteral("[Vorn]获得站点信息失败：账户不存在"));
    EXPECT_FALSE(site->Connecting());
}

// Nothing listens at the name-server address. The result is one Error with the connect-failure
// prefix, and no other outcome within 300 ms.
TEST_F(NameServerSite, AnAbsentNameServerIsAConnectError) {
    config->LoginServers.clear();
    addSite(QStringLiteral("无服务;127.0.0.1;%1;Vorn;").arg(loginsvr::closedLoopbackPort()));
    makeSite(std::make_shared<ScriptedProber>()).ConnectSite(0);
    ASSERT_TRUE(spi.waitOutcome(8000));
    EXPECT_EQ(spi.firstOutcome().kind, SiteEvent::Error);
    EXPECT_TRUE(spi.firstOutcome().text.startsWith(QStringLiteral("[Vorn]连接失败！原因："))) << spi.firstOutcome().text.toStdString();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(spi.outcomeCount(), 1);
}
