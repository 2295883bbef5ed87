// The trading and market-data sessions against the simulated counter on
// loopback: login, keep-alive, paged order query, fills, a dropped link and
// market-data subscriptions, with the refresh queue applying everything to
// the store on this (the GUI) thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "SessionFixture.h"
#include "base/Gbk.h"
#include "counter/SimulatedCounter.h"
#include "data/BasicInfoImpl.h"
#include "session/CMdMode.h"
#include "session/CTraderMode.h"
#include "session/RecordingPorts.h"
#include "session/TRCThreadManager.h"
#include "support/TempHome.h"
#include "support/Unpacked.h"
#include "vendor/FunctionIds.h"

namespace pravex::session::test {

namespace {

constexpr int kTradeDate = 20260105;  // a Monday
const QString kAccount = QStringLiteral("10001");

// Builds a five-level book whose bid side steps down by one tick from bid and whose ask side steps
// up from ask; e.g. bid 100, ask 101, tick 1 gives bids 100..96 and asks 101..105. Only the best
// ask's volume varies, so askVolume caps how much a buy at the ask can fill; last is set to the
// bid.
counter::Quote book(const counter::Instrument& inst, double bid, double ask, int askVolume) {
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
        q.bidVol[std::size_t(i)] = 10;
        q.askVol[std::size_t(i)] = i == 0 ? askVolume : 10;
    }
    return q;
}

// Adding the bool comparison adds 0 or 1 for each recorded forward, so the result is how many
// requests with this function id went out.
int countForwards(const RecordingPorts& ports, int functionId) {
    int n = 0;
    for (const auto& f : ports.forwards()) n += f.functionId == functionId;
    return n;
}

}  // namespace

class SessionsEndToEnd : public ::testing::Test {
protected:
    // Order matters: the counter must be listening before the trader points at its address, and
    // the store needs login params matching the simulated account before any login.
    void SetUp() override {
        counter::CounterConfig cfg;
        cfg.tradeDate = kTradeDate;
        cfg.quoteIntervalMs = 0;  // the test moves the market
        cfg.database = QStringLiteral(":memory:");
        counter::AccountConfig a;
        a.info.account = kAccount;
        a.info.name = QStringLiteral("客户10001");
        a.info.rights = QStringLiteral("78R5");
        a.info.initialBalance = 50'000'000;
        a.password = QStringLiteral("demo-1");
        cfg.accounts = {a};
        // A failed start is reported through error and aborts SetUp via ASSERT_TRUE, so the test
        // body does not run.
        sim = std::make_unique<counter::SimulatedCounter>(cfg, home.path());
        QString error;
        ASSERT_TRUE(sim->start(&error)) << error.toStdString();

        data::LoginParams lp;
        // Account and password match the AccountConfig above, so the login against the simulated
        // counter succeeds.
        lp.Account = kAccount.toLatin1();
        lp.Password = "demo-1";
        store.SetLoginParams(lp);

        // The context lambdas dereference trader, which is only created afterwards, so they rely
        // on nothing calling them before the trader exists.
        manager = std::make_unique<TRCThreadManager>(
            store, ports.ports(),
            TRefreshHandlers::Context{[this] { return trader->Info().FundAccount; }, [this] { return trader->Info().TradeDate; }});
        manager->CreateThreads();
        manager->SetReady(true);
        // The queue belongs to the manager; this pointer stays valid only until manager is reset
        // in TearDown.
        queue = &manager->Queue();

        trader = std::make_unique<CTraderMode>(ports.ports(), &store, queue, CTraderMode::Options{});
        trader->SetFrontAddress(sim->tradeAddress());
    }

    // Links are closed first and settle drains pending refreshes; md and trader are destroyed
    // before the manager because both hold the queue pointer, and the counter stops last.
    void TearDown() override {
        if (md) md->DisconnectMd();
        if (trader) trader->DisconnectTrade();
        settle();
        md.reset();
        trader.reset();
        manager.reset();
        if (sim) sim->stop();
    }

    // Waits up to 10 s for a login-result message; lParam 0 on the latest message is taken as
    // success, and settle lets queued refreshes reach the store.
    void logIn() {
        trader->ConnectTrade();
        ASSERT_TRUE(waitUntil([&] { return ports.countMessages(msg::LoginResult) > 0; }, 10000));
        ASSERT_EQ(ports.messages().back().lParam, 0);
        settle();
    }

    // Dereferences the lookup directly, so the code must be one of the engine's instruments.
    const counter::Instrument& inst(const QString& code) { return *sim->engine().instruments().find(code); }

    pravex::test::TempHome home;
    std::unique_ptr<counter::SimulatedCounter> sim;
    data::TBasicInfo_Impl store;
    RecordingPorts ports;
    std::unique_ptr<TRCThreadManager> manager;
    CRefreshThd* queue = nullptr;
    std::unique_ptr<CTraderMode> trader;
    std::unique_ptr<CMdMode> md;
};

TEST_F(SessionsEndToEnd, ConnectsAndLogsIn) {
    logIn();
    const TradeSessionInfo info = trader->Info();
    EXPECT_EQ(info.FundAccount, kAccount);
    EXPECT_EQ(info.ClientName, QStringLiteral("客户10001"));
    EXPECT_EQ(unpacked(info.TradeDate), kTradeDate);
    EXPECT_TRUE(info.HasRight(QLatin1Char('R')));
    EXPECT_TRUE(trader->IsConnected());
    EXPECT_EQ(store.FundAccount(), kAccount);
    const auto calls = ports.hostCalls();
    // Host calls are recorded as strings, so the link-up notice is checked by exact text.
    EXPECT_NE(std::find(calls.begin(), calls.end(), QStringLiteral("link:trade:1")), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), QStringLiteral("stopsite")), calls.end());
}

TEST_F(SessionsEndToEnd, KeepAliveWithANewTradeDateResetsTheDayOnce) {
    logIn();
    const auto& c = inst(QStringLiteral("c2602"));
    // One resting order gives the store something that a day reset must clear, making the later
    // count of 0 meaningful.
    ASSERT_EQ(trader->Orderinsert({}, c.code, '1', '1', '0', 1, c.preSettle, QStringLiteral("F0")), 0);
    ASSERT_TRUE(waitUntil([&] { return store.OrderCount() == 1; }));

    // The keep-alive request is identified by the plugin function id in trader slot 3, so forwards
    // can be counted.
    const int keepAliveId = findTraderFunctionBySlot(3)->pluginFunctionId;
    trader->ReqFuncSysLogin();
    ASSERT_TRUE(waitUntil([&] { return countForwards(ports, keepAliveId) == 1; }));
    settle();
    // With the date unchanged, no newdate host call is expected for the current date.
    EXPECT_EQ(ports.countHostCalls(QStringLiteral("newdate:%1").arg(kTradeDate)), 0) << "same day: nothing changes";
    EXPECT_EQ(store.OrderCount(), 1u);

    sim->rollDay();
    const int newDate = sim->engine().tradeDate();
    ASSERT_NE(newDate, kTradeDate);
    settle();
    // Two keep-alives after the roll, three forwards in total, must still produce exactly one
    // newdate call: the reset happens once, not per keep-alive.
    trader->ReqFuncSysLogin();
    trader->ReqFuncSysLogin();
    ASSERT_TRUE(waitUntil([&] { return countForwards(ports, keepAliveId) == 3; }));
    settle();
    EXPECT_EQ(ports.countHostCalls(QStringLiteral("newdate:%1").arg(newDate)), 1);
    EXPECT_EQ(unpacked(trader->Info().TradeDate), newDate);
    EXPECT_EQ(store.OrderCount(), 0u);
}

// Builds 1200 orders where only the first stays working and the other 1199 are cancelled, then
// checks that one paged query delivers all of them.
TEST_F(SessionsEndToEnd, OrderQueryOf1200OrdersWithAnEarlyUnfinishedOneDeliversThemAll) {
    logIn();
    const auto& c = inst(QStringLiteral("c2602"));
    counter::OrderRequest rq;
    rq.code = c.code;
    rq.direction = '1';
    rq.offsetFlag = '1';
    rq.volume = 1;
    rq.price = c.preSettle;
    auto& engine = sim->engine();
    ASSERT_EQ(engine.insertOrder(kAccount, rq).error, 0);  // stays working
    for (int n = 1; n < 1200; ++n) {
        const auto out = engine.insertOrder(kAccount, rq);
        ASSERT_EQ(out.error, 0);
        ASSERT_EQ(engine.cancelOrder(kAccount, out.orderNo).error, 0);
    }

    // The paging state must be marked ready before QryOrder; the wait then also requires it to be
    // ready again, i.e. the scan finished.
    trader->Paging().SetOrderQueryReady();
    ASSERT_EQ(trader->QryOrder(), 0);
    ASSERT_TRUE(waitUntil([&] { return store.OrderCount() == 1200 && trader->Paging().OrderQueryReady(); }, 20000))
        << store.OrderCount();
    settle();
    int done = 0;
    // Counts exact success lines; one means the pages were reported as a single query.
    for (const auto& l : ports.lines()) done += l.text == QStringLiteral("『查委托』返回成功！");
    EXPECT_EQ(done, 1) << "one success line for the whole scan";
    // The next scan restarts before the working order, so it is read again.
    EXPECT_TRUE(trader->Paging().OrderRestartPosition().isEmpty());
    // The scan position ends at the engine's last order number, the point a later scan continues
    // from.
    EXPECT_EQ(trader->Paging().OrderScanPosition(), QByteArray::number(engine.orders(kAccount).back().orderNo));
    EXPECT_EQ(ports.countRefreshes(Grid::Orders), 2) << "at 50 orders and at the end";
}

TEST_F(SessionsEndToEnd, AnOrderFilledInPartsArrivesInOrder) {
    logIn();
    const auto& c = inst(QStringLiteral("c2602"));
    // One tick above the previous settlement, the buy limit price matches the best ask.
    const double ask = c.preSettle + c.tick;
    // With 2 lots offered, the 5-lot buy fills 2 and rests with 3.
    sim->setQuote(book(c, c.preSettle, ask, 2));
    ASSERT_EQ(trader->Orderinsert({}, c.code, '1', '1', '0', 5, ask, QStringLiteral("F0")), 0);
    ASSERT_TRUE(waitUntil([&] { return store.TradeCount() == 1; }));
    const int orderNo = store.Orders().front().EntrustNo;
    // Raising best-ask volume to 10 lets the remaining 3 lots fill, giving the second trade.
    sim->setQuote(book(c, c.preSettle, ask, 10));
    ASSERT_TRUE(waitUntil([&] { return store.TradeCount() == 2 && store.GetOrderInfo(orderNo)->RealAmount == 5; }));
    settle();

    const auto trades = store.Trades();
    ASSERT_EQ(trades.size(), 2u);
    EXPECT_EQ(unpacked(trades[0].EntrustNo), orderNo);
    QStringList totals;
    for (const auto& line : ports.eventLines())
        if (line.contains(QStringLiteral("回报"))) totals << line.section(QStringLiteral("总成交数量："), 1).section(',', 0, 0);
    // Cumulative totals 2 then 5 show the two fills were reported in the order they happened.
    EXPECT_EQ(totals, (QStringList{"2", "5"}));
    EXPECT_EQ(store.GetOrderInfo(orderNo)->Status, sim->engine().order(orderNo)->status);
}

// A 5-lot buy filled 2 + 3 with every push sent twice: after each fill the
// store holds what the counter holds frozen for the order (what the order
// grid shows as "挂单冻结"), and nothing once it is filled.
TEST_F(SessionsEndToEnd, FrozenAmountsAgreeWithTheCounterThroughFillsAndResentPushes) {
    // Each push is sent twice, and the test checks the store's frozen amounts still match the
    // counter's after each fill.
    logIn();
    const auto& c = inst(QStringLiteral("c2602"));
    const double ask = c.preSettle + c.tick;
    sim->setQuote(book(c, c.preSettle, ask, 0));  // nothing to buy at the price yet
    // Returns -1 when the order is unknown, so a missing order cannot pass as zero frozen.
    auto frozenAtCounter = [&](int no) {
        const auto o = sim->engine().order(no);
        return o ? o->frozenMargin + o->frozenFee : -1.0;
    };
    auto frozenInStore = [&](int no) {
        const auto o = store.GetOrderInfo(no);
        return o ? o->FrozenFare[0] + o->FrozenFare[1] + o->FrozenFare[2] : -1.0;
    };
    auto tradeLines = [&] {
        int n = 0;
        for (const auto& line : ports.eventLines()) n += line.contains(QStringLiteral("回报"));
        return n;
    };

    // Enough duplicates to cover every push in the test.
    sim->faults().duplicateNextPushes(1000);
    ASSERT_EQ(trader->Orderinsert({}, c.code, '1', '1', '0', 5, ask, QStringLiteral("F0")), 0);
    // Status '2' is waited for before reading the frozen amount, so the order has been accepted
    // while nothing has filled yet.
    ASSERT_TRUE(waitUntil([&] { return store.OrderCount() == 1 && store.Orders().front().Status == '2'; }));
    const int no = store.Orders().front().EntrustNo;
    settle();
    const double whole = frozenAtCounter(no);
    ASSERT_GT(whole, 0);
    EXPECT_NEAR(frozenInStore(no), whole, 0.005);

    // Each trade push follows its order push, and each is sent twice: once
    // both copies of the trade push are in, both order pushes are too.
    sim->setQuote(book(c, c.preSettle, ask, 2));
    // Two report lines are one trade seen twice, because of the duplicated pushes.
    ASSERT_TRUE(waitUntil([&] { return tradeLines() == 2; }));
    settle();
    // After 2 of 5 lots fill, three fifths stay frozen; e.g. 1000 frozen becomes 600.
    EXPECT_NEAR(frozenAtCounter(no), whole * 3 / 5, 0.005);
    EXPECT_NEAR(frozenInStore(no), frozenAtCounter(no), 0.005);
    EXPECT_EQ(unpacked(store.GetOrderInfo(no)->RealAmount), 2);

    sim->setQuote(book(c, c.preSettle, ask, 10));
    ASSERT_TRUE(waitUntil([&] { return tradeLines() == 4; }));
    settle();
    // Once all 5 lots fill the status is '8' and both sides hold nothing frozen.
    EXPECT_EQ(store.GetOrderInfo(no)->Status, '8');
    EXPECT_NEAR(frozenAtCounter(no), 0, 0.005);
    EXPECT_NEAR(frozenInStore(no), 0, 0.005);
    // Four report lines but two stored trades: the duplicate trade pushes do not create extra
    // trades.
    EXPECT_EQ(store.TradeCount(), 2u);
}

TEST_F(SessionsEndToEnd, ADroppedTradingLinkStartsTheReconnectTimer) {
    logIn();
    // The counter reports how many connections it dropped; more than zero confirms the trader's
    // link was among them.
    EXPECT_GT(sim->dropConnections(kAccount, 0x3005, QStringLiteral("bye")), 0);
    ASSERT_TRUE(waitUntil([&] { return ports.countHostCalls(QStringLiteral("reconnect")) > 0; }));
    EXPECT_FALSE(trader->IsConnected());
    // The link-down notice must be sent exactly once for the single drop.
    EXPECT_EQ(ports.countHostCalls(QStringLiteral("link:trade:0")), 1);
    EXPECT_FALSE(trader->DisconnectReason().isEmpty());
}

TEST_F(SessionsEndToEnd, AnOrderWhoseCancelWasRefusedAndThatFillsWhileTheLinkIsDownEndsFilled) {
    logIn();
    const auto& c = inst(QStringLiteral("c2602"));
    // Best ask is one tick above the previous settlement, so a buy at the previous settlement
    // rests unfilled.
    sim->setQuote(book(c, c.preSettle - 2 * c.tick, c.preSettle + c.tick, 10));
    counter::OrderRequest rq;
    rq.code = c.code;
    rq.direction = '1';
    rq.offsetFlag = '1';
    rq.volume = 1;
    rq.price = c.preSettle;
    auto& engine = sim->engine();
    // A cancelled order, the order whose cancel the exchange refuses, another cancelled one.
    std::vector<int> nos;
    for (int n = 0; n < 3; ++n) {
        const auto out = engine.insertOrder(kAccount, rq);
        ASSERT_EQ(out.error, 0);
        nos.push_back(out.orderNo);
    }
    const int refused = nos[1];
    ASSERT_EQ(engine.cancelOrder(kAccount, nos[0]).error, 0);
    // Only the next cancel is refused, so the middle order keeps status 'D' while the other two
    // are cancelled.
    engine.refuseNextCancelAtExchange();
    ASSERT_EQ(engine.cancelOrder(kAccount, refused).error, 0);
    ASSERT_EQ(engine.cancelOrder(kAccount, nos[2]).error, 0);
    ASSERT_EQ(engine.order(refused)->status, 'D');

    trader->Paging().SetOrderQueryReady();
    ASSERT_EQ(trader->QryOrder(), 0);
    // The first query loads all three orders, so the store also holds the refused one as 'D'.
    ASSERT_TRUE(waitUntil([&] { return store.OrderCount() == 3 && trader->Paging().OrderQueryReady(); }));
    settle();
    ASSERT_EQ(store.GetOrderInfo(refused)->Status, 'D');

    ASSERT_GT(sim->dropConnections(kAccount, 0x3005, QStringLiteral("bye")), 0);
    ASSERT_TRUE(waitUntil([&] { return !trader->IsConnected(); }));
    // Moving the best ask down to the previous settlement fills the resting buy while the trader
    // is offline.
    sim->setQuote(book(c, c.preSettle - 2 * c.tick, c.preSettle, 10));  // the order fills meanwhile
    ASSERT_EQ(engine.order(refused)->status, '8');

    // The login-result count is taken before reconnecting, so the wait below only passes on a new
    // login.
    trader->DisconnectTrade();
    const int logins = ports.countMessages(msg::LoginResult);
    trader->ConnectTrade();
    ASSERT_TRUE(waitUntil([&] { return ports.countMessages(msg::LoginResult) > logins; }, 10000));
    settle();
    EXPECT_TRUE(trader->Paging().OrderRestartPosition().isEmpty()) << "after a reconnect the scan reads every order";

    trader->Paging().SetOrderQueryReady();
    ASSERT_EQ(trader->QryOrder(), 0);
    // Only the fresh scan after reconnecting can deliver the fill, since it happened with no link
    // up.
    ASSERT_TRUE(waitUntil([&] { return store.GetOrderInfo(refused)->Status == '8'; }))
        << "stays " << store.GetOrderInfo(refused)->Status;
    EXPECT_EQ(unpacked(store.GetOrderInfo(refused)->RealAmount), 1);
}

TEST_F(SessionsEndToEnd, OnlySubscribedQuotesArrive) {
    CMdMode::Options o;
    // The market-data session uses the shared queue, so quotes reach the same store as trading
    // data.
    md = std::make_unique<CMdMode>(ports.ports(), queue, o);
    md->SetFrontAddress(sim->mdAddress());
    md->ConnectMD();
    ASSERT_TRUE(waitUntil([&] { return md->IsMdConnected(); }, 10000));

    const auto& c = inst(QStringLiteral("c2602"));
    const auto& m = inst(QStringLiteral("m2602"));
    // Codes are passed as a comma-terminated list.
    md->ReqSubMarketData(c.code + ",", "");
    ASSERT_TRUE(waitUntil([&] { return store.GetMarketDataInfo(c.code.toLatin1(), false).has_value(); }));
    // m2602 is moved first while unsubscribed; once c2602's move arrives, m2602 must still be
    // absent from the store.
    sim->movePrice(m.code, m.preSettle + m.tick);
    sim->movePrice(c.code, c.preSettle + 2 * c.tick);
    ASSERT_TRUE(waitUntil([&] { return store.GetMarketDataInfo(c.code.toLatin1(), false)->LastPrice == c.preSettle + 2 * c.tick; }));
    EXPECT_FALSE(store.GetMarketDataInfo(m.code.toLatin1(), false).has_value());

    // Switch the page: c2602 goes, m2602 comes (the subscription follows the
    // unsubscription on the same link, so once m2602 arrives c2602 is off).
    md->ReqSubMarketData(m.code + ",", "");
    ASSERT_TRUE(waitUntil([&] { return store.GetMarketDataInfo(m.code.toLatin1(), false).has_value(); }));
    // c2602 moves after it was unsubscribed, so its stored last price must stay at two ticks up.
    sim->movePrice(c.code, c.preSettle + 3 * c.tick);
    sim->movePrice(m.code, m.preSettle + 3 * m.tick);
    ASSERT_TRUE(waitUntil([&] { return store.GetMarketDataInfo(m.code.toLatin1(), false)->LastPrice == m.preSettle + 3 * m.tick; }));
    settle();
    EXPECT_EQ(unpacked(store.GetMarketDataInfo(c.code.toLatin1(), false)->LastPrice), c.preSettle + 2 * c.tick);
    // The board holds only the newly subscribed code, in the same comma-terminated form.
    EXPECT_EQ(md->BoardCodes(), m.code + ",");
}

}  // namespace pravex::session::test
