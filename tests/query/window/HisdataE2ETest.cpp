// The history window of the real main window against a simulated counter:
// one that has kept two days it traded through, and a fresh one whose demo
// account starts with past days. Histories of several pages are paged with
// Down and equal the counter's records of those days.
#include <gtest/gtest.h>

#include <QAction>
#include <QDateEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/ui/TradeGrids.h"
#include "counter/SimulatedCounter.h"
#include "grid/GridSet.h"
#include "login/LoginFakes.h"
#include "query/ui/QueryWindows.h"
#include "session/login/EmbeddedSite.h"
#include "support/mainwindow/MainWindowHarness.h"

using namespace pravex;
using login::test::WaitFor;

namespace {

constexpr int kFirstDay = 20260105;  // a Monday

// What a paged history showed: the row count after each page, the rows as
// "date/number" (sorted), and the refusals other than the paging guard's.
struct Paged {
    QStringList pages, rows, refusals;
};

// Queries `tab` of the open window from `begin` up to its default end and
// presses Down on the last row until the grid holds each of `pageEnds` rows
// in turn (again after the paging guard's refusal).
Paged pageThrough(query::ui::TfrmQueryHisdata& his, query::HisTab tab, QDate begin, const QList<int>& pageEnds) {
    const QString tooSoon = QStringLiteral("请不要在短时间内频繁执行查历史操作，请稍候重试！");
    Paged out;
    bool refusedAsTooSoon = false;
    his.ShowRefusal = [&](const QString& t) {
        if (t == tooSoon) refusedAsTooSoon = true;
        else out.refusals << t;
    };
    const std::size_t i = std::size_t(tab);
    his.pcHis->setCurrentIndex(int(i));
    his.dtpBegin[i]->setDate(begin);
    his.btnQuery[i]->click();
    grid::TGridView* view = his.grids[i];
    grid::TGridModel* model = view->gridModel();
    view->setFocus();
    for (int rows : pageEnds) {
        WaitFor([&] {
            if (model->rowCount() >= rows) return true;
            // Within a second of another tab's query: ask again.
            if (std::exchange(refusedAsTooSoon, false)) his.btnQuery[i]->click();
            if (model->rowCount() > 0 && !his.Logic().Marker(tab).isEmpty()) {
                view->selectRow(model->rowCount() - 1);
                QTest::keyClick(view, Qt::Key_Down);
            }
            return false;
        }, 15000);
        out.pages << QString::number(model->rowCount());
    }
    // Date and order number, or date and trade number.
    for (int r = 0; r < model->rowCount(); ++r) out.rows << model->cellByTag(r, 0) + u'/' + model->cellByTag(r, 2);
    out.rows.sort();
    out.refusals.removeAll(QStringLiteral("您的查询频率太快了，请减慢按键速度！"));
    his.ShowRefusal = nullptr;
    return out;
}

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

    Paged paged;
    QString defaultDates;
    wiring->Queries()->OnHisdataOpen = [&](query::ui::TfrmQueryHisdata& his) {
        QTimer::singleShot(0, &his, [&] {
            const std::size_t trades = std::size_t(query::HisTab::Trades);
            defaultDates = his.dtpBegin[trades]->date().toString(QStringLiteral("yyyyMMdd")) + u'-' +
                           his.dtpEnd[trades]->date().toString(QStringLiteral("yyyyMMdd"));
            paged = pageThrough(his, query::HisTab::Trades, QDate(2026, 1, 5), {4, 8, 9});
            his.accept();
        });
    };
    main->findChild<QAction*>(QStringLiteral("mniHisData"))->trigger();
    EXPECT_EQ(defaultDates, QStringLiteral("20260106-20260106"));  // the day before the trading date
    EXPECT_EQ(paged.pages, QStringList({"4", "8", "9"}));
    // The grid lists the newest first; the rows are the counter's, each once.
    expected.sort();
    EXPECT_EQ(paged.rows.join(u' ').toStdString(), expected.join(u' ').toStdString());
    EXPECT_TRUE(paged.refusals.isEmpty()) << paged.refusals.join(u',').toStdString();
}

// A counter started fresh from the shipped sample: the demo account's past
// week is there without any trading, and both its order and its trade
// history come in two pages.
class SeededHisdataE2E : public ::testing::Test, protected test::MainWindowHarness {
protected:
    static constexpr int kPageRows = 13;

    void SetUp() override {
        QString error;
        sim = test::startSampleCounter(counterHome.path(), kFirstDay, &error, kPageRows);
        ASSERT_TRUE(sim) << error.toStdString();
        open();
        wiring->Sessions().Embedded().Adopt(sim);
        ASSERT_TRUE(logIn());
    }
    void TearDown() override { close(); }

    QTemporaryDir counterHome;
    std::shared_ptr<counter::SimulatedCounter> sim;
};

TEST_F(SeededHisdataE2E, AFreshDemoCounterShowsItsPastWeekInTwoPagesOfOrdersAndOfTrades) {
    const QDate weekAgo(2025, 12, 29);
    const int begin = query::DateNumber(weekAgo), end = 20260102;
    QStringList orders, trades;
    for (const counter::Order& o : sim->engine().historyOrders(kAccount, begin, end))
        orders << QStringLiteral("%1/%2").arg(o.tradeDate).arg(o.orderNo);
    for (const counter::Trade& t : sim->engine().historyTrades(kAccount, begin, end))
        trades << QStringLiteral("%1/%2").arg(t.tradeDate).arg(t.tradeId);
    struct Case {
        query::HisTab tab;
        QStringList expected;
    } cases[] = {{query::HisTab::Orders, orders}, {query::HisTab::Trades, trades}};

    QList<Paged> shown;
    wiring->Queries()->OnHisdataOpen = [&](query::ui::TfrmQueryHisdata& his) {
        QTimer::singleShot(0, &his, [&] {
            for (const Case& c : cases) {
                const int total = int(c.expected.size());
                shown << pageThrough(his, c.tab, weekAgo, {std::min(total, int(kPageRows)), total});
                if (c.tab == query::HisTab::Trades) test::snapshot(his, "query-history.png");
            }
            his.accept();
        });
    };
    main->findChild<QAction*>(QStringLiteral("mniHisData"))->trigger();
    // The site sent no fee display: the trades grid has no commission column.
    grid::TGridLayout& hisBusin = wiring->Grids().Set()->QueryHisBusin().layout();
    EXPECT_FALSE(hisBusin.column(hisBusin.logicalByName(QStringLiteral("FareFee"))).visible());
    EXPECT_TRUE(hisBusin.column(hisBusin.logicalByName(QStringLiteral("RealPrice"))).visible());
    ASSERT_EQ(shown.size(), 2);
    for (int i = 0; i < 2; ++i) {
        Case& c = cases[i];
        SCOPED_TRACE(int(c.tab));
        // Two pages: more rows than one answer holds, at most two answers' worth.
        ASSERT_GT(c.expected.size(), kPageRows);
        ASSERT_LE(c.expected.size(), 2 * kPageRows);
        EXPECT_EQ(shown[i].pages, QStringList({QString::number(kPageRows), QString::number(c.expected.size())}));
        c.expected.sort();
        EXPECT_EQ(shown[i].rows.join(u' ').toStdString(), c.expected.join(u' ').toStdString());
        EXPECT_TRUE(shown[i].refusals.isEmpty()) << shown[i].refusals.join(u',').toStdString();
    }
}

}  // namespace
