// The probe plug-in loaded by the real main window after the login, sending
// an order through the host to the simulated counter and receiving the
// answer and the order and trade pushes.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <QFile>
#include <QLabel>
#include <QTabWidget>

#include "base/Gbk.h"
#include "counter/SimulatedCounter.h"
#include "login/LoginFakes.h"
#include "plugin/ProbeHost.h"
#include "app/ui/PluginWindow.h"
#include "app/ui/TradePages.h"
#include "support/mainwindow/MainWindowHarness.h"
#include "vendor/records/Orders.h"

using namespace pravex;
using login::test::WaitFor;

namespace {

class PluginWindow : public ::testing::Test, public test::MainWindowHarness {
protected:
    void SetUp() override {
        options.files.push_back({QStringLiteral("counter/counter.ini"), test::stillCounterIni()});
        open();
        // The trade-card plug-in loads for every Chinese login: the probe takes its name.
        const QString folder = home.file(QStringLiteral("plugins"));
        home.write(QStringLiteral("plugins/.keep"), {});
        probePath = folder + QStringLiteral("/c_tradecard.so");
        QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"), probePath);
        wiring->PluginFolder = folder;
    }
    void TearDown() override { close(); }

    QString probePath;
};

TEST_F(PluginWindow, TheProbeSendsAnOrderAndReceivesItsAnswerAndThePushes) {
    ASSERT_TRUE(logIn());
    ASSERT_NE(wiring->Plugins(), nullptr);
    plugin::TDllServer& host = wiring->Plugins()->Host();
    ASSERT_TRUE(host.IsDllActivate(QStringLiteral("c_tradecard")));
    test::Probe probe(probePath);
    ASSERT_TRUE(probe.mapped());
    EXPECT_EQ(probe.messages(16).size(), 1u);  // its first command

    counter::SimulatedCounter* sim = wiring->Sessions().Embedded().Counter();
    const counter::Instrument* inst = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        for (const counter::Instrument* i : sim->engine().instruments().ofKind(counter::InstrumentKind::Future))
            if (i->exchange == QLatin1String("F3") && store.GetFutuContract(toGbk(i->code))) inst = i;
        return inst != nullptr;
    }, 30000));
    sim->setQuote(test::bookAtSettlement(*inst));

    // A buy at the ask fills at once.
    COrderinsertReqField order{};
    setField(order.ContractCode, inst->code);
    order.EntrustBS = '1';
    order.EntrustKP = '1';
    order.Hedge = '0';
    order.EntrustAmount = 1;
    order.EntrustPrice = inst->preSettle + inst->tick;
    const int requestId = probe.send(PRAVEX_REQ_TRADER, 338202, &order, sizeof order);
    EXPECT_EQ(requestId, -1000000);

    auto pushes = [&](int kind) {
        int n = 0;
        for (const ProbeEvent& e : probe.messages(PRAVEX_MSG_ANSWER))
            if (e.functionId == PRAVEX_PUSH_FUNCTION && e.pushId == 33101 && e.pushKind == kind) ++n;
        return n;
    };
    auto answered = [&] {
        for (const ProbeEvent& e : probe.messages(PRAVEX_MSG_ANSWER))
            if (e.functionId == 338202 && e.pushId == requestId) return true;
        return false;
    };
    ASSERT_TRUE(WaitFor([&] { return answered() && pushes(48) > 0 && pushes(66) > 0; }, 15000))
        << "answer " << answered() << " order pushes " << pushes(48) << " trade pushes " << pushes(66);
    for (const ProbeEvent& e : probe.messages(PRAVEX_MSG_ANSWER)) {
        if (e.functionId != 338202) continue;
        EXPECT_EQ(e.errorId, 0);
        EXPECT_EQ(e.length, 176);
        EXPECT_EQ(e.last, 1);
    }
    EXPECT_EQ(host.RouteCount(), 0u);

    // Closing the window unloads the plug-in after the host's worker stopped.
    wiring->UnloadPlugins();
    EXPECT_EQ(probe.events().back().kind, PROBE_DESTROY);
}

TEST_F(PluginWindow, FunctionsOnlyPluginsAskForAreAnsweredAsTheCounterScriptsThem) {
    ASSERT_TRUE(logIn());
    plugin::TDllServer& host = wiring->Plugins()->Host();
    test::Probe probe(probePath);
    ASSERT_TRUE(probe.mapped());
    counter::SimulatedCounter* sim = wiring->Sessions().Embedded().Counter();
    counter::ScriptedAnswer summary;
    summary.records = {QByteArray(632, 'a'), QByteArray(632, 'b')};
    sim->trading().scripted().Set(339957, summary);
    counter::ScriptedAnswer refused;
    refused.error = 12;
    refused.text = QStringLiteral("refused");
    sim->trading().scripted().Set(338208, refused);

    const int query = probe.send(PRAVEX_REQ_TRADER, 339957, "q", 1);
    const int batch = probe.send(PRAVEX_REQ_TRADER, 338208, "b", 1);
    const int cancel = probe.send(PRAVEX_REQ_TRADER, 338221, "c", 1);  // answered empty by default
    auto answers = [&](int requestId) {
        std::vector<ProbeEvent> out;
        for (const ProbeEvent& e : probe.messages(PRAVEX_MSG_ANSWER))
            if (e.pushId == requestId) out.push_back(e);
        return out;
    };
    ASSERT_TRUE(WaitFor([&] { return answers(query).size() == 2 && answers(batch).size() == 1 && answers(cancel).size() == 1; },
                        15000));
    const auto q = answers(query);
    EXPECT_EQ(q[0].last, 0);
    EXPECT_EQ(q[0].data[0], 'a');
    EXPECT_EQ(q[1].last, 1);
    EXPECT_EQ(q[1].data[0], 'b');
    EXPECT_EQ(answers(batch)[0].errorId, 12);
    EXPECT_FALSE(answers(batch)[0].hasData);
    EXPECT_EQ(answers(cancel)[0].errorId, 0);
    EXPECT_EQ(answers(cancel)[0].last, 1);
    EXPECT_EQ(host.RouteCount(), 0u);
}

// The plug-in's window requests in the real main window: a status line, a
// page switch, an order by text, and a close that first cancels the working
// close order holding the position and goes out once that cancel is done.
class PluginWindowRequests : public ::testing::Test, public test::MainWindowHarness {
protected:
    void SetUp() override {
        useStillCounter();  // orders go out without confirmation
        open();
        const QString folder = home.file(QStringLiteral("plugins"));
        home.write(QStringLiteral("plugins/.keep"), {});
        probePath = folder + QStringLiteral("/c_tradecard.so");
        QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"), probePath);
        wiring->PluginFolder = folder;
    }
    void TearDown() override { close(); }

    QString probePath;
};

TEST_F(PluginWindowRequests, TheProbeDrivesLinesPagesAndOrdersByText) {
    ASSERT_TRUE(logIn());
    test::Probe probe(probePath);
    ASSERT_TRUE(probe.mapped());

    probe.send(1000, 0, "条件单已触发", 0);
    EXPECT_EQ(main->pnlReturnMsg->text(), QStringLiteral("条件单已触发"));
    main->pcTrade->setCurrentIndex(app::kPageTrades);
    probe.send(3006, 0, nullptr, 0);
    EXPECT_EQ(main->pcTrade->currentIndex(), app::kPageOrders);

    counter::SimulatedCounter* sim = wiring->Sessions().Embedded().Counter();
    const counter::Instrument* inst = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        for (const counter::Instrument* i : sim->engine().instruments().ofKind(counter::InstrumentKind::Future))
            if (i->exchange == QLatin1String("F2") && wiring->Orders()->Market().contract(i->code)) inst = i;
        return inst != nullptr;
    }, 30000));
    sim->setQuote(test::bookAtSettlement(*inst));
    const QString code = inst->code;
    auto price = [&](int ticks) { return QString::number(inst->preSettle + ticks * inst->tick, 'f', 0); };
    auto longToday = [&] {
        for (const counter::Position& p : sim->engine().positions(test::MainWindowHarness::kAccount))
            if (p.code == code && p.direction == '1') return p.today;
        return 0;
    };
    auto orders = [&] { return sim->engine().ordersAfter(test::MainWindowHarness::kAccount, 0, 1000); };

    // "1": buy two lots at the ask, which fill.
    probe.send(1002, 0, (code + "|F2||1|1|2|" + price(1)).toUtf8().constData(), '1');
    ASSERT_TRUE(WaitFor([&] { return longToday() == 2; }, 15000)) << longToday();

    // A sell close of one lot far above the book keeps working and holds one lot.
    probe.send(1002, 0, (code + "|F2||2|2|1|" + price(10)).toUtf8().constData(), '1');
    int working = 0;
    ASSERT_TRUE(WaitFor([&] {
        for (const counter::Order& o : orders())
            if (o.direction == '2' && o.status == '2') working = o.orderNo;
        const auto rec = store.GetOrderInfo(working);
        return rec && rec->Status == '2';
    }, 15000));

    // "2": close the one free lot (T 0, H 1) of the two held: the working
    // close is cancelled first, then one lot is sold at the bid.
    probe.send(1002, 0, (code + "|F2||2|||" + price(0) + "|||0|1|2").toUtf8().constData(), '2');
    ASSERT_TRUE(WaitFor([&] { return longToday() == 1; }, 15000)) << longToday();
    const std::optional<counter::Order> cancelled = sim->engine().order(working);
    ASSERT_TRUE(cancelled.has_value());
    EXPECT_EQ(cancelled->status, '6');
    int closes = 0;
    for (const counter::Order& o : orders()) {
        if (o.direction != '2' || o.orderNo == working) continue;
        ++closes;
        EXPECT_GT(o.orderNo, working);
        EXPECT_EQ(o.offsetFlag, '2');
        EXPECT_EQ(o.volume, 1);
        EXPECT_EQ(o.status, '8');
    }
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(wiring->PluginSide()->TextOrders().Waiting());
}

}  // namespace
