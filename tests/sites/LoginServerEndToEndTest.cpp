// A login-server site over loopback: the fronts arrive, every scripted fault
// ends in exactly one clear outcome within its time-out, a proxy carries the
// exchange.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "SiteFixture.h"
#include "app/CommKey.h"
#include "base/IniFile.h"
#include "counter/loginsvr/LoginServer.h"
#include "support/Unpacked.h"

using namespace pravex;
using namespace pravex::sites;
using namespace pravex::sites::test;
using pravex::loginsvr::LoginServer;
using pravex::loginsvr::LoginServerConfig;
using pravex::loginsvr::LoginSvrFault;

namespace {

// The server gets this as its key, and the client's communication key is derived from it with
// DeriveCommKey, so both ends match.
const QString kKey = QStringLiteral("K3y-0f-Test!");

// The site answer the server returns; its values are checked later in SiteConnectionValues and in
// config. The test below runs Layout 1 and 2.
LoginSvrSiteInfo siteInfo(int layout) {
    LoginSvrSiteInfo s;
    s.Layout = layout;
    s.Trade.DisplayAddress = QStringLiteral("交易一");
    s.Trade.Host = QStringLiteral("127.0.0.1");
    s.Trade.Port = 41205;
    s.Trade.SafeMode = QStringLiteral("ssl");
    s.Trade.GmKind = QStringLiteral("gergmssl");
    s.Md.DisplayAddress = QStringLiteral("行情一");
    s.Md.Host = QStringLiteral("127.0.0.1");
    s.Md.Port = 41213;
    s.QueryType = QStringLiteral("2");
    s.MoveHint = QStringLiteral("欢迎使用");
    s.DownloadType = QStringLiteral("3");
    s.DownloadAddress = QStringLiteral("/pkg/setup.zip");
    s.UseConfirmCode = false;
    s.ConfirmCodeType = QStringLiteral("1");
    s.UnifiedAuth = true;
    return s;
}

// Each test gets a login server on a free loopback port (started on port 0), set up with kKey and
// layout 1, and one site entry pointing at it.
class LoginServerSite : public SiteFixture {
protected:
    void SetUp() override {
        SiteFixture::SetUp();
        QString error;
        ASSERT_TRUE(server.start(QStringLiteral("127.0.0.1"), 0, &error)) << error.toStdString();
        LoginServerConfig c;
        c.key = kKey;
        c.site = siteInfo(1);
        server.setConfig(c);
        // The client key must match the server key; the "wrong communication key" row below shows
        // the outcome when it does not.
        host.commKey = app::DeriveCommKey(kKey);
        addSite(QStringLiteral("测试站点#Test site;127.0.0.1;%1;LoginSvr;").arg(server.port()));
    }
    void TearDown() override {
        SiteFixture::TearDown();
        server.stop();
    }
    LoginServer server;
};

}  // namespace

TEST_F(LoginServerSite, BothLayoutsYieldTheFrontsAndStoreTheSiteValues) {
    for (int layout : {1, 2}) {
        SCOPED_TRACE(layout);
        // The running server is reconfigured for each layout, and each pass uses a fresh site and
        // spi, so outcomes of the two passes stay apart.
        LoginServerConfig c = server.config();
        c.site = siteInfo(layout);
        server.setConfig(c);
        RecordingSpi localSpi;
        CConnectSite& s = makeSite();
        s.RegisterSpi(&localSpi);
        s.ConnectSite(0);
        ASSERT_TRUE(localSpi.waitOutcome(5000));
        ASSERT_EQ(localSpi.firstOutcome().kind, SiteEvent::Ready) << localSpi.firstOutcome().text.toStdString();
        EXPECT_FALSE(s.Connecting());
        const SiteConnectionValues v = s.Values();
        EXPECT_EQ(v.Trade.Address(), QStringLiteral("127.0.0.1:41205"));
        EXPECT_EQ(v.Trade.DisplayAddress, QStringLiteral("交易一"));
        EXPECT_EQ(v.Trade.SafeMode, QStringLiteral("ssl"));
        EXPECT_EQ(v.Trade.GmKind, QStringLiteral("gergmssl"));
        EXPECT_EQ(v.Md.Address(), QStringLiteral("127.0.0.1:41213"));
        EXPECT_TRUE(v.Options.UnifiedAuth);
        EXPECT_EQ(v.SiteType, QStringLiteral("LoginSvr"));
        // The account and version the client sent, as the server received them.
        EXPECT_EQ(server.lastAccount(), QStringLiteral("8001"));
        EXPECT_EQ(server.lastClientVersion(), QStringLiteral("1.2.3.4"));
        // QueryType and MoveHint from the answer land in config. With DownloadType 3, URL is the
        // site host, a space, then the download path.
        EXPECT_EQ(config->QueryType, QStringLiteral("2"));
        EXPECT_EQ(config->MoveHint, QStringLiteral("欢迎使用"));
        EXPECT_EQ(config->URL, QStringLiteral("127.0.0.1 /pkg/setup.zip"));
        std::lock_guard lock(host.m);
        EXPECT_EQ(host.storedAccount, QStringLiteral("8001"));
        EXPECT_EQ(host.storedPassword, QStringLiteral("secret-pw"));
        EXPECT_EQ(host.storedSite, QStringLiteral("测试站点#Test site"));
        // host is shared by both passes and the count only grows, so the check is at least one.
        EXPECT_GE(host.safeLevelInits, 1);
    }
}

// With commKey empty the site reads the key once more (keyReads is 1), gets reReadKey and still
// completes the exchange.
TEST_F(LoginServerSite, EmptyKeyIsReadAgainBeforeTheRequest) {
    host.reReadKey = host.commKey;
    host.commKey.clear();
    makeSite().ConnectSite(0);
    ASSERT_TRUE(spi.waitOutcome(5000));
    EXPECT_EQ(spi.firstOutcome().kind, SiteEvent::Ready);
    EXPECT_EQ(host.keyReads, 1);
}

// When already logged in, a successful site connect reconnects the trade and md sessions once and
// reports no outcome to the spi.
TEST_F(LoginServerSite, LoggedInSiteReconnectsTheSessionsInsteadOfReporting) {
    host.loggedIn = true;
    makeSite().ConnectSite(0);
    // Polls up to about 2 s for the connect to end, then gives the reconnect 50 ms to reach host.
    for (int i = 0; i < 100 && site->Connecting(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::lock_guard lock(host.m);
    EXPECT_EQ(host.connectTradeAndMd, 1);
    EXPECT_EQ(spi.outcomeCount(), 0);
}

TEST_F(LoginServerSite, EveryFaultEndsInOneOutcomeWithinItsTimeOut) {
    // Passed to makeSite as the receive timeout. The silence and inflated-length rows wait out
    // this timeout, so their bound is receiveMs plus 1.5 s.
    const int receiveMs = 400;
    const struct {
        const char* name;
        LoginSvrFault fault;
        std::function<void(LoginServerConfig&)> setup;
        bool closedPort;
        SiteEvent::Kind kind;
        std::vector<int> codes;  // any of them
        int withinMs;
    } rows[] = {
        {"plain answer", LoginSvrFault::None, nullptr, false, SiteEvent::Ready, {}, 2000},
        {"silence", LoginSvrFault::Silence, nullptr, false, SiteEvent::Disconnected, {kLoginSvrReceiveFailed}, receiveMs + 1500},
        {"wrong tag", LoginSvrFault::WrongTag, nullptr, false, SiteEvent::Disconnected, {kLoginSvrBadAnswer}, 2000},
        {"split answer", LoginSvrFault::SplitAnswer, nullptr, false, SiteEvent::Ready, {}, 2000},
        {"short answer", LoginSvrFault::ShortAnswer, nullptr, false, SiteEvent::Disconnected, {kLoginSvrReceiveFailed}, 2000},
        {"inflated length", LoginSvrFault::InflatedLength, nullptr, false, SiteEvent::Disconnected, {kLoginSvrReceiveFailed}, receiveMs + 1500},
        {"garbage payload", LoginSvrFault::Garbage, nullptr, false, SiteEvent::Disconnected, {kLoginSvrBadAnswer}, 2000},
        {"closed at once", LoginSvrFault::CloseAtOnce, nullptr, false, SiteEvent::Disconnected, {kLoginSvrSendFailed, kLoginSvrReceiveFailed}, 2000},
        {"closed port", LoginSvrFault::None, nullptr, true, SiteEvent::Disconnected, {kLoginSvrConnectFailed}, 2500},
        {"old client", LoginSvrFault::None, [](LoginServerConfig& c) { c.minClientVersion = QStringLiteral("1.2.10.0"); }, false, SiteEvent::VersionCheck, {0}, 2000},
        {"upgrade offer", LoginSvrFault::None, [](LoginServerConfig& c) {
             c.offerUpgrade = true;
             c.upgrade = {true, QStringLiteral("有新版本"), QStringLiteral("1"), QStringLiteral("http://127.0.0.1/new")};
         }, false, SiteEvent::VersionCheck, {1}, 2000},
        {"wrong communication key", LoginSvrFault::None, [](LoginServerConfig& c) { c.key = QStringLiteral("another-key!"); }, false, SiteEvent::VersionCheck, {0}, 2000},
    };
    // Each row starts from the base config, so one row's setup never carries into the next.
    const LoginServerConfig base = server.config();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        LoginServerConfig c = base;
        if (r.setup) r.setup(c);
        server.setConfig(c);
        server.setFault(r.fault);
        config->LoginServers.clear();
        // closedPort rows point the site at a port where nothing listens, which must end in
        // kLoginSvrConnectFailed.
        const int port = r.closedPort ? loginsvr::closedLoopbackPort() : server.port();
        addSite(QStringLiteral("故障#Fault;127.0.0.1;%1;LoginSvr;").arg(port));
        RecordingSpi localSpi;
        CConnectSite& s = makeSite(nullptr, receiveMs);
        s.RegisterSpi(&localSpi);
        QElapsedTimer t;
        t.start();
        s.ConnectSite(0);
        ASSERT_TRUE(localSpi.waitOutcome(r.withinMs));
        // The outcome must both arrive and arrive within the row's bound.
        EXPECT_LE(t.elapsed(), r.withinMs);
        const SiteEvent e = localSpi.firstOutcome();
        EXPECT_EQ(e.kind, r.kind) << e.code << " " << e.text.toStdString();
        if (!r.codes.empty()) {
            EXPECT_NE(std::find(r.codes.begin(), r.codes.end(), e.code), r.codes.end()) << e.code;
        }
        // Nothing else follows, not even when the server holds the line longer.
        std::this_thread::sleep_for(std::chrono::milliseconds(receiveMs + 100));
        // Exactly one outcome per row, even after the extra wait.
        EXPECT_EQ(localSpi.outcomeCount(), 1);
        EXPECT_FALSE(s.Connecting());
        // Releases this row's site before the next row builds another.
        site.reset();
    }
}

// An upgrade offer of type 3 is stored in the ini as the site host, a space, then the package
// path, together with DownloadType 3.
TEST_F(LoginServerSite, UpgradeOfferOfTypeThreeStoresTheSiteAddressWithTheUrl) {
    LoginServerConfig c = server.config();
    c.offerUpgrade = true;
    c.upgrade = {true, QStringLiteral("有新版本"), QStringLiteral("3"), QStringLiteral("/pkg/new.zip")};
    server.setConfig(c);
    makeSite().ConnectSite(0);
    ASSERT_TRUE(spi.waitOutcome(5000));
    EXPECT_EQ(spi.firstOutcome().kind, SiteEvent::VersionCheck);
    EXPECT_EQ(spi.firstOutcome().code, 1);
    EXPECT_EQ(spi.firstOutcome().text, QStringLiteral("有新版本"));
    const IniFile ini(config->clientIniPath());
    EXPECT_EQ(ini.readString(QStringLiteral("在线升级"), QStringLiteral("URL")), QStringLiteral("127.0.0.1 /pkg/new.zip"));
    EXPECT_EQ(ini.readString(QStringLiteral("在线升级"), QStringLiteral("DownloadType")), QStringLiteral("3"));
}

TEST_F(LoginServerSite, ASocksProxyCarriesTheExchange) {
    LoopbackSocks5 proxy;
    config->Proxy.UseProxy = true;
    config->Proxy.ProxyType = 1;  // SOCKS5
    config->Proxy.ip = QStringLiteral("127.0.0.1");
    config->Proxy.port = proxy.port();
    config->Proxy.UserCheck = false;
    makeSite().ConnectSite(0);
    ASSERT_TRUE(spi.waitOutcome(5000));
    EXPECT_EQ(spi.firstOutcome().kind, SiteEvent::Ready);
    // One tunnel to the server's port proves the exchange went through the proxy and not straight
    // to the server.
    EXPECT_EQ(proxy.tunnels(), 1);
    EXPECT_EQ(proxy.lastTarget(), QStringLiteral("127.0.0.1:%1").arg(server.port()));
    EXPECT_EQ(unpacked(site->Values().Trade.Port), 41205);
}

TEST_F(LoginServerSite, AProxyThatIsNotThereFailsTheConnect) {
    config->Proxy.UseProxy = true;
    config->Proxy.ProxyType = 1;
    config->Proxy.ip = QStringLiteral("127.0.0.1");
    // Nothing listens at the proxy port, so the connect fails and the server never gets a request.
    config->Proxy.port = loginsvr::closedLoopbackPort();
    makeSite().ConnectSite(0);
    ASSERT_TRUE(spi.waitOutcome(5000));
    EXPECT_EQ(spi.firstOutcome().kind, SiteEvent::Disconnected);
    EXPECT_EQ(spi.firstOutcome().code, kLoginSvrConnectFailed);
    EXPECT_EQ(server.requestCount(), 0);
}

namespace {

// Connects again from inside the first outcome callback, as a careless
// caller might.
class RetryingSpi final : public IConnectSiteSpi {
public:
    CConnectSite* site = nullptr;
    std::atomic<int> disconnects{0};
    void OnSiteDisconnected(int) override {
        // Only the first disconnect reconnects, so the second one ends the chain.
        if (++disconnects == 1) site->ConnectSite(0);
    }
};

}  // namespace

// Calling ConnectSite from inside the callback starts a full second exchange. The extra 100 ms
// shows no third disconnect follows.
TEST_F(LoginServerSite, ConnectingAgainFromTheOutcomeCallbackStartsASecondExchange) {
    config->LoginServers.clear();
    addSite(QStringLiteral("无服务;127.0.0.1;%1;LoginSvr;").arg(loginsvr::closedLoopbackPort()));
    RetryingSpi retry;
    CConnectSite& s = makeSite();
    retry.site = &s;
    s.RegisterSpi(&retry);
    s.ConnectSite(0);
    // Polls up to about 2 s (200 × 10 ms) for the second disconnect.
    for (int i = 0; i < 200 && retry.disconnects < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(retry.disconnects, 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(retry.disconnects, 2);
}
