/*
 * Drives the counter engine through the EngineTest fixture: request validation, exchange-side
 * refusals, matching against hand-set books, cancels, close rules, funds, maximum order volume,
 * day roll, login and the random market walk. Direct checks of the default instrument table and of
 * nextTradeDate follow. Matching runs against the current quote, so most tests set a book with
 * book or openAt before sending. They then compare the pushed events with statuses strings.
 * Scripted hooks such as refuseNextOrderAtExchange, raceNextCancel and refuseNextCancelAtExchange
 * are armed immediately before the call they target.
 */
#include "EngineFixture.h"

#include <cmath>

namespace pravex::counter::test {

// --- Validation ------------------------------------------------------------

struct RefusalCase {
    const char* name;
    QString code;  // a product name is turned into its first future
    char direction, offsetFlag;
    int volume;
    double priceTicksFromSettle;  // limit price = settle + n ticks
    bool market;
    // The error code the engine must return synchronously for this request.
    int error;
};

// Every case must fail at once with the expected code, no order number, no events and a non-empty
// text. Afterwards the account must have no orders and the same available funds, which shows that
// refusals freeze nothing.
TEST_F(EngineTest, RefusedRequestsGetNoOrderNumberAndFreezeNothing) {
    const RefusalCase cases[] = {
        {"unknown contract", "xx9999", '1', '1', 1, 0, false, err::NoSuchContract},
        {"zero volume", "m", '1', '1', 0, 0, false, err::BadVolume},
        {"negative volume", "m", '1', '1', -3, 0, false, err::BadVolume},
        {"over the maximum", "IF", '1', '1', 21, 0, false, err::OverMaxVolume},
        {"off the tick grid", "cu", '1', '1', 1, 0.5, false, err::OffTick},
        {"bad direction", "m", '3', '1', 1, 0, false, err::BadFlags},
        {"bad offset", "m", '1', '7', 1, 0, false, err::BadFlags},
        {"no funds", "au", '1', '1', 1000, 0, false, err::NoFunds},
        {"close without position", "m", '2', '2', 1, 0, false, err::NotEnoughClosable},
        {"close today without position on F3", "cu", '2', '4', 1, 0, false, err::NotEnoughClosable},
    };
    const Funds before = engine->funds(kAccount);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Codes of at most two characters are product names and are resolved through future.
        // Longer ones, such as the unknown code, are sent as written.
        QString code = c.code.size() <= 2 ? future(c.code) : c.code;
        const Instrument* i = engine->instruments().find(code);
        // The unknown contract has no instrument, so the fixed price 100 is used. The expected
        // error is then about the contract, not the price.
        double price = i ? i->preSettle + c.priceTicksFromSettle * i->tick : 100;
        Outcome out = send(code, c.direction, c.offsetFlag, c.volume, price, c.market);
        EXPECT_EQ(out.error, c.error) << out.text.toStdString();
        EXPECT_EQ(out.orderNo, 0);
        EXPECT_TRUE(out.events.isEmpty());
        EXPECT_FALSE(out.text.isEmpty());
    }
    EXPECT_TRUE(engine->orders(kAccount).isEmpty());
    EXPECT_DOUBLE_EQ(engine->funds(kAccount).available(), before.available());
}

TEST_F(EngineTest, CombinationCodesAreNotOrderedAsSingleContracts) {
    QString combo;
    // The loop keeps the last combination found. Any one will do, since only the refusal for the
    // contract kind is checked.
    for (const auto& i : engine->instruments().all())
        if (i.kind == InstrumentKind::Combination)
            combo = i.code;
    ASSERT_TRUE(combo.contains(QLatin1Char('&')));
    EXPECT_EQ(send(combo, '1', '1', 1, 1).error, err::NotTradable);
}

struct ExchangeRefusalCase {
    const char* name;
    QString product;
    double price;  // 0 = a market order
    int error;
};

// Unlike the validation cases, these get error 0 and an order number. The refusal then arrives as
// a single pushed order whose text equals err::text of the expected code, and available funds do
// not change.
TEST_F(EngineTest, ExchangeRefusalsAreAcceptedThenPushedAsRefused) {
    const ExchangeRefusalCase cases[] = {
        {"above the up limit", "m", 1e9, err::OutsideLimits},
        {"below the down limit", "m", 1, err::OutsideLimits},
        {"market order on F3", "cu", 0, err::NoMarketOrders},
        {"market order on F5", "sc", 0, err::NoMarketOrders},
    };
    const double available = engine->funds(kAccount).available();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString code = future(c.product);
        double price = c.price;
        if (price > 1 && price < 1e9)
            price = inst(code).roundToTick(price);
        // The sentinel 1e9 becomes one tick above the up limit and 1 becomes one tick below the
        // down limit. Each price is thus on the grid but just outside the limits, while 0 stays 0
        // and marks a market order.
        if (c.price == 1e9)
            price = inst(code).upLimit() + inst(code).tick;
        if (c.price == 1)
            price = inst(code).downLimit() - inst(code).tick;
        Outcome out = send(code, '1', '1', 1, price, c.price == 0);
        ASSERT_EQ(out.error, 0) << out.text.toStdString();
        EXPECT_GT(out.orderNo, 0);
        ASSERT_EQ(statuses(out.events), "9");
        EXPECT_EQ(std::get<Order>(out.events[0]).text, err::text(c.error));
        EXPECT_DOUBLE_EQ(engine->funds(kAccount).available(), available);
    }
}

TEST_F(EngineTest, ScriptedExchangeRefusalHitsOnlyTheNextOrder) {
    QString m = future("m");
    book(m, 3000, 3001);
    // The scripted refusal is taken by the first send only. The second, identical order at 2990 is
    // below the 3001 ask, so it gets a single push and keeps working.
    engine->refuseNextOrderAtExchange();
    EXPECT_EQ(statuses(send(m, '1', '1', 1, 2990).events), "9");
    EXPECT_EQ(statuses(send(m, '1', '1', 1, 2990).events), "2");
}

// --- Matching and life cycle --------------------------------------------------

TEST_F(EngineTest, MarketableOrderFillsLevelByLevelThenRestsAndFillsWhenCrossed) {
    QString m = future("m");
    book(m, 3000, 3001, 10);
    // Limit 3002 reaches the first two ask levels (10 + 10), 5 lots rest.
    Outcome out = send(m, '1', '1', 25, 3002);
    ASSERT_EQ(out.error, 0);
    // Expected pushes: one for the accepted order, then an order push and a trade for each level
    // taken, 10 lots at 3001 and 10 at 3002. The remaining 5 lots rest at 3002.
    EXPECT_EQ(statuses(out.events), "27T7T");
    const Trade& t1 = std::get<Trade>(out.events[2]);
    const Trade& t2 = std::get<Trade>(out.events[4]);
    EXPECT_EQ(t1.volume, 10);
    EXPECT_DOUBLE_EQ(t1.price, 3001);
    EXPECT_DOUBLE_EQ(t2.price, 3002);
    EXPECT_EQ(engine->order(out.orderNo)->remaining(), 5);

    // The market moves through the resting price: the rest fills.
    Events ev = engine->setQuote(makeBook(inst(m), 2998, 2999, 10));
    // The new ask of 2999 is below the resting limit of 3002, so the 5 lots fill at the book price
    // of 2999 rather than at the limit.
    EXPECT_EQ(statuses(ev), "8T");
    EXPECT_DOUBLE_EQ(std::get<Trade>(ev[1]).price, 2999);
    Order o = *engine->order(out.orderNo);
    EXPECT_EQ(o.traded, 25);
    EXPECT_EQ(o.status, status::Filled);
    EXPECT_EQ(pos(m, dir::Buy).today, 25);
    // Once the order is fully filled, nothing is left frozen for it.
    EXPECT_NEAR(engine->funds(kAccount).frozenMargin, 0, 1e-6);
}

TEST_F(EngineTest, MarketOrderTakesTheBookAndDropsTheRest) {
    QString m = future("m");
    book(m, 3000, 3001, 2);  // 5 levels × 2 lots
    // A 13-lot market order against five levels of 2 lots takes all 10 lots in five push-and-trade
    // pairs. The final push cancels the 3 lots that found no level.
    Outcome out = send(m, '2', '1', 13, 0, true);
    ASSERT_EQ(out.error, 0);
    EXPECT_EQ(statuses(out.events), "27T7T7T7T7T5");
    Order o = *engine->order(out.orderNo);
    EXPECT_EQ(o.traded, 10);
    EXPECT_EQ(o.cancelled, 3);
}

TEST_F(EngineTest, CancelLifeCycle) {
    QString m = future("m");
    book(m, 3000, 3001, 10);
    struct Case {
        const char* name;
        int volume;
        double price;
        // The status string expected from the cancel's own events.
        const char* cancelPushes;
    } cases[] = {
        {"unfilled order becomes cancelled", 5, 2990, "6"},
        {"partly filled order becomes partly cancelled", 15, 3001, "5"},
    };
    // The first case rests entirely below the 3001 ask. The second takes the 10 lots at 3001 and
    // rests 5, so the cancel reports a different final status for each.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The book is reset for each case because the second case uses up the 10 lots at 3001.
        book(m, 3000, 3001, 10);
        Outcome in = send(m, '1', '1', c.volume, c.price);
        ASSERT_EQ(in.error, 0);
        Outcome cx = engine->cancelOrder(kAccount, in.orderNo);
        EXPECT_EQ(cx.error, 0);
        EXPECT_EQ(statuses(cx.events), c.cancelPushes);
        // A second cancel finds the order finished.
        EXPECT_EQ(engine->cancelOrder(kAccount, in.orderNo).error, err::OrderFinished);
    }
    // Both cancels must release everything frozen, including the fee frozen for lots that never
    // traded.
    EXPECT_NEAR(engine->funds(kAccount).frozenMargin, 0, 1e-6);
    EXPECT_NEAR(engine->funds(kAccount).frozenFee, 0, 1e-6);
    // An unknown order number and an order asked for under another account both get NoSuchOrder.
    EXPECT_EQ(engine->cancelOrder(kAccount, 999999).error, err::NoSuchOrder);
    EXPECT_EQ(engine->cancelOrder(QStringLiteral("other"), 1).error, err::NoSuchOrder);
}

TEST_F(EngineTest, CancelRacingAFillLosesAfterTheFillIsReported) {
    QString m = future("m");
    book(m, 3000, 3001);
    Outcome in = send(m, '1', '1', 3, 2995);
    // With the race armed, the cancel of the resting 3-lot order loses. The fill is pushed before
    // the answer and the answer is CancelTooLate. The order ends filled, with 3 lots held today.
    engine->raceNextCancel();
    Outcome cx = engine->cancelOrder(kAccount, in.orderNo);
    EXPECT_EQ(cx.error, err::CancelTooLate);
    EXPECT_TRUE(cx.eventsBeforeAnswer);
    EXPECT_EQ(statuses(cx.events), "8T");
    EXPECT_EQ(engine->order(in.orderNo)->status, status::Filled);
    EXPECT_EQ(pos(m, dir::Buy).today, 3);
}

TEST_F(EngineTest, CancelRefusedByTheExchangeLeavesTheOrderWorking) {
    QString m = future("m");
    book(m, 3000, 3001);
    Outcome in = send(m, '1', '1', 3, 2995);
    // The exchange refuses the cancel, so the order stays working. It fills once the next book's
    // ask of 2995 reaches its limit.
    engine->refuseNextCancelAtExchange();
    Outcome cx = engine->cancelOrder(kAccount, in.orderNo);
    EXPECT_EQ(cx.error, 0);
    EXPECT_EQ(statuses(cx.events), "D");
    EXPECT_TRUE(engine->order(in.orderNo)->working());
    EXPECT_EQ(statuses(engine->setQuote(makeBook(inst(m), 2994, 2995, 10))), "8T");
}

// --- Positions and close rules -----------------------------------------------

TEST_F(EngineTest, CloseTodayRulesOnF3) {
    QString cu = future("cu");
    // openAt fills 3 lots at once, so all of them count as today's position and none as history.
    openAt(cu, dir::Buy, 3);
    const double bid = inst(cu).preSettle;
    // Only today's position: closing history is refused, closing today works.
    EXPECT_EQ(send(cu, '2', '2', 1, bid).error, err::NotEnoughHistory);
    // A resting close-today order holds one lot.
    Outcome rest = send(cu, '2', '4', 1, bid + 50 * inst(cu).tick);
    ASSERT_EQ(rest.error, 0);
    EXPECT_EQ(pos(cu, dir::Buy).frozenToday, 1);
    // With 1 lot frozen only 2 lots can be closed, so 3 is refused. maxOrderVolume agrees, giving
    // 2 with the close-today flag and 0 with the history flag.
    EXPECT_EQ(send(cu, '2', '4', 3, bid).error, err::NotEnoughClosable);
    EXPECT_EQ(engine->maxOrderVolume(kAccount, cu, '2', '4', bid, '0'), 2);
    EXPECT_EQ(engine->maxOrderVolume(kAccount, cu, '2', '2', bid, '0'), 0);
    // Cancelling gives the lot back.
    engine->cancelOrder(kAccount, rest.orderNo);
    EXPECT_EQ(pos(cu, dir::Buy).frozenToday, 0);
    Outcome close = send(cu, '2', '4', 3, bid);
    ASSERT_EQ(close.error, 0);
    EXPECT_EQ(engine->order(close.orderNo)->status, status::Filled);
    EXPECT_EQ(pos(cu, dir::Buy).total(), 0);
}

TEST_F(EngineTest, OtherExchangesCloseHistoryFirstWithOneFlag) {
    QString m = future("m");
    openAt(m, dir::Sell, 2);
    // The roll turns the 2 open lots into history, so the second openAt adds 3 today lots beside
    // them.
    engine->rollDay();
    openAt(m, dir::Sell, 3);
    Position p = pos(m, dir::Sell);
    EXPECT_EQ(p.history, 2);
    EXPECT_EQ(p.today, 3);
    book(m, 2999, 3000, 100);
    // A 4-lot close with the plain close flag takes the 2 history lots first and then 2 of the 3
    // today lots, leaving 1.
    Outcome out = send(m, '1', '2', 4, 3000);
    ASSERT_EQ(out.error, 0) << out.text.toStdString();
    p = pos(m, dir::Sell);
    EXPECT_EQ(p.history, 0);
    EXPECT_EQ(p.today, 1);
    // Close today on a non-splitting exchange is accepted as a plain close.
    EXPECT_EQ(send(m, '1', '4', 1, 3000).error, 0);
    EXPECT_EQ(pos(m, dir::Sell).total(), 0);
}

// --- Funds ---------------------------------------------------------------------

TEST_F(EngineTest, FundsFollowFillsAndPrices) {
    QString m = future("m");
    const Instrument& i = inst(m);
    book(m, 3000, 3001, 100);
    const Funds start = engine->funds(kAccount);
    // A resting order freezes margin and fee at its price.
    Outcome rest = send(m, '1', '1', 2, 2990);
    Funds f = engine->funds(kAccount);
    // The frozen margin uses the order's limit price: 2990 × multiplier × marginRate per lot, for
    // 2 lots. The frozen fee is feePerLot for each lot.
    EXPECT_NEAR(f.frozenMargin, 2990 * i.multiplier * i.marginRate * 2, 1e-6);
    EXPECT_NEAR(f.frozenFee, i.feePerLot * 2, 1e-6);
    EXPECT_NEAR(f.available(), start.available() - f.frozenMargin - f.frozenFee, 1e-6);
    // The cancel releases this freeze, so the checks after the next fill see only that fill.
    engine->cancelOrder(kAccount, rest.orderNo);

    // A fill turns into margin and commission.
    ASSERT_EQ(send(m, '1', '1', 4, 3001).error, 0);
    f = engine->funds(kAccount);
    EXPECT_NEAR(f.margin, 3001 * i.multiplier * i.marginRate * 4, 1e-6);
    EXPECT_NEAR(f.commission, i.feePerLot * 4, 1e-6);
    EXPECT_NEAR(f.frozenMargin, 0, 1e-6);

    // The price moves: floating profit and equity follow.
    engine->movePrice(m, 3011);
    f = engine->funds(kAccount);
    EXPECT_NEAR(f.positionProfit, (3011 - 3001) * i.multiplier * 4, 1e-6);
    // Balance moves by floating profit minus commission; margin does not enter it.
    EXPECT_NEAR(f.balance(), start.balance() + f.positionProfit - f.commission, 1e-6);

    // Closing realises the profit.
    book(m, 3011, 3012, 100);
    // Selling 4 lots at the 3011 bid closes the whole long position. Commission is then expected
    // at feePerLot for each of the 8 lots traded.
    ASSERT_EQ(send(m, '2', '2', 4, 3011).error, 0);
    f = engine->funds(kAccount);
    EXPECT_NEAR(f.closeProfit, (3011 - 3001) * i.multiplier * 4, 1e-6);
    EXPECT_NEAR(f.positionProfit, 0, 1e-6);
    EXPECT_NEAR(f.margin, 0, 1e-6);
    EXPECT_NEAR(f.commission, i.feePerLot * 8, 1e-6);
}

TEST_F(EngineTest, CloseTodayFeeFactorAppliesOnlyToTodaysLots) {
    QString cu = future("cu");
    const Instrument& i = inst(cu);
    openAt(cu, dir::Buy, 1);
    double before = engine->funds(kAccount).commission;
    book(cu, i.preSettle, i.preSettle + i.tick, 100);
    ASSERT_EQ(send(cu, '2', '4', 1, i.preSettle).error, 0);
    double fee = engine->funds(kAccount).commission - before;
    // One lot opened today and closed with the close-today flag is charged feeRate × price ×
    // multiplier × closeTodayFeeFactor, with no per-lot term.
    EXPECT_NEAR(fee, i.feeRate * i.preSettle * i.multiplier * i.closeTodayFeeFactor, 1e-6);
}

TEST_F(EngineTest, MaxOrderVolumeFollowsFunds) {
    QString m = future("m");
    const Instrument& i = inst(m);
    // One lot costs its margin at 3000 plus feePerLot. The expected volume is 1,000,000 divided by
    // that cost, rounded down and capped at the instrument's maximum; a cost of 3,100 per lot
    // would give 322 lots before the cap.
    double perLot = 3000 * i.multiplier * i.marginRate + i.feePerLot;
    int expected = std::min(i.maxOrderVolume, int(std::floor(1'000'000 / perLot)));
    EXPECT_EQ(engine->maxOrderVolume(kAccount, m, '1', '1', 3000, '0'), expected);
    int e = 0;
    // An unknown code returns 0 and reports its error through the optional out parameter.
    EXPECT_EQ(engine->maxOrderVolume(kAccount, QStringLiteral("nope"), '1', '1', 1, '0', &e), 0);
    EXPECT_EQ(e, err::NoSuchContract);
}

TEST_F(EngineTest, MaxOrderVolumeChecksThePriceAndStaysInRange) {
    // cu has no fee per lot: a tiny price makes the lot almost free.
    const QString cu = future("cu");
    const Instrument& i = inst(cu);
    struct Case {
        const char* name;
        double price;
        int error;
        int volume;
    };
    // The tiny price brings the cost per lot close to zero, so only the instrument cap remains.
    // Price 0 must give the same volume as asking at upLimit directly. The remaining cases must
    // return 0 with the matching price error.
    const Case cases[] = {
        {"tiny price", 1e-300, 0, i.maxOrderVolume},
        {"limit price", 0, 0, engine->maxOrderVolume(kAccount, cu, '1', '1', i.upLimit(), '0')},
        {"not a number", std::nan(""), err::BadPrice, 0},
        {"infinite", HUGE_VAL, err::BadPrice, 0},
        {"negative", -i.tick, err::BadPrice, 0},
        {"off the tick grid", i.preSettle + i.tick / 2, err::OffTick, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // e starts at -1, so the check also shows that the engine writes 0 on success.
        int e = -1;
        EXPECT_EQ(engine->maxOrderVolume(kAccount, cu, '1', '1', c.price, '0', &e), c.volume);
        EXPECT_EQ(e, c.error);
    }
}

// --- Day roll ------------------------------------------------------------------

TEST_F(EngineTest, DayRollMarksToSettlementAndMovesTheDate) {
    QString m = future("m");
    const Instrument i = inst(m);  // a copy: the roll changes the table
    openAt(m, dir::Buy, 2);  // at settle + 1 tick
    book(m, 3000, 3001, 10);
    Outcome working = send(m, '1', '1', 1, 2900);
    engine->movePrice(m, i.preSettle + 10);  // the day trades here: settlement price
    Funds before = engine->funds(kAccount);

    // Friday's successor is Monday.
    clock.setNow(QDateTime(QDate(2026, 1, 9), QTime(15, 30)));
    Events ev = engine->rollDay();
    // The roll cancels the one resting order, the buy at 2900 below the 3001 ask. After that the
    // day's orders and trades are empty.
    EXPECT_EQ(statuses(ev), "6");
    EXPECT_EQ(std::get<Order>(ev[0]).orderNo, working.orderNo);
    // The expected date is the day after the engine's own trade date, even though the clock was
    // just set to a later day.
    EXPECT_EQ(engine->tradeDate(), 20260106);
    EXPECT_TRUE(engine->orders(kAccount).isEmpty());
    EXPECT_TRUE(engine->trades(kAccount).isEmpty());

    Position p = pos(m, dir::Buy);
    EXPECT_EQ(p.today, 0);
    EXPECT_EQ(p.history, 2);
    // History lots are re-priced to the new preSettle, which is the last price set by movePrice
    // before the roll.
    EXPECT_DOUBLE_EQ(p.holdPrice(), engine->instrument(m).preSettle);
    EXPECT_DOUBLE_EQ(engine->instrument(m).preSettle, i.preSettle + 10);
    Funds after = engine->funds(kAccount);
    // The previous balance carries over as preBalance. Floating profit, commission and frozen
    // margin restart at zero.
    EXPECT_NEAR(after.preBalance, before.balance(), 1e-6);
    EXPECT_NEAR(after.positionProfit, 0, 1e-6);
    EXPECT_NEAR(after.commission, 0, 1e-6);
    EXPECT_NEAR(after.frozenMargin, 0, 1e-6);

    // An explicit date wins; a Friday rolls to Monday.
    engine->rollDay(20260109);
    EXPECT_EQ(engine->tradeDate(), 20260109);
    engine->rollDay();
    EXPECT_EQ(engine->tradeDate(), 20260112);
}

// --- Login ---------------------------------------------------------------------

TEST_F(EngineTest, LoginRefusalsAndLockout) {
    AccountInfo frozen;
    frozen.account = QStringLiteral("20002");
    // This account gets a non-default status character, and its login with the correct password is
    // expected to be refused with AccountAbnormal.
    frozen.status = '1';
    engine->ensureAccount(frozen, QStringLiteral("pw-2"));
    // Three wrong passwords in a row lock the account. The case list also checks that a success
    // between failures resets the count.
    engine->setMaxLoginFailures(3);

    struct Case {
        QString account, password;
        int error;
    } cases[] = {
        {QStringLiteral("nobody"), QStringLiteral("x"), err::NoSuchAccount},
        {QStringLiteral("20002"), QStringLiteral("pw-2"), err::AccountAbnormal},
        {kAccount, QStringLiteral("test-pass"), 0},
        {kAccount, QStringLiteral("wrong"), err::WrongPassword},
        {kAccount, QStringLiteral("wrong"), err::WrongPassword},
        {kAccount, QStringLiteral("test-pass"), 0},  // success resets the count
        {kAccount, QStringLiteral("wrong"), err::WrongPassword},
        {kAccount, QStringLiteral("wrong"), err::WrongPassword},
        {kAccount, QStringLiteral("wrong"), err::WrongPassword},  // third failure locks
        {kAccount, QStringLiteral("test-pass"), err::AccountLocked},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n++);
        LoginResult r = engine->login(c.account, c.password);
        EXPECT_EQ(r.error, c.error);
        if (c.error) {
            // Each refusal text must contain the numeric error code.
            EXPECT_TRUE(r.text.contains(QString::number(c.error))) << r.text.toStdString();
        } else {
            EXPECT_EQ(r.account.account, c.account);
        }
    }
    // unlock reports success, after which the correct password logs in again.
    EXPECT_TRUE(engine->unlock(kAccount));
    EXPECT_EQ(engine->login(kAccount, QStringLiteral("test-pass")).error, 0);
}

TEST_F(EngineTest, PasswordsAreKeptOnlyAsSaltedHashes) {
    auto a = engine->accountInfo(kAccount);
    ASSERT_TRUE(a);
    // The stored hash must not contain the password and must be 64 characters long. A second
    // account with the same password must get a different hash.
    EXPECT_FALSE(a->passwordHash.contains(QStringLiteral("test-pass")));
    EXPECT_EQ(a->passwordHash.size(), 64);
    AccountInfo b;
    b.account = QStringLiteral("30003");
    engine->ensureAccount(b, QStringLiteral("test-pass"));
    EXPECT_NE(engine->accountInfo(QStringLiteral("30003"))->passwordHash, a->passwordHash);
}

// --- Market ----------------------------------------------------------------------

TEST_F(EngineTest, RandomWalkStaysWithinLimitsAndOnTheGrid) {
    QStringList changed;
    // Only the first of the 200 steps fills the changed list; the later steps pass null.
    for (int n = 0; n < 200; ++n)
        engine->stepMarket(n == 0 ? &changed : nullptr);
    EXPECT_FALSE(changed.isEmpty());
    for (const auto& i : engine->instruments().all()) {
        auto q = engine->quote(i.code);
        ASSERT_TRUE(q) << i.code.toStdString();
        // A combination's last is checked as its first leg's last minus its second leg's, not
        // against its own grid or limits.
        if (i.kind == InstrumentKind::Combination) {
            const auto a = engine->quote(i.leg1), b = engine->quote(i.leg2);
            EXPECT_NEAR(q->last, a->last - b->last, 1e-6);
            continue;
        }
        SCOPED_TRACE(i.code.toStdString());
        EXPECT_GE(q->last, i.downLimit() - 1e-9);
        EXPECT_LE(q->last, i.upLimit() + 1e-9);
        EXPECT_TRUE(i.onTick(q->last));
        for (int l = 0; l < 5; ++l) {
            // Only levels that hold volume are checked against the limits.
            if (q->askVol[l]) {
                EXPECT_LE(q->ask[l], i.upLimit() + 1e-9);
            }
            if (q->bidVol[l]) {
                EXPECT_GE(q->bid[l], i.downLimit() - 1e-9);
            }
        }
        // When both sides are present, the best bid must stay below the best ask, so the book is
        // never crossed.
        if (q->hasAsk() && q->hasBid()) {
            EXPECT_LT(q->bid[0], q->ask[0]);
        }
    }
}

TEST(InstrumentTable, CoversEveryExchangeWithOptionsAndCombinations) {
    InstrumentTable t = InstrumentTable::buildDefault(kTradeDate);
    QSet<QString> exchanges, comboExchanges, optionUnderlyings;
    bool serial = false, regular = false, calls = false, puts = false;
    for (const auto& i : t.all()) {
        exchanges.insert(i.exchange);
        EXPECT_GT(i.tick, 0);
        EXPECT_GT(i.multiplier, 0);
        if (i.kind == InstrumentKind::Combination) {
            comboExchanges.insert(i.exchange);
            EXPECT_TRUE(i.code.contains(QLatin1Char('&')));
            EXPECT_TRUE(t.find(i.leg1) && t.find(i.leg2));
        }
        if (i.kind == InstrumentKind::Option) {
            optionUnderlyings.insert(i.underlying);
            ASSERT_TRUE(t.find(i.underlying));
            (i.serial ? serial : regular) = true;
            (i.optionType == '1' ? calls : puts) = true;
            EXPECT_GT(i.preSettle, 0);
        }
        if (i.kind == InstrumentKind::Future) {
            EXPECT_TRUE(i.onTick(i.preSettle)) << i.code.toStdString();
            // kTradeDate / 100 is the trade year-month, so every future must deliver after the
            // trade month.
            EXPECT_GT(i.deliveryMonth, kTradeDate / 100);
        }
    }
    EXPECT_EQ(exchanges.size(), 6);
    // All six exchanges must be present, and combinations must exist on exactly four of them.
    EXPECT_EQ(comboExchanges, (QSet<QString>{"F1", "F2", "F4", "F6"}));
    EXPECT_GE(optionUnderlyings.size(), 4);
    EXPECT_TRUE(serial && regular && calls && puts);
    // The cu contract takes no market orders and splits close-today, which is the behaviour the
    // engine tests rely on for cu.
    EXPECT_FALSE(t.find(QStringLiteral("cu2602"))->marketOrders);
    EXPECT_TRUE(t.find(QStringLiteral("cu2602"))->splitsCloseToday());
}

// The option chain's awkward series: an adjusted pair sharing a strike, a put
// without a call, serial codes beside regular ones, and "c2603" options
// listed after those of "sc2603", whose code contains it. None of them stops
// trading within the trade month.
TEST(InstrumentTable, SeedsTheOptionChainsAwkwardSeries) {
    InstrumentTable t = InstrumentTable::buildDefault(kTradeDate);
    struct Case {
        const char* code;
        const char* underlying;
        char type;
        double strike;
        bool serial;
    };
    const Case cases[] = {
        {"SR603C6000", "SR603", '1', 6000, false},  {"SR603C6000A", "SR603", '1', 6000, false},
        {"SR603P6000", "SR603", '2', 6000, false},  {"SR603P6000A", "SR603", '2', 6000, false},
        {"SR603P6500", "SR603", '2', 6500, false},  {"SR604SC6000", "SR604", '1', 6000, true},
        {"sc2603C550", "sc2603", '1', 550, false},  {"sc2603P550", "sc2603", '2', 550, false},
        {"c2603-C-2310", "c2603", '1', 2310, false}, {"c2603-P-2310", "c2603", '2', 2310, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const Instrument* i = t.find(QString::fromLatin1(c.code));
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->kind, InstrumentKind::Option);
        EXPECT_EQ(i->underlying, QString::fromLatin1(c.underlying));
        EXPECT_EQ(i->optionType, c.type);
        EXPECT_DOUBLE_EQ(i->strike, c.strike);
        EXPECT_EQ(i->serial, c.serial);
        // kTradeDate / 100 * 100 + 31 is at or past the last day of the trade month, so each
        // option must expire after that month.
        EXPECT_GT(i->expireDate, kTradeDate / 100 * 100 + 31);
    }
    // This pass works on table positions. The first c2603 option must come after the first sc2603
    // option, and SR603 must have no call at strike 6500.
    int firstC = -1, firstSc = -1, loneCalls = 0;
    for (int n = 0; n < t.size(); ++n) {
        const Instrument& i = t.all()[n];
        if (i.kind != InstrumentKind::Option) continue;
        if (i.underlying == QLatin1String("c2603") && firstC < 0) firstC = n;
        if (i.underlying == QLatin1String("sc2603") && firstSc < 0) firstSc = n;
        if (i.underlying == QLatin1String("SR603") && i.optionType == '1' && i.strike == 6500) ++loneCalls;
    }
    EXPECT_GE(firstSc, 0);
    EXPECT_GT(firstC, firstSc);
    EXPECT_EQ(loneCalls, 0);
}

TEST(TradeCalendar, NextTradeDateSkipsWeekends) {
    // A weekday moves by one day, a Friday moves to the next Monday, and the last day of a year
    // moves into the next year.
    EXPECT_EQ(nextTradeDate(20260105), 20260106);
    EXPECT_EQ(nextTradeDate(20260109), 20260112);
    EXPECT_EQ(nextTradeDate(20261231), 20270101);
}

}  // namespace pravex::counter::test
