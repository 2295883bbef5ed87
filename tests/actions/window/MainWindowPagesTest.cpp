// The trade pages, menus and kept state of the logged-in main window against
// the local-simulation site, used as a trader uses them: the order query
// page's "隐藏撤销", "隐藏已成" and contract filter, the four trade views, the
// totals under both grids, the "撤单" / "全部撤单" buttons, the positions under
// the working orders with "显示持仓", "数据导出" and "导出全部持仓", "F5刷新"
// with its repeat guard, the function keys of the pages, the fund journal page, the menu entries (built ones enabled, the others saying
// so), the account's menu hot keys, "行情盘口" with its frame down to "昨结",
// codes that fit their columns, and the window's state at the next start.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "app/ui/AccountMenus.h"
#include "app/ui/OrderPanel.h"
#include "app/ui/TradePages.h"
#include "base/Gbk.h"
#include "base/IniFile.h"
#include "counter/Instruments.h"
#include "counter/SimulatedCounter.h"
#include "counter/TradingFront.h"
#include "grid/GridSet.h"
#include "grid/ui/GridView.h"
#include "login/LoginFakes.h"
#include "orders/ui/EntrustInputPanel.h"
#include "quotes/ui/LevelPriceFrameWidget.h"
#include "quotes/ui/QuoteBoardModel.h"
#include "quotes/ui/QuoteBoardsWidget.h"
#include "session/CTraderMode.h"
#include "session/login/EmbeddedSite.h"
#include "support/mainwindow/MainWindowHarness.h"

using namespace pravex;
using namespace pravex::login::test;

namespace {

// Fixture shared by every test below: SetUp writes the start files, opens the window through the
// harness, collects what the window reports, then logs in and picks two futures contracts a and b
// with still books; the helpers place, fill, rest and cancel orders at the simulated counter so
// that the terminal sees them only through its own pushes.
class MainWindowPages : public ::testing::Test, protected pravex::test::MainWindowHarness {
protected:
    // Order matters here: every file must be in options before open() writes the start folder, and
    // the two hooks need the window and wiring that open() creates, yet must be set before logging
    // in so messages raised then are kept too.
    void SetUp() override {
        // A still market: the test sets the books itself.
        const QByteArray counterIni = pravex::test::stillCounterIni();
        // An empty counter configuration fails the test before any window is opened.
        ASSERT_FALSE(counterIni.isEmpty());
        options.size = {1600, 1000};
        options.files.emplace_back(QStringLiteral("counter/counter.ini"), counterIni);
        // The account's MyTrade.ini starts with only these two [Param] switches, both 0; the
        // window writes to the same file later, and tests below read ShowTotalHolds, FormSize and
        // ShowLevelPrice back from it.
        options.files.emplace_back(kAccount + QStringLiteral("/MyTrade.ini"),
                                   "[Param]\nDlClickWithDrawShowMessageBox=0\nConfirmEntrust=0\n");
        // The extra files are appended after the base ones, so a derived fixture must fill
        // extraFiles before calling this SetUp, as MainWindowHotKeys does.
        for (const auto& file : extraFiles) options.files.push_back(file);
        open();
        // Each message is kept as title, a colon, then text; the refresh test, for one, expects
        // exactly "操作提示:" followed by the warning text.
        main->ShowMessage = [this](const QString& title, const QString& text) { messages << title + u':' + text; };
        // Only answer lines reported as not ok are kept; the exchange-board test expects none at
        // all.
        wiring->OnAnswerLine = [this](const QString& text, bool ok) {
            if (!ok) refusals << text;
        };
        // A failed ASSERT inside the helper only returns from the helper; wrapping it turns that
        // into a fatal failure of SetUp, so the test body is not run.
        ASSERT_NO_FATAL_FAILURE(logInAndPick());
    }
    void TearDown() override { close(); }

    // Also called again after a reopen in the restart test, so it sets sim, a and b afresh each
    // time.
    void logInAndPick() {
        ASSERT_TRUE(logIn());
        ASSERT_NE(wiring->Grids().Pages(), nullptr);
        ASSERT_NE(wiring->Menus(), nullptr);
        sim = wiring->Sessions().Embedded().Counter();
        ASSERT_NE(sim, nullptr);
        // Two Dalian futures of two products the terminal knows already (the
        // contract list arrives page by page), each with a still book.
        const auto futures = sim->engine().instruments().ofKind(counter::InstrumentKind::Future);
        // A contract counts as known only if its exchange field is "F2" and the terminal's store
        // already finds it by its GBK-encoded code.
        const auto known = [&](const counter::Instrument* i) {
            return i->exchange == QLatin1String("F2") && store.GetFutuContract(toGbk(i->code)).has_value();
        };
        // Each poll starts over with a and b cleared and scans the futures in order: the first
        // known one becomes a, and b is the next known one of another product. With products p1,
        // p1, p2 in that order, a is the first p1, the second p1 is skipped and b is the p2. On a
        // 30-second timeout the store's contract count is printed.
        ASSERT_TRUE(WaitFor([&] {
            a = b = nullptr;
            for (const counter::Instrument* i : futures)
                if (known(i) && (!a || (!b && i->product != a->product))) (a ? b : a) = i;
            return a && b;
        }, 30000)) << store.ContractCount();
        // The books are set only after both contracts are chosen, so every test starts with a and
        // b at their settlement book.
        for (const counter::Instrument* i : {a, b}) sim->setQuote(pravex::test::bookAtSettlement(*i));
    }

    app::TradePages& pages() { return *wiring->Grids().Pages(); }
    grid::TGridSet& set() { return *wiring->Grids().Set(); }

    // A limit order sent at the counter itself; its pushes reach the terminal.
    int place(const counter::Instrument& inst, double price, int volume, char direction = '1') {
        counter::OrderRequest req;
        req.code = inst.code;
        req.volume = volume;
        req.price = price;
        req.direction = direction;
        int orderNo = 0;
        // The engine's outcome is read inside the callback: its order number is kept for the
        // caller and its events are handed back to the trading front to push to the terminal.
        sim->trading().publishFrom([&] {
            counter::Outcome o = sim->engine().insertOrder(kAccount, req);
            orderNo = o.orderNo;
            return o.events;
        });
        return orderNo;
    }
    // Priced one tick above the previous settlement, e.g. 3001 for a settlement of 3000 and a tick
    // of 1; the tests treat such an order as traded.
    int fill(const counter::Instrument& inst, int volume) { return place(inst, inst.preSettle + inst.tick, volume); }
    // One lot five ticks under the previous settlement, e.g. 2995 for 3000 and a tick of 1; the
    // tests treat it as a working order.
    int rest(const counter::Instrument& inst) { return place(inst, inst.preSettle - 5 * inst.tick, 1); }
    void cancelAtCounter(int orderNo) {
        // The cancel goes through the engine and its events are pushed, just like a cancel the
        // terminal did not send.
        sim->trading().publishFrom([&] { return sim->engine().cancelOrder(kAccount, orderNo).events; });
    }

    // Order numbers (or contract codes) of a grid's data rows.
    static QStringList column(const grid::TGridModel& model, const QString& name) {
        QStringList out;
        // Rows whose cell is empty are skipped, and the rest keep the grid's row order, which the
        // order query test compares exactly.
        for (int r = 0; r < model.rowCount(); ++r)
            if (!model.cellByName(r, name).isEmpty()) out << model.cellByName(r, name);
        return out;
    }
    static QString number(int n) { return QString::number(n); }

    counter::SimulatedCounter* sim = nullptr;
    const counter::Instrument* a = nullptr;
    const counter::Instrument* b = nullptr;
    QStringList messages;
    // Filled by the answer-line hook installed in SetUp.
    QStringList refusals;  // red answer lines
    std::vector<std::pair<QString, QByteArray>> extraFiles;  // set before SetUp
};

// Three orders: one traded on a, one resting on a and then cancelled at the counter, and one left
// working on b.
TEST_F(MainWindowPages, OrderQueryPageHidesCancelledAndTradedOrdersFiltersByContractAndTotalsWhatItShows) {
    const int traded = fill(*a, 1);
    const int cancelled = rest(*a);
    const int working = rest(*b);
    cancelAtCounter(cancelled);
    grid::TGridModel& query = set().QueryEntrust();
    // The filters are tried only once all three rows are in the query grid and both the cancelled
    // and the traded row show their final status.
    ASSERT_TRUE(WaitFor([&] {
        const int r = query.findRow(cancelled);
        return query.findRow(traded) >= 0 && query.findRow(working) >= 0 && r >= 0 &&
               query.cellByName(r, QStringLiteral("Status")) == QStringLiteral("已撤") &&
               query.cellByName(query.findRow(traded), QStringLiteral("Status")) == QStringLiteral("已成");
    }, 10000));
    // The page is brought to the front only after the data has arrived.
    main->pcTrade->setCurrentIndex(app::kPageQueryOrders);

    struct Case {
        bool hideCancelled, hideTraded;
        QString code;
        QStringList shown;
    };
    // Each expected list is in the grid's row order. In the last case the code is b's and
    // cancelled orders are hidden, so only the working order remains.
    const Case cases[] = {
        {false, false, {}, {number(working), number(cancelled), number(traded)}},
        {true, false, {}, {number(working), number(traded)}},
        {false, true, {}, {number(working), number(cancelled)}},
        {true, true, {}, {number(working)}},
        {false, false, a->code, {number(cancelled), number(traded)}},
        {true, false, b->code, {number(working)}},
    };
    // The boxes are clicked only when they differ from the case, so each case starts from the
    // state the previous case left; the code box is cleared and typed afresh every time.
    for (const Case& c : cases) {
        // Clicked and typed, as a trader does.
        if (pages().CheckBoxHideWitdrw->isChecked() != c.hideCancelled) QTest::mouseClick(pages().CheckBoxHideWitdrw, Qt::LeftButton);
        if (pages().CheckBoxHideBusin->isChecked() != c.hideTraded) QTest::mouseClick(pages().CheckBoxHideBusin, Qt::LeftButton);
        pages().edtQueryEntrustCode->clear();
        QTest::keyClicks(pages().edtQueryEntrustCode, c.code);
        EXPECT_EQ(column(query, QStringLiteral("EntrustNo")), c.shown)
            << c.hideCancelled << c.hideTraded << c.code.toStdString();
        // The totals under the grid count what it shows, from the counter's books.
        int ordered = 0, tradedLots = 0;
        // The expected totals come from the counter's own books, not from the grid. For a's code
        // with nothing hidden, the cancelled order (1 lot, 0 traded) and the traded one (1 lot, 1
        // traded) give "累计[ 2 ]", "委手 [ 2 ] " and "成手 [ 1 ]".
        for (const QString& no : c.shown) {
            const auto o = sim->engine().order(no.toInt());
            ASSERT_TRUE(o.has_value());
            ordered += o->volume;
            tradedLots += o->traded;
        }
        EXPECT_EQ(pages().lblcount->text(), QStringLiteral("累计[ %1 ]").arg(c.shown.size()));
        EXPECT_EQ(pages().lblEntrustHand->text(), QStringLiteral("委手 [ %1 ] ").arg(ordered));
        EXPECT_EQ(pages().lblBusinessHand->text(), QStringLiteral("成手 [ %1 ]").arg(tradedLots));
    }
}

// a trades twice, with 1 and then 2 lots, and b trades once with 1 lot; the trades are queried
// explicitly, and the test waits for three rows.
TEST_F(MainWindowPages, TradeViewsFollowTheRadioButtonsAndTheContractFilterAndTheirTotalsFollow) {
    fill(*a, 1);
    fill(*a, 2);
    fill(*b, 1);
    main->pcTrade->setCurrentIndex(app::kPageTrades);
    wiring->Sessions().Trader().QryTrade();
    grid::TGridModel& trades = set().QueryBusin();
    ASSERT_TRUE(WaitFor([&] { return column(trades, QStringLiteral("RealAmount")).size() >= 3; }, 10000))
        << store.Trades().size() << " trades";

    struct Case {
        QRadioButton* button;
        QString code;
        QStringList volumes;  // "手数" of the rows, in ascending order
    };
    // The detail and per-order views list the three trades as 1, 1 and 2 lots. The by-price and
    // by-code views merge a's two fills, which share a price of one tick above settlement, into 3
    // lots beside b's 1.
    const Case cases[] = {
        {pages().rbBusinDetail, {}, {"1", "1", "2"}},
        {pages().rbBusinEntrust, {}, {"1", "1", "2"}},
        {pages().rbBusinPrice, {}, {"1", "3"}},
        {pages().rbBusinCode, {}, {"1", "3"}},
        {pages().rbBusinDetail, a->code, {"1", "2"}},
    };
    for (const Case& c : cases) {
        QTest::mouseClick(c.button, Qt::LeftButton);
        pages().edtQueryBusiCode->clear();
        QTest::keyClicks(pages().edtQueryBusiCode, c.code);
        // Sorted as strings, which matches numeric order here because every volume has a single
        // digit.
        QStringList volumes = column(trades, QStringLiteral("RealAmount"));
        std::sort(volumes.begin(), volumes.end());
        EXPECT_EQ(volumes, c.volumes) << c.button->objectName().toStdString() << " " << c.code.toStdString();
        // Both contracts trade in Dalian: the whole and the Dalian line agree, the others are empty.
        int lots = 0;
        // For the by-price case the lots are 1 + 3 = 4 in 2 rows, giving "累计: 4 手(2 笔)" and
        // "大连：4(2)". Every other exchange shows 0(0). The total uses an ASCII colon and the
        // exchange lines a full-width one, and lblExchBusin is indexed in the order of the list
        // below.
        for (const QString& v : c.volumes) lots += v.toInt();
        EXPECT_EQ(pages().lblTotalBusin->text(), QStringLiteral("累计: %1 手(%2 笔)").arg(lots).arg(c.volumes.size()));
        const QStringList exchanges = {"郑州", "大连", "上海", "中金", "能源", "广州"};
        for (int e = 0; e < exchanges.size(); ++e) {
            const bool dalian = exchanges[e] == QStringLiteral("大连");
            EXPECT_EQ(pages().lblExchBusin[std::size_t(e)]->text(),
                      QStringLiteral("%1：%2(%3)").arg(exchanges[e]).arg(dalian ? lots : 0).arg(dalian ? c.volumes.size() : 0));
        }
    }
}

// Two resting orders, one on each contract. Both must first show "已报" before any button is
// pressed.
TEST_F(MainWindowPages, CancelButtonsOnTheOrderPageCancelTheSelectedOrderThenAll) {
    const int first = rest(*a);
    const int second = rest(*b);
    grid::TGridModel& orders = set().Entrust();
    const auto status = [&](int no) {
        const int r = orders.findRow(no);
        return r < 0 ? QString() : orders.cellByName(r, QStringLiteral("Status"));
    };
    ASSERT_TRUE(WaitFor([&] { return status(first) == QStringLiteral("已报") && status(second) == QStringLiteral("已报"); }, 10000));
    main->pcTrade->setCurrentIndex(app::kPageOrders);
    // Selects the first order's row in grid view 0; "撤单" acts on that selection, so the second
    // order must stay "已报".
    wiring->Grids().View(0)->selectRow(orders.findRow(first));
    QTest::mouseClick(pages().btnWithDraw, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return status(first) == QStringLiteral("已撤"); }, 10000)) << status(first).toStdString();
    EXPECT_EQ(status(second), QStringLiteral("已报"));
    QTest::mouseClick(pages().btnWithdrawAll, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return status(second) == QStringLiteral("已撤"); }, 10000)) << status(second).toStdString();
    // No message was shown while cancelling, neither for the single cancel nor for cancelling all.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(',').toStdString();
}

// Two lots traded on a give a position row under the working orders.
TEST_F(MainWindowPages, PositionsUnderTheOrdersFollowShowHoldAndTheExportsWriteTheGrids) {
    const int no = fill(*a, 2);
    grid::TGridView* holdF = wiring->Grids().ViewOf(QStringLiteral("AdvGridQueryHoldF"));
    ASSERT_NE(holdF, nullptr);
    main->pcTrade->setCurrentIndex(app::kPageOrders);
    wiring->Sessions().Trader().QryInvestorposition(false);
    // The test waits until a's position reaches the grid under the orders. That grid is visible by
    // default, and each click on "显示持仓" flips it.
    ASSERT_TRUE(WaitFor([&] { return column(*holdF->gridModel(), QStringLiteral("ContractCode")).contains(a->code); }, 10000));
    EXPECT_TRUE(holdF->isVisible());
    QTest::mouseClick(main->chkShowHold, Qt::LeftButton);
    EXPECT_FALSE(holdF->isVisible());
    QTest::mouseClick(main->chkShowHold, Qt::LeftButton);
    ASSERT_TRUE(holdF->isVisible());

    QStringList asked;
    // Export reports are switched off, and each path request is recorded with its proposed name
    // and answered with export1, export2 and so on in turn; the files then read are export1.csv
    // and export2.csv, so the export adds the extension.
    pages().ReportExports = false;
    pages().AskExportPath = [&](const QString& name) {
        asked << name;
        return home.file(QStringLiteral("export%1").arg(asked.size()));
    };
    // "导出全部持仓" under the orders, then "数据导出" of the order query grid's menu.
    ASSERT_TRUE(WaitFor([&] { return set().QueryEntrust().findRow(no) >= 0; }, 10000));
    QTest::mouseClick(pages().btnExptAllHoldF, Qt::LeftButton);
    main->pcTrade->setCurrentIndex(app::kPageQueryOrders);
    grid::TGridView* query = wiring->Grids().ViewOf(QStringLiteral("AdvGridQueryEntrust"));
    QAction* exportItem = query->findChild<QAction*>(QStringLiteral("mniExportData"));
    ASSERT_NE(exportItem, nullptr);
    // The export item must be one of the grid view's own actions, as its context menu entry.
    ASSERT_TRUE(query->actions().contains(exportItem));
    exportItem->trigger();
    // Exactly two requests: the all-positions export first, with a name starting "全部持仓统计(", then
    // the order query grid's export.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("全部持仓统计("))) << asked[0].toStdString();
    EXPECT_EQ(asked[1], QStringLiteral("委托查询"));
    QFile holds(home.file(QStringLiteral("export1.csv"))), orders(home.file(QStringLiteral("export2.csv")));
    ASSERT_TRUE(holds.open(QIODevice::ReadOnly));
    ASSERT_TRUE(orders.open(QIODevice::ReadOnly));
    const QByteArray holdBytes = holds.readAll();
    EXPECT_TRUE(holdBytes.contains(a->code.toLatin1())) << holdBytes.constData();
    const QByteArray orderBytes = orders.readAll();
    EXPECT_TRUE(orderBytes.contains(a->code.toLatin1())) << orderBytes.constData();
    EXPECT_TRUE(orderBytes.contains(QByteArray::number(no))) << orderBytes.constData();

    // On the position page, with no grid in front the export waits for the next position refill.
    main->pcTrade->setCurrentIndex(app::kPageFunds);
    // With the funds page in front, the call only marks the export as pending. Bringing the
    // positions page forward and re-querying positions carries it out, which makes the third path
    // request.
    pages().ExportAllHolds();
    EXPECT_TRUE(pages().AllHoldsExportPending());
    main->pcTrade->setCurrentIndex(app::kPageHolds);
    wiring->Sessions().Trader().QryInvestorposition(false);
    ASSERT_TRUE(WaitFor([&] { return !pages().AllHoldsExportPending(); }, 10000));
    EXPECT_EQ(asked.size(), 3);
}

TEST_F(MainWindowPages, RefreshKeyRequeriesAndRefusesARepeatWithin100ms) {
    // The menus read this clock instead of real time, so the test sets the exact gaps between
    // presses.
    qint64 now = 10000;
    wiring->Menus()->SetClock([&] { return now; });
    set().renderer().pageCount = 3;
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QTest::keyClick(main.get(), Qt::Key_F5);
    EXPECT_EQ(set().renderer().pageCount, 1);
    EXPECT_TRUE(messages.isEmpty());
    // The orders placed meanwhile come with the re-query.
    const int no = rest(*a);
    ASSERT_TRUE(WaitFor([&] { return set().Entrust().findRow(no) >= 0; }, 10000));

    set().renderer().pageCount = 2;
    // 50 ms after the accepted press the click returns false, leaves the page count at 2 and shows
    // the warning once.
    now += 50;
    EXPECT_FALSE(wiring->Menus()->mniNRefreshClick());
    EXPECT_EQ(set().renderer().pageCount, 2);
    EXPECT_EQ(messages, QStringList{QStringLiteral("操作提示:您的查询频率太快了，请减慢按键速度！")});
    // This press comes 150 ms after the accepted one and 100 ms after the refused one. It goes
    // through, and no second warning is shown.
    now += 100;
    wiring->Menus()->mniNRefresh->trigger();
    EXPECT_EQ(set().renderer().pageCount, 1);
    EXPECT_EQ(messages.size(), 1);
}

// Each function key is pressed while the order panel's amount box has focus, starting from the
// messages page, and must bring forward the page whose tab title starts with that key.
TEST_F(MainWindowPages, FunctionKeysBringThePagesTheirTitlesNameWhileTheTraderTypes) {
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QLineEdit* amount = wiring->Orders()->Panel()->edtEntrustAmount;
    const struct {
        Qt::Key key;
        int page;
        const char* title;
    } cases[] = {
        {Qt::Key_F3, app::kPageOrders, "F3委托挂单"},
        {Qt::Key_F4, app::kPageQueryOrders, "F4委托查询"},
        {Qt::Key_F7, app::kPageHolds, "F7 持仓查询"},
        {Qt::Key_F9, app::kPageBank, "F9银期转账"},
    };
    QStringList keyed;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        keyed << QString::fromUtf8(c.title);
        EXPECT_EQ(main->pcTrade->tabText(c.page), QString::fromUtf8(c.title));
        main->pcTrade->setCurrentIndex(app::kPageMessages);
        amount->setFocus();
        QTest::keyClick(amount, c.key);
        EXPECT_EQ(main->pcTrade->currentIndex(), c.page);
    }
    // No other page claims a key: F5 is "F5刷新" and leaves the page in front.
    for (int i = 0; i < main->pcTrade->count(); ++i) {
        const QString title = main->pcTrade->tabText(i);
        if (title.size() > 1 && title[0] == u'F' && title[1].isDigit()) EXPECT_TRUE(keyed.contains(title)) << title.toStdString();
    }
    // F5 pressed on the trades page re-queries, shown by the page count dropping from 2 to 1, and
    // the page in front stays the same.
    main->pcTrade->setCurrentIndex(app::kPageTrades);
    set().renderer().pageCount = 2;
    QTest::keyClick(amount, Qt::Key_F5);
    EXPECT_EQ(set().renderer().pageCount, 1);
    EXPECT_EQ(main->pcTrade->currentIndex(), app::kPageTrades);
}

// A buy of 2 lots on a and a sell of 1 lot on b at the previous settlement give one position on
// each side.
TEST_F(MainWindowPages, PositionSubtotalsFollowTheGridWhileTicked) {
    main->pcTrade->setCurrentIndex(app::kPageHolds);
    fill(*a, 2);
    place(*b, b->preSettle, 1, '2');  // a sell at the bid
    grid::TGridModel& holds = set().QueryHold();
    ASSERT_TRUE(WaitFor([&] { return column(holds, QStringLiteral("ContractCode")).size() >= 2; }, 10000));
    ASSERT_TRUE(pages().chkShowTotalHolds->isVisible());
    ASSERT_FALSE(pages().chkShowTotalHolds->isChecked());
    // Unticked, no subtotal rows are pinned.
    EXPECT_EQ(holds.pinnedCount(), 0);

    // The subtotal rows sum what the rows under them show, per side.
    auto expectSubtotals = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(holds.pinnedCount(), 2);
        EXPECT_EQ(holds.cellByName(0, QStringLiteral("ContractCode")), QStringLiteral("买持小计"));
        EXPECT_EQ(holds.cellByName(1, QStringLiteral("ContractCode")), QStringLiteral("卖持小计"));
        qint64 sums[2] = {};
        for (int r = holds.pinnedCount(); r < holds.rowCount(); ++r)
            sums[holds.cellByName(r, QStringLiteral("EntrustBS")).contains(QStringLiteral("买")) ? 0 : 1] +=
                holds.cellByName(r, QStringLiteral("TotalHold")).toLongLong();
        EXPECT_EQ(holds.cellByName(0, QStringLiteral("TotalHold")), QString::number(sums[0]));
        EXPECT_EQ(holds.cellByName(1, QStringLiteral("TotalHold")), QString::number(sums[1]));
        EXPECT_GT(sums[0], 0);
        EXPECT_GT(sums[1], 0);
    };
    QTest::mouseClick(pages().chkShowTotalHolds, Qt::LeftButton);
    expectSubtotals("ticked");
    const QString buyBefore = holds.cellByName(0, QStringLiteral("TotalHold"));
    // Another 3-lot buy on b must change the buy subtotal while the box stays ticked; the wait
    // keys on that change.
    fill(*b, 3);
    ASSERT_TRUE(WaitFor([&] { return holds.pinnedCount() == 2 && holds.cellByName(0, QStringLiteral("TotalHold")) != buyBefore; }, 10000));
    expectSubtotals("after another fill");
    // The ticked state is written to the account's MyTrade.ini.
    EXPECT_TRUE(IniFile(home.file(kAccount + QStringLiteral("/MyTrade.ini"))).readBool(QStringLiteral("Param"), QStringLiteral("ShowTotalHolds"), false));

    // Unticking removes the pinned rows, and no "小计" row is left among the data rows.
    QTest::mouseClick(pages().chkShowTotalHolds, Qt::LeftButton);
    EXPECT_EQ(holds.pinnedCount(), 0);
    EXPECT_EQ(column(holds, QStringLiteral("ContractCode")).filter(QStringLiteral("小计")).size(), 0);
}

// Each of the two fills must show one "手续费" line on the fund journal, and the summaries must name
// a's code.
TEST_F(MainWindowPages, FundJournalPageShowsTheFeeOfEveryFill) {
    fill(*a, 1);
    fill(*b, 1);
    ASSERT_TRUE(WaitFor([&] { return store.Trades().size() >= 2; }, 10000));
    main->pcTrade->setCurrentIndex(app::kPageFundJournal);
    grid::TGridModel& journal = set().QueryCurrent();
    ASSERT_TRUE(WaitFor([&] { return column(journal, QStringLiteral("EventName")).size() >= 2; }, 10000));
    EXPECT_EQ(column(journal, QStringLiteral("EventName")).count(QStringLiteral("手续费")), 2);
    EXPECT_TRUE(column(journal, QStringLiteral("Summary")).join(' ').contains(a->code));
}

TEST_F(MainWindowPages, MenusEnableWhatIsBuiltAndSayWhatIsNot) {
    struct Case {
        const char* name;
        bool enabled;
    };
    // Only mniGridStyle is expected disabled; every disabled entry must carry the tooltip
    // "此功能尚未开放".
    const Case cases[] = {{"mniEntrustConfig", true}, {"mniNormalEntrust", true}, {"btnNormalEntrust", true},
                          {"mniLevelPrice", true},    {"mniNRefresh", true},      {"mniLockToolBar", true},
                          {"mniExit", true},          {"mniTPrice", true},        {"btnTPriceForm", true},
                          {"mniMiniEntrust", true},   {"btnMiniEntrust", true},  {"mniCommEntrust", true},
                          {"mniBill", true},          {"mniHisData", true},       {"mniQueryBail", true},
                          {"mniQueryFare", true},     {"mniGridStyle", false},    {"mniChangePass", true}};
    for (const Case& c : cases) {
        auto* item = main->findChild<QAction*>(QLatin1String(c.name));
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->isEnabled(), c.enabled) << c.name;
        if (!c.enabled) EXPECT_EQ(item->toolTip(), QStringLiteral("此功能尚未开放")) << c.name;
    }
    // "预埋单" is built, and shows only with parked orders on, which this account has not.
    auto* parked = main->findChild<QAction*>(QStringLiteral("mniPreEntrust"));
    ASSERT_NE(parked, nullptr);
    EXPECT_FALSE(parked->isVisible());
    EXPECT_NE(parked->toolTip(), QStringLiteral("此功能尚未开放"));

    // "普通委托" brings the order page and the panel's contract box to the front.
    main->pcTrade->setCurrentIndex(app::kPageFunds);
    main->findChild<QAction*>(QStringLiteral("btnNormalEntrust"))->trigger();
    EXPECT_EQ(main->pcTrade->currentIndex(), app::kPageOrders);

    // "行情盘口" from the menu opens the frame with every row down to "昨结" in view.
    QAction* levelPrice = main->findChild<QAction*>(QStringLiteral("mniLevelPrice"));
    quotes::ui::LevelPriceFrameWidget* depth = wiring->Quotes()->Depth();
    ASSERT_FALSE(depth->isVisible());
    levelPrice->trigger();
    EXPECT_TRUE(wiring->Quotes()->ShowLevelPriceBox()->isChecked());
    ASSERT_TRUE(depth->isVisible());
    QTableView* rows = depth->grid();
    // The row kPreSettleRow must read "昨结" in its first column, and its bottom edge must lie
    // inside the viewport, so every row above it is in view without scrolling. The frame's height
    // is printed on failure.
    const QModelIndex preSettle = rows->model()->index(quotes::TLevelPriceFrame::kPreSettleRow, 0);
    EXPECT_EQ(preSettle.data().toString(), QStringLiteral("昨结"));
    EXPECT_LE(rows->visualRect(preSettle).bottom(), rows->viewport()->height()) << depth->height();
    // The box unticked, the menu item follows.
    QTest::mouseClick(wiring->Quotes()->ShowLevelPriceBox(), Qt::LeftButton);
    EXPECT_FALSE(levelPrice->isChecked());
    EXPECT_FALSE(depth->isVisible());
}

TEST_F(MainWindowPages, ContractCodesAndNamesFitTheirColumns) {
    // The longest codes of the day: a Dalian option, filled and resting.
    const counter::Instrument* option = nullptr;
    // The option with the longest code among the known ones with exchange "F2" is kept; on ties
    // the first found stays.
    const auto options = sim->engine().instruments().ofKind(counter::InstrumentKind::Option);
    ASSERT_TRUE(WaitFor([&] {
        for (const counter::Instrument* i : options)
            if (i->exchange == QLatin1String("F2") && (!option || i->code.size() > option->code.size()) &&
                store.GetFutuContract(toGbk(i->code)).has_value())
                option = i;
        return option != nullptr;
    }, 30000));
    sim->setQuote(pravex::test::bookAtSettlement(*option));
    fill(*option, 1);
    rest(*option);
    // The test waits for at least one trade and two orders in the store before querying trades.
    ASSERT_TRUE(WaitFor([&] { return store.Trades().size() >= 1 && store.Orders().size() >= 2; }, 10000));
    main->pcTrade->setCurrentIndex(app::kPageTrades);
    wiring->Sessions().Trader().QryTrade();
    ASSERT_TRUE(WaitFor([&] { return column(set().QueryBusin(), QStringLiteral("ContractCode")).contains(option->code); }, 10000));

    // Every code and name cell of the grids is at most as wide as its column.
    for (const char* gridName : {"AdvGridEntrust", "AdvGridQueryEntrust", "AdvGridQueryBusin"}) {
        grid::TGridView* view = wiring->Grids().ViewOf(QLatin1String(gridName));
        ASSERT_NE(view, nullptr) << gridName;
        const grid::TGridModel& model = *view->gridModel();
        const int logical = model.layout().logicalByName(QStringLiteral("ContractCode"));
        const QFontMetrics fm(view->font());
        // Strictly narrower than the column, e.g. a 90-pixel code in a 90-pixel column fails.
        for (int r = 0; r < model.rowCount(); ++r)
            EXPECT_LT(fm.horizontalAdvance(model.cellByName(r, QStringLiteral("ContractCode"))), view->columnWidth(logical))
                << gridName << " row " << r;
    }
    // And on every exchange board.
    quotes::ui::QuoteBoardsWidget* boards = wiring->Quotes()->Boards();
    // Boards are numbered 1 to 6, and inside this loop b is the board number, not the fixture's
    // contract b.
    for (int b = 1; b <= 6; ++b) {
        QTableView* view = boards->view(b);
        const quotes::ui::QuoteBoardModel* model = boards->model(b);
        ASSERT_TRUE(WaitFor([&] { return model->rowCount() > 0; }, 30000)) << b;
        const QFontMetrics fm(view->font());
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString name = model->column(c).name;
            // Only the Code and CodeName columns are measured, and each by its widest cell across
            // all rows.
            if (name != QLatin1String("Code") && name != QLatin1String("CodeName")) continue;
            int widest = 0;
            for (int r = 0; r < model->rowCount(); ++r)
                widest = std::max(widest, fm.horizontalAdvance(model->index(r, c).data().toString()));
            EXPECT_LT(widest, view->columnWidth(c)) << "board " << b << " " << name.toStdString();
        }
    }
    // The picture of the day for the documentation (Xvfb runs with PRAVEX_SCREENSHOT_DIR).
    wiring->Quotes()->ShowLevelPriceBox()->setChecked(true);
    boards->setCurrentIndex(quotes::PageOfBoard(2));
    main->pcTrade->setCurrentIndex(app::kPageOrders);
    QCoreApplication::processEvents();
    pravex::test::snapshot(*main, "main-window-day.png");
}

TEST_F(MainWindowPages, ExchangeBoardsListSingleContractsAndNoSnapshotIsRefused) {
    quotes::ui::QuoteBoardsWidget* boards = wiring->Quotes()->Boards();
    for (int b = 1; b <= 6; ++b) {
        // Each board is brought to the front before the wait.
        boards->setCurrentIndex(quotes::PageOfBoard(b));
        const quotes::ui::QuoteBoardModel* model = boards->model(b);
        // The contract list arrives page by page.
        ASSERT_TRUE(WaitFor([&] { return model->rowCount() > 0; }, 30000)) << b;
        for (int r = 0; r < model->rowCount(); ++r)
            EXPECT_FALSE(model->index(r, 0).data().toString().contains(u'&')) << "board " << b << " row " << r;
    }
    // No snapshot of the visible rows was refused (a spread asked for as a single contract was).
    WaitFor([] { return false; }, 1000);
    EXPECT_TRUE(refusals.isEmpty()) << refusals.join(u'\n').toStdString();
}

// The account's menu hot-key file, as the hot-key window writes it.
class MainWindowHotKeys : public MainWindowPages {
protected:
    // The file is encoded as GBK and added before the base SetUp writes the start folder. It gives
    // "行情盘口" Ctrl+L and "交易参数设置" Ctrl+F9.
    void SetUp() override {
        extraFiles.emplace_back(MainWindowHarness::kAccount + QStringLiteral("/menuhotkeycfg.xml"),
                                toGbk(u"<?xml version=\"1.0\" encoding=\"gbk\"?>\n"
                                      u"<MenuShorCut version=\"1.0\" note=\"请不要尝试手工修改以下内容\">\n"
                                      u"<enum menuname=\"行情盘口\" hotkeys=\"Ctrl+L\"/>\n"
                                      u"<enum menuname=\"交易参数设置\" hotkeys=\"Ctrl+F9\"/>\n"
                                      u"</MenuShorCut>\n"));
        MainWindowPages::SetUp();
    }
};

// The hot keys are set on the actions themselves, and pressing Ctrl+L on the active window ticks
// the level-price box.
TEST_F(MainWindowHotKeys, TheAccountsHotKeysReachTheMenus) {
    auto* levelPrice = main->findChild<QAction*>(QStringLiteral("mniLevelPrice"));
    EXPECT_EQ(levelPrice->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    EXPECT_EQ(main->mniEntrustConfig->shortcut(), QKeySequence(QStringLiteral("Ctrl+F9")));
    // An item the file does not list has no hot key.
    EXPECT_TRUE(wiring->Menus()->mniNRefresh->shortcut().isEmpty());
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QTest::keyClick(main.get(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(wiring->Quotes()->ShowLevelPriceBox()->isChecked());
}

// Size, board, frame state and place are changed, then the window is closed, which must write them
// to MyTrade.ini; the test then reopens and logs in again.
TEST_F(MainWindowPages, WindowPlaceBoardInFrontAndDepthFrameComeBackAtTheNextStart) {
    main->showNormal();
    main->setGeometry(60, 50, 1280, 860);
    // The frame starts hidden, as the menu test shows, so this click ticks it.
    QTest::mouseClick(wiring->Quotes()->ShowLevelPriceBox(), Qt::LeftButton);
    // Set by raw page index 3, not through PageOfBoard, and compared by the same index after the
    // restart.
    wiring->Quotes()->Boards()->setCurrentIndex(3);
    const QSize size = main->size();
    close();
    const IniFile myTrade(home.file(kAccount + QStringLiteral("/MyTrade.ini")));
    EXPECT_EQ(myTrade.readInteger(QStringLiteral("FormSize"), QStringLiteral("Width"), 0), size.width());
    EXPECT_EQ(myTrade.readInteger(QStringLiteral("Param"), QStringLiteral("ShowLevelPrice"), 0), 1);

    // With no start files the second open() keeps the files the first run wrote, so the size,
    // board and frame come from them alone.
    options.files.clear();  // the account folder as the last run left it
    open();
    // A new window and counter come with the reopen, so a and b are picked again.
    ASSERT_NO_FATAL_FAILURE(logInAndPick());
    EXPECT_EQ(main->size(), size);
    EXPECT_EQ(wiring->Quotes()->Boards()->currentIndex(), 3);
    EXPECT_TRUE(wiring->Quotes()->ShowLevelPriceBox()->isChecked());
    EXPECT_TRUE(wiring->Quotes()->Depth()->isVisible());
}

}  // namespace
