// Exercise applications, quote requests, hedge settings and combinations in
// the counter engine.
#include "EngineFixture.h"

#include <cmath>

#include "counter/PositionPieces.h"

namespace pravex::counter::test {
namespace {

// Helpers that build exercise, combination and lookup requests on top of EngineTest, all for
// kAccount.
class OptionBooksTest : public EngineTest {
protected:
    // The regular call or put of `product` whose strike is nearest the underlying's settlement.
    QString option(const QString& product, char type) {
        QString best;
        double distance = 1e18;
        for (const auto& i : engine->instruments().all()) {
            // Only non-serial options of the product and type are considered. The strict < keeps
            // the first option found when two strikes are equally near.
            if (i.kind != InstrumentKind::Option || i.product != product || i.optionType != type || i.serial)
                continue;
            const double d = std::abs(i.strike - inst(i.underlying).preSettle);
            if (d < distance) {
                distance = d;
                best = i.code;
            }
        }
        EXPECT_FALSE(best.isEmpty()) << product.toStdString();
        return best;
    }
    // Position '2' and hedge '0' are the defaults. The old-and-today test passes '4' to apply for
    // today's lots only.
    ExecOutcome apply(const QString& code, char flag, int volume, char position = '2', char hedge = '0') {
        ExecAsk a;
        a.code = code;
        a.exchange = inst(code).exchange;
        a.flag = flag;
        a.volume = volume;
        a.position = position;
        a.hedge = hedge;
        return engine->insertExecApplication(kAccount, a);
    }
    CombOutcome comb(const QString& ex, const QString& leg1, const QString& leg2, char action, int volume) {
        CombAsk a;
        a.exchange = ex;
        a.leg1 = leg1;
        a.leg2 = leg2;
        // The first leg is always bought, so leg1 must be held long and leg2 short.
        a.firstBS = dir::Buy;
        a.action = action;
        a.volume = volume;
        return engine->combAction(kAccount, a);
    }
    // The option's last trading day: the last weekday not after its expiry date.
    int lastDayOf(const Instrument& opt) {
        int day = engine->tradeDate();
        // Steps forward one trading day at a time while the next day is still on or before expiry.
        // The result is the last trading day not after expireDate, or today if the next one is
        // already past it.
        while (nextTradeDate(day) <= opt.expireDate)
            day = nextTradeDate(day);
        return day;
    }
    QString month(const QString& product, int k) {
        int n = 0;
        for (const auto& i : engine->instruments().all())
            if (i.product == product && i.kind == InstrumentKind::Future && n++ == k)
                return i.code;
        return {};
    }
};

TEST_F(OptionBooksTest, ApplicationsTakeNoMoreThanTheLotsLeft) {
    const QString call = option(QStringLiteral("m"), '1');
    openAt(call, dir::Buy, 3);
    const struct {
        const char* what;
        char flag;
        int volume;
        int error;
        int applied;  // volume of the accepted application
    } steps[] = {
        {"more than held", '1', 4, err::ExecOverAvailable, 0},
        {"nothing to exercise", '1', 0, err::ExecBadVolume, 0},
        {"negative", '1', -1, err::ExecBadVolume, 0},
        {"two of three", '1', 2, 0, 2},
        {"two more", '1', 2, err::ExecOverAvailable, 0},
        {"give up the rest with no volume", '0', 0, 0, 1},
        {"nothing left", '1', 1, err::ExecOverAvailable, 0},
        {"bad flag", '5', 1, err::BadFlags, 0},
    };
    // Steps share the engine, so each starts from what the one before left. With 3 lots held, 2
    // are exercised, leaving 1. The give-up with volume 0 then takes that remaining lot (applied
    // 1), and nothing is left for the last exercise.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        const ExecOutcome out = apply(call, s.flag, s.volume);
        EXPECT_EQ(out.error, s.error);
        if (!s.error) {
            EXPECT_EQ(out.application.volume, s.applied);
            EXPECT_GT(out.application.serialNo, 0);
        }
    }
    EXPECT_EQ(apply(future(QStringLiteral("m")), '1', 1).error, err::NotAnOption);
    // A put that is not held has nothing available, so it is an over-available refusal rather than
    // a type error.
    EXPECT_EQ(apply(option(QStringLiteral("m"), '2'), '1', 1).error, err::ExecOverAvailable);
    // An empty exchange lists all expiring positions. The m options are not on F3, so the F3 query
    // at the end is empty.
    const auto expiring = engine->expiringPositions(kAccount, QString());
    ASSERT_EQ(expiring.size(), 1);
    EXPECT_EQ(expiring[0].total, 3);
    EXPECT_EQ(expiring[0].applied, 3);
    EXPECT_EQ(expiring[0].available, 0);
    // Profit and fees count the two lots exercised, not the one given up.
    const Instrument& o = inst(call);
    EXPECT_EQ(expiring[0].exercising, 2);
    // Only the 2 exercised lots count: profit is (underlying price − strike) × multiplier × 2, and
    // both fees are per lot × 2.
    EXPECT_NEAR(expiring[0].execProfit, (expiring[0].underlyingPrice - o.strike) * o.multiplier * 2, 1e-6);
    EXPECT_NEAR(expiring[0].execClientFee, o.feePerLot * 2, 1e-6);
    EXPECT_NEAR(expiring[0].execExchFee, o.exchangeExerciseFee * 2, 1e-6);
    EXPECT_LT(expiring[0].execExchFee, expiring[0].execClientFee);
    EXPECT_EQ(expiring[0].exerciseStyle, '2');
    EXPECT_TRUE(engine->expiringPositions(kAccount, QStringLiteral("F3")).isEmpty());
}

TEST_F(OptionBooksTest, OldAndTodayLotsAreAppliedForSeparatelyWhereTheExchangeSplitsThem) {
    const QString call = option(QStringLiteral("cu"), '1');
    // The 6 lots bought before the roll become old lots, and the 4 bought after it are today's,
    // giving 10 available with 4 of them today.
    openAt(call, dir::Buy, 6);
    engine->rollDay();
    openAt(call, dir::Buy, 4);
    ASSERT_EQ(pos(call, dir::Buy).history, 6);
    ASSERT_EQ(pos(call, dir::Buy).today, 4);
    const auto before = engine->expiringPositions(kAccount, QStringLiteral("F3"));
    ASSERT_EQ(before.size(), 1);
    EXPECT_EQ(before[0].available, 10);
    EXPECT_EQ(before[0].todayAvailable, 4);
    const struct {
        char position;
        int volume;
        int error;
    } steps[] = {
        {'4', 5, err::ExecOverAvailable}, {'4', 4, 0}, {'4', 1, err::ExecOverAvailable},
        {'2', 7, err::ExecOverAvailable}, {'2', 6, 0}, {'2', 1, err::ExecOverAvailable}, {'7', 1, err::BadFlags},
    };
    // Position '4' draws on today's 4 lots only: 5 is refused, 4 is accepted, and then 1 more is
    // refused. Position '2' then takes the 6 old lots the same way. '7' is no known position flag.
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(1, s.position) + " x" + std::to_string(s.volume));
        EXPECT_EQ(apply(call, '1', s.volume, s.position).error, s.error);
    }
}

TEST_F(OptionBooksTest, GiveUpOnTheSixthExchangeTakesEveryLot) {
    // The default table lists no options on the sixth exchange: one is added.
    InstrumentTable table = InstrumentTable::buildDefault(kTradeDate);
    // A copy of an m call is moved to F6 over the si future, with its strike at si's settlement
    // and a code built from both.
    Instrument call = *table.find(option(QStringLiteral("m"), '1'));
    const Instrument& si = inst(future(QStringLiteral("si")));
    call.exchange = QStringLiteral("F6");
    call.product = si.product;
    call.underlying = si.code;
    call.strike = si.preSettle;
    call.code = si.code + QStringLiteral("-C-") + QString::number(si.preSettle);
    table.add(call);
    // The fixture's engine was built on the default table, so a new store-less engine and account
    // are made on the extended table.
    engine = std::make_unique<CounterEngine>(std::move(table), kTradeDate, nullptr, clock);
    AccountInfo a;
    a.account = kAccount;
    a.initialBalance = 1'000'000;
    engine->ensureAccount(a, QStringLiteral("test-pass"));
    openAt(call.code, dir::Buy, 5);
    const ExecOutcome out = apply(call.code, '0', 0);
    ASSERT_EQ(out.error, 0);
    // The give-up takes all 5 lots even though volume 0 was asked, and it freezes no margin.
    EXPECT_EQ(out.application.volume, 5);
    EXPECT_DOUBLE_EQ(out.application.frozenMargin, 0);
    EXPECT_EQ(apply(call.code, '0', 0).error, err::NotAnOption);
}

TEST_F(OptionBooksTest, OnlyWorkingApplicationsAreCancelledAndTheirFundsReturn) {
    const QString call = option(QStringLiteral("m"), '1');
    openAt(call, dir::Buy, 3);
    const Funds before = engine->funds(kAccount);
    const ExecOutcome a = apply(call, '1', 2);
    ASSERT_EQ(a.error, 0);
    const Instrument& under = inst(inst(call).underlying);
    // An exercise freezes strike × the underlying's multiplier × its margin rate for each lot, so
    // 2 lots freeze twice that. It also freezes the option's fee per lot.
    EXPECT_NEAR(a.application.frozenMargin, inst(call).strike * under.multiplier * under.marginRate * 2, 1e-6);
    EXPECT_NEAR(engine->funds(kAccount).frozenMargin - before.frozenMargin, a.application.frozenMargin, 1e-6);
    EXPECT_NEAR(engine->funds(kAccount).frozenFee - before.frozenFee, inst(call).feePerLot * 2, 1e-6);

    // The exchange must be the application's code F2; a name is refused. The empty exchange in the
    // later steps is not a filter: the cancelled serial is found and refused as finished.
    const struct {
        const char* what;
        int serial;
        const char* exchange;
        int error;
    } steps[] = {
        {"on another exchange", a.application.serialNo, "F3", err::NoSuchApplication},
        {"by a name, not a code", a.application.serialNo, "大连", err::NoSuchApplication},
        {"working", a.application.serialNo, "F2", 0},
        {"already cancelled", a.application.serialNo, "", err::ApplicationFinished},
        {"unknown", 999, "", err::NoSuchApplication},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(engine->cancelExecApplication(kAccount, s.serial, QString::fromUtf8(s.exchange)).error, s.error);
    }
    // Another account cannot cancel kAccount's application, even by the correct serial.
    EXPECT_EQ(engine->cancelExecApplication(QStringLiteral("other"), a.application.serialNo).error, err::NoSuchApplication);
    EXPECT_NEAR(engine->funds(kAccount).frozenMargin, before.frozenMargin, 1e-6);
    EXPECT_NEAR(engine->funds(kAccount).frozenFee, before.frozenFee, 1e-6);
    EXPECT_EQ(engine->execApplications(kAccount).at(0).status, status::Cancelled);
    // The cancelled lots may be applied for again.
    EXPECT_EQ(apply(call, '1', 3).error, 0);
}

// Applications wait for the roll of their option's last trading day: an
// exercise holds its margin and fee over the nights before, then opens the
// futures at the strike; a give-up ends with nothing opened.
TEST_F(OptionBooksTest, ApplicationsAreCarriedOutWhenTheirOptionExpires) {
    const struct {
        const char* what;
        char type;
        char flag;
        // Exercising 2 of 3 lots opens 2 futures and leaves 1 option. A give-up opens nothing and
        // leaves all 3 options held.
        int futures;  // lots of the underlying afterwards
        int options;  // option lots left
    } cases[] = {
        {"call exercised", '1', '1', 2, 1},
        {"put exercised", '2', '1', 2, 1},
        {"given up", '1', '0', 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new store-less engine, so the cases do not see each other's
        // positions.
        make(nullptr);
        const QString code = option(QStringLiteral("m"), c.type);
        const Instrument opt = inst(code);
        ASSERT_EQ(opt.exerciseStyle, '2');
        openAt(code, dir::Buy, 3);
        const ExecOutcome applied = apply(code, c.flag, 2);
        ASSERT_EQ(applied.error, 0);
        // The first roll must not reach expiry, or the waiting state could not be observed.
        ASSERT_LT(nextTradeDate(engine->tradeDate()), opt.expireDate);

        // A night before the option's last day: the application waits with what it holds.
        engine->rollDay();
        const auto waiting = engine->execApplications(kAccount);
        ASSERT_EQ(waiting.size(), 1);
        EXPECT_EQ(waiting[0].status, status::Reported);
        EXPECT_NEAR(engine->funds(kAccount).frozenMargin, applied.application.frozenMargin, 1e-6);
        EXPECT_NEAR(engine->funds(kAccount).frozenFee, applied.application.frozenFee, 1e-6);
        EXPECT_EQ(pos(opt.underlying, dir::Buy).total() + pos(opt.underlying, dir::Sell).total(), 0);
        EXPECT_EQ(pos(code, dir::Buy).total(), 3);
        // 2 of the 3 lots are tied up by the waiting application, so 1 stays available.
        EXPECT_EQ(engine->expiringPositions(kAccount, {}).value(0).available, 1);

        // The roll of its last trading day carries it out.
        engine->rollDay(lastDayOf(opt));
        ASSERT_EQ(engine->execApplications(kAccount).size(), 1);
        engine->rollDay();
        // An exercised call opens long futures and an exercised put opens short ones.
        const char futuresSide = c.type == '1' ? dir::Buy : dir::Sell;
        const Position fut = pos(opt.underlying, futuresSide);
        EXPECT_EQ(fut.history, c.futures);
        EXPECT_EQ(pos(code, dir::Buy).total(), c.options);
        const Funds f = engine->funds(kAccount);
        EXPECT_NEAR(f.frozenMargin, 0, 1e-6);
        EXPECT_NEAR(f.frozenFee, 0, 1e-6);
        // The new day's margin holds the futures at the settlement price.
        const Instrument& u = inst(opt.underlying);
        const Instrument& o = inst(code);
        // Margin is settlement × lots × multiplier × margin rate, summed over futures and options.
        // For a give-up this is only the 3 option lots.
        const double expected = u.preSettle * c.futures * u.multiplier * u.marginRate +
                                o.preSettle * c.options * o.multiplier * o.marginRate;
        EXPECT_NEAR(f.margin, expected, 1e-6);
        EXPECT_TRUE(engine->execApplications(kAccount).isEmpty());
    }
}

// A European option is applied for on its last trading day only, to
// exercise as well as to give up; the roll of that day carries it out.
TEST_F(OptionBooksTest, AEuropeanOptionIsAppliedForOnItsLastTradingDayOnly) {
    const QString call = option(QStringLiteral("IF"), '1');
    const Instrument opt = inst(call);
    ASSERT_EQ(opt.exchange, QStringLiteral("F4"));
    ASSERT_EQ(opt.exerciseStyle, '1');
    openAt(call, dir::Buy, 3);
    const int last = lastDayOf(opt);
    // The loop stops on the trading day just before the last one.
    int before = engine->tradeDate();
    while (nextTradeDate(before) < last)
        before = nextTradeDate(before);
    const struct {
        const char* what;
        int day;  // the trading day rolled to first (0: stay)
        char flag;
        int error;
    } steps[] = {
        {"exercise on the first day", 0, '1', err::ExecNotExpiryDay},
        {"give-up on the first day", 0, '0', err::ExecNotExpiryDay},
        {"exercise the day before the last", before, '1', err::ExecNotExpiryDay},
        {"exercise on the last day", last, '1', 0},
        {"give-up on the last day", last, '0', 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        // Day 0 means staying on the current day. A roll happens only when the target differs from
        // today, so the give-up step reuses the last day.
        if (s.day && s.day != engine->tradeDate())
            engine->rollDay(s.day);
        const ExecOutcome out = apply(call, s.flag, 1);
        EXPECT_EQ(out.error, s.error);
    }
    EXPECT_EQ(err::text(err::ExecNotExpiryDay), QStringLiteral("[330306]欧式期权只能在到期日申请执行"));
    // One lot was exercised and one given up, so the roll opens 1 future and leaves 2 of the 3
    // option lots.
    engine->rollDay();
    EXPECT_EQ(pos(opt.underlying, dir::Buy).history, 1);
    EXPECT_EQ(pos(call, dir::Buy).total(), 2);
    EXPECT_TRUE(engine->execApplications(kAccount).isEmpty());
}

TEST_F(OptionBooksTest, AQuoteRequestIsAnsweredWithANumberAndATwoSidedQuote) {
    const QString call = option(QStringLiteral("SR"), '1');
    int error = -1;
    const int first = engine->requestQuote(kAccount, call, &error);
    EXPECT_EQ(error, 0);
    EXPECT_GT(first, 0);
    const auto q = engine->quote(call);
    ASSERT_TRUE(q);
    EXPECT_TRUE(q->hasBid());
    EXPECT_TRUE(q->hasAsk());
    EXPECT_LT(q->bid[0], q->ask[0]);
    // Each request gets the next number, and the option now has a quote with bid below ask.
    EXPECT_EQ(engine->requestQuote(kAccount, call, &error), first + 1);
    // A future gets 0 and NotAnOption through the out parameter.
    EXPECT_EQ(engine->requestQuote(kAccount, future(QStringLiteral("SR")), &error), 0);
    EXPECT_EQ(error, err::NotAnOption);
}

TEST_F(OptionBooksTest, HedgeSettingsByExchangeAndType) {
    const struct {
        const char* exchange;
        char type;
        int error;
    } cases[] = {
        {"F1", '0', err::HedgeNotOnExchange}, {"F4", '1', err::HedgeNotOnExchange}, {"F3", '0', 0},
        {"F5", '2', 0},  {"F6", '1', 0}, {"F3", '7', err::HedgeBadType}, {"F2", '7', 0}, {"F2", '3', err::HedgeBadType},
        {"F9", '0', err::HedgeBadType},
    };
    int accepted = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.exchange) + " " + c.type);
        HedgeSettingRec s;
        s.account = kAccount;
        s.exchange = QString::fromLatin1(c.exchange);
        s.code = QStringLiteral("X1");
        s.type = c.type;
        s.amount = 1;
        // Whether a type is accepted depends on the exchange. F1 and F4 take none of the tried
        // types, and an unknown exchange is treated as a bad type.
        EXPECT_EQ(engine->setHedge(s), c.error);
        accepted += c.error == 0;
    }
    // Four settings are accepted: F3 '0', F5 '2', F6 '1' and F2 '7'. They differ by exchange and
    // type, although the code is the same.
    EXPECT_EQ(engine->hedgeSettings(kAccount).size(), accepted);

    // The same setting again replaces the first; each is in the flow.
    HedgeSettingRec s;
    s.account = kAccount;
    s.exchange = QStringLiteral("F3");
    s.code = QStringLiteral("X1");
    s.type = '0';
    s.amount = 9;
    ASSERT_EQ(engine->setHedge(s), 0);
    // The same exchange, code and type replaces the existing setting, so the count stays at 4. The
    // flow still records a fifth entry.
    EXPECT_EQ(engine->hedgeSettings(kAccount).size(), accepted);
    EXPECT_EQ(engine->hedgeFlows(kAccount).size(), accepted + 1);
    // Cancelling needs the type too: F3 holds '0', not '2'.
    EXPECT_EQ(engine->cancelHedge(kAccount, QStringLiteral("F3"), QStringLiteral("X1"), '2', {}), err::NoSuchHedgeSetting);
    EXPECT_EQ(engine->cancelHedge(kAccount, QStringLiteral("F3"), QStringLiteral("X1"), '0', {}), 0);
    EXPECT_EQ(engine->hedgeSettings(kAccount).size(), accepted - 1);
    // The cancel is recorded in the flow with action '1'.
    EXPECT_EQ(engine->hedgeFlows(kAccount).last().action, '1');
}

TEST_F(OptionBooksTest, CombinationsCheckTheirLegsAndLowerTheMargin) {
    const QString m1 = month(QStringLiteral("m"), 0), m2 = month(QStringLiteral("m"), 1), m3 = month(QStringLiteral("m"), 2);
    openAt(m1, dir::Buy, 5);
    openAt(m2, dir::Sell, 3);
    const double full = engine->funds(kAccount).margin;
    const Position p1 = pos(m1, dir::Buy), p2 = pos(m2, dir::Sell);
    // Margin for one lot of each leg, taken from its hold amount per lot × multiplier × margin
    // rate.
    const double lot1 = p1.holdAmountToday / 5 * inst(m1).multiplier * inst(m1).marginRate;
    const double lot2 = p2.holdAmountToday / 3 * inst(m2).multiplier * inst(m2).marginRate;
    const struct {
        const char* what;
        const char* exchange;
        QString leg2;
        char action;
        int volume;
        int error;
        int registered;  // lots in the combination afterwards
    } steps[] = {
        {"wrong exchange", "F3", m2, '0', 1, err::CombNotOnExchange, 0},
        {"not a known pair", "F2", m3, '0', 1, err::CombNotCombinable, 0},
        {"zero", "F2", m2, '0', 0, err::CombBadVolume, 0},
        {"more than the second leg", "F2", m2, '0', 4, err::CombOverAvailable, 0},
        {"split of nothing", "F2", m2, '1', 1, err::CombOverRegistered, 0},
        {"three", "F2", m2, '0', 3, 0, 3},
        {"one more", "F2", m2, '0', 1, err::CombOverAvailable, 3},
        {"split above the registered", "F2", m2, '1', 4, err::CombOverRegistered, 3},
        {"split two", "F2", m2, '1', 2, 0, 1},
    };
    // Steps share state. Registering 3 lots lowers the account margin by 3 × the smaller leg's lot
    // margin, and the combination reports the sum of both legs before and the larger leg after.
    // Splitting 2 leaves 1 lot registered.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        const CombOutcome out = comb(QString::fromLatin1(s.exchange), m1, s.leg2, s.action, s.volume);
        EXPECT_EQ(out.error, s.error);
        const auto held = engine->combinations(kAccount);
        EXPECT_EQ(held.isEmpty() ? 0 : held[0].rec.volume, s.registered);
        EXPECT_NEAR(engine->funds(kAccount).margin, full - std::min(lot1, lot2) * s.registered, 1e-6);
        if (s.registered) {
            EXPECT_NEAR(held[0].marginBefore, (lot1 + lot2) * s.registered, 1e-6);
            EXPECT_NEAR(held[0].marginAfter, std::max(lot1, lot2) * s.registered, 1e-6);
        }
    }
    // Only the accepted register and split become combination orders.
    EXPECT_EQ(engine->combOrders(kAccount).size(), 2);

    // Of the second leg's three lots one is still combined: it is not closed.
    const Instrument& i2 = inst(m2);
    book(m2, i2.preSettle, i2.preSettle + i2.tick, 100);
    // Of m2's 3 short lots, 1 is still combined, so only 2 can be closed.
    EXPECT_EQ(send(m2, dir::Buy, offset::Close, 3, i2.preSettle + i2.tick).error, err::NotEnoughClosable);
    EXPECT_EQ(send(m2, dir::Buy, offset::Close, 2, i2.preSettle + i2.tick).error, 0);
    EXPECT_EQ(pos(m2, dir::Sell).total(), 1);
}

// The position detail answer shows the lots bound in a combination apart,
// history lots first; the pieces add up to the position and its margin.
TEST_F(OptionBooksTest, PositionPiecesShowTheCombinedLotsApart) {
    const QString m1 = month(QStringLiteral("m"), 0), m2 = month(QStringLiteral("m"), 1);
    openAt(m1, dir::Buy, 2);
    // m1 ends with 2 old lots and 3 today. m2 has 3 short lots, all from today.
    engine->rollDay();
    openAt(m1, dir::Buy, 3);
    openAt(m2, dir::Sell, 3);
    // Combining 3 lots takes m1's 2 old lots first and then 1 of today's, which the expected
    // pieces reflect.
    ASSERT_EQ(comb(QStringLiteral("F2"), m1, m2, '0', 3).error, 0);
    const QVector<CombinationHold> held = engine->combinations(kAccount);
    ASSERT_EQ(held.size(), 1);
    // A bound piece names its combination by both leg codes joined with '&'.
    const QString code = m1 + QStringLiteral("&") + m2;

    struct Piece {
        bool today;
        int lots;
        bool bound;
    };
    const struct {
        QString contract;
        char direction;
        std::vector<Piece> pieces;
    } positions[] = {
        {m1, dir::Buy, {{false, 2, true}, {true, 1, true}, {true, 2, false}}},
        {m2, dir::Sell, {{true, 3, true}}},
    };
    for (const auto& p : positions) {
        SCOPED_TRACE(p.contract.toStdString());
        const Position whole = pos(p.contract, p.direction);
        const Instrument& i = inst(p.contract);
        const QVector<PositionPiece> pieces = PositionPieces(whole, i, held);
        ASSERT_EQ(std::size_t(pieces.size()), p.pieces.size());
        double amount = 0, margin = 0;
        for (std::size_t k = 0; k < p.pieces.size(); ++k) {
            const PositionPiece& got = pieces[int(k)];
            EXPECT_EQ(got.today, p.pieces[k].today) << k;
            EXPECT_EQ(got.lots, p.pieces[k].lots) << k;
            EXPECT_EQ(got.arbitCode, p.pieces[k].bound ? code : QString()) << k;
            amount += got.holdAmount;
            margin += got.margin;
        }
        EXPECT_NEAR(amount, whole.holdAmountToday + whole.holdAmountHistory, 1e-6);
        // The pieces are priced at the full margin, without the combination's reduction.
        EXPECT_NEAR(margin, amount * i.multiplier * i.marginRate, 1e-6) << "no preference in the pieces";
    }
    // Another account's combination binds none of these lots.
    QVector<CombinationHold> others = held;
    // With the combination's account changed, none of kAccount's lots are bound, so the piece has
    // no combination code.
    others[0].rec.account = QStringLiteral("someone else");
    EXPECT_EQ(PositionPieces(pos(m2, dir::Sell), inst(m2), others).value(0).arbitCode, QString());
}

}  // namespace
}  // namespace pravex::counter::test
