#include "EngineFixture.h"
#include "support/TempHome.h"

namespace pravex::counter::test {

class PersistenceTest : public EngineTest {
protected:
    PersistenceTest() {
        openStore();
        make(store.get());
    }
    CounterStore* openStore() {
        store = std::make_unique<CounterStore>(home.file(QStringLiteral("counter.db")));
        return store.get();
    }
    void restart() {
        engine.reset();
        store.reset();
        openStore();
        engine = std::make_unique<CounterEngine>(InstrumentTable::buildDefault(kTradeDate), kTradeDate, store.get(), clock);
        engine->loadFromStore();
    }

    pravex::test::TempHome home;
    std::unique_ptr<CounterStore> store;
};

TEST_F(PersistenceTest, RestartLosesNothing) {
    QString m = future("m"), cu = future("cu");
    openAt(cu, dir::Buy, 2);
    book(m, 3000, 3001, 10);
    Outcome partly = send(m, '1', '1', 15, 3001);  // 10 filled, 5 working
    Outcome resting = send(cu, '2', '4', 1, inst(cu).upLimit());  // holds one lot of today
    engine->movePrice(m, 3005);
    ASSERT_EQ(partly.error, 0);
    ASSERT_EQ(resting.error, 0);
    ASSERT_TRUE(engine->login(kAccount, QStringLiteral("bad")).error);

    const auto orders = engine->orders(kAccount);
    const auto trades = engine->trades(kAccount);
    const auto positions = engine->positions(kAccount);
    const Funds funds = engine->funds(kAccount);
    const AccountInfo account = *engine->accountInfo(kAccount);

    restart();

    auto same = [](const Order& a, const Order& b) {
        return a.orderNo == b.orderNo && a.status == b.status && a.traded == b.traded && a.volume == b.volume &&
               a.code == b.code && a.closeToday == b.closeToday && std::abs(a.frozenMargin - b.frozenMargin) < 1e-6;
    };
    const auto orders2 = engine->orders(kAccount);
    ASSERT_EQ(orders2.size(), orders.size());
    for (int i = 0; i < orders.size(); ++i)
        EXPECT_TRUE(same(orders[i], orders2[i])) << i;
    ASSERT_EQ(engine->trades(kAccount).size(), trades.size());
    EXPECT_EQ(engine->trades(kAccount).last().tradeId, trades.last().tradeId);
    const auto positions2 = engine->positions(kAccount);
    ASSERT_EQ(positions2.size(), positions.size());
    Position cuPos = pos(cu, dir::Buy);
    EXPECT_EQ(cuPos.today, 2);
    EXPECT_EQ(cuPos.frozenToday, 1);
    const Funds funds2 = engine->funds(kAccount);
    EXPECT_NEAR(funds2.frozenMargin, funds.frozenMargin, 1e-6);
    EXPECT_NEAR(funds2.commission, funds.commission, 1e-6);
    EXPECT_NEAR(funds2.margin, funds.margin, 1e-6);
    EXPECT_EQ(engine->accountInfo(kAccount)->failures, account.failures);
    EXPECT_EQ(store->loginLogCount(kAccount), 1);

    // Numbers continue; the working order still works and fills.
    Outcome next = send(m, '1', '1', 1, 2900);
    EXPECT_GT(next.orderNo, orders.last().orderNo);
    Events ev = engine->setQuote(makeBook(inst(m), 2990, 2991, 10));
    EXPECT_EQ(statuses(ev).left(2), "8T");
    EXPECT_EQ(engine->cancelOrder(kAccount, resting.orderNo).error, 0);
    EXPECT_EQ(pos(cu, dir::Buy).frozenToday, 0);
}

TEST_F(PersistenceTest, DayRollSurvivesRestart) {
    QString m = future("m");
    openAt(m, dir::Sell, 3);
    engine->movePrice(m, inst(m).preSettle - 20);
    engine->rollDay();
    const double settle = engine->instrument(m).preSettle;
    const Funds f = engine->funds(kAccount);
    restart();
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
    engine->ensureAccount(again, QStringLiteral("another"));
    EXPECT_EQ(engine->login(kAccount, QStringLiteral("test-pass")).error, 0);
    EXPECT_EQ(engine->accountInfo(kAccount)->name, QStringLiteral("改名"));
    EXPECT_NEAR(engine->funds(kAccount).preBalance, 1'000'000, 1e-6);
    engine->ensureAccount(again, QStringLiteral("another"), true);
    restart();
    EXPECT_EQ(engine->login(kAccount, QStringLiteral("another")).error, 0);
}

TEST_F(PersistenceTest, TheDatabaseIsOwnerOnly) {
    openAt(future("m"), dir::Buy, 1);  // something written, so the journal exists too
    for (const char* name : {"counter.db", "counter.db-wal"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(pravex::test::isOwnerOnly(home.file(QString::fromLatin1(name))));
    }
}

TEST(CounterStoreErrors, UnopenablePathThrows) {
    EXPECT_THROW(CounterStore(QStringLiteral("/nonexistent-dir/x/counter.db")), std::runtime_error);
}

}  // namespace pravex::counter::test

namespace pravex::counter::test {

TEST_F(PersistenceTest, StatementsAndTheirConfirmationSurviveARestart) {
    AccountInfo flagged = *engine->accountInfo(kAccount);
    flagged.statementFlag = true;
    engine->ensureAccount(flagged, QString());
    openAt(future("m"), dir::Buy, 1);
    engine->rollDay();
    const QString text = engine->statementText(kAccount, kTradeDate, '0', nullptr);
    ASSERT_TRUE(engine->statementPending(kAccount));
    ASSERT_TRUE(engine->confirmStatement(kAccount));

    restart();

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
    weak.loginKind = '2';
    engine->ensureAccount(weak, QStringLiteral("test-pass"));  // as the configuration says at every start
    ASSERT_EQ(engine->login(kAccount, QStringLiteral("test-pass")).account.loginKind, '2');
    ASSERT_EQ(engine->changePassword(kAccount, '2', QStringLiteral("test-pass"), QStringLiteral("new-pass")).error, 0);

    restart();
    engine->ensureAccount(weak, QStringLiteral("test-pass"));
    const LoginResult r = engine->login(kAccount, QStringLiteral("new-pass"));
    ASSERT_EQ(r.error, 0);
    EXPECT_EQ(r.account.loginKind, '0');
    EXPECT_EQ(engine->login(kAccount, QStringLiteral("test-pass")).error, err::WrongPassword);
}

}  // namespace pravex::counter::test
