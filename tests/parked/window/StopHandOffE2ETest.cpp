// "止损/盈" and "条件单" on the position page of the real main window, as
// buttons and pop-up items: with the condition plug-in active (the probe
// under its name, right "3") the current position goes to it with message
// 2015 and "条件单" stays hidden; with the server stop plug-in (right "4")
// "条件单" hands it over (3034), and so does a double click on it (3035).
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "app/ui/OrderPanel.h"
#include "app/ui/StopHandOffWiring.h"
#include "app/ui/TradePages.h"
#include "counter/SimulatedCounter.h"
#include "grid/GridSet.h"
#include "grid/ui/GridView.h"
#include "login/LoginFakes.h"
#include "orders/EntrustTicket.h"
#include "plugin/ProbeHost.h"
#include "session/login/EmbeddedSite.h"
#include "support/mainwindow/MainWindowHarness.h"

using namespace pravex;
using login::test::WaitFor;

namespace {

class StopHandOffE2E : public ::testing::Test, protected test::MainWindowHarness {
protected:
    // A counter where the account has `rights` and holds two lots bought
    // today; the probe is installed as `library`; logged in.
    void start(const QString& rights, const QString& library) {
        QString error;
        sim = test::startSampleCounter(counterHome.path(), [&](counter::CounterConfig& cfg) {
            for (counter::AccountConfig& a : cfg.accounts)
                if (a.info.account == kAccount) a.info.rights = rights;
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
        probePath = folder + QLatin1Char('/') + library + QStringLiteral(".so");
        ASSERT_TRUE(QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"), probePath));
        wiring->PluginFolder = folder;
        wiring->Sessions().Embedded().Adopt(sim);
        ASSERT_TRUE(logIn());
        ASSERT_TRUE(wiring->Plugins()->Host().IsDllActivate(library));
    }
    // The row of the position on the position page.
    int positionRow(grid::TGridModel& model) {
        int row = -1;
        WaitFor([&] {
            for (int r = 0; r < model.rowCount(); ++r)
                if (model.cellByName(r, QStringLiteral("ContractCode")).trimmed() == code) row = r;
            return row >= 0;
        }, 15000);
        return row;
    }
    void TearDown() override { close(); }

    QTemporaryDir counterHome;
    std::shared_ptr<counter::SimulatedCounter> sim;
    QString code, probePath;
};

TEST_F(StopHandOffE2E, ThePositionInFrontGoesToTheConditionPlugin) {
    // Right "3" (without "2") loads the local condition plug-in.
    start(QStringLiteral("7853"), QStringLiteral("c_condition"));
    if (HasFatalFailure()) return;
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

    // The grid's pop-up offers the same item; the server plug-in's is hidden.
    ASSERT_TRUE(stops->mniStopHold[0] && stops->mniConditionServer[0]);
    EXPECT_TRUE(view->actions().contains(stops->mniStopHold[0].data()));
    EXPECT_TRUE(stops->mniStopHold[0]->isVisible());
    EXPECT_FALSE(stops->mniConditionServer[0]->isVisible());
    stops->mniStopHold[0]->trigger();
    ASSERT_EQ(probe.messages(2015).size(), before + 2);
    EXPECT_EQ(QString::fromLocal8Bit(probe.messages(2015).back().data), h.text);
}

// With the server stop plug-in (right "4", counter version 2.0): "条件单" and
// its pop-up item hand the position over (3034), and a double click on a
// position hands it over with the clicked volume (3035) and still fills the
// order panel.
TEST_F(StopHandOffE2E, ThePositionGoesToTheServerStopPlugin) {
    start(QStringLiteral("7854"), QStringLiteral("c_stpServer"));
    if (HasFatalFailure()) return;
    app::StopHandOffWiring* stops = wiring->StopHandOff();
    ASSERT_NE(stops, nullptr);
    main->pcTrade->setCurrentIndex(app::kPageHolds);
    ASSERT_TRUE(stops->btnConditionServer[0] && stops->btnConditionServer[0]->isVisible());
    EXPECT_FALSE(stops->btnStopHold[0]->isVisible());
    ASSERT_TRUE(stops->mniConditionServer[0] && stops->mniStopHold[0]);
    EXPECT_TRUE(stops->mniConditionServer[0]->isVisible());
    EXPECT_FALSE(stops->mniStopHold[0]->isVisible());

    grid::TGridView* view = wiring->Grids().ViewOf(QStringLiteral("AdvGridQueryHold"));
    ASSERT_NE(view, nullptr);
    grid::TGridModel& model = *view->gridModel();
    const int row = positionRow(model);
    ASSERT_GE(row, 0);
    view->selectRow(row);
    test::Probe probe(probePath);
    ASSERT_TRUE(probe.mapped());
    stops->mniConditionServer[0]->trigger();
    ASSERT_EQ(probe.messages(3034).size(), 1u);
    QStringList fields = QString::fromLocal8Bit(probe.messages(3034)[0].data).split(QLatin1Char(';'));
    ASSERT_EQ(fields.size(), 7);
    EXPECT_EQ(fields[0], code);
    EXPECT_EQ(fields[2], QStringLiteral("2"));
    EXPECT_EQ(fields[3], QStringLiteral("2"));

    struct Click {
        const char* column;
        const char* volume;  // handed over in place of both volumes
    };
    const Click clicks[] = {{"TodayOpen", "2"}, {"HisOpen", "0"}, {"AvgPrice", "2"}};
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.column);
        wiring->Orders()->Ticket().cbbEntrustCodeSelect(QString());
        const int column = model.layout().logicalByName(QLatin1String(c.column));
        ASSERT_GE(column, 0);
        const std::size_t before = probe.messages(3035).size();
        emit view->doubleClicked(view->model()->index(row, column));
        ASSERT_EQ(probe.messages(3035).size(), before + 1);
        fields = QString::fromLocal8Bit(probe.messages(3035).back().data).split(QLatin1Char(';'));
        ASSERT_EQ(fields.size(), 7);
        EXPECT_EQ(fields[0], code);
        EXPECT_EQ(fields[2], QLatin1String(c.volume));
        EXPECT_EQ(fields[3], QLatin1String(c.volume));
        EXPECT_EQ(fields[4], model.cellByName(row, QStringLiteral("AvgPrice")).trimmed());
        EXPECT_EQ(wiring->Orders()->Ticket().panel().code, code) << "the order panel is filled as well";
    }
}

}  // namespace
