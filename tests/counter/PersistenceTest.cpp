/*
 * Checks that a CounterEngine working on an on-disk CounterStore comes back after a restart with
 * the same orders, trades, positions, funds, login record, trading day, account settings,
 * statements and option books. The fixture opens counter.db in a temporary home and hands it to
 * the base fixture's engine. restart() drops the engine, then the store, reopens the same file and
 * has a fresh engine load from it. Each test builds some state, snapshots it, restarts and
 * compares, and several keep trading afterwards to show that numbering and frozen amounts carry
 * on.
 */
#include "EngineFixture.h"
#include "support/TempHome.h"

namespace pravex::counter::test {

// Fixture whose engine and store can be torn down and rebuilt over the same database file within
// one test.
class PersistenceTest : public EngineTest {
protected:
    // The store is opened before make() so the first engine already writes to counter.db, which a
    // later restart() reads back.
    PersistenceTest() {
        openStore();
        make(store.get());
    }
    // Always the same file name in the same home, so a reopened store sees everything written
    // before; assigning the unique_ptr destroys any store it held.
    CounterStore* openStore() {
        store = std::make_unique<CounterStore>(home.file(QStringLiteral("counter.db")));
        return store.get();
    }
    void restart() {
        // The engine was handed store.get(), so it is released before the store that pointer
        // refers to.
        engine.reset();
        store.reset();
        openStore();
        // Built with kTradeDate and the shared clock, yet after a rolled day tradeDate() reads
        // 20260106, so what loadFromStore() reads from the file wins over the constructor's date.
        engine = std::make_unique<CounterEngine>(InstrumentTable::buildDefault(kTradeDate), kTradeDate, store.get(), clock);
        engine->loadFromStore();
    }

    // Declared before store, so on teardown the store is destroyed while the home still exists.
    pravex::test::TempHome home;
    std::unique_ptr<CounterStore> store;
};

TEST_F(PersistenceTest, RestartLosesNothing) {
    QString m = future("m"), cu = future("cu");
    // Two lots of cu bought today; the closing order below holds one of them.
    openAt(cu, dir::Buy, 2);
    book(m, 3000, 3001, 10);
    Outcome partly = send(m, '1', '1', 15, 3001);  // 10 filled, 5 working
    Outcome resting = send(cu, '2', '4', 1, inst(cu).upLimit());  // holds one lot of today
    // Moves m's price after the fills, so the snapshot is taken at a price different from the
    // trade prices.
    engine->movePrice(m, 3005);
    ASSERT_EQ(partly.error, 0);
    ASSERT_EQ(resting.error, 0);
    // A refused login leaves a failure count and one login log row behind; both are compared after
    // the restart.
    ASSERT_TRUE(engine->login(kAccount, QStringLiteral("bad")).error);

    // Snapshots taken before restart(); these copies outlive the engine that produced them.
    const auto orders = engine->orders(kAccount);
    const auto trades = engine->trades(kAccount);
    const auto positions = engine->positions(kAccount);
    const Funds funds = engine->funds(kAccount);
    const AccountInfo account = *engine->accountInfo(kAccount);

    restart();

    // Compares the fields that must survive; frozenMargin is a double, so it is matched within
    // 1e-6 rather than exactly.
    auto same = [](const Order& a, const Order& b) {
        return a.orderNo == b.orderNo && a.status == b.status && a.traded == b.traded && a.volume == b.volume &&
               a.code == b.code && a.closeToday == b.closeToday && std::abs(a.frozenMargin - b.frozenMargin) < 1e-6;
    };
    const auto orders2 = engine->orders(kAccount);
    ASSERT_EQ(orders2.size(), orders.size());
    // Orders are compared index by index, so the reload must also keep their order.
    for (int i = 0; i < orders.size(); ++i)
        EXPECT_TRUE(same(orders[i], orders2[i])) << i;
    ASSERT_EQ(engine->trades(kAccount).size(), trades.size());
    // Equal counts plus an equal last id catch trades lost or renumbered at the tail.
    EXPECT_EQ(engine->trades(kAccount).last().tradeId, trades.last().tradeId);
    const auto positions2 = engine->positions(kAccount);
    ASSERT_EQ(positions2.size(), positions.size());
    // The resting cu order still holds one of the 2 lots bought today after the reload.
    Position cuPos = pos(cu, dir::Buy);
    EXPECT_EQ(cuPos.today, 2);
    EXPECT_EQ(cuPos.frozenToday, 1);
    const Funds funds2 = engine->funds(kAccount);
    EXPECT_NEAR(funds2.frozenMargin, funds.frozenMargin, 1e-6);
    EXPECT_NEAR(funds2.commission, funds.commission, 1e-6);
    EXPECT_NEAR(funds2.margin, funds.margin, 1e-6);
    EXPECT_EQ(engine->accountInfo(kAccount)->failures, account.failures);
    // Still one login log row: loading the store adds none.
    EXPECT_EQ(store->loginLogCount(kAccount), 1);

    // Numbers continue; the working order still works and fills.
    Outcome next = send(m, '1', '1', 1, 2900);
    // Order numbers carry on past the highest one issued before the restart instead of starting
    // over.
    EXPECT_GT(next.orderNo, orders.last().orderNo);
    // A book at 2990/2991 lies below the working buy's 3001 limit, so the 5 lots left from before
    // the restart can trade, while the new order at 2900 stays under the ask; the first two
    // statuses of the resulting events are checked.
    Events ev = engine->setQuote(makeBook(inst(m), 2990, 2991, 10));
    EXPECT_EQ(statuses(ev).left(2), "8T");
    // Cancelling the order placed before the restart releases its lot: frozenToday goes from 1 to
    // 0.
    EXPECT_EQ(engine->cancelOrder(kAccount, resting.orderNo).error, 0);
    EXPECT_EQ(pos(cu, dir::Buy).frozenToday, 0);
}

TEST_F(PersistenceTest, DayRollSurvivesRestart) {
    QString m = future("m");
    // A short of 3 lots with the price 20 below preSettle, so the day closes away from the old
    // preSettle.
    openAt(m, dir::Sell, 3);
    engine->movePrice(m, inst(m).preSettle - 20);
    engine->rollDay();
    // Read after the roll, when preSettle holds the day just closed; the restarted engine must
    // report the same value.
    const double settle = engine->instrument(m).preSettle;
    const Funds f = engine->funds(kAccount);
    restart();
    // One roll from 20260105 lands on 20260106; the 3 lots opened the day before now count as
    // history and the closed day's orders are gone.
    EXPECT_EQ(engine->tradeDate(), 20260106);
    EXPECT_DOUBLE_EQ(engine->instrument(m).preSettle, settle);
    EXPECT_EQ(pos(m, dir::Sell).history, 3);
    EXPECT_NEAR(engine->funds(kAccount).preBalance, f.preBalance, 1e-6);
    EXPECT_TRUE(engine->orders(kAccount).isEmpty());
}

TEST_F(PersistenceTest, ConfiguredAccountKeepsItsStateAndPassword) {
    AccountInfo again;
    again.account = kAccount;
    again.name = QStringLiteral("改名");
    again.initialBalance = 5;  // only used when the account is new
    // Applied to an account that already exists: the new name is taken, but the old password still
    // logs in and preBalance stays at 1,000,000 rather than the 5 given here.
    engine->ensureAccount(again, QStringLiteral("another"));
    EXPECT_EQ(engine->login(kAccount, QStringLiteral("test-pass")).error, 0);
    EXPECT_EQ(engine->accountInfo(kAccount)->name, QStringLiteral("改名"));
    EXPECT_NEAR(engine->funds(kAccount).preBalance, 1'000'000, 1e-6);
    // With the third argument true the password is applied; the restart shows it was written to
    // the store.
    engine->ensureAccount(again, QStringLiteral("another"), true);
    restart();
    EXPECT_EQ(engine->login(kAccount, QStringLiteral("another")).error, 0);
}

TEST_F(PersistenceTest, TheDatabaseIsOwnerOnly) {
    openAt(future("m"), dir::Buy, 1);  // something written, so the journal exists too
    // The write-ahead journal next to the database is checked as well as the database itself.
    for (const char* name : {"counter.db", "counter.db-wal"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(pravex::test::isOwnerOnly(home.file(QString::fromLatin1(name))));
    }
}

TEST(CounterStoreErrors, UnopenablePathThrows) {
    // The constructor reports a path it cannot open by throwing std::runtime_error.
    EXPECT_THROW(CounterStore(QStringLiteral("/nonexistent-dir/x/counter.db")), std::runtime_error);
}

}  // namespace pravex::counter::test

namespace pravex::counter::test {

TEST_F(PersistenceTest, StatementsAndTheirConfirmationSurviveARestart) {
    // Reapplies the same account with statementFlag on, so rolling the day leaves a statement to
    // confirm.
    AccountInfo flagged = *engine->accountInfo(kAccount);
    flagged.statementFlag = true;
    engine->ensureAccount(flagged, QString());
    openAt(future("m"), dir::Buy, 1);
    // Closing kTradeDate produces its statement, which is read and confirmed before the restart.
    engine->rollDay();
    const QString text = engine->statementText(kAccount, kTradeDate, '0', nullptr);
    ASSERT_TRUE(engine->statementPending(kAccount));
    ASSERT_TRUE(engine->confirmStatement(kAccount));

    restart();

    // The text, the last statement date and the confirmation all come back from the store; only a
    // further roll makes a new statement pending.
    EXPECT_EQ(engine->statementText(kAccount, kTradeDate, '0', nullptr), text);
    EXPECT_EQ(engine->lastStatementDate(kAccount), kTradeDate);
    EXPECT_FALSE(engine->statementPending(kAccount));
    engine->rollDay();
    EXPECT_TRUE(engine->statementPending(kAccount));
}

}  // namespace pravex::counter::test

namespace pravex::counter::test {

TEST_F(PersistenceTest, AChangedWeakPasswordStaysChangedAcrossARestart) {
    AccountInfo weak = *engine->accountInfo(kAccount);
    // Sets loginKind '2', which the login answer reports back before the password is changed.
    weak.loginKind = '2';
    engine->ensureAccount(weak, QStringLiteral("test-pass"));  // as the configuration says at every start
    ASSERT_EQ(engine->login(kAccount, QStringLiteral("test-pass")).account.loginKind, '2');
    ASSERT_EQ(engine->changePassword(kAccount, '2', QStringLiteral("test-pass"), QStringLiteral("new-pass")).error, 0);

    restart();
    // The configuration is applied again with the old password, as on every start, yet it restores
    // neither that password nor loginKind '2'.
    engine->ensureAccount(weak, QStringLiteral("test-pass"));
    const LoginResult r = engine->login(kAccount, QStringLiteral("new-pass"));
    ASSERT_EQ(r.error, 0);
    EXPECT_EQ(r.account.loginKind, '0');
    // The old password is refused with WrongPassword.
    EXPECT_EQ(engine->login(kAccount, QStringLiteral("test-pass")).error, err::WrongPassword);
}

}  // namespace pravex::counter::test

namespace pravex::counter::test {

// Exercise applications, hedge settings and their flow, combinations and the
// running numbers are read back after a restart: what waits still holds its
// funds and is carried out when its option expires.
TEST_F(PersistenceTest, TheOptionBooksSurviveARestart) {
    // Takes the first non-serial m option with optionType '1' in the instrument table.
    QString call;
    for (const auto& i : engine->instruments().all())
        if (i.kind == InstrumentKind::Option && i.product == QLatin1String("m") && i.optionType == '1' && !i.serial) {
            call = i.code;
            break;
        }
    const Instrument opt = inst(call);
    // 3 bought lots: 2 go into the exercise, 1 into the give-up, and one more is applied after the
    // restart.
    openAt(call, dir::Buy, 3);
    // Builds an application for call with the given flag and volume and submits it for kAccount.
    auto apply = [&](char flag, int volume) {
        ExecAsk a;
        a.code = call;
        a.flag = flag;
        a.volume = volume;
        return engine->insertExecApplication(kAccount, a);
    };
    const ExecOutcome exercise = apply('1', 2);
    const ExecOutcome giveUp = apply('0', 1);
    ASSERT_EQ(exercise.error, 0);
    ASSERT_EQ(giveUp.error, 0);
    // The cancelled give-up stays listed, so both applications are compared after the restart.
    ASSERT_EQ(engine->cancelExecApplication(kAccount, giveUp.application.serialNo).error, 0);

    HedgeSettingRec h;
    h.account = kAccount;
    h.exchange = QStringLiteral("F2");
    h.product = QStringLiteral("m");
    for (const char* code : {"!", "m2603-C-3000", "!"}) {  // the third replaces the first and goes last
        h.code = QString::fromLatin1(code);
        // Amounts run 2, 4, 6, so the surviving "!" setting carries 6.
        h.amount += 2;
        ASSERT_EQ(engine->setHedge(h), 0);
    }
    // Removing the C setting and then adding a P one of type '1', with the amount still at 6,
    // leaves exactly two settings.
    ASSERT_EQ(engine->cancelHedge(kAccount, QStringLiteral("F2"), QStringLiteral("m2603-C-3000"), '0', {}), 0);
    h.code = QStringLiteral("m2603-P-3000");
    h.type = '1';
    ASSERT_EQ(engine->setHedge(h), 0);

    QStringList months;
    for (const auto& i : engine->instruments().all())
        if (i.kind == InstrumentKind::Future && i.product == QLatin1String("m"))
            months << i.code;
    // Long 4 in the first m month and short 4 in the second give the legs for a combination.
    openAt(months[0], dir::Buy, 4);
    openAt(months[1], dir::Sell, 4);
    CombAsk c;
    c.exchange = QStringLiteral("F2");
    c.leg1 = months[0];
    c.leg2 = months[1];
    c.volume = 3;
    // Combines 3; action '1' with volume 1 then takes one away, leaving 2 combined, as checked
    // after the restart.
    ASSERT_EQ(engine->combAction(kAccount, c).error, 0);
    c.action = '1';
    c.volume = 1;
    ASSERT_EQ(engine->combAction(kAccount, c).error, 0);
    int error = 0;
    // Its number is the base for checking that quote request numbers continue after the restart.
    const int quoteNo = engine->requestQuote(kAccount, call, &error);

    const auto applications = engine->execApplications(kAccount);
    const auto settings = engine->hedgeSettings(kAccount);
    const auto flows = engine->hedgeFlows(kAccount);
    const auto combOrders = engine->combOrders(kAccount);
    const Funds funds = engine->funds(kAccount);
    restart();

    const auto applications2 = engine->execApplications(kAccount);
    // Applications are compared in order and field by field, including the margin they hold.
    ASSERT_EQ(applications2.size(), applications.size());
    for (int i = 0; i < applications.size(); ++i) {
        SCOPED_TRACE(i);
        const ExecApplication &a = applications[i], &b = applications2[i];
        EXPECT_EQ(b.serialNo, a.serialNo);
        EXPECT_EQ(b.code, a.code);
        EXPECT_EQ(b.flag, a.flag);
        EXPECT_EQ(b.volume, a.volume);
        EXPECT_EQ(b.status, a.status);
        EXPECT_EQ(b.text, a.text);
        EXPECT_EQ(b.tradingCode, a.tradingCode);
        EXPECT_DOUBLE_EQ(b.frozenMargin, a.frozenMargin);
    }
    const auto settings2 = engine->hedgeSettings(kAccount);
    ASSERT_EQ(settings2.size(), 2);
    ASSERT_EQ(settings.size(), 2);
    for (int i = 0; i < settings.size(); ++i) {
        EXPECT_EQ(settings2[i].code, settings[i].code) << i;
        EXPECT_EQ(settings2[i].type, settings[i].type) << i;
        EXPECT_EQ(settings2[i].amount, settings[i].amount) << i;
        EXPECT_EQ(settings2[i].tradingCode, settings[i].tradingCode) << i;
    }
    // The "!" entry ends up first, with amount 6 from the third request.
    EXPECT_EQ(settings2[0].code, QStringLiteral("!"));
    EXPECT_EQ(settings2[0].amount, 6);
    const auto flows2 = engine->hedgeFlows(kAccount);
    ASSERT_EQ(flows2.size(), flows.size());
    EXPECT_EQ(flows2.last().serialNo, flows.last().serialNo);
    // Flows keep their order across the reload; the entry at index 3 must still read action '1'.
    EXPECT_EQ(flows2[3].action, '1');
    const auto combinations = engine->combinations(kAccount);
    ASSERT_EQ(combinations.size(), 1);
    EXPECT_EQ(combinations[0].rec.volume, 2);
    EXPECT_EQ(engine->combOrders(kAccount).size(), combOrders.size());
    // The working exercise holds its margin and fee again; the combination lowers the margin as before.
    const Funds funds2 = engine->funds(kAccount);
    EXPECT_NEAR(funds2.frozenMargin, funds.frozenMargin, 1e-6);
    EXPECT_NEAR(funds2.frozenFee, funds.frozenFee, 1e-6);
    EXPECT_NEAR(funds2.margin, funds.margin, 1e-6);
    // Quote, application and combination order numbers each continue from where they stood before
    // the restart.
    EXPECT_EQ(engine->requestQuote(kAccount, call, &error), quoteNo + 1);
    EXPECT_GT(apply('1', 1).application.serialNo, giveUp.application.serialNo);
    c.volume = 2;
    EXPECT_EQ(engine->combAction(kAccount, c).order.orderNo, combOrders.last().orderNo + 1);

    // Days later, at the option's expiry, the exercise applied before the restart is carried out.
    int last = engine->tradeDate();
    // Advances date by date while the next trading day is still on or before expireDate, so last
    // ends on the final trading day no later than the expiry.
    while (nextTradeDate(last) <= opt.expireDate)
        last = nextTradeDate(last);
    engine->rollDay(last);
    restart();
    // Three were listed before; the cancelled give-up is finished and goes with its day, leaving
    // the exercise of 2 and the one of 1 made after the first restart.
    ASSERT_EQ(engine->execApplications(kAccount).size(), 2) << "finished applications go with their day";
    engine->rollDay();
    // Closing the expiry day carries out both: 2 + 1 exercised lots give a history position of 3
    // in the underlying, and no applications remain, before or after another restart.
    EXPECT_EQ(pos(opt.underlying, dir::Buy).history, 3);
    EXPECT_TRUE(engine->execApplications(kAccount).isEmpty());
    restart();
    EXPECT_TRUE(engine->execApplications(kAccount).isEmpty());
}

}  // namespace pravex::counter::test
