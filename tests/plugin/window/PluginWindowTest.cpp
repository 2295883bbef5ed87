// The probe plug-in loaded by the real main window after the login, sending
// an order through the host to the simulated counter and receiving the
// answer and the order and trade pushes.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <QFile>

#include "base/Gbk.h"
#include "counter/SimulatedCounter.h"
#include "login/LoginFakes.h"
#include "plugin/ProbeHost.h"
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

}  // namespace
