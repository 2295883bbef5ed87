// Exercise applications, quote requests, hedge settings and combinations
// through the trader client library against the counter on loopback.
#include "EngineFixture.h"
#include "TraderClient.h"
#include "counter/SimulatedCounter.h"
#include "support/TempHome.h"
#include "support/Unpacked.h"
#include "vendor/FunctionIds.h"

namespace pravex::counter::test {
namespace {

class OptionFront : public ::testing::Test {
protected:
    void SetUp() override {
        cfg.tradeDate = kTradeDate;
        cfg.quoteIntervalMs = 0;
        AccountConfig a;
        a.info.account = kAccount;
        a.info.name = QStringLiteral("客户");
        a.info.rights = QStringLiteral("78R5");
        a.info.initialBalance = 5'000'000;
        a.password = QStringLiteral("demo-1");
        cfg.accounts = {a};
        counter = std::make_unique<SimulatedCounter>(cfg, home.path());
        QString error;
        ASSERT_TRUE(counter->start(&error)) << error.toStdString();
        ASSERT_TRUE(client.connect(counter->tradeAddress()));
        ASSERT_EQ(client.login(kAccount, QStringLiteral("demo-1")), 0);
    }

    // Opens a long position of `vol` lots through the engine, at a fresh book.
    void hold(const QString& code, char direction, int vol) {
        const Instrument& i = *counter->engine().instruments().find(code);
        counter->setQuote(makeBook(i, i.preSettle, i.preSettle + i.tick, 100));
        OrderRequest r;
        r.code = code;
        r.direction = direction;
        r.volume = vol;
        r.price = direction == dir::Buy ? i.preSettle + i.tick : i.preSettle;
        ASSERT_EQ(counter->engine().insertOrder(kAccount, r).error, 0);
    }
    QString firstOf(const QString& product, InstrumentKind kind, int skip = 0) {
        for (const auto& i : counter->engine().instruments().all())
            if (i.product == product && i.kind == kind && !i.serial && skip-- == 0)
                return i.code;
        return {};
    }
    // Waits for the n-th (1-based) callback of that name; returns it.
    Callback waitNth(const std::string& name, std::size_t n) {
        EXPECT_TRUE(client.spi.waitFor([&](const std::vector<Callback>& cs) {
            std::size_t k = 0;
            for (const auto& c : cs) k += c.name == name;
            return k >= n;
        })) << name;
        const auto all = client.spi.named(name);
        return all.size() >= n ? all[n - 1] : Callback{};
    }

    // Sends an exercise ('1') or give-up ('0') application of `volume` lots.
    void applyFor(TraderClient& c, const QString& code, const QString& exchange, char flag, int volume) {
        CExecorderinsertReqField r;
        std::memset(&r, 0, sizeof r);
        setField(r.ContractCode, code);
        setField(r.ExchType, exchange);
        r.ExecFlag = flag;
        r.Amount = volume;
        r.Hedge = '0';
        r.PositionChoice = '2';
        ASSERT_EQ(c.api->ReqFuncExecorderinsert(&r, 0), 0);
    }

    // A combine request of two Dalian legs, speculation both.
    static CFutuCombmarginactionReqField combine(const QString& leg1, const QString& leg2, int volume) {
        CFutuCombmarginactionReqField c;
        std::memset(&c, 0, sizeof c);
        setField(c.ExchType, QStringLiteral("F2"));
        c.FirstBS = '1';
        c.FirstHedge = '0';
        c.SecondHedge = '0';
        c.Action = '0';
        c.Amount = volume;
        setField(c.ArbitCode, leg1 + QStringLiteral("&") + leg2);
        return c;
    }

    pravex::test::TempHome home;
    CounterConfig cfg;
    std::unique_ptr<SimulatedCounter> counter;
    TraderClient client;
};

// Exercises 2 of the 3 lots held, then checks the answer, the first change push, the flow query,
// the expiring-position query, a cancel, and a second cancel that must be refused.
TEST_F(OptionFront, ExerciseApplicationIsAnsweredPushedListedAndCancelledOnce) {
    const QString call = firstOf(QStringLiteral("m"), InstrumentKind::Option);
    hold(call, dir::Buy, 3);
    CExecorderinsertReqField r;
    std::memset(&r, 0, sizeof r);
    setField(r.ContractCode, call);
    setField(r.ExchType, QStringLiteral("F2"));
    r.ExecFlag = '1';
    r.Amount = 2;
    r.Hedge = '0';
    r.PositionChoice = '2';
    ASSERT_EQ(client.api->ReqFuncExecorderinsert(&r, 0), 0);
    const Callback answer = waitNth("OnRspFuncExecorderinsert", 1);
    EXPECT_EQ(answer.error, 0);
    // The serial from the answer is what the flow query must echo and what the cancel below names.
    const int serial = answer.as<CExecorderRspField>().SerialNo;
    EXPECT_GT(serial, 0);
    // Waiting for the push before querying keeps the queries from racing the application's
    // bookkeeping.
    waitNth("OnRtnFuncExecChanged", 1);

    CFutuExpireserialQryReqField q;
    std::memset(&q, 0, sizeof q);
    ASSERT_EQ(client.api->ReqFuncFutuExpireserialQry(&q, 0), 0);
    const auto flow = waitNth("OnRspFuncFutuExpireserialQry", 1).as<CFutuExpireserialField>();
    EXPECT_EQ(flow.SerialNo, serial);
    EXPECT_EQ(flow.Amount, 2);
    // The restart test expects this same status for the same application after the counter reloads
    // its database.
    EXPECT_EQ(flow.Status, '2');
    EXPECT_GT(flow.FrozenMargin, 0);

    CExpireinvestorpositionQryReqField e;
    std::memset(&e, 0, sizeof e);
    ASSERT_EQ(client.api->ReqFuncExpireinvestorpositionQry(&e, 0), 0);
    const auto expiring = waitNth("OnRspFuncExpireinvestorpositionQry", 1).as<CExpireinvestorpositionField>();
    EXPECT_EQ(getField(expiring.ContractCode), call);
    EXPECT_EQ(expiring.TotalHold, 3);
    // 3 lots held minus 2 applied for leaves 1 enabled.
    EXPECT_EQ(expiring.TotalEnable, 1);
    EXPECT_EQ(expiring.ExecAmount, 2);

    CExecorderactionReqField c;
    std::memset(&c, 0, sizeof c);
    setField(c.ContractCode, call);
    c.SerialNo = serial;
    setField(c.ExchType, QStringLiteral("F2"));
    ASSERT_EQ(client.api->ReqFuncExecorderaction(&c, 0), 0);
    EXPECT_EQ(waitNth("OnRspFuncExecorderaction", 1).error, 0);
    // The second change push marks the cancel as processed, so the repeat below is sent only after
    // the application is finished.
    waitNth("OnRtnFuncExecChanged", 2);
    ASSERT_EQ(client.api->ReqFuncExecorderaction(&c, 0), 0);
    const Callback again = waitNth("OnRspFuncExecorderaction", 2);
    // The identical cancel must now fail, and its message must be exactly the table text for that
    // error.
    EXPECT_EQ(again.error, err::ApplicationFinished);
    EXPECT_EQ(again.message, err::text(err::ApplicationFinished));
}

// A quote request on the first SR option answers with a positive entrust number and leaves a
// two-sided quote for that option in the engine.
TEST_F(OptionFront, QuoteRequestGetsANumberAndPutsAQuoteInTheMarket) {
    const QString call = firstOf(QStringLiteral("SR"), InstrumentKind::Option);
    CForquoteinsertReqField r;
    std::memset(&r, 0, sizeof r);
    setField(r.ExchType, QStringLiteral("F1"));
    setField(r.ContractCode, call);
    setField(r.Apply.ContractCode, call);
    ASSERT_EQ(client.api->ReqFuncForquoteinsert(&r, 0), 0);
    const Callback answer = waitNth("OnRspFuncForquoteinsert", 1);
    EXPECT_EQ(answer.error, 0);
    EXPECT_GT(answer.as<CForquoteinsertRspField>().EntrustNo, 0);
    // Checked on the engine directly, not through the client, after the answer has arrived.
    const auto q = counter->engine().quote(call);
    ASSERT_TRUE(q);
    EXPECT_TRUE(q->hasBid() && q->hasAsk());
}

TEST_F(OptionFront, HedgeSettingsAndCombinationsPushTheirChanges) {
    // F1 must refuse the hedge setting with HedgeNotOnExchange and F3 must accept it, in that
    // order.
    const struct {
        const char* exchange;
        int error;
    } hedges[] = {{"F1", err::HedgeNotOnExchange}, {"F3", 0}};
    // Counts answers across iterations so each waitNth waits for the new answer instead of finding
    // the earlier one again.
    std::size_t answers = 0;
    for (const auto& h : hedges) {
        SCOPED_TRACE(h.exchange);
        COptHedgeSetReqField r;
        std::memset(&r, 0, sizeof r);
        setField(r.ExchType, QString::fromLatin1(h.exchange));
        setField(r.ContractCode, QStringLiteral("cu2603C75000"));
        r.HedgeType = '0';
        r.HedgeFlag = '1';
        r.Amount = 2;
        ASSERT_EQ(client.api->ReqFuncOptHedgeSet(&r, 0), 0);
        EXPECT_EQ(waitNth("OnRspFuncOptHedgeSet", ++answers).error, h.error);
    }
    // Waits for at least one offset push; the query below then must return the accepted setting
    // with its contract and amount.
    waitNth("OnRtnFuncOptOffsetChanged", 1);
    COptHedgeResultQryReqField q;
    std::memset(&q, 0, sizeof q);
    ASSERT_EQ(client.api->ReqFuncOptHedgeResultQry(&q, 0), 0);
    const auto setting = waitNth("OnRspFuncOptHedgeResultQry", 1).as<COptHedgeResultField>();
    EXPECT_EQ(getField(setting.ContractCode), QStringLiteral("cu2603C75000"));
    EXPECT_EQ(setting.Amount, 2);

    // Skip 0 and 1 give the first two distinct m futures as the two legs.
    const QString m1 = firstOf(QStringLiteral("m"), InstrumentKind::Future, 0);
    const QString m2 = firstOf(QStringLiteral("m"), InstrumentKind::Future, 1);
    // Long on the first leg and short on the second, 2 lots each, so both legs have the volume the
    // combine request asks for.
    hold(m1, dir::Buy, 2);
    hold(m2, dir::Sell, 2);
    CFutuCombmarginactionReqField c = combine(m1, m2, 2);
    ASSERT_EQ(client.api->ReqFuncFutuCombmarginactionInsert(&c, 0), 0);
    const Callback combined = waitNth("OnRspFuncFutuCombmarginactionInsert", 1);
    EXPECT_EQ(combined.error, 0);
    EXPECT_GT(combined.as<CFutuCombmarginactionRspField>().EntrustNo, 0);
    waitNth("OnRtnFuncCombChanged", 1);
    CKestrinEmptyReqField e;
    std::memset(&e, 0, sizeof e);
    ASSERT_EQ(client.api->ReqFuncFutuComholeinfoQry(&e, 0), 0);
    const auto held = waitNth("OnRspFuncFutuComholeinfoQry", 1).as<CFutuComholeinfoField>();
    EXPECT_EQ(getField(held.ArbitCode), m1 + QStringLiteral("&") + m2);
    EXPECT_EQ(unpacked(held.TotalHold), 2);
    // The margin after combining must be below the margin recorded before it.
    EXPECT_LT(unpacked(held.BailFee), unpacked(held.BailFeeBefore));
    // Reuses the accepted request with Action '1' and 3 lots, one more than the 2 combined, which
    // must fail with CombOverRegistered.
    c.Action = '1';
    c.Amount = 3;
    ASSERT_EQ(client.api->ReqFuncFutuCombmarginactionInsert(&c, 0), 0);
    EXPECT_EQ(waitNth("OnRspFuncFutuCombmarginactionInsert", 2).error, err::CombOverRegistered);
}

// The trader is told why: a European option is applied for on its last trading day only.
TEST_F(OptionFront, AEuropeanOptionIsRefusedBeforeItsLastTradingDay) {
    // The test relies on exerciseStyle '1' for this IF option; the assert stops it if the first IF
    // option has another style.
    const QString call = firstOf(QStringLiteral("IF"), InstrumentKind::Option);
    ASSERT_EQ(counter->engine().instrument(call).exerciseStyle, '1');
    hold(call, dir::Buy, 2);
    applyFor(client, call, QStringLiteral("F4"), '1', 1);
    const Callback answer = waitNth("OnRspFuncExecorderinsert", 1);
    EXPECT_EQ(answer.error, err::ExecNotExpiryDay);
    // The whole message, numeric prefix included, is compared literally.
    EXPECT_EQ(answer.message, QStringLiteral("[330306]欧式期权只能在到期日申请执行"));
    // A refused application must leave no record in the engine for the account.
    EXPECT_TRUE(counter->engine().execApplications(kAccount).isEmpty());
}

// A counter stopped and started again on its database answers the queries
// with the applications, hedge settings and combinations made before.
TEST_F(OptionFront, TheOptionBooksOutliveACounterRestart) {
    // Makes an application, a hedge setting and a combination on the first counter, then restarts
    // it on the same home and checks all three through a new client.
    const QString call = firstOf(QStringLiteral("m"), InstrumentKind::Option);
    hold(call, dir::Buy, 3);
    applyFor(client, call, QStringLiteral("F2"), '1', 2);
    const int serial = waitNth("OnRspFuncExecorderinsert", 1).as<CExecorderRspField>().SerialNo;
    ASSERT_GT(serial, 0);
    COptHedgeSetReqField h;
    std::memset(&h, 0, sizeof h);
    setField(h.ExchType, QStringLiteral("F2"));
    // The query after restart must echo this "!" contract code and the amount 4 back.
    setField(h.ContractCode, QStringLiteral("!"));
    setField(h.ProductCode, QStringLiteral("m"));
    h.HedgeType = '1';
    h.HedgeFlag = '1';
    h.Amount = 4;
    ASSERT_EQ(client.api->ReqFuncOptHedgeSet(&h, 0), 0);
    ASSERT_EQ(waitNth("OnRspFuncOptHedgeSet", 1).error, 0);
    const QString m1 = firstOf(QStringLiteral("m"), InstrumentKind::Future, 0);
    const QString m2 = firstOf(QStringLiteral("m"), InstrumentKind::Future, 1);
    hold(m1, dir::Buy, 2);
    hold(m2, dir::Sell, 2);
    CFutuCombmarginactionReqField c = combine(m1, m2, 2);
    ASSERT_EQ(client.api->ReqFuncFutuCombmarginactionInsert(&c, 0), 0);
    ASSERT_EQ(waitNth("OnRspFuncFutuCombmarginactionInsert", 1).error, 0);
    // Funds snapshot taken before the stop, compared with the reloaded funds at the end.
    const Funds funds = counter->engine().funds(kAccount);

    counter->stop();
    // Same config and same home path, so the new counter starts from the database the old one
    // wrote.
    counter = std::make_unique<SimulatedCounter>(cfg, home.path());
    QString error;
    ASSERT_TRUE(counter->start(&error)) << error.toStdString();
    // A fresh client, since the fixture's client was connected to the stopped counter.
    TraderClient after;
    ASSERT_TRUE(after.connect(counter->tradeAddress()));
    ASSERT_EQ(after.login(kAccount, QStringLiteral("demo-1")), 0);
    // Waits for the first callback of that name; each query is sent once on this fresh client, so
    // the first one is its answer, and a default Callback comes back if none arrives.
    auto answerOf = [&](const std::string& name) {
        EXPECT_TRUE(after.spi.waitFor([&](const std::vector<Callback>& cs) {
            for (const auto& cb : cs)
                if (cb.name == name) return true;
            return false;
        })) << name;
        const auto all = after.spi.named(name);
        return all.empty() ? Callback{} : all.front();
    };

    CFutuExpireserialQryReqField q;
    std::memset(&q, 0, sizeof q);
    ASSERT_EQ(after.api->ReqFuncFutuExpireserialQry(&q, 0), 0);
    const auto flow = answerOf("OnRspFuncFutuExpireserialQry").as<CFutuExpireserialField>();
    EXPECT_EQ(flow.SerialNo, serial);
    EXPECT_EQ(flow.Amount, 2);
    EXPECT_EQ(flow.Status, '2');
    COptHedgeResultQryReqField r;
    std::memset(&r, 0, sizeof r);
    ASSERT_EQ(after.api->ReqFuncOptHedgeResultQry(&r, 0), 0);
    const auto setting = answerOf("OnRspFuncOptHedgeResultQry").as<COptHedgeResultField>();
    EXPECT_EQ(getField(setting.ContractCode), QStringLiteral("!"));
    EXPECT_EQ(setting.Amount, 4);
    CKestrinEmptyReqField e;
    std::memset(&e, 0, sizeof e);
    ASSERT_EQ(after.api->ReqFuncFutuComholeinfoQry(&e, 0), 0);
    const auto held = answerOf("OnRspFuncFutuComholeinfoQry").as<CFutuComholeinfoField>();
    EXPECT_EQ(getField(held.ArbitCode), m1 + QStringLiteral("&") + m2);
    EXPECT_EQ(unpacked(held.TotalHold), 2);
    const Funds again = counter->engine().funds(kAccount);
    // Margins are compared with a 1e-6 tolerance because they are floating point.
    EXPECT_NEAR(again.frozenMargin, funds.frozenMargin, 1e-6);
    EXPECT_NEAR(again.margin, funds.margin, 1e-6);
}

}  // namespace
}  // namespace pravex::counter::test
