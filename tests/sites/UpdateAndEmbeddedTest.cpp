// The upgrade site (fastest upgrade front handed on, nothing when none
// answers) and the site the program serves itself.
#include <gtest/gtest.h>

#include <condition_variable>

#include "SiteFixture.h"
#include "counter/loginsvr/NameServer.h"
#include "session/sites/CUpdateSite.h"
#include "support/Unpacked.h"

using namespace pravex;
using namespace pravex::sites;
using namespace pravex::sites::test;

namespace {

// Collects each upgrade hand-off as address and account, and wakes a waiting test.
struct UpgradeRecorder {
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::pair<QString, QString>> calls;  // address, account
    CUpdateSite::StartUpgrade callback() {
        return [this](const SiteFront& f, const QString& account) {
            std::lock_guard lock(m);
            calls.emplace_back(f.Address(), account);
            cv.notify_all();
        };
    }
};

class UpdateSiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        // Runs the name server on a free loopback port with two fronts of kind '3' and one of kind
        // '0'. Only the two kind '3' fronts are counted as upgrade fronts, as UpgradeFronts()
        // shows in the second test.
        ASSERT_TRUE(ns.start(QStringLiteral("127.0.0.1"), 0, &error));
        loginsvr::NameServerConfig c;
        c.fronts = {{'3', QStringLiteral("127.0.0.1:7301")}, {'3', QStringLiteral("127.0.0.1:7302")},
                    {'0', QStringLiteral("127.0.0.1:7001")}};
        ns.setConfig(c);
    }
    QString nsAddress() const { return QStringLiteral("127.0.0.1:%1").arg(ns.port()); }
    loginsvr::NameServer ns;
};

}  // namespace

TEST_F(UpdateSiteTest, TheFastestUpgradeFrontGoesToTheUpgradeSession) {
    auto prober = std::make_shared<ScriptedProber>();
    // Port 7302 answers in 4 ms and 7301 in 20 ms, so 7302 must be the front handed on.
    prober->delays = {{7301, 20}, {7302, 4}};
    UpgradeRecorder rec;
    CUpdateSite update(rec.callback(), defaultTraderApiFactory(), prober);
    ASSERT_TRUE(update.ConnectUpdateSite(nsAddress(), QStringLiteral("8001"), TProxyInfo{}));
    std::unique_lock lock(rec.m);
    // Waits up to five seconds for the hand-off, which arrives from another thread.
    ASSERT_TRUE(rec.cv.wait_for(lock, std::chrono::seconds(5), [&] { return !rec.calls.empty(); }));
    EXPECT_EQ(rec.calls[0].first, QStringLiteral("127.0.0.1:7302"));
    EXPECT_EQ(rec.calls[0].second, QStringLiteral("8001"));
}

TEST_F(UpdateSiteTest, NoAnsweringUpgradeFrontChoosesNothing) {
    // An empty delay table makes every probe report no answer.
    auto prober = std::make_shared<ScriptedProber>();
    UpgradeRecorder rec;
    CUpdateSite update(rec.callback(), defaultTraderApiFactory(), prober);
    ASSERT_TRUE(update.ConnectUpdateSite(nsAddress(), QStringLiteral("8001"), TProxyInfo{}));
    // Polls for up to two seconds for the single probe call.
    for (int i = 0; i < 200 && prober->calls == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(prober->calls, 1);
    // Both upgrade fronts were found even though neither answered, yet nothing is handed on.
    EXPECT_EQ(update.UpgradeFronts().size(), 2u);
    std::lock_guard lock(rec.m);
    EXPECT_TRUE(rec.calls.empty());
}

namespace {

class EmbeddedHost final : public ISiteHost {
public:
    bool available = true;
    int inits = 0;
    // Returns fixed trading and market-data fronts, or nothing once it is made unavailable.
    std::optional<SiteConnectionValues> StartEmbeddedSite() override {
        if (!available) return std::nullopt;
        SiteConnectionValues v;
        v.Trade.Host = v.Md.Host = QStringLiteral("127.0.0.1");
        v.Trade.Port = 41205;
        v.Md.Port = 41213;
        return v;
    }
    void InitSafeLevelInfo(const SiteConnectionValues&) override { ++inits; }
};

}  // namespace

TEST_F(SiteFixture, EmbeddedSiteIsReadyWithTheFrontsTheProgramServes) {
    EmbeddedHost embedded;
    // An entry whose host is embedded is answered by the host's StartEmbeddedSite, using the
    // fronts that call returns.
    addSite(QStringLiteral("本地模拟;embedded;0;LoginSvr;"));
    CConnectSite s(*config, embedded);
    s.RegisterSpi(&spi);
    s.ConnectSite(0);
    // The outcome is checked without waiting, so ConnectSite must report it before returning.
    ASSERT_EQ(spi.outcomeCount(), 1);
    EXPECT_EQ(spi.firstOutcome().kind, SiteEvent::Ready);
    EXPECT_EQ(unpacked(s.Values().Trade.Port), 41205);
    // The site name comes from the entry, and the ports come from the host.
    EXPECT_EQ(s.Values().SiteName, QStringLiteral("本地模拟"));
    EXPECT_EQ(embedded.inits, 1);

    // With the host unable to serve, a fresh spi sees exactly one outcome, an error, and the site
    // is not left connecting.
    embedded.available = false;
    RecordingSpi other;
    s.RegisterSpi(&other);
    s.ConnectSite(0);
    ASSERT_EQ(other.outcomeCount(), 1);
    EXPECT_EQ(other.firstOutcome().kind, SiteEvent::Error);
    EXPECT_FALSE(s.Connecting());
}
