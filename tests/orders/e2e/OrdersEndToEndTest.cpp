// The order panel against the simulated counter on loopback: an order typed
// into the panel is sent by the real trading session, the counter answers and
// fills it, and the store sees the order, the trade, the position and the
// funds; a refused order shows the counter's text in red.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "../../session/SessionFixture.h"
#include "../OrderFakes.h"
#include "base/Gbk.h"
#include "counter/SimulatedCounter.h"
#include "data/BasicInfoImpl.h"
#include "orders/EntrustChoices.h"
#include "orders/EntrustTicket.h"
#include "orders/SessionOrders.h"
#include "orders/StoreOrderMarket.h"
#include "orders/ui/EntrustInputPanel.h"
#include "session/CTraderMode.h"
#include "session/RecordingPorts.h"
#include "session/TRCThreadManager.h"
#include "support/TempHome.h"
#include "support/Unpacked.h"

namespace pravex::orders::test {

using session::test::settle;
using session::test::waitUntil;

namespace {

// The same trade date is given to the counter and to the ticket's session, so both sides agree on
// the day.
constexpr int kTradeDate = 20260105;
const QString kAccount = QStringLiteral("10001");

// Builds a five-level book with 100 lots at each level, each level one tick further from the best
// bid and ask. The last price equals the bid, and the limits come from the instrument.
counter::Quote book(const counter::Instrument& inst, double bid, double ask) {
    counter::Quote q;
    q.code = inst.code;
    q.exchange = inst.exchange;
    q.preSettle = inst.preSettle;
    q.upLimit = inst.upLimit();
    q.downLimit = inst.downLimit();
    q.last = bid;
    for (int i = 0; i < 5; ++i) {
        q.bid[std::size_t(i)] = bid - i * inst.tick;
        q.ask[std::size_t(i)] = ask + i * inst.tick;
        q.bidVol[std::size_t(i)] = 100;
        q.askVol[std::size_t(i)] = 100;
    }
    return q;
}

// Answer and hint lines of the session go to the recording ports; the
// ticket's own lines are kept here.
class TicketLines : public IOrderLines {
public:
    // Kind and text of each line the ticket shows, kept in arrival order; dump prints them when a
    // wait fails.
    std::vector<std::pair<int, QString>> returns, hints;
    void ShowReturnMsg(int kind, const QString& text) override { returns.emplace_back(kind, text); }
    void ShowEntrustHint(int kind, const QString& text) override { hints.emplace_back(kind, text); }
};

}  // namespace

class OrdersEndToEnd : public ::testing::Test {
protected:
    // Starts the simulated counter with one funded account and an in-memory database, then
    // connects the real trader session to it. It queries contracts, trading codes and funds and
    // waits until all three reach the store. Only then does it build the market, the order
    // adapter, the ticket and the visible panel on top.
    void SetUp() override {
        counter::CounterConfig cfg;
        cfg.tradeDate = kTradeDate;
        cfg.quoteIntervalMs = 0;
        cfg.database = QStringLiteral(":memory:");
        counter::AccountConfig a;
        a.info.account = kAccount;
        a.info.name = QStringLiteral("客户10001");
        a.info.rights = QStringLiteral("78R5");
        a.info.initialBalance = 50'000'000;
        a.password = QStringLiteral("demo-1");
        cfg.accounts = {a};
        sim = std::make_unique<counter::SimulatedCounter>(cfg, home.path());
        QString error;
        ASSERT_TRUE(sim->start(&error)) << error.toStdString();
        data::LoginParams lp;
        lp.Account = kAccount.toLatin1();
        lp.Password = "demo-1";
        store.SetLoginParams(lp);
        // The refresh context reads the fund account and trade date from trader when called,
        // because trader is created only after the manager. The lambdas work only once trader is
        // set.
        manager = std::make_unique<session::TRCThreadManager>(
            store, ports.ports(),
            session::TRefreshHandlers::Context{[this] { return trader->Info().FundAccount; },
                                               [this] { return trader->Info().TradeDate; }});
        manager->CreateThreads();
        manager->SetReady(true);
        trader = std::make_unique<session::CTraderMode>(ports.ports(), &store, &manager->Queue(),
                                                        session::CTraderMode::Options{});
        trader->SetFrontAddress(sim->tradeAddress());
        trader->ConnectTrade();
        // The session counts as logged in once the trader reports both a connection and a fund
        // account.
        ASSERT_TRUE(waitUntil([&] { return trader->IsConnected() && !trader->Info().FundAccount.isEmpty(); }, 10000));
        settle();
        trader->QryFutuContractbail(QByteArray());
        trader->QryTradingcode();
        trader->QryTradingaccount();
        // Waits until contracts, an F2 trading code and positive available funds are all in the
        // store, because the ticket draws on these when placing an order.
        ASSERT_TRUE(waitUntil([&] {
            return store.ContractCount() > 0 && store.GetFuturesAccount("F2").has_value() &&
                   store.Fund().EnableBalance > 0;
        }, 10000));
        settle();

        market = std::make_unique<StoreOrderMarket>(store);
        orders = std::make_unique<SessionOrders<session::CTraderMode>>(*trader);
        ticket = std::make_unique<TEntrustTicket>(
            TEntrustTicket::Ports{*market, *orders, log, prompts, lines, SystemClock::instance()});
        ticket->setSession({kAccount, kTradeDate, QLatin1Char('1'), false, true});
        panel = std::make_unique<ui::TEntrustInputPanel>(*ticket);
        panel->show();
        panel->activateWindow();
        // Key clicks go to the focused widget, so the panel has to be the active window first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    }

    // Teardown runs in reverse order. The panel and ticket go before the session they use, the
    // trader disconnects and settles before the manager's threads are removed, and the counter
    // stops last.
    void TearDown() override {
        panel.reset();
        ticket.reset();
        if (trader) trader->DisconnectTrade();
        settle();
        trader.reset();
        manager.reset();
        if (sim) sim->stop();
    }

    // Selecting all before typing replaces what the code and price boxes hold. The amount is typed
    // without selecting, so it relies on that box being empty.
    void type(const QString& code, const QString& price, const QString& volume) {
        panel->cbbEntrustCode->setFocus();
        panel->cbbEntrustCode->lineEdit()->selectAll();
        QTest::keyClicks(panel->cbbEntrustCode, code);
        panel->edtEntrustPrice->setFocus();  // leaving the code box loads the contract
        panel->edtEntrustPrice->selectAll();
        QTest::keyClicks(panel->edtEntrustPrice, price);
        panel->edtEntrustAmount->setFocus();
        QTest::keyClicks(panel->edtEntrustAmount, volume);
    }

    // Gathers everything the session, the ticket and the log showed, so a failed wait can print
    // why no expected line arrived.
    std::string dump() const {
        QString out;
        for (const auto& l : ports.lines()) out += QStringLiteral("line %1 %2: %3\n").arg(int(l.line)).arg(l.ok).arg(l.text);
        for (const auto& [k, t] : lines.returns) out += QStringLiteral("return %1: %2\n").arg(k).arg(t);
        for (const auto& [k, t] : lines.hints) out += QStringLiteral("hint %1: %2\n").arg(k).arg(t);
        for (const auto& [k, t] : log.lines) out += QStringLiteral("log %1: %2\n").arg(k).arg(t);
        return out.toStdString();
    }

    pravex::test::TempHome home;
    std::unique_ptr<counter::SimulatedCounter> sim;
    data::TBasicInfo_Impl store;
    session::RecordingPorts ports;
    std::unique_ptr<session::TRCThreadManager> manager;
    std::unique_ptr<session::CTraderMode> trader;
    std::unique_ptr<StoreOrderMarket> market;
    std::unique_ptr<SessionOrders<session::CTraderMode>> orders;
    FakeLog log;
    FakePrompts prompts;
    TicketLines lines;
    std::unique_ptr<TEntrustTicket> ticket;
    std::unique_ptr<ui::TEntrustInputPanel> panel;
};

TEST_F(OrdersEndToEnd, TypedOrderIsFilledAndReachesTheStore) {
    // Buying at the ask, one tick above a bid at the settlement price, crosses the book.
    const counter::Instrument& c = *sim->engine().instruments().find(QStringLiteral("c2602"));
    const double ask = c.preSettle + c.tick;
    sim->setQuote(book(c, c.preSettle, ask));
    const double fundsBefore = store.Fund().EnableBalance;

    // The price is formatted without decimals before it is typed.
    type(c.code, QString::number(ask, 'f', 0), QStringLiteral("2"));
    EXPECT_EQ(panel->cbbFutuAccount->currentText().isEmpty(), false);
    QTest::mouseClick(panel->btnEntrust, Qt::LeftButton);
    // Log kind 5 holds the order text, which is written as the button sends the order.
    EXPECT_TRUE(log.contains(5, QStringLiteral("委托单:")));

    // The single trade signals that the fill went through. The order row's status must then match
    // the counter's own record of that order.
    ASSERT_TRUE(waitUntil([&] { return store.TradeCount() == 1; }, 10000));
    settle();
    const auto orderRows = store.Orders();
    ASSERT_EQ(orderRows.size(), 1u);
    EXPECT_EQ(unpacked(orderRows[0].RealAmount), 2);
    EXPECT_EQ(orderRows[0].Status, sim->engine().order(orderRows[0].EntrustNo)->status);
    EXPECT_EQ(unpacked(store.Trades().front().EntrustNo), unpacked(orderRows[0].EntrustNo));
    // Positions and funds are queried again here, and the test then waits for the results.
    trader->QryInvestorposition(false);
    ASSERT_TRUE(waitUntil([&] {
        return store.GetBSAmountBYHoldInfo(toGbk(c.code), '1', QByteArrayView(), '0').has_value();
    }, 10000));
    const auto hold = store.GetBSAmountBYHoldInfo(toGbk(c.code), '1', QByteArrayView(), '0');
    EXPECT_EQ(unpacked(hold->TotalHold), 2);
    trader->QryTradingaccount();
    // Available funds must fall below their value from before the order.
    ASSERT_TRUE(waitUntil([&] { return store.Fund().EnableBalance < fundsBefore; }, 10000));
    // The answer line reported the accepted order in green.
    bool green = false;
    // ok marks a green line, and any non-empty green line counts.
    for (const auto& l : ports.lines()) green |= l.ok && !l.text.isEmpty();
    EXPECT_TRUE(green);
    // A sent order clears the amount box.
    EXPECT_TRUE(panel->edtEntrustAmount->text().isEmpty());
}

TEST_F(OrdersEndToEnd, RefusedOrderShowsTheCountersTextInRed) {
    const counter::Instrument& c = *sim->engine().instruments().find(QStringLiteral("c2602"));
    sim->setQuote(book(c, c.preSettle, c.preSettle + c.tick));
    // Closing a position the account does not hold: the counter refuses it.
    type(c.code, QString::number(c.preSettle, 'f', 0), QStringLiteral("1"));
    // Switching to close when the account holds no position is what makes the counter refuse the
    // order.
    panel->cbbEntrustKP->setCurrentIndex(panel->cbbEntrustKP->findText(kCloseItem));
    QTest::mouseClick(panel->btnEntrust, Qt::LeftButton);
    // Waits for a red entrust hint line; if none comes, the dump shows every line that did arrive.
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& l : ports.lines())
            if (!l.ok && l.line == session::Line::EntrustHint) return true;
        return false;
    }, 10000)) << dump();
    EXPECT_EQ(store.TradeCount(), 0u);
    EXPECT_TRUE(log.contains(5, QStringLiteral("平仓")));  // the order went out and was logged
    QString red;
    for (const auto& l : ports.lines())
        if (!l.ok && l.line == session::Line::EntrustHint) red = l.text;
    // The text after the arrow is the counter's reason, and it must not be empty.
    EXPECT_FALSE(red.section(QStringLiteral("->"), 1).trimmed().isEmpty()) << red.toStdString();
}

}  // namespace pravex::orders::test
