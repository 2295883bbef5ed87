// "止损/盈" and "条件单" on the position page of the real main window: with the
// condition plug-in active (the probe under its name, right "3") the
// current position goes to it with message 2015; the server plug-in is not
// loaded, so "条件单" stays hidden and hands nothing over.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "app/ui/StopHandOffWiring.h"
#include "app/ui/TradePages.h"
#include "counter/SimulatedCounter.h"
#include "grid/GridSet.h"
#include "grid/ui/GridView.h"
#include "login/LoginFakes.h"
#include "plugin/ProbeHost.h"
#include "session/login/EmbeddedSite.h"
#include "support/mainwindow/MainWindowHarness.h"

using namespace pravex;
using login::test::WaitFor;

namespace {

class StopHandOffE2E : public ::testing::Test, protected test::MainWindowHarness {
protected:
    void SetUp() override {
        QString error;
        sim = test::startSampleCounter(counterHome.path(), [](counter::CounterConfig& cfg) {
            // Right "3" (without "2") loads the local condition plug-in.
            for (counter::AccountConfig& a : cfg.accounts)
                if (a.info.account == kAccount) a.info.rights = QStringLiteral("7853");
        }, &error);
        ASSERT_TRUE(sim) << error.toStdString();
        for (const counter::Instrument* i : sim->engine().instruments().ofKind(counter::InstrumentKind::Future))
            if (i->exchange == QLatin1String("F2") && (code.isEmpty() || i->expireDate > sim->engine().instrument(code).expireDate))
                code = i->code;
        const counter::Instrument inst = sim->engine().instrument(code);
        sim->setQuote(test::bookAtSettlement(inst));
        counter::OrderRequest r;
        r.code = code;
        r.volume = 2;
        r.price = inst.preSettle + inst.tick;
        ASSERT_EQ(sim->engine().insertOrder(kAccount, r).error, 0);

        open();
        const QString folder = home.file(QStringLiteral("plugins"));
        home.write(QStringLiteral("plugins/.keep"), {});
        probePath = folder + QStringLiteral("/c_condition.so");
        ASSERT_TRUE(QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"), probePath));
        wiring->PluginFolder = folder;
        wiring->Sessions().Embedded().Adopt(sim);
        ASSERT_TRUE(logIn());
    }
    void TearDown() override { close(); }

    QTemporaryDir counterHome;
    std::shared_ptr<counter::SimulatedCounter> sim;
    QString code, probePath;
};

TEST_F(StopHandOffE2E, ThePositionInFrontGoesToTheConditionPlugin) {
    ASSERT_TRUE(wiring->Plugins()->Host().IsDllActivate(QStringLiteral("c_condition")));
    app::StopHandOffWiring* stops = wiring->StopHandOff();
    ASSERT_NE(stops, nullptr);
    main->pcTrade->setCurrentIndex(app::kPageHolds);
    ASSERT_TRUE(stops->btnStopHold[0] && stops->btnStopHold[0]->isVisible());
    ASSERT_TRUE(stops->btnConditionServer[0]);
    EXPECT_FALSE(stops->btnConditionServer[0]->isVisible());
    EXPECT_EQ(stops->ConditionServer().kind, orders::parked::HandOffKind::Nothing);

    grid::TGridView* view = wiring->Grids().ViewOf(QStringLiteral("AdvGridQueryHold"));
    ASSERT_NE(view, nullptr);
    grid::TGridModel& model = *view->gridModel();
    int row = -1;
    ASSERT_TRUE(WaitFor([&] {
        for (int r = 0; r < model.rowCount(); ++r)
            if (model.cellByName(r, QStringLiteral("ContractCode")).trimmed() == code) row = r;
        return row >= 0;
    }, 15000));
    view->selectRow(row);
    const orders::parked::HandOff h = stops->StopHold();
    EXPECT_EQ(h.kind, orders::parked::HandOffKind::Send);
    EXPECT_EQ(h.message, 2015);
    EXPECT_TRUE(h.text.startsWith(code + QLatin1Char(';'))) << h.text.toStdString();
    EXPECT_EQ(h.text.count(QLatin1Char(';')), 7);

    test::Probe probe(probePath);
    ASSERT_TRUE(probe.mapped());
    const std::size_t before = probe.messages(2015).size();
    stops->btnStopHold[0]->click();
    ASSERT_EQ(probe.messages(2015).size(), before + 1);
    EXPECT_TRUE(probe.messages(2015).back().hasData);
}

}  // namespace
