// The history window of the real main window against a simulated counter
// that has kept two past days: a trade history of several pages is paged
// with Down and equals the counter's records of those days.
#include <gtest/gtest.h>

#include <QAction>
#include <QDateEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "counter/SimulatedCounter.h"
#include "login/LoginFakes.h"
#include "query/ui/QueryWindows.h"
#include "session/login/EmbeddedSite.h"
#include "support/mainwindow/MainWindowHarness.h"

using namespace pravex;
using login::test::WaitFor;

namespace {

constexpr int kFirstDay = 20260105;  // a Monday

class HisdataE2E : public ::testing::Test, protected test::MainWindowHarness {
protected:
    void SetUp() override {
        QString error;
        sim = test::startSampleCounter(counterHome.path(), kFirstDay, &error, 4);
        ASSERT_TRUE(sim) << error.toStdString();
        fills(6);
        sim->rollDay();
        fills(3);
        sim->rollDay();  // trading on the 7th; the 5th and 6th are history

        open();
        wiring->Sessions().Embedded().Adopt(sim);
        ASSERT_TRUE(logIn());
    }
    void TearDown() override { close(); }

    // One-lot fills of the demo account at the book of a Dalian future.
    void fills(int n) {
        counter::CounterEngine& e = sim->engine();
        const counter::Instrument* m = nullptr;
        for (const auto& i : e.instruments().all())
            if (i.product == QLatin1String("m") && i.kind == counter::InstrumentKind::Future && !m) m = &i;
        ASSERT_NE(m, nullptr);
        for (int k = 0; k < n; ++k) {
            sim->setQuote(test::bookAtSettlement(*m));
            counter::OrderRequest r;
            r.code = m->code;
            r.direction = counter::dir::Buy;
            r.volume = 1;
            r.price = m->preSettle + m->tick;
            ASSERT_EQ(e.insertOrder(kAccount, r).error, 0);
        }
    }

    QTemporaryDir counterHome;
    std::shared_ptr<counter::SimulatedCounter> sim;
};

TEST_F(HisdataE2E, TradeHistoryOfSeveralPagesIsPagedWithDownAndEqualsTheCounters) {
    QStringList expected;
    for (const counter::Trade& t : sim->engine().historyTrades(kAccount, kFirstDay, 20260106))
        expected << QStringLiteral("%1/%2").arg(t.tradeDate).arg(t.tradeId);
    ASSERT_EQ(expected.size(), 9);

    QStringList shown, refusals, pages;
    QString defaultDates;
    wiring->Queries()->OnHisdataOpen = [&](query::ui::TfrmQueryHisdata& his) {
        his.ShowRefusal = [&](const QString& t) { refusals << t; };
        QTimer::singleShot(0, &his, [&] {
            const std::size_t trades = std::size_t(query::HisTab::Trades);
            defaultDates = his.dtpBegin[trades]->date().toString(QStringLiteral("yyyyMMdd")) + u'-' +
                           his.dtpEnd[trades]->date().toString(QStringLiteral("yyyyMMdd"));
            his.pcHis->setCurrentIndex(int(trades));
            his.dtpBegin[trades]->setDate(QDate(2026, 1, 5));
            his.btnQuery[trades]->click();
            grid::TGridView* view = his.grids[trades];
            grid::TGridModel* model = view->gridModel();
            view->setFocus();
            for (int rows : {4, 8, 9}) {
                // Down on the last row asks for the next page (again after the paging guard's refusal).
                WaitFor([&] {
                    if (model->rowCount() >= rows) return true;
                    if (model->rowCount() > 0 && !his.Logic().Marker(query::HisTab::Trades).isEmpty()) {
                        view->selectRow(model->rowCount() - 1);
                        QTest::keyClick(view, Qt::Key_Down);
                    }
                    return false;
                }, 15000);
                pages << QString::number(model->rowCount());
            }
            test::snapshot(his, "query-history.png");
            for (int r = 0; r < model->rowCount(); ++r)
                shown << model->cellByTag(r, 0) + u'/' + model->cellByTag(r, 2);
            his.accept();
        });
    };
    main->findChild<QAction*>(QStringLiteral("mniHisData"))->trigger();
    EXPECT_EQ(defaultDates, QStringLiteral("20260106-20260106"));  // the day before the trading date
    EXPECT_EQ(pages, QStringList({"4", "8", "9"}));
    // The grid lists the newest first; the rows are the counter's, each once.
    shown.sort();
    expected.sort();
    EXPECT_EQ(shown.join(u' ').toStdString(), expected.join(u' ').toStdString());
    refusals.removeAll(QStringLiteral("您的查询频率太快了，请减慢按键速度！"));
    EXPECT_TRUE(refusals.isEmpty()) << refusals.join(u',').toStdString();
}

}  // namespace
