// The site component without servers: answer validation and storing, the
// reconnect state, and the name-server answers fed straight to its handlers.
#include <gtest/gtest.h>

#include <cstring>

#include "SiteFixture.h"
#include "base/Gbk.h"
#include "base/IniFile.h"
#include "base/TextScrambler.h"
#include "counter/loginsvr/LoginServer.h"
#include "counter/loginsvr/NameServer.h"
#include "support/Unpacked.h"

using namespace pravex;
using namespace pravex::sites;
using namespace pravex::sites::test;

namespace {

// Produces bytes in the form validateRecv and SaveRecvInfo receive: the text is converted to GBK
// and then passed through TextScrambler's encodeBytes.
QByteArray scrambled(const QString& text) { return TextScrambler().encodeBytes(toGbk(text)); }

class ConnectSiteUnit : public SiteFixture {
protected:
    void SetUp() override {
        SiteFixture::SetUp();
        // A site entry is semicolon-separated: display name, host, port and site type, then an
        // optional last field that useSite in the name-server tests fills with a cipher kind.
        addSite(QStringLiteral("一号#One;10.9.9.9;7000;LoginSvr;"));
        addSite(QStringLiteral("二号#Two;127.0.0.1;%1;LoginSvr;").arg(loginsvr::closedLoopbackPort()));
    }
    // Builds one name-server front record and hands it straight to the Vorn handler's OnFront, as
    // if the name server had answered. Kind '0' is used here for trading fronts and '1' for market
    // data, and last closes that kind's list. The network operator is always "1".
    void feedFront(char kind, const QString& address, bool last, int requestId = 0, const QString& store = {}) {
        loginsvr::NameServerFront f;
        f.kind = kind;
        f.address = address;
        f.netOperator = QStringLiteral("1");
        f.certStore = store;
        const CFrontInfoField r = loginsvr::toFrontRecord(f);
        // Value-initialised, so ErrorID is zero and the answer counts as a success.
        TRspInfo ok{};
        site->Vorn().OnFront(&r, &ok, requestId, last);
    }
};

}  // namespace

// The answer "a;b;1#2#3" fails validation and raises exactly one Error. Feeding the same bytes to
// SaveRecvInfo afterwards stores no account and starts no safe-level init.
TEST_F(ConnectSiteUnit, InvalidAnswerIsReportedAndNothingIsStored) {
    CConnectSite& s = makeSite();
    EXPECT_FALSE(s.validateRecv(scrambled(QStringLiteral("a;b;1#2#3"))));
    ASSERT_EQ(spi.outcomeCount(), 1);
    EXPECT_EQ(spi.firstOutcome().kind, SiteEvent::Error);
    s.SaveRecvInfo(scrambled(QStringLiteral("a;b;1#2#3")));
    // The host's recorded fields are read under host.m, the mutex that guards them.
    std::lock_guard lock(host.m);
    EXPECT_EQ(host.safeLevelInits, 0);
    EXPECT_TRUE(host.storedAccount.isEmpty());
}

// Each row is judged against the pin left by the rows before it, so the order of the cases
// matters.
TEST_F(ConnectSiteUnit, AnAnswerCannotWeakenTheTradingFrontOnceTlsIsPinned) {
    CConnectSite& s = makeSite();
    // Connect and disconnect once so the site remembers index 0; its type, host and port form the
    // key of the pin checked at the end.
    s.ConnectSite(0);
    s.DisConnectSite();
    // Builds a full answer whose trading front carries the given safe mode and CA path, formatted
    // and scrambled like a server reply.
    const auto answer = [](const QString& mode, const QString& ca) {
        LoginSvrSiteInfo site;
        site.Trade.Host = site.Md.Host = QStringLiteral("10.9.9.9");
        site.Trade.Port = 7001;
        site.Md.Port = 7002;
        site.Trade.SafeMode = mode;
        site.Trade.SafeString2 = ca;
        return scrambled(formatLoginSvrAnswer(site));
    };
    struct Case {
        const char* name;
        QString mode, ca;
        bool accepted;
    };
    // Row three shows that the mode compares without regard to case or surrounding spaces. Rows
    // four to six each try a weaker or different setting after the pin, and each must be refused.
    const Case cases[] = {
        {"plain before any pin", QString(), QString(), true},
        {"first TLS answer pins mode and CA", QStringLiteral("ssl"), QStringLiteral("/etc/ca"), true},
        {"the same again", QStringLiteral(" SSL "), QStringLiteral("/etc/ca"), true},
        {"plain TCP", QString(), QString(), false},
        {"another CA", QStringLiteral("ssl"), QStringLiteral("/tmp/evil-ca"), false},
        {"an unknown mode", QStringLiteral("none"), QStringLiteral("/etc/ca"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counting the events before each call proves that an accepted answer adds no event and a
        // refused one adds exactly one.
        const std::size_t before = spi.events().size();
        EXPECT_EQ(s.validateRecv(answer(c.mode, c.ca)), c.accepted);
        const std::vector<SiteEvent> events = spi.events();
        ASSERT_EQ(events.size(), before + (c.accepted ? 0 : 1));
        if (!c.accepted) {
            EXPECT_EQ(events.back().kind, SiteEvent::Error);
            EXPECT_TRUE(events.back().text.contains(QStringLiteral("降低交易通道的安全设置"))) << events.back().text.toStdString();
        }
    }
    // The pin stays in the client ini under SitePins as "mode|CA", keyed "type|host|port". It
    // still reads ssl|/etc/ca after the three refused rows.
    const IniFile ini(config->clientIniPath());
    EXPECT_EQ(ini.readString(QStringLiteral("SitePins"), QStringLiteral("LoginSvr|10.9.9.9|7000")),
              QStringLiteral("ssl|/etc/ca"));
}

TEST_F(ConnectSiteUnit, RefusalWithNewlinesInTheUrlStaysOneIniValue) {
    CConnectSite& s = makeSite();
    s.ConnectSite(0);  // remembers the site (its address goes into a type-3 URL)
    s.DisConnectSite();
    // The answer starts with FALSE, so validation fails, and the outcome is a VersionCheck with
    // code 1 rather than an Error.
    EXPECT_FALSE(s.validateRecv(scrambled(QStringLiteral("FALSE#新版本#1#1#http://x/a\r\n[Param]\r\nDebug=1"))));
    const IniFile ini(config->clientIniPath());
    // Each CR and each LF became a space, so "a\r\n[" is now "a  [". The value stays on one ini
    // line.
    EXPECT_EQ(ini.readString(QStringLiteral("在线升级"), QStringLiteral("URL")),
              QStringLiteral("http://x/a  [Param]  Debug=1"));
    // No [Param] section with Debug=1 came into being from the URL text.
    EXPECT_FALSE(ini.readBool(QStringLiteral("Param"), QStringLiteral("Debug"), false));
    EXPECT_EQ(spi.firstOutcome().kind, SiteEvent::VersionCheck);
    EXPECT_EQ(spi.firstOutcome().code, 1);
}

TEST_F(ConnectSiteUnit, ConnectSiteOnAnEmptyListDoesNothingAndAnIndexBeyondTheListBecomesZero) {
    // With no sites at all, ConnectSite(0) neither starts connecting nor writes a progress line.
    config->LoginServers.clear();
    CConnectSite& s = makeSite();
    s.ConnectSite(0);
    EXPECT_FALSE(s.Connecting());
    EXPECT_TRUE(host.lines.empty());
    addSite(QStringLiteral("一号#One;127.0.0.1;%1;LoginSvr;").arg(loginsvr::closedLoopbackPort()));
    // Index 5 is past the one-entry list, so the site falls back to index 0, prints its connecting
    // line and fails on the closed port.
    s.ConnectSite(5);
    EXPECT_EQ(s.SiteIndex(), 0);
    ASSERT_TRUE(spi.waitOutcome(3000));
    EXPECT_EQ(spi.firstOutcome().code, kLoginSvrConnectFailed);
    std::lock_guard lock(host.m);
    ASSERT_FALSE(host.lines.empty());
    EXPECT_EQ(host.lines.front(), QStringLiteral("正在连接服务器：[一号#One]..."));
}

TEST_F(ConnectSiteUnit, ReconnectStateFollowsTheLinks) {
    CConnectSite& s = makeSite();
    // Index 1 is the closed loopback port, so the exchange ends fast and leaves the site idle for
    // the reconnect checks.
    s.ConnectSite(1);  // closed port: ends quickly
    ASSERT_TRUE(spi.waitOutcome(3000));

    // Not logged in: nothing.
    s.ReConnectSite();
    // host.loggedIn is false, so ReConnectSite does not reconnect the sessions.
    EXPECT_EQ(host.connectTradeAndMd, 0);

    // While logged in with trading up and market data down, each call reconnects only the trade
    // and md sessions and counts up to kMdReconnectLimit.
    host.loggedIn = true;
    host.tradeUp = true;
    host.mdUp = false;
    for (int i = 1; i <= CConnectSite::kMdReconnectLimit; ++i) {
        s.ReConnectSite();
        EXPECT_EQ(host.connectTradeAndMd, i);
        EXPECT_EQ(s.ReconnectCount(), i);
    }
    // The fourth time the whole site is asked again and the count restarts.
    const std::size_t linesBefore = host.lines.size();
    s.ReConnectSite();
    EXPECT_EQ(s.ReconnectCount(), 0);
    // connectTradeAndMd stays at the limit, which shows this call did not take the session-only
    // path. The new lines come from the site connect it started.
    EXPECT_EQ(host.connectTradeAndMd, CConnectSite::kMdReconnectLimit);
    EXPECT_GT(host.lines.size(), linesBefore);
    // While that attempt runs nothing more happens.
    if (s.Connecting()) {
        s.ReConnectSite();
        EXPECT_EQ(s.ReconnectCount(), 0);
    }
    // Polls for up to about 2 s (100 × 20 ms) so the attempt ends before the next case.
    for (int i = 0; i < 100 && s.Connecting(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));

    // Trading down: full reconnect at once.
    host.tradeUp = false;
    // With trading down the count is skipped: it stays 0 and a full site reconnect starts at once.
    s.ReConnectSite();
    EXPECT_EQ(s.ReconnectCount(), 0);
    for (int i = 0; i < 100 && s.Connecting(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));

    s.IsChangeSite();
    std::lock_guard lock(host.m);
    EXPECT_EQ(host.lines.back(), QStringLiteral("切换服务器完成！"));
}

// The site is ready only after both the trading list ('0') and the market-data list ('1') have
// ended with last set.
TEST_F(ConnectSiteUnit, NameServerListsCompleteAfterTradingAndMarketData) {
    config->LoginServers.clear();
    addSite(QStringLiteral("名称#N;127.0.0.1;9;Vorn;"));
    auto prober = std::make_shared<ScriptedProber>();
    // 7002 answers faster than 7001 in this script, so 7002 is expected as the trading front.
    prober->delays = {{7001, 30}, {7002, 10}, {7102, 1}};
    CConnectSite& s = makeSite(prober);
    feedFront('0', QStringLiteral("127.0.0.1:7001"), false);
    feedFront('0', QStringLiteral("127.0.0.1:7002"), true);
    EXPECT_EQ(spi.outcomeCount(), 0);  // one list is not enough
    // The first market-data front has a certificate store: used without a probe.
    feedFront('1', QStringLiteral("127.0.0.1:7101"), false, 0, QStringLiteral("ab"));
    // 7102 has the smallest scripted delay, yet 7101 becomes the market-data front, because a
    // market-data front with a certificate store is taken as it is.
    feedFront('1', QStringLiteral("127.0.0.1:7102"), true);
    ASSERT_EQ(spi.outcomeCount(), 1);
    EXPECT_EQ(spi.firstOutcome().kind, SiteEvent::Ready);
    EXPECT_EQ(unpacked(s.Values().Trade.Port), 7002);
    EXPECT_EQ(unpacked(s.Values().Md.Port), 7101);
    // One probe call, for the trading list; the market-data list needed none.
    EXPECT_EQ(prober->calls, 1);
}

// A refused answer to kUpgradeFrontRequest, with a null front, reaches the spi as no outcome at
// all.
TEST_F(ConnectSiteUnit, UpgradeListErrorsAreLoggedOnly) {
    makeSite();
    TRspInfo refused{};
    refused.ErrorID = 5;
    std::strcpy(refused.ErrorMsg, "no");
    site->Vorn().OnFront(nullptr, &refused, kUpgradeFrontRequest, true);
    EXPECT_EQ(spi.outcomeCount(), 0);
}

