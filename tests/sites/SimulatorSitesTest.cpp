// Both kinds of site in front of the simulated counter: each yields the
// counter's own trading and market-data fronts, and the chosen trading front
// is the counter (a trader connection to it comes up).
#include <gtest/gtest.h>

#include <condition_variable>

#include "SiteFixture.h"
#include "counter/SimulatedCounter.h"
#include "counter/loginsvr/SiteServers.h"

using namespace pravex;
using namespace pravex::sites;
using namespace pravex::sites::test;

namespace {

// Records the trader API's front-connected callback, so the test can wait up to five seconds for
// it.
class ConnectProbe final : public IKestrinTraderSpi {
public:
    void OnFrontConnected() override {
        std::lock_guard lock(m);
        connected = true;
        cv.notify_all();
    }
    bool wait() {
        std::unique_lock lock(m);
        return cv.wait_for(lock, std::chrono::seconds(5), [&] { return connected; });
    }
    std::mutex m;
    std::condition_variable cv;
    bool connected = false;
};

class SimulatorSites : public SiteFixture {
protected:
    // Starts the simulated counter with in-process fronts and an in-memory database, then starts
    // site servers that hand out the counter's trading and market-data addresses. Both must be
    // running before any site entry can resolve.
    void SetUp() override {
        SiteFixture::SetUp();
        counter::CounterConfig cfg;
        cfg.useInProcessFronts();
        cfg.database = QStringLiteral(":memory:");
        cfg.quoteIntervalMs = 0;
        sim = std::make_unique<counter::SimulatedCounter>(cfg, home.path());
        QString error;
        ASSERT_TRUE(sim->start(&error)) << error.toStdString();
        loginsvr::SiteServersConfig sc;
        sc.tradeAddress = sim->tradeAddress();
        sc.mdAddress = sim->mdAddress();
        ASSERT_TRUE(servers.start(sc, &error)) << error.toStdString();
    }
    void TearDown() override {
        // The base TearDown destroys the site first, so it is gone before the servers it talks to
        // stop.
        SiteFixture::TearDown();
        servers.stop();
        if (sim) sim->stop();
    }
    std::unique_ptr<counter::SimulatedCounter> sim;
    loginsvr::SiteServers servers;
};

}  // namespace

TEST_F(SimulatorSites, LoginServerAndNameServerSitesYieldTheCountersFronts) {
    // Index 0 is the login-server entry and index 1 the name-server entry, in the order they are
    // added.
    addSite(QStringLiteral("登录服务;127.0.0.1;%1;LoginSvr;").arg(servers.loginPort()));
    addSite(QStringLiteral("名称服务;127.0.0.1;%1;Vorn;").arg(servers.namePort()));
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        RecordingSpi localSpi;
        // Each pass builds a fresh site and registers its own spi, so outcomes from an earlier
        // pass are not counted.
        CConnectSite& s = makeSite();  // real probes
        s.RegisterSpi(&localSpi);
        s.ConnectSite(index);
        ASSERT_TRUE(localSpi.waitOutcome(8000));
        ASSERT_EQ(localSpi.firstOutcome().kind, SiteEvent::Ready) << localSpi.firstOutcome().text.toStdString();
        const SiteConnectionValues v = s.Values();
        EXPECT_EQ(v.Trade.Address(), sim->tradeAddress());
        EXPECT_EQ(v.Md.Address(), sim->mdAddress());

        // A trader API registered on the chosen trading front must report a connection, which
        // shows the front really is the counter.
        IKestrinTraderApi* api = defaultTraderApiFactory()();
        ASSERT_TRUE(api);
        ConnectProbe probe;
        api->RegisterFront(v.Trade.Address().toLatin1().constData(), 0);
        api->RegisterSpi(&probe);
        TProxyInfo noProxy;
        CSafeLevelInfo plain{};
        EXPECT_EQ(api->Init(&noProxy, &plain), 0);
        EXPECT_TRUE(probe.wait());
        // Unregisters the stack-allocated probe before release, so no callback reaches it after
        // this pass.
        api->RegisterSpi(nullptr);
        api->Release();
        // Destroys the site while localSpi, which the site points to, is still alive.
        site.reset();
    }
}
