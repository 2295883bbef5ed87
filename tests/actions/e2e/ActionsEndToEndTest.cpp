// The order actions against the simulated counter on loopback: the real
// trading session sends the cancels and orders, the refresh queue feeds the
// follow-up engine through the store, and the counter decides the races.
#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>
#include <cstring>
#include <memory>

#include "../../session/SessionFixture.h"
#include "../ActionFakes.h"
#include "base/Gbk.h"
#include "counter/SimulatedCounter.h"
#include "data/BasicInfoImpl.h"
#include "orders/EntrustSender.h"
#include "orders/SessionOrders.h"
#include "orders/StoreOrderMarket.h"
#include "orders/actions/ActionAdapters.h"
#include "orders/actions/OrderActions.h"
#include "session/CTraderMode.h"
#include "session/RecordingPorts.h"
#include "session/TRCThreadManager.h"
#include "support/TempHome.h"
#include "support/Unpacked.h"
#include "vendor/FunctionIds.h"

namespace pravex::actions::test {

using session::test::settle;
using session::test::waitUntil;

namespace {

// Trade date the simulated counter runs under.
constexpr int kTradeDate = 20260105;
// The single account configured on the counter and used to log in.
const QString kAccount = QStringLiteral("10001");
// The contract every order in these tests uses; SetUp requires the counter to list it.
const QString kCode = QStringLiteral("c2602");

// Hands the store's view of each changed order to the follow-up engine: the
// first sight of an order number is its insert answer.
class ProcFeed final : public session::IGridView {
public:
    // next receives every call first, so the recording ports see the same events as they would
    // without the feed.
    ProcFeed(session::IGridView& next, data::TBasicInfo_Impl& store) : next_(next), store_(store) {}
    // Until attach is called, and again after attach(nullptr), the feed only forwards.
    void attach(TProcEntrustList* list) { list_ = list; }

    // On each refresh of the order grid, every stored order is sent to the engine as one query
    // answer.
    void RefreshGrid(session::Grid grid) override {
        next_.RefreshGrid(grid);
        if (!list_ || grid != session::Grid::Orders) return;
        std::vector<OrderReport> table;
        for (const auto& o : store_.Orders()) table.push_back(ToOrderReport(o));
        list_->UpdateProcEntrust(table);
    }
    // For an order-row event, the first four bytes of data hold the order number, read in host
    // byte order. Shorter payloads and orders unknown to the store are ignored.
    void Notify(session::WindowEvent event, const QByteArray& data) override {
        next_.Notify(event, data);
        if (!list_ || event != session::WindowEvent::OrderRow || data.size() < 4) return;
        std::int32_t no = 0;
        std::memcpy(&no, data.constData(), sizeof no);
        const auto o = store_.GetOrderInfo(no);
        if (!o) return;
        // seen_ makes only the first event for a number count as its insert answer. That answer
        // carries the store's request number, which is what lets a reverse action bind to its
        // close order.
        if (!seen_.contains(no)) {
            seen_.insert(no);
            list_->OnInsertAnswer({no, fromGbk(getFieldBytes(o->ContractCode)), fromGbk(getFieldBytes(o->FutuAccount)),
                                   o->EntrustBS, o->EntrustKP, o->EntrustAmount, o->EntrustPrice, o->RequestNo});
        }
        // Every event for the order, the first one included, is also passed on as a status push.
        list_->UpdateProceEntrustByRB(ToOrderReport(*o));
        // A fill report goes out only once the order is fully traded; partial fills reach the
        // engine only as pushes.
        if (o->EntrustAmount > 0 && o->RealAmount >= o->EntrustAmount)
            list_->UpdateProceEntrustByRB2({no, o->RealAmount, o->EntrustAmount});
    }

private:
    session::IGridView& next_;
    data::TBasicInfo_Impl& store_;
    // Not owned; set and cleared by attach.
    TProcEntrustList* list_ = nullptr;
    // Order numbers already reported as insert answers.
    QSet<int> seen_;
};

// A five-level book in which level i lies i ticks from the best price. For example, bid 100, ask
// 101 and tick 1 give bids 100..96 and asks 101..105. Every level holds 100 lots except the best
// bid, sized by bidVol, and last equals the bid.
counter::Quote book(const counter::Instrument& inst, double bid, double ask, int bidVol = 100) {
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
        q.bidVol[std::size_t(i)] = i == 0 ? bidVol : 100;
        q.askVol[std::size_t(i)] = 100;
    }
    return q;
}

}  // namespace

class ActionsEndToEnd : public ::testing::Test {
protected:
    // Starts the counter and connects the real trading session to it. It then waits for the
    // contracts and the F2 trading code, and builds the sender, follow-up engine and actions on
    // top. Each step reads what an earlier one produced.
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
        // The feed wraps the recording ports and takes their place as the grid view, so every
        // refresh reaches the recorder and then the engine.
        feed = std::make_unique<ProcFeed>(ports, store);
        session::SessionPorts sp = ports.ports();
        sp.grids = feed.get();
        // The context lambdas read trader, which is created only below; they rely on it being set
        // by the time they are called.
        manager = std::make_unique<session::TRCThreadManager>(
            store, sp,
            session::TRefreshHandlers::Context{[this] { return trader->Info().FundAccount; },
                                               [this] { return trader->Info().TradeDate; }});
        manager->CreateThreads();
        manager->SetReady(true);
        trader = std::make_unique<session::CTraderMode>(sp, &store, &manager->Queue(), session::CTraderMode::Options{});
        trader->SetFrontAddress(sim->tradeAddress());
        trader->ConnectTrade();
        // Being connected is not enough: the fund account arrives after login, and the context
        // lambdas return it.
        ASSERT_TRUE(waitUntil([&] { return trader->IsConnected() && !trader->Info().FundAccount.isEmpty(); }, 10000));
        settle();
        trader->QryFutuContractbail(QByteArray());
        trader->QryTradingcode();
        trader->QryTradingaccount();
        // Orders need both the contract table and the F2 trading code, which the three queries
        // above fetch.
        ASSERT_TRUE(waitUntil([&] { return store.ContractCount() > 0 && store.GetFuturesAccount("F2").has_value(); },
                              10000));
        settle();
        // Used as the trading code of every order that place sends.
        tradingCode = fromGbk(*store.GetFuturesAccount("F2"));

        market = std::make_unique<orders::StoreOrderMarket>(store);
        orderSession = std::make_unique<orders::SessionOrders<session::CTraderMode>>(*trader);
        sender = std::make_unique<orders::EntrustSender>(*orderSession, *market, log, prompts, lines, clock);
        sender->setFundAccount(kAccount);
        entrust = std::make_unique<EntrustSenderPort>(*sender);
        actionSession = std::make_unique<SessionActions<session::CTraderMode>>(*trader, true);
        pending = std::make_unique<TProcEntrustList>(*entrust, *actionSession, log, lines, clock);
        // From here on, the feed delivers order events to the follow-up engine.
        feed->attach(pending.get());
        actions = std::make_unique<TOrderActions>(TOrderActions::Ports{*pending, *entrust, *actionSession, *market, log,
                                                                       lines, prompts, dialogs, clock});
        orders::TradePreferences prefs;
        // No message box before cancels and no confirmation before orders, so the actions run
        // without dialogs.
        prefs.DlClickWithDrawShowMessageBox = false;
        prefs.ConfirmEntrust = false;
        actions->setPreferences(prefs);
        sender->setPreferences(prefs);
        // Dereferences the find result, so the counter must list kCode.
        inst = &*sim->engine().instruments().find(kCode);
        // Bid at the previous settlement, ask one tick above.
        sim->setQuote(book(*inst, inst->preSettle, inst->preSettle + inst->tick));
    }

    // The feed is detached first so refreshes still arriving from the session threads no longer
    // reach the engine being destroyed. actions goes before pending because it was built on it,
    // and the counter stops only after the session is gone.
    void TearDown() override {
        feed->attach(nullptr);
        actions.reset();
        pending.reset();
        if (trader) trader->DisconnectTrade();
        settle();
        trader.reset();
        manager.reset();
        if (sim) sim->stop();
    }

    // Sends an order through the ticket's SendEntrust and waits for the store to see it.
    int place(char bs, char kp, int volume, double price) {
        const std::size_t before = store.Orders().size();
        const TEntrustOrderReq req = MakeRequest(kCode, tradingCode, bs, kp, PriceText(price), volume, '0');
        // Returns 0 if the send is refused or no new order appears within 10 s. Otherwise the last
        // stored order is taken as the new one, so nothing else may be added meanwhile.
        if (!entrust->SendEntrust(req, true, IEntrustPort::Normal, 0)) return 0;
        if (!waitUntil([&] { return store.Orders().size() > before; }, 10000)) return 0;
        settle();
        return store.Orders().back().EntrustNo;
    }

    // Builds the order-table row the actions expect from the store's record. Status text, weave
    // type and property are fixed strings, and an unknown number gives a default row.
    OrderRow row(int no) {
        const auto o = store.GetOrderInfo(no);
        OrderRow r;
        if (!o) return r;
        r.EntrustNo = no;
        r.Status = o->Status;
        r.StatusText = QStringLiteral("已报");
        r.ContractCode = fromGbk(getFieldBytes(o->ContractCode));
        r.EntrustBS = o->EntrustBS;
        r.EntrustKP = o->EntrustKP;
        r.EntrustPrice = PriceText(o->EntrustPrice);
        r.EntrustAmount = o->EntrustAmount;
        r.RealAmount = o->RealAmount;
        r.FutuAccount = fromGbk(getFieldBytes(o->FutuAccount));
        r.Hedge = o->Hedge;
        r.WeaveType = QStringLiteral("基本订单");
        r.EntrustProperty = QStringLiteral("限价单");
        return r;
    }

    char status(int no) {
        const auto o = store.GetOrderInfo(no);
        return o ? o->Status : 0;
    }

    // Answers the reprice dialog in advance with the new price and volume, selects the order and
    // runs the reprice on a one-row table. Returns whether the action started.
    bool reprice(int no, double price, int volume) {
        dialogs.modiAnswer = ModiPriceResult{PriceText(price), volume};
        selection.Select(no);
        return actions->ModiEntrustPrice(selection, {row(no)});
    }

    pravex::test::TempHome home;
    std::unique_ptr<counter::SimulatedCounter> sim;
    const counter::Instrument* inst = nullptr;
    data::TBasicInfo_Impl store;
    session::RecordingPorts ports;
    std::unique_ptr<ProcFeed> feed;
    std::unique_ptr<session::TRCThreadManager> manager;
    std::unique_ptr<session::CTraderMode> trader;
    QString tradingCode;
    FakeClock clock;
    FakeLog log;
    FakePrompts prompts;
    FakeLines lines;
    FakeDialogs dialogs;
    std::unique_ptr<orders::StoreOrderMarket> market;
    std::unique_ptr<orders::SessionOrders<session::CTraderMode>> orderSession;
    std::unique_ptr<orders::EntrustSender> sender;
    std::unique_ptr<EntrustSenderPort> entrust;
    std::unique_ptr<SessionActions<session::CTraderMode>> actionSession;
    std::unique_ptr<TProcEntrustList> pending;
    std::unique_ptr<TOrderActions> actions;
    OrderSelection selection;
};

TEST_F(ActionsEndToEnd, RepriceConfirmedSendsNewOrderAfterTheCancel) {
    // Five ticks below the bid, so the buy rests unfilled and reaches '2'.
    const double resting = inst->preSettle - 5 * inst->tick;
    const int no = place('1', '1', 2, resting);
    ASSERT_GT(no, 0);
    ASSERT_TRUE(waitUntil([&] { return status(no) == '2'; }, 10000));
    // One tick higher still sits below the ask, so the new order rests too. The test waits for
    // that second order, then expects '6' on the first.
    ASSERT_TRUE(reprice(no, resting + inst->tick, 2));
    ASSERT_TRUE(waitUntil([&] { return store.Orders().size() == 2; }, 10000));
    settle();
    EXPECT_EQ(status(no), '6');
    const auto second = store.Orders().back();
    EXPECT_NE(unpacked(second.EntrustNo), no);
    EXPECT_DOUBLE_EQ(second.EntrustPrice, resting + inst->tick);
    EXPECT_EQ(unpacked(second.EntrustAmount), 2);
    EXPECT_TRUE(pending->Empty());
}

TEST_F(ActionsEndToEnd, FillRacingTheCancelSendsNoNewOrder) {
    const double resting = inst->preSettle - 5 * inst->tick;
    const int no = place('1', '1', 2, resting);
    ASSERT_GT(no, 0);
    ASSERT_TRUE(waitUntil([&] { return status(no) == '2'; }, 10000));
    // The counter fills the order in place of the next cancel, so the engine sees '8' and must
    // drop the action without sending a new order.
    sim->engine().raceNextCancel();
    ASSERT_TRUE(reprice(no, resting + inst->tick, 2));
    ASSERT_TRUE(waitUntil([&] { return status(no) == '8'; }, 10000));
    ASSERT_TRUE(waitUntil([&] { return pending->Empty(); }, 10000));
    settle();
    EXPECT_EQ(store.Orders().size(), 1u);
}

TEST_F(ActionsEndToEnd, SilenceEndsInTheRedWarning) {
    const double resting = inst->preSettle - 5 * inst->tick;
    const int no = place('1', '1', 1, resting);
    ASSERT_GT(no, 0);
    ASSERT_TRUE(waitUntil([&] { return status(no) == '2'; }, 10000));
    // The counter refuses the cancel: the order never reaches a state the action waits for.
    sim->faults().refuseNext(FunctionId::FuncOrderaction, 330104);
    ASSERT_TRUE(reprice(no, resting + inst->tick, 1));
    // 49 ticks of 200 ms (9.8 s) must not time out; six more, 11 s in all, must give exactly one
    // red line.
    for (int i = 0; i < 49; ++i) {
        clock.advanceMs(200);
        pending->tmrProcessEntrustTimer();
        settle();
    }
    EXPECT_TRUE(lines.red.isEmpty());
    EXPECT_EQ(pending->Items().size(), 1u);
    for (int i = 0; i < 6; ++i) {
        clock.advanceMs(200);
        pending->tmrProcessEntrustTimer();
    }
    ASSERT_EQ(lines.red.size(), 1);
    EXPECT_TRUE(lines.red[0].contains(QStringLiteral("[撤单改价]等待原委托撤单状态超时")));
    settle();
    EXPECT_EQ(status(no), '2');
    EXPECT_EQ(store.Orders().size(), 1u);
}

TEST_F(ActionsEndToEnd, FastCloseResendsThePartlyFilledCloseWithItsRemainder) {
    const double ask = inst->preSettle + inst->tick;
    // Buying at the ask fills all 5 lots at once ('8').
    const int buy = place('1', '1', 5, ask);
    ASSERT_GT(buy, 0);
    ASSERT_TRUE(waitUntil([&] { return status(buy) == '8'; }, 10000));
    // A close of 3 resting above the market, then one lot of it fills.
    const double high = ask + 5 * inst->tick;
    // A close of 3 lots five ticks above the ask, so it rests.
    const int close = place('2', '2', 3, high);
    ASSERT_GT(close, 0);
    ASSERT_TRUE(waitUntil([&] { return status(close) == '2'; }, 10000));
    // Raising the bid to the close's price with one lot shown fills one lot, leaving '7' with 2
    // lots working.
    sim->setQuote(book(*inst, high, high + inst->tick, 1));
    ASSERT_TRUE(waitUntil([&] { return status(close) == '7'; }, 10000));
    // Back to the old book so nothing else fills.
    sim->setQuote(book(*inst, inst->preSettle, ask));
    settle();
    // Refreshes positions after the partial fill.
    trader->QryInvestorposition(true);
    // The closing price comes from the store's quote (no market-data session here).
    trader->QryFutuContracthq(kCode);
    ASSERT_TRUE(waitUntil([&] { return market->quote(kCode).has_value() && market->quote(kCode)->Bid > 0; }, 10000));
    settle();

    HoldRow h;
    h.ContractCode = kCode;
    h.ExchType = QStringLiteral("F2");
    h.EntrustBS = '1';
    h.TotalHold = 4;    // 5 bought, 1 sold
    h.TodayOpen = 2;    // free: 4 held less 2 still in the close order
    h.TotalEnable = 2;
    h.HedgeType = QStringLiteral("投机");
    h.FutuAccount = tradingCode;
    std::vector<OrderRow> table;
    for (const auto& o : store.Orders()) table.push_back(row(o.EntrustNo));
    // The action gets an order table built from every stored order.
    actions->FastCloseHold(h, table);
    // The free lots close at once; the working close is cancelled and its
    // remaining 2 lots go out again at the closing price.
    const bool four = waitUntil([&] { return store.Orders().size() == 4; }, 10000);
    // On timeout, dumps the orders, log, warnings, red lines and hints before failing.
    if (!four) {
        for (const auto& o : store.Orders())
            ADD_FAILURE() << o.EntrustNo << " " << o.Status << " " << o.EntrustBS << o.EntrustKP << " " << o.EntrustAmount
                          << "/" << o.RealAmount << "@" << o.EntrustPrice;
        ADD_FAILURE() << log.lines.join(QLatin1Char('\n')).toStdString() << "\n" << prompts.warnings.join(QLatin1Char('\n')).toStdString()
                      << "\n" << lines.red.join(QLatin1Char('\n')).toStdString() << "\n" << lines.hints.join(QLatin1Char('\n')).toStdString();
    }
    ASSERT_TRUE(four);
    settle();
    // The partly filled close ends at '5' once cancelled.
    EXPECT_EQ(status(close), '5');
    // Both new orders must have the first close's '2' and '2' and 2 lots each; sorting makes the
    // check ignore which came first.
    std::vector<int> volumes;
    for (const auto& o : store.Orders())
        if (o.EntrustNo != buy && o.EntrustNo != close) {
            EXPECT_EQ(o.EntrustBS, '2');
            EXPECT_EQ(o.EntrustKP, '2');
            volumes.push_back(o.EntrustAmount);
        }
    std::sort(volumes.begin(), volumes.end());
    EXPECT_EQ(volumes, (std::vector<int>{2, 2}));
    EXPECT_TRUE(pending->Empty());
}

}  // namespace pravex::actions::test
