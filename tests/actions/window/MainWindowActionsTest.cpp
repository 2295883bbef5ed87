// The order panel and the order actions in the logged-in main window against
// the local-simulation site: an order typed in the panel shows in the order
// grid's model and goes through its statuses, Delete on its row cancels it,
// and the refill follows the cancel report; a fill brings a trade row, a
// position row and the closing order, a double click on the position puts
// the closing order into the ticket and "快捷平仓" closes it; both closing
// orders select their contract on the board, the double-clicked one priced at
// the bid; "撤单改价" re-sends after the cancel; the maximum-volume answer reaches the panel;
// a sent order is answered in the hint line, moves the funds by margin and
// fee and is written to the order log, refusals show the counter's text in
// red; DefaultAmount.csv fills volume and price for a chosen contract; the
// panel's own switches are kept in MyTrade.ini.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include "MainWindowActionsFixture.h"
#include "app/ui/QuoteArea.h"
#include "quotes/QuoteColumns.h"
#include "support/Unpacked.h"

using namespace pravex;
using pravex::test::MainWindowActions;
using pravex::test::WaitFor;

TEST_F(MainWindowActions, WorkingOrderShowsInTheOrderGridAndDeleteCancelsIt) {
    QStringList seen;
    // Below the bid: the order works.
    const int no = send(price(inst->preSettle - 5 * inst->tick), 2);
    ASSERT_GT(no, 0);
    recordStatuses(no, seen);
    ASSERT_TRUE(WaitFor([&] { return status(no) == QStringLiteral("已报"); }, 10000)) << status(no).toStdString();

    // A second working order stays untouched by the cancel of the first.
    const int other = send(price(inst->preSettle - 6 * inst->tick), 1);
    ASSERT_GT(other, 0);
    ASSERT_TRUE(WaitFor([&] { return status(other) == QStringLiteral("已报"); }, 10000));

    main->pcTrade->setCurrentIndex(0);
    orderGrid->setFocus();
    orderGrid->selectRow(orders().findRow(no));
    QTest::keyClick(orderGrid, Qt::Key_Delete);
    ASSERT_TRUE(WaitFor([&] { return status(no) == QStringLiteral("已撤"); }, 10000)) << status(no).toStdString();
    EXPECT_EQ(seen.back(), QStringLiteral("已撤"));
    EXPECT_TRUE(seen.contains(QStringLiteral("已报"))) << seen.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(status(other), QStringLiteral("已报"));
    // "撤单填单": the cancel report, passed on by the session, put the order back into the panel.
    const orders::EntrustPanel& p = wiring->Orders()->Ticket().panel();
    ASSERT_TRUE(WaitFor([&] { return p.volume == QStringLiteral("2"); }, 5000)) << p.volume.toStdString();
    EXPECT_EQ(p.code, inst->code);
    EXPECT_EQ(p.direction, QStringLiteral("1 买入"));
    EXPECT_EQ(p.offset, QStringLiteral("1 开仓"));
    EXPECT_TRUE(wiring->Actions()->Pending().Empty());

    // A double click on the other one cancels it too.
    doubleClick(orderGrid, orders().findRow(other), QStringLiteral("EntrustNo"));
    ASSERT_TRUE(WaitFor([&] { return status(other) == QStringLiteral("已撤"); }, 10000));
    ASSERT_TRUE(WaitFor([&] { return p.volume == QStringLiteral("1"); }, 5000)) << p.volume.toStdString();

    // Page Down on the last row shows the next page; a second press right after is refused.
    grid::TGridSet& set = *wiring->Grids().Set();
    const int pages = set.renderer().pageCount;
    orderGrid->setCurrentIndex(orders().index(orders().rowCount() - 1, 0));
    QTest::keyClick(orderGrid, Qt::Key_PageDown);
    EXPECT_EQ(set.renderer().pageCount, pages + 1);
    orderGrid->setCurrentIndex(orders().index(orders().rowCount() - 1, 0));
    QTest::keyClick(orderGrid, Qt::Key_PageDown);
    EXPECT_EQ(set.renderer().pageCount, pages + 1);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().endsWith(QStringLiteral("您的查询频率太快了，请减慢按键速度！"))) << boxes.front().toStdString();
    boxes.clear();
}

TEST_F(MainWindowActions, FillBringsTradeAndPositionRowsAndThePositionGivesTheClosingOrder) {
    grid::TGridSet& set = *wiring->Grids().Set();
    QStringList seen;
    // At the ask: filled at once.
    const int no = send(price(inst->preSettle + inst->tick), 3);
    ASSERT_GT(no, 0);
    recordStatuses(no, seen);
    ASSERT_TRUE(WaitFor([&] { return status(no) == QStringLiteral("已成"); }, 10000)) << status(no).toStdString();
    // The trade and position pages fill from their queries when they come to the front.
    main->pcTrade->setCurrentIndex(app::kPageTrades);
    wiring->Sessions().Trader().QryTrade();
    ASSERT_TRUE(WaitFor([&] { return rowWithCode(set.QueryBusin()) >= 0; }, 10000))
        << "no trade row: " << store.Trades().size() << " trades, " << set.QueryBusin().rowCount() << " rows";
    main->pcTrade->setCurrentIndex(app::kPageHolds);
    wiring->Sessions().Trader().QryInvestorposition(false);
    ASSERT_TRUE(WaitFor(
        [&] {
            const int r = rowWithCode(set.QueryHold());
            return r >= 0 && set.QueryHold().cellByName(r, QStringLiteral("TotalEnable")) == QStringLiteral("3");
        },
        10000))
        << "no position row";

    // The opening fill prepared its closing order.
    const orders::EntrustPanel& p = wiring->Orders()->Ticket().panel();
    EXPECT_EQ(p.code, inst->code);
    EXPECT_EQ(p.direction, QStringLiteral("2 卖出"));
    EXPECT_EQ(p.offset, QStringLiteral("2 平仓"));
    EXPECT_EQ(p.volume, QStringLiteral("3"));
    EXPECT_EQ(panel->edtEntrustAmount->text(), QStringLiteral("3"));

    // Cleared, then a double click on the position closes it in the ticket.
    wiring->Orders()->Ticket().btnCancelClick();
    ASSERT_TRUE(p.volume.isEmpty());
    doubleClick(holdGrid, rowWithCode(set.QueryHold()), QStringLiteral("TotalEnable"));
    ASSERT_TRUE(WaitFor([&] { return !p.volume.isEmpty(); }, 5000));
    EXPECT_EQ(p.code, inst->code);
    EXPECT_EQ(p.direction, QStringLiteral("2 卖出"));
    EXPECT_EQ(p.offset, QStringLiteral("2 平仓"));
    EXPECT_EQ(p.volume, QStringLiteral("3"));
    EXPECT_EQ(panel->cbbEntrustBS->currentText(), QStringLiteral("2 卖出"));

    // "快捷平仓" from the position grid's menu closes it at the bid of the
    // quote, which the position answer subscribed by itself.
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto q = wiring->Orders()->Market().quote(inst->code);
            return q && q->Bid == inst->preSettle;
        },
        10000));
    const std::size_t before = store.Orders().size();
    holdGrid->selectRow(rowWithCode(set.QueryHold()));
    wiring->Actions()->mniNQuickDrop->trigger();
    ASSERT_TRUE(WaitFor([&] { return store.Orders().size() > before; }, 10000));
    const data::TOrderRecord close = store.Orders().back();
    EXPECT_EQ(close.EntrustBS, '2');
    EXPECT_EQ(close.EntrustKP, '2');
    EXPECT_EQ(unpacked(close.EntrustAmount), 3);
    EXPECT_DOUBLE_EQ(close.EntrustPrice, inst->preSettle);
    // Filled against the bid.
    EXPECT_TRUE(WaitFor(
        [&] {
            const auto o = store.GetOrderInfo(close.EntrustNo);
            return o && o->Status == '8';
        },
        10000));
}

// The boards follow the closing order: the one prepared after an opening
// fill and the one a position double click puts in the panel, which closes at
// the bid the counter quotes by then, selected for typing over.
TEST_F(MainWindowActions, ClosingOrdersSelectTheirContractOnTheBoardAndThePositionClosesAtTheBid) {
    app::QuoteArea& quotes = *wiring->Quotes();
    quotes.Boards()->setCurrentIndex(quotes::PageOfBoard(quotes::kBoardF2));
    const quotes::QuoteBoard& board = quotes.Page().grid().board(quotes::kBoardF2);
    ASSERT_TRUE(WaitFor([&] { return board.rowOfCode(inst->code) > 0 && board.rowCount() > 1; }, 15000));
    const QString other = board.codeOfRow(board.rowOfCode(inst->code) == 1 ? 2 : 1).trimmed();
    auto selected = [&] { return board.codeOfRow(board.currentRow()).trimmed(); };
    auto selectOther = [&] {
        quotes.SelectQuoteCode(other);
        ASSERT_EQ(selected(), other);
    };

    selectOther();
    const int no = send(price(inst->preSettle + inst->tick), 2);
    ASSERT_GT(no, 0);
    const orders::EntrustPanel& p = wiring->Orders()->Ticket().panel();
    ASSERT_TRUE(WaitFor([&] { return p.direction == QStringLiteral("2 卖出") && p.volume == QStringLiteral("2"); }, 10000))
        << p.direction.toStdString() << " " << p.volume.toStdString();
    EXPECT_EQ(selected(), inst->code);
    const QModelIndex current = quotes.Boards()->view(quotes::kBoardF2)->currentIndex();
    EXPECT_EQ(current.row(), board.currentRow() - 1);

    // The market moves: the bid two ticks lower, the ask three higher.
    counter::Quote moved = book();
    moved.bid[0] = inst->preSettle - 2 * inst->tick;
    moved.ask[0] = inst->preSettle + 3 * inst->tick;
    sim->setQuote(moved);
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto q = wiring->Orders()->Market().quote(inst->code);
            return q && q->Bid == moved.bid[0] && q->Ask == moved.ask[0];
        },
        10000));

    main->pcTrade->setCurrentIndex(app::kPageHolds);
    wiring->Sessions().Trader().QryInvestorposition(false);
    grid::TGridModel& holds = wiring->Grids().Set()->QueryHold();
    ASSERT_TRUE(WaitFor([&] { return rowWithCode(holds) >= 0; }, 10000));
    wiring->Orders()->Ticket().btnCancelClick();
    selectOther();
    doubleClick(holdGrid, rowWithCode(holds), QStringLiteral("TotalEnable"));
    ASSERT_TRUE(WaitFor([&] { return p.volume == QStringLiteral("2"); }, 5000)) << p.volume.toStdString();
    EXPECT_EQ(p.direction, QStringLiteral("2 卖出"));
    EXPECT_EQ(p.price, price(moved.bid[0]));
    EXPECT_EQ(panel->edtEntrustPrice->text(), price(moved.bid[0]));
    EXPECT_EQ(panel->edtEntrustPrice->selectedText(), price(moved.bid[0]));
    EXPECT_EQ(selected(), inst->code);
}

TEST_F(MainWindowActions, RepriceFromTheOrderGridSendsTheNewOrderAfterTheCancel) {
    const int no = send(price(inst->preSettle - 5 * inst->tick), 2);
    ASSERT_GT(no, 0);
    ASSERT_TRUE(WaitFor([&] { return status(no) == QStringLiteral("已报"); }, 10000));
    // Only limit and market orders may be re-priced; the order must say which it is.
    ASSERT_EQ(grid::EntrustPropertyText(getField(store.GetOrderInfo(no)->EntrustProperty)), QStringLiteral("限价单"));
    const std::size_t before = store.Orders().size();
    const QString newPrice = price(inst->preSettle - 3 * inst->tick);

    // "撤单改价" on the selected row; the dialog gets the new price and "确定".
    orderGrid->selectRow(orders().findRow(no));
    bool answered = false;
    QTimer answer;
    answer.setInterval(50);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<actions::ui::TfrmModiPrice*>(QApplication::activeModalWidget());
        if (!dialog) return;
        dialog->edtPrice->setText(newPrice);
        dialog->confirm();
        answered = true;
        answer.stop();
    });
    answer.start();
    answeringRepriceDialog = true;
    wiring->Actions()->mniNModiEntrustPrice->trigger();
    answeringRepriceDialog = false;
    ASSERT_TRUE(answered);

    // The cancel report reaches the follow-up engine, which sends the new order.
    ASSERT_TRUE(WaitFor([&] { return store.Orders().size() > before; }, 10000));
    const data::TOrderRecord renewed = store.Orders().back();
    EXPECT_EQ(QString::number(renewed.EntrustPrice, 'f', 0), newPrice);
    EXPECT_EQ(unpacked(renewed.EntrustAmount), 2);
    EXPECT_EQ(renewed.EntrustBS, '1');
    EXPECT_EQ(status(no), QStringLiteral("已撤"));
    EXPECT_TRUE(wiring->Actions()->Pending().Empty());
    ASSERT_TRUE(WaitFor([&] { return status(renewed.EntrustNo) == QStringLiteral("已报"); }, 10000));
}

TEST_F(MainWindowActions, MaximumVolumeAnswerReachesThePanel) {
    type(price(inst->preSettle), 1);
    const orders::EntrustPanel& p = wiring->Orders()->Ticket().panel();
    // A new direction asks the counter for the maximum volume.
    panel->cbbEntrustBS->setCurrentIndex(panel->cbbEntrustBS->findText(QStringLiteral("2 卖出")));
    ASSERT_TRUE(WaitFor([&] { return !p.enableAmount.isEmpty(); }, 5000));
    EXPECT_GT(p.enableAmount.toInt(), 0);
    EXPECT_GT(p.maxEnableAmount.toInt(), 0);
    EXPECT_EQ(panel->lbledtEnableAmount->text(), p.enableAmount);
}

// The order panel's send path as the trader sees it: the counter's answer in
// the hint line, the funds after the fill, the order log of the account, and
// the counter's refusals in red with its own text.
TEST_F(MainWindowActions, SentOrderIsAnsweredChangesTheFundsAndIsLogged) {
    // Last price at the ask: the filled position shows no profit, so the
    // available funds fall by the margin and the fee of the fill alone.
    counter::Quote q = book();
    q.last = q.ask[0];
    sim->setQuote(q);
    ASSERT_TRUE(WaitFor([&] { return store.Fund().EnableBalance > 0; }, 10000));
    const double before = store.Fund().EnableBalance;
    EXPECT_NEAR(before, sim->engine().funds(kAccount).available(), 0.005);

    const double fill = q.ask[0];
    const int lots = 2;
    const int no = send(QString::number(fill, 'f', counter::tickDecimals(inst->tick)), lots);
    ASSERT_GT(no, 0);
    const QString accepted = QStringLiteral("委托指令已发出！委托号：") + QString::number(no);
    ASSERT_TRUE(WaitFor([&] { return main->pnlEntrustHint->text().contains(accepted); }, 10000))
        << main->pnlEntrustHint->text().toStdString();
    EXPECT_FALSE(main->pnlEntrustHint->styleSheet().contains(QStringLiteral("FF0000")));
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto o = store.GetOrderInfo(no);
            return o && o->Status == '8';
        },
        10000));

    const double margin = fill * inst->multiplier * inst->marginRate * lots;
    const double fee = inst->feePerLot * lots + inst->feeRate * fill * lots * inst->multiplier;
    ASSERT_TRUE(WaitFor([&] { return std::abs(store.Fund().EnableBalance - (before - margin - fee)) < 0.005; }, 10000))
        << "available " << store.Fund().EnableBalance << ", expected " << before - margin - fee;
    EXPECT_NEAR(store.Fund().EnableBalance, sim->engine().funds(kAccount).available(), 0.005);

    // The order log of the day (GBK, one line per entry) holds the order's description.
    QFile log(logsys::orderLogPath(main->Session.UserDir, QDate::currentDate()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
    QStringList sent;
    for (const QByteArray& line : log.readAll().split('\n')) {
        const QString text = fromGbk(line);
        if (text.contains(QStringLiteral("委托单:")) && text.contains(QStringLiteral("合约:") + inst->code + QLatin1Char('|')))
            sent << text;
    }
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.front().contains(QStringLiteral("数量:") + QString::number(lots))) << sent.front().toStdString();
    EXPECT_TRUE(sent.front().endsWith(QStringLiteral("普通委托"))) << sent.front().toStdString();

    // Refusals: the counter's text in the red hint line, nothing booked.
    struct Refusal {
        const char* name;
        QString price;
        int volume;
        int error;
    };
    const QString tickText = QString::number(fill, 'f', counter::tickDecimals(inst->tick));
    // Just more lots than the funds left can carry, still within the per-order maximum.
    const double perLot = fill * inst->multiplier * inst->marginRate + inst->feePerLot +
                          inst->feeRate * fill * inst->multiplier;
    const int unaffordable = int(store.Fund().EnableBalance / perLot) + 1;
    ASSERT_LE(unaffordable, inst->maxOrderVolume);
    const Refusal refusals[] = {
        {"over the per-order maximum", tickText, inst->maxOrderVolume + 1, counter::err::OverMaxVolume},
        {"too little funds", tickText, unaffordable, counter::err::NoFunds},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        const std::size_t orders = store.Orders().size();
        main->pnlEntrustHint->clear();
        // The fill prepared its closing order in the panel: open again.
        panel->cbbEntrustBS->setCurrentIndex(panel->cbbEntrustBS->findText(QStringLiteral("1 买入")));
        panel->cbbEntrustKP->setCurrentIndex(panel->cbbEntrustKP->findText(QStringLiteral("1 开仓")));
        type(r.price, r.volume);
        QTest::mouseClick(panel->btnEntrust, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return main->pnlEntrustHint->text().contains(counter::err::text(r.error)); }, 10000))
            << main->pnlEntrustHint->text().toStdString();
        EXPECT_TRUE(main->pnlEntrustHint->text().contains(QStringLiteral("委托指令发送失败")));
        EXPECT_TRUE(main->pnlEntrustHint->styleSheet().contains(QStringLiteral("FF0000")));
        EXPECT_EQ(store.Orders().size(), orders);
    }
}

// An order the counter accepts and then turns down (a price beyond the up
// limit) must not stay looking accepted: its event line stays in red on the
// message page (the answer and hint lines are soon covered by other answers).
TEST_F(MainWindowActions, OrderTurnedDownAfterItsAcceptanceShowsInRed) {
    sim->setQuote(book());
    const int no = send(price(inst->upLimit() + inst->tick), 1);
    ASSERT_GT(no, 0);
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto o = store.GetOrderInfo(no);
            return o && o->Status == '9';
        },
        10000));
    const QString refused = QStringLiteral("委托号：[") + QString::number(no) + QStringLiteral("] 下单废单");
    auto refusedItem = [&]() -> QListWidgetItem* {
        for (int i = 0; i < main->lstMessages->count(); ++i)
            if (main->lstMessages->item(i)->text().contains(refused)) return main->lstMessages->item(i);
        return nullptr;
    };
    ASSERT_TRUE(WaitFor([&] { return refusedItem() != nullptr; }, 10000));
    EXPECT_EQ(refusedItem()->foreground().color(), QColor(0xFF, 0, 0));
}

// A DefaultAmount.csv line for every product of the counter (the fixture
// picks its contract after login, so the lines name products, not contracts):
// buy 3, sell 4, two price units beyond the best opposite price.
class MainWindowPriceLink : public MainWindowActions {
protected:
    MainWindowPriceLink() {
        QSet<QString> products;
        const counter::InstrumentTable table =
            counter::InstrumentTable::buildDefault(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toInt());
        for (const counter::Instrument& i : table.all())
            if (i.kind == counter::InstrumentKind::Future && !products.contains(i.product)) {
                products.insert(i.product);
                defaultAmount += i.product.toLatin1() + ",3,4,2\r\n";
            }
    }
};

TEST_F(MainWindowPriceLink, ChoosingAContractPutsTheLinkedVolumeAndPriceInThePanel) {
    const orders::EntrustPanel& p = wiring->Orders()->Ticket().panel();
    ASSERT_TRUE(wiring->Orders()->Ticket().preferences().UsePriceLink);
    // The linked price starts from the contract's quote in the store; asking
    // the panel's market for it subscribes the contract.
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto q = wiring->Orders()->Market().quote(inst->code);
            return q && std::abs(q->Ask - (inst->preSettle + inst->tick)) < 1e-9;
        },
        10000));

    panel->cbbEntrustCode->setFocus();
    panel->cbbEntrustCode->lineEdit()->selectAll();
    QTest::keyClicks(panel->cbbEntrustCode, inst->code);
    panel->edtEntrustPrice->setFocus();  // leaving the code box chooses the contract
    ASSERT_TRUE(WaitFor([&] { return p.volume == QStringLiteral("3"); }, 5000)) << p.volume.toStdString();
    EXPECT_EQ(panel->edtEntrustAmount->text(), QStringLiteral("3"));
    EXPECT_NEAR(panel->edtEntrustPrice->text().toDouble(), inst->preSettle + inst->tick + 2, 1e-9)
        << panel->edtEntrustPrice->text().toStdString();

    // Selling takes the sell volume and the bid less the offset.
    panel->cbbEntrustBS->setCurrentIndex(panel->cbbEntrustBS->findText(QStringLiteral("2 卖出")));
    ASSERT_TRUE(WaitFor([&] { return p.volume == QStringLiteral("4"); }, 5000)) << p.volume.toStdString();
    EXPECT_EQ(panel->edtEntrustAmount->text(), QStringLiteral("4"));
    EXPECT_NEAR(panel->edtEntrustPrice->text().toDouble(), inst->preSettle - 2, 1e-9);
}

// The price mode and the hedge box the trader switches in the panel are
// kept in the account's MyTrade.ini for the next login.
TEST_F(MainWindowActions, PanelSwitchesAreKeptInTheAccountFile) {
    const QString myTrade = main->Session.UserDir + QStringLiteral("/MyTrade.ini");
    QTest::mouseDClick(panel->lblEntrustPrice, Qt::LeftButton);
    ASSERT_EQ(wiring->Orders()->Ticket().panel().priceMode, 1);
    type(price(inst->preSettle), 1);  // a Dalian contract: the hedge box is enabled
    ASSERT_TRUE(panel->chkHedge->isEnabled());
    panel->chkHedge->click();
    ASSERT_TRUE(panel->chkHedge->isChecked());
    IniFile ini(myTrade);
    ini.reload();
    EXPECT_EQ(ini.readString(QStringLiteral("Param"), QStringLiteral("FlashEntrustPrice")), QStringLiteral("1"));
    EXPECT_EQ(ini.readString(QStringLiteral("Param"), QStringLiteral("CheckHedge")), QStringLiteral("1"));
    // The keys written before login are still there.
    EXPECT_EQ(ini.readString(QStringLiteral("Param"), QStringLiteral("FillEntrust")), QStringLiteral("1"));
}
