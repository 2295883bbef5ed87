// A trading day in the real main window against the simulated counter:
// orders that fill at once, orders that rest until the market is moved
// through them, a partial fill, a cancel and a cancel-all, a quick close and
// a reverse, a refused order and one turned invalid after its acceptance, a
// dropped and restored link. After each step every row of the order, trade,
// position and fund grids and the order panel's numbers must show what the
// counter's own books and last prices say.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "MainWindowActionsFixture.h"
#include "data/toolkit/BusinessToolKit.h"

using namespace pravex;
using pravex::test::MainWindowActions;
using pravex::test::WaitFor;

namespace {

// Strips the thousands commas the grids print and parses the rest, so "1,234.50" gives 1234.5;
// text that does not parse gives NaN, and because every comparison with NaN is false, near() then
// reports a difference instead of passing.
double money(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char(','));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : std::nan("");
}
// Values shown with two decimals are off from the counter's exact number by at most 0.005, so
// 0.006 accepts the display's rounding but no whole cent of real difference.
bool near(double a, double b) { return std::abs(a - b) < 0.006; }
// The two-decimal text the fund and panel checks expect, e.g. 12345.6 becomes "12345.60";
// comparePanel compares the panel's text with it exactly.
QString num(double v) { return QString::number(v, 'f', 2); }
// Splits an hhmmss integer into padded fields: 93005 gives 9, 930 % 100 = 30 and 5, hence
// "09:30:05", the form the trade grid's RealTime column is compared against.
QString clockTime(int hhmmss) {
    return QStringLiteral("%1:%2:%3")
        .arg(hhmmss / 10000, 2, 10, QLatin1Char('0'))
        .arg(hhmmss / 100 % 100, 2, 10, QLatin1Char('0'))
        .arg(hhmmss % 100, 2, 10, QLatin1Char('0'));
}

// Drives the logged-in window through a day of orders and, after each step, polls the counter's
// books against every grid and the panel until they agree or time runs out.
class TradingDay : public MainWindowActions {
protected:
    // Extra settings for the account, set before the fixture logs in; the names are the same
    // confirmation switches the first test file writes to MyTrade.ini.
    TradingDay() { myTradeExtra = "DopOpenNeedConfirm=0\nQuickDropOpenNeedConfirm=0\nAutoFillClosing=0\n"; }

    grid::TGridSet& set() { return *wiring->Grids().Set(); }
    QString cellOf(const grid::TGridModel& m, int row, const char* name) { return m.cellByName(row, QLatin1String(name)); }

    // Every difference between what the window shows and the counter's books.
    QStringList differences() {
        // An empty list means agreement; each compare appends its own lines, so the order of the
        // calls only decides the order of the report.
        QStringList d;
        compareOrders(d);
        compareTrades(d);
        comparePositions(d);
        compareFunds(d);
        comparePanel(d);
        return d;
    }

    // Pinned rows are left out of the count, so the number of ordinary rows must equal the
    // counter's order count for the account, and each counter order must have its own row found by
    // order number.
    void compareOrders(QStringList& d) {
        const auto book = sim->engine().orders(kAccount);
        grid::TGridModel& m = orders();
        if (m.rowCount() - m.pinnedCount() != book.size())
            d << QStringLiteral("order rows %1, counter %2").arg(m.rowCount() - m.pinnedCount()).arg(book.size());
        for (const counter::Order& o : book) {
            const int r = m.findRow(o.orderNo);
            if (r < 0) {
                d << QStringLiteral("order %1 missing").arg(o.orderNo);
                continue;
            }
            // The counter's one-character status goes through the same toolkit routine the window
            // uses, so the check is on the displayed text rather than the code.
            const QString status = TBusinessToolKit::CombEntrustStatusText(QString(QLatin1Char(o.status)), u"2006");
            auto want = [&](const char* column, const QString& value) {
                if (cellOf(m, r, column) != value)
                    d << QStringLiteral("order %1 %2: %3, counter %4").arg(o.orderNo).arg(QLatin1String(column), cellOf(m, r, column), value);
            };
            want("ContractCode", o.code);
            want("Status", status);
            want("EntrustBS", TBusinessToolKit::DirectionText(o.direction));
            want("EntrustAmount", QString::number(o.volume));
            want("RealAmount", QString::number(o.traded));
            // Prices are compared as numbers within near(), since the grid formats them and a
            // string match would depend on the decimals shown.
            if (!near(money(cellOf(m, r, "EntrustPrice")), o.price))
                d << QStringLiteral("order %1 price %2, counter %3").arg(o.orderNo).arg(cellOf(m, r, "EntrustPrice")).arg(o.price);
            // What the order still holds frozen, from the order query grid.
            grid::TGridModel& q = set().QueryEntrust();
            const int qr = q.findRow(o.orderNo);
            const double frozen = o.frozenMargin + o.frozenFee;
            if (qr < 0 || !near(money(cellOf(q, qr, "FrozenFare")), frozen))
                d << QStringLiteral("order %1 frozen %2, counter %3")
                         .arg(o.orderNo)
                         .arg(qr < 0 ? QStringLiteral("(no row)") : cellOf(q, qr, "FrozenFare"), num(frozen));
        }
    }

    // Trades are matched on RealNo against the counter's trade id; if two rows carry the same id
    // the later one is the one checked. Here all rows count, with no pinned rows taken off.
    void compareTrades(QStringList& d) {
        const auto book = sim->engine().trades(kAccount);
        grid::TGridModel& m = set().QueryBusin();
        if (m.rowCount() != book.size()) d << QStringLiteral("trade rows %1, counter %2").arg(m.rowCount()).arg(book.size());
        for (const counter::Trade& t : book) {
            int r = -1;
            for (int i = 0; i < m.rowCount(); ++i)
                if (cellOf(m, i, "RealNo") == QString::number(t.tradeId)) r = i;
            if (r < 0) {
                d << QStringLiteral("trade %1 missing").arg(t.tradeId);
                continue;
            }
            auto want = [&](const char* column, const QString& value) {
                if (cellOf(m, r, column) != value)
                    d << QStringLiteral("trade %1 %2: %3, counter %4").arg(t.tradeId).arg(QLatin1String(column), cellOf(m, r, column), value);
            };
            want("EntrustNo", QString::number(t.orderNo));
            want("ContractCode", t.code);
            want("RealAmount", QString::number(t.volume));
            want("RealTime", clockTime(t.tradeTime));
            want("ExchType", TBusinessToolKit::ExchangeText(t.exchange, true));
            if (!near(money(cellOf(m, r, "RealPrice")), t.price))
                d << QStringLiteral("trade %1 price %2, counter %3").arg(t.tradeId).arg(cellOf(m, r, "RealPrice")).arg(t.price);
        }
    }

    // Positions whose total is zero are skipped and not counted, so a fully closed position must
    // also be gone from the grid; open counts only what is left, for the row check at the end.
    void comparePositions(QStringList& d) {
        const auto book = sim->engine().positions(kAccount);
        grid::TGridModel& m = set().QueryHold();
        int open = 0;
        for (const counter::Position& p : book) {
            if (p.total() == 0) continue;
            ++open;
            const QString side = TBusinessToolKit::DirectionText(p.direction);
            int r = -1;
            for (int i = m.pinnedCount(); i < m.rowCount(); ++i)
                if (cellOf(m, i, "ContractCode") == p.code && cellOf(m, i, "EntrustBS") == side) r = i;
            if (r < 0) {
                d << QStringLiteral("position %1 %2 missing").arg(p.code, side);
                continue;
            }
            const QString key = p.code + QLatin1Char(' ') + side;
            auto want = [&](const char* column, const QString& value) {
                if (cellOf(m, r, column) != value)
                    d << QStringLiteral("position %1 %2: %3, counter %4").arg(key, QLatin1String(column), cellOf(m, r, column), value);
            };
            auto wantMoney = [&](const char* column, double value) {
                if (!near(money(cellOf(m, r, column)), value))
                    d << QStringLiteral("position %1 %2: %3, counter %4").arg(key, QLatin1String(column), cellOf(m, r, column), num(value));
            };
            want("TotalHold", QString::number(p.total()));
            want("TodayOpen", QString::number(p.closableToday()));
            want("TotalEnable", QString::number(p.closableToday() + p.closableHistory()));
            const counter::Instrument i = sim->engine().instrument(p.code);
            const auto q = sim->engine().quote(p.code);
            // Without a quote, or with a zero last price, the pre-settlement price stands in as
            // the price the profits are computed from.
            const double last = q && q->last > 0 ? q->last : i.preSettle;
            // The last price is checked exactly, and only once the quote has traded volume.
            if (q && q->volume != 0 && money(cellOf(m, r, "LastPrice")) != last)
                d << QStringLiteral("position %1 last %2, counter %3").arg(key, cellOf(m, r, "LastPrice")).arg(last);
            // s flips the sign for the other side: a long of 2 lots with openAmount 6000, last
            // 3010 and multiplier 10 gives (6020 - 6000) * 10 = 200, and the same position short
            // gives -200.
            const double s = p.direction == '1' ? 1.0 : -1.0;
            wantMoney("HoldProfit_F", (last * p.total() - p.openAmount) * i.multiplier * s);
            wantMoney("HoldProfit", (last * p.total() - p.holdAmountToday - p.holdAmountHistory) * i.multiplier * s);
            // Margin is the held amount times multiplier times rate, e.g. 6000 * 10 * 0.1 = 6000.
            wantMoney("BailFee", (p.holdAmountToday + p.holdAmountHistory) * i.multiplier * i.marginRate);
        }
        if (m.rowCount() - m.pinnedCount() != open)
            d << QStringLiteral("position rows %1, counter %2").arg(m.rowCount() - m.pinnedCount()).arg(open);
    }

    // The fund grid is a table of label and value cells, so each value is read at a fixed row and
    // column; the name only labels the report. Note the struct lists column first while cell()
    // takes row first.
    void compareFunds(QStringList& d) {
        const counter::Funds f = sim->engine().funds(kAccount);
        grid::TGridModel& m = set().QueryFund();
        const struct {
            int col, row;
            const char* name;
            double value;
        } cells[] = {
            {1, 2, "当前权益", f.balance()},
            {1, 3, "可用资金", f.available()},
            {3, 3, "持仓保证金", f.margin},
            {3, 4, "挂单冻结", f.frozenMargin + f.frozenFee},
        };
        for (const auto& c : cells)
            if (!near(money(m.cell(c.row, c.col)), c.value))
                d << QStringLiteral("fund %1: %2, counter %3").arg(QString::fromUtf8(c.name), m.cell(c.row, c.col), num(c.value));
    }

    // Only meaningful while the panel holds the day's contract; otherwise nothing is compared.
    void comparePanel(QStringList& d) {
        const orders::EntrustPanel& p = wiring->Orders()->Ticket().panel();
        if (p.code != inst->code) return;  // the panel holds no contract of the day
        const counter::Funds f = sim->engine().funds(kAccount);
        if (panel->lbledtEnableMoney->text() != num(f.available()))
            d << QStringLiteral("panel funds %1, counter %2").arg(panel->lbledtEnableMoney->text(), num(f.available()));
        // Holdings are closable lots of hedge flag '0', written as longs/shorts: 3 closable long
        // and 1 closable short give "3/1".
        int longs = 0, shorts = 0;
        for (const counter::Position& pos : sim->engine().positions(kAccount))
            if (pos.code == inst->code && pos.hedge == '0')
                (pos.direction == '1' ? longs : shorts) += pos.closableToday() + pos.closableHistory();
        const QString holds = QStringLiteral("%1/%2").arg(longs).arg(shorts);
        if (panel->lbledtHoldInfo->text() != holds)
            d << QStringLiteral("panel holdings %1, counter %2").arg(panel->lbledtHoldInfo->text(), holds);
        const auto q = sim->engine().quote(inst->code);
        if (!q) return;
        const struct {
            QLineEdit* box;
            double value;
            // Bid and ask are expected as numbers only when the quote has that side; without one
            // the box must read "-". Limits are always expected as numbers.
            bool shown;
        } fields[] = {{panel->lbledtBuyPrice, q->bid[0], q->hasBid()},
                      {panel->lbledtSellPrice, q->ask[0], q->hasAsk()},
                      {panel->lbledtUpLimit, q->upLimit, true},
                      {panel->lbledtDownLimit, q->downLimit, true}};
        for (const auto& field : fields) {
            const QString shown = field.box->text();
            if (field.shown ? money(shown) != field.value : shown != QStringLiteral("-"))
                d << QStringLiteral("panel %1 %2, counter %3").arg(field.box->objectName(), shown).arg(field.value);
        }
    }

    // Waits until the window agrees with the counter; reports what differs when it does not.
    void expectAgreement(const char* step, int timeoutMs = 10000) {
        SCOPED_TRACE(step);
        QStringList last;
        // WaitFor polls the whole comparison; last keeps the final list of differences so a
        // timeout reports what still disagreed.
        const bool agreed = WaitFor(
            [&] {
                last = differences();
                return last.isEmpty();
            },
            timeoutMs);
        EXPECT_TRUE(agreed) << step << ":\n" << last.join(QLatin1Char('\n')).toStdString();
    }

    // Side '1' picks the first entry of the side box and anything else the second; the open flag
    // is found by its text, so the list order of that box does not matter. Returns what the
    // fixture's send returns, which the test requires to be positive.
    int sendOrder(char side, double priceValue, int volume) {
        panel->cbbEntrustBS->setCurrentIndex(side == '1' ? 0 : 1);
        panel->cbbEntrustKP->setCurrentIndex(panel->cbbEntrustKP->findText(QStringLiteral("1 开仓")));
        return send(price(priceValue), volume);
    }
    // Returns the first non-pinned row of the contract on that side, or -1 while the grid has
    // none.
    int holdRow(char side) {
        grid::TGridModel& m = set().QueryHold();
        for (int i = m.pinnedCount(); i < m.rowCount(); ++i)
            if (cellOf(m, i, "ContractCode") == inst->code &&
                cellOf(m, i, "EntrustBS") == TBusinessToolKit::DirectionText(side))
                return i;
        return -1;
    }
    // Empty until the counter knows the number, so waits test the optional before reading fields.
    std::optional<counter::Order> counterOrder(int no) { return sim->engine().order(no); }
};

}  // namespace

TEST_F(TradingDay, WindowAgreesWithTheCounterAfterEveryStep) {
    // Fills at once: a buy at the ask.
    ASSERT_GT(sendOrder('1', inst->preSettle + inst->tick, 2), 0);
    expectAgreement("buy filled at once");

    // Rests below the market, then fills when the market is moved through it.
    const double low = inst->preSettle - 4 * inst->tick;
    const int resting = sendOrder('1', low, 3);
    ASSERT_GT(resting, 0);
    // Waits for the counter to report the order with status '2' before comparing, so the check
    // sees the order while it rests.
    ASSERT_TRUE(WaitFor([&] { return counterOrder(resting) && counterOrder(resting)->status == '2'; }, 10000));
    expectAgreement("resting buy");
    // The command's answer must start with "OK"; with preSettle 3000 and tick 1 the order rests at
    // 2996 and the price is set to 2994, two ticks through it, so all 3 lots fill.
    EXPECT_EQ(sim->command(QStringLiteral("price %1 %2").arg(inst->code).arg(low - 2 * inst->tick)).left(2), QStringLiteral("OK"));
    ASSERT_TRUE(WaitFor([&] { return counterOrder(resting)->traded == 3; }, 10000));
    expectAgreement("resting buy filled after the market moved");

    // A partial fill: one lot on the ask, the rest works, then it is cancelled.
    counter::Quote thin = book();
    // Only one lot offered at the best ask, so a 3-lot buy there trades 1 and leaves 2 working.
    thin.askVol = {1, 0, 0, 0, 0};
    sim->setQuote(thin);
    const int partial = sendOrder('1', thin.ask[0], 3);
    ASSERT_GT(partial, 0);
    ASSERT_TRUE(WaitFor([&] { return counterOrder(partial) && counterOrder(partial)->traded == 1; }, 10000));
    expectAgreement("partial fill");
    // Page 0 holds the order grid; Delete on its selected row cancels that order, and the wait
    // ends when nothing remains to trade.
    main->pcTrade->setCurrentIndex(0);
    ASSERT_TRUE(WaitFor([&] { return orders().findRow(partial) >= 0; }, 10000));
    orderGrid->setFocus();
    orderGrid->selectRow(orders().findRow(partial));
    QTest::keyClick(orderGrid, Qt::Key_Delete);
    ASSERT_TRUE(WaitFor([&] { return counterOrder(partial)->remaining() == 0; }, 10000));
    expectAgreement("partial fill cancelled");

    // Cancel-all of two working orders.
    sim->setQuote(book());
    // With the full book back, a buy 5 ticks under and a sell 6 ticks over both rest, so
    // cancel-all has two orders to cancel.
    const int a = sendOrder('1', inst->preSettle - 5 * inst->tick, 1);
    const int b = sendOrder('2', inst->preSettle + 6 * inst->tick, 1);
    ASSERT_TRUE(WaitFor([&] { return status(a) == QStringLiteral("已报") && status(b) == QStringLiteral("已报"); }, 10000));
    wiring->Actions()->mniNWithDrawAll->trigger();
    ASSERT_TRUE(WaitFor([&] { return counterOrder(a)->remaining() == 0 && counterOrder(b)->remaining() == 0; }, 10000));
    expectAgreement("cancel-all");

    // Quick close of the long position at the bid, then a reverse of what is left.
    main->pcTrade->setCurrentIndex(2);
    ASSERT_TRUE(WaitFor([&] { return holdRow('1') >= 0; }, 10000));
    holdGrid->selectRow(holdRow('1'));
    const std::size_t beforeClose = sim->engine().orders(kAccount).size();
    wiring->Actions()->mniNQuickDrop->trigger();
    ASSERT_TRUE(WaitFor([&] { return sim->engine().orders(kAccount).size() > beforeClose; }, 10000));
    expectAgreement("quick close");
    // A fresh 2-lot long, so the reverse has something to turn: it must leave a short row and no
    // long row.
    ASSERT_GT(sendOrder('1', inst->preSettle + inst->tick, 2), 0);
    ASSERT_TRUE(WaitFor([&] { return holdRow('1') >= 0 && set().QueryHold().cellByName(holdRow('1'), QStringLiteral("TotalHold")) == QStringLiteral("2"); }, 10000));
    holdGrid->selectRow(holdRow('1'));
    wiring->Actions()->mniNDropOpen->trigger();
    ASSERT_TRUE(WaitFor([&] { return holdRow('2') >= 0 && holdRow('1') < 0; }, 15000));
    expectAgreement("reverse");

    // Refused by the counter: nothing booked, the hint in red with its reason.
    const std::size_t beforeRefused = sim->engine().orders(kAccount).size();
    // Cleared first, so the wait only matches the answer to this order.
    main->pnlEntrustHint->clear();
    panel->cbbEntrustBS->setCurrentIndex(0);
    // One lot over the instrument's maximum, so the counter refuses it; its order count must stay
    // unchanged.
    type(price(inst->preSettle), inst->maxOrderVolume + 1);
    QTest::mouseClick(panel->btnEntrust, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return main->pnlEntrustHint->text().contains(QStringLiteral("委托指令发送失败")); }, 10000));
    EXPECT_TRUE(main->pnlEntrustHint->styleSheet().contains(QStringLiteral("FF0000")));
    EXPECT_EQ(sim->engine().orders(kAccount).size(), beforeRefused);
    expectAgreement("refused order");

    // Accepted, then turned invalid at the exchange: red hint with the reason.
    sim->engine().refuseNextOrderAtExchange();
    const int invalid = sendOrder('1', inst->preSettle - 3 * inst->tick, 1);
    ASSERT_GT(invalid, 0);
    ASSERT_TRUE(WaitFor([&] { return status(invalid) == QStringLiteral("废单"); }, 10000)) << status(invalid).toStdString();
    ASSERT_TRUE(WaitFor([&] { return main->pnlEntrustHint->text().contains(counterOrder(invalid)->text); }, 10000))
        << main->pnlEntrustHint->text().toStdString();
    EXPECT_TRUE(main->pnlEntrustHint->styleSheet().contains(QStringLiteral("FF0000")));
    expectAgreement("order turned invalid");

    // The link drops and comes back; a resting order fills meanwhile. The
    // periodic refresh is stopped: the reconnect alone must bring every
    // order, trade, position and the funds back.
    wiring->ReconnectRetryMs = 500;
    wiring->tmrRefresh->stop();
    const int whileAway = sendOrder('1', inst->preSettle - 2 * inst->tick, 1);
    ASSERT_TRUE(WaitFor([&] { return status(whileAway) == QStringLiteral("已报"); }, 10000));
    ASSERT_GT(sim->dropConnections(kAccount, 1, QStringLiteral("test")), 0);
    ASSERT_TRUE(WaitFor([&] { return !wiring->Sessions().Trader().IsConnected(); }, 10000));
    // The order rests at preSettle - 2 ticks; moving the price to preSettle - 3 ticks while
    // disconnected fills it, so the restored window has to learn of that trade.
    sim->command(QStringLiteral("price %1 %2").arg(inst->code).arg(inst->preSettle - 3 * inst->tick));
    ASSERT_TRUE(WaitFor([&] { return wiring->Sessions().Trader().IsConnected(); }, 30000));
    expectAgreement("link restored");
}
