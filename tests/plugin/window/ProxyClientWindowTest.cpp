// The real main window logged in as an agent: the probe plug-in asks for the
// proxy-client list, every client gets a connection of its own logged in at
// the simulated counter, and the probe's order for a client goes through that
// connection, booked on the client's account, with its answer and the order
// and trade reports back at the probe. The condition channel: requests for
// the condition server's functions go through it, and are refused once it is
// gone.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QAction>
#include <QFile>
#include <QLabel>

#include "base/Gbk.h"
#include "counter/SimulatedCounter.h"
#include "login/LoginFakes.h"
#include "plugin/ProbeHost.h"
#include "support/mainwindow/MainWindowHarness.h"
#include "vendor/records/Orders.h"
#include "vendor/records/Proxy.h"

using namespace pravex;
using login::test::WaitFor;

namespace {

const QString kAgent = QStringLiteral("100005");
const QString kClient = QStringLiteral("100006");
const QString kOtherClient = QStringLiteral("100007");

// The probe under the trade-card plug-in's name, which every Chinese login loads.
QString installProbe(test::MainWindowHarness& h) {
    const QString folder = h.home.file(QStringLiteral("plugins"));
    h.home.write(QStringLiteral("plugins/.keep"), {});
    const QString path = folder + QStringLiteral("/c_tradecard.so");
    QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"), path);
    h.wiring->PluginFolder = folder;
    return path;
}

std::vector<ProbeEvent> answersTo(const test::Probe& probe, int requestId) {
    std::vector<ProbeEvent> out;
    for (const ProbeEvent& e : probe.messages(PRAVEX_MSG_ANSWER))
        if (e.functionId != PRAVEX_PUSH_FUNCTION && e.pushId == requestId) out.push_back(e);
    return out;
}

bool answered(const test::Probe& probe, int requestId) {
    const auto got = answersTo(probe, requestId);
    return !got.empty() && got.back().last == 1;
}

class ProxyClientWindow : public ::testing::Test, public test::MainWindowHarness {
protected:
    void SetUp() override {
        options.files.push_back({QStringLiteral("counter/counter.ini"), test::stillCounterIni()});
        options.account = kAgent;
        options.password = QStringLiteral("demo100005");
        open();
        probePath = installProbe(*this);
    }
    void TearDown() override { close(); }

    QString probePath;
};

TEST_F(ProxyClientWindow, EveryClientTradesThroughItsOwnConnection) {
    ASSERT_TRUE(logIn());
    test::Probe probe(probePath);
    ASSERT_TRUE(probe.mapped());
    counter::SimulatedCounter* sim = wiring->Sessions().Embedded().Counter();
    login::LoginSessions& sessions = wiring->Sessions();

    // The list: the agent's group and its two clients; each client logs in on its own.
    CKestrinEmptyReqField empty{};
    const int query = probe.send(PRAVEX_REQ_TRADER, 338320, &empty, sizeof empty);
    ASSERT_TRUE(WaitFor([&] { return answered(probe, query); }, 15000));
    EXPECT_EQ(answersTo(probe, query).size(), 3u);
    auto loggedIn = [&](const QString& account) {
        const sites::CObjMode* obj = sessions.ProxyClients().GetObjMode(account);
        return obj && obj->LoggedIn() && sim->trading().sessionCount(account) == 1;
    };
    ASSERT_TRUE(WaitFor([&] { return loggedIn(kClient) && loggedIn(kOtherClient); }, 15000));
    EXPECT_EQ(store.Answers(data::AnswerList::ProxyClients).size(), 3u);

    // The same list again adds no connection.
    const int again = probe.send(PRAVEX_REQ_TRADER, 338320, &empty, sizeof empty);
    ASSERT_TRUE(WaitFor([&] { return answered(probe, again); }, 15000));
    EXPECT_EQ(sessions.ProxyClients().Count(), 2);
    EXPECT_EQ(sim->trading().sessionCount(kClient), 1);

    // An order for the first client: a buy at the ask, which fills at once.
    const counter::Instrument* inst = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        for (const counter::Instrument* i : sim->engine().instruments().ofKind(counter::InstrumentKind::Future))
            if (i->exchange == QLatin1String("F3") && store.GetFutuContract(toGbk(i->code))) inst = i;
        return inst != nullptr;
    }, 30000));
    sim->setQuote(test::bookAtSettlement(*inst));
    COrderinsertReqField order{};
    setField(order.ContractCode, inst->code);
    order.EntrustBS = '1';
    order.EntrustKP = '1';
    order.Hedge = '0';
    order.EntrustAmount = 1;
    order.EntrustPrice = inst->preSettle + inst->tick;
    const int requestId = probe.send(PRAVEX_REQ_TRADER, 338202, &order, sizeof order, "100006");
    ASSERT_LE(requestId, -1000000);
    auto pushes = [&](int kind) {
        int n = 0;
        for (const ProbeEvent& e : probe.messages(PRAVEX_MSG_ANSWER))
            if (e.functionId == PRAVEX_PUSH_FUNCTION && e.pushId == 33101 && e.pushKind == kind) ++n;
        return n;
    };
    ASSERT_TRUE(WaitFor([&] { return answered(probe, requestId) && pushes(48) > 0 && pushes(66) > 0; }, 15000))
        << "answer " << answered(probe, requestId) << " order reports " << pushes(48) << " trade reports " << pushes(66);
    EXPECT_EQ(answersTo(probe, requestId).back().errorId, 0);
    const auto clientOrders = sim->engine().ordersAfter(kClient, 0, 1000);
    ASSERT_EQ(clientOrders.size(), 1);
    EXPECT_EQ(clientOrders[0].code, inst->code);
    EXPECT_TRUE(sim->engine().ordersAfter(kAgent, 0, 1000).isEmpty());
    EXPECT_FALSE(store.GetOrderInfo(clientOrders[0].orderNo).has_value());  // the agent's own books stay its own
    EXPECT_EQ(wiring->Plugins()->Host().RouteCount(), 0u);

    // A client without a connection: the status bar says so, nothing is sent.
    EXPECT_EQ(probe.send(PRAVEX_REQ_TRADER, 338202, &order, sizeof order, "100099"), -1000);
    EXPECT_EQ(main->pnlReturnMsg->text(), QStringLiteral("100099用户尚未登录!"));
    EXPECT_EQ(sim->engine().ordersAfter(kClient, 0, 1000).size(), 1);

    // Closing the window closes the clients' connections first.
    wiring->UnloadPlugins();
    EXPECT_EQ(sessions.ProxyClients().Count(), 0);
    EXPECT_TRUE(store.Answers(data::AnswerList::ProxyClients).empty());
    EXPECT_TRUE(WaitFor([&] { return sim->trading().sessionCount(kClient) == 0 && sim->trading().sessionCount(kOtherClient) == 0; },
                        15000));
}

// "代理委托" loads proxy order entry on demand; its clients' connections come
// up when it asks for them, and "通用委托" closes both.
TEST_F(ProxyClientWindow, ProxyOrderEntryOpensOnDemandAndGenericEntryClosesItWithTheConnections) {
    ASSERT_TRUE(logIn());
    const QString folder = home.file(QStringLiteral("plugins"));
    const QString combinePath = folder + QStringLiteral("/c_combinetrade.so");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"), combinePath));
    auto* item = main->findChild<QAction*>(QStringLiteral("mniCombineEntrust"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(main->btnCombineEntrust->isChecked());
    plugin::TDllServer& host = wiring->Plugins()->Host();
    ASSERT_TRUE(host.IsDllActivate(QStringLiteral("c_combinetrade")));
    test::Probe combine(combinePath);
    ASSERT_TRUE(combine.mapped());
    int forms = 0;
    for (const ProbeEvent& e : combine.events())
        if (e.kind == PROBE_LOAD_FORM && e.functionId == PRAVEX_FORM_MAIN && e.hasData) ++forms;
    EXPECT_EQ(forms, 1);
    EXPECT_EQ(combine.messages(PRAVEX_MSG_QUICK_CODES).size(), 1u);

    counter::SimulatedCounter* sim = wiring->Sessions().Embedded().Counter();
    login::LoginSessions& sessions = wiring->Sessions();
    CKestrinEmptyReqField empty{};
    const int query = combine.send(PRAVEX_REQ_TRADER, 338320, &empty, sizeof empty);
    ASSERT_TRUE(WaitFor([&] { return answered(combine, query); }, 15000));
    ASSERT_TRUE(WaitFor([&] { return sim->trading().sessionCount(kClient) == 1 && sessions.ProxyClients().Count() == 2; },
                        15000));

    // "迷你委托" opens the proxy mini window instead: the plug-in builds its
    // content there and the window's two lines move in until it closes.
    main->findChild<QAction*>(QStringLiteral("mniMiniEntrust"))->trigger();
    QDialog* mini = wiring->MiniEntrust()->ProxyWindow();
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(mini->windowTitle(), QStringLiteral("代理委托"));
    EXPECT_TRUE(mini->isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(wiring->MiniEntrust()->Window(), nullptr);
    ASSERT_EQ(combine.messages(12).size(), 1u);
    EXPECT_TRUE(combine.messages(12)[0].hasData);
    EXPECT_EQ(main->pnlReturnMsg->window(), mini);
    EXPECT_EQ(main->pnlEntrustHint->window(), mini);
    test::snapshot(*mini, "proxy-mini.png");
    mini->close();
    EXPECT_EQ(combine.messages(13).size(), 1u);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->pnlReturnMsg->window(), main.get());
    EXPECT_EQ(wiring->MiniEntrust()->ProxyWindow(), nullptr);

    ASSERT_TRUE(QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"), folder + QStringLiteral("/c_commtrade.so")));
    main->btnCommEntrust->trigger();
    EXPECT_TRUE(main->btnCommEntrust->isChecked());
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(main->btnCombineEntrust->isChecked());
    EXPECT_EQ(host.GetDllObjIndex(QStringLiteral("c_combinetrade")), -1);
    EXPECT_EQ(sessions.ProxyClients().Count(), 0);
    EXPECT_TRUE(WaitFor([&] { return sim->trading().sessionCount(kClient) == 0; }, 15000));
}

// The condition server is a second counter; Client.ini names it before the login.
class ConditionChannelWindow : public ::testing::Test, public test::MainWindowHarness {
protected:
    void SetUp() override {
        useStillCounter();
        QString error;
        home.write(QStringLiteral("condition/.keep"), {});
        server = test::startSampleCounter(home.file(QStringLiteral("condition")), {}, &error);
        ASSERT_NE(server, nullptr) << error.toStdString();
        counter::ScriptedAnswer scripted;
        scripted.records = {QByteArray(340, 'c'), QByteArray(340, 'd')};
        server->trading().scripted().Set(338551, scripted);
        open();
        config->ConditionAdress = server->tradeAddress();
        probePath = installProbe(*this);
    }
    void TearDown() override {
        close();
        if (server) server->stop();
    }

    std::shared_ptr<counter::SimulatedCounter> server;
    QString probePath;
};

TEST_F(ConditionChannelWindow, ConditionRequestsGoThroughTheChannelUntilItIsGone) {
    ASSERT_TRUE(logIn());
    test::Probe probe(probePath);
    ASSERT_TRUE(probe.mapped());
    sites::CConditionChannel& channel = wiring->Sessions().ConditionChannel();
    ASSERT_TRUE(WaitFor([&] { return channel.Available(); }, 15000));
    EXPECT_EQ(server->trading().sessionCount(test::MainWindowHarness::kAccount), 1);

    const char request[16] = "condition";
    const int requestId = probe.send(PRAVEX_REQ_TRADER, 338551, request, sizeof request);
    ASSERT_LE(requestId, -1000000);
    ASSERT_TRUE(WaitFor([&] { return answered(probe, requestId); }, 15000));
    const auto got = answersTo(probe, requestId);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].last, 0);
    EXPECT_EQ(got[0].data[0], 'c');
    EXPECT_EQ(got[1].data[0], 'd');
    EXPECT_EQ(got[0].length, 340);
    EXPECT_EQ(wiring->Plugins()->Host().RouteCount(), 0u);

    // The server goes away: the request is refused at once and leaves no route.
    server->stop();
    ASSERT_TRUE(WaitFor([&] { return !channel.Available(); }, 15000));
    EXPECT_LT(probe.send(PRAVEX_REQ_TRADER, 338551, request, sizeof request), 0);
    EXPECT_EQ(wiring->Plugins()->Host().RouteCount(), 0u);
}

}  // namespace
