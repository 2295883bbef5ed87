// Orders on combination contracts: both legs fill together or not at all
// beyond what both books hold, with each leg's margin and fee; the order
// source the client gave stays with every order.
#include "EngineFixture.h"
#include "support/TempHome.h"

#include <sqlite3.h>

namespace pravex::counter::test {

namespace {

// Fixture over EngineTest that picks one combination contract and offers helpers to place orders
// on it and to work out the margin and fee each leg should be charged.
class CombinationOrderTest : public EngineTest {
protected:
    void SetUp() override {
        // Takes the first combination on exchange F2 in the table's order. The assertions stop
        // every test when there is none, or when its code has no '&' joining the two legs.
        for (const auto& i : engine->instruments().all())
            if (i.kind == InstrumentKind::Combination && i.exchange == QLatin1String("F2")) {
                combo = i;
                break;
            }
        ASSERT_FALSE(combo.code.isEmpty());
        ASSERT_TRUE(combo.code.contains(u'&'));
    }
    // Fills every field of the request from the arguments and sends it for kAccount. The source
    // defaults to 1, so the tests can see that a non-zero source stays on both legs.
    Outcome sendCombo(char d, char o, int vol, double price, int source = 1) {
        CombinationOrderRequest r;
        r.code = combo.code;
        r.direction = d;
        r.offsetFlag = o;
        r.volume = vol;
        r.price = price;
        r.source = source;
        return engine->insertCombinationOrder(kAccount, r);
    }
    // Leg books: leg 1 3000/3001, leg 2 2950/2951, `vol2` lots a level on leg 2.
    void books(int vol2 = 10) {
        book(combo.leg1, 3000, 3001, 10);
        book(combo.leg2, 2950, 2951, vol2);
    }
    // Fee per leg is a fixed amount per lot plus a rate on turnover, where turnover is price ×
    // lots × multiplier. With feePerLot 2 and 3 lots, the fixed part alone is 6.
    double fee(const QString& code, double price, int vol) {
        const Instrument& i = inst(code);
        return i.feePerLot * vol + i.feeRate * price * vol * i.multiplier;
    }
    // Margin per leg is taken on the leg's own fill price: price × lots × multiplier × marginRate.
    double margin(const QString& code, double price, int vol) {
        const Instrument& i = inst(code);
        return price * vol * i.multiplier * i.marginRate;
    }
    // Copy of the chosen combination; its legs name the books that books() fills and the codes the
    // tests compare against.
    Instrument combo;
};

}  // namespace

TEST_F(CombinationOrderTest, BothLegsFillWithTheirMarginAndFees) {
    books();
    const double before = engine->funds(kAccount).balance();
    // Buying the spread buys leg 1 at its ask and sells leg 2 at its bid: 3001 − 2950 = 51.
    Outcome out = sendCombo(dir::Buy, offset::Open, 3, 51);
    ASSERT_EQ(out.error, 0) << out.text.toStdString();
    // Compares the status of every event in order, so a missing or extra event on either leg fails
    // here.
    EXPECT_EQ(statuses(out.events), "22" "8T" "8T");

    // The two legs get consecutive order numbers: the answer's number is leg 1 and the next one is
    // leg 2.
    const Order leg1 = *engine->order(out.orderNo);
    const Order leg2 = *engine->order(out.orderNo + 1);
    EXPECT_EQ(leg1.code, combo.leg1);
    EXPECT_EQ(leg2.code, combo.leg2);
    EXPECT_EQ(leg1.direction, dir::Buy);
    EXPECT_EQ(leg2.direction, dir::Sell);
    for (const Order& o : {leg1, leg2}) {
        EXPECT_EQ(o.arbitCode, combo.code);
        EXPECT_EQ(o.source, 1);
        EXPECT_EQ(o.traded, 3);
    }
    EXPECT_EQ(pos(combo.leg1, dir::Buy).today, 3);
    EXPECT_EQ(pos(combo.leg2, dir::Sell).today, 3);

    const Funds f = engine->funds(kAccount);
    // Fees and margin use each leg's own fill price, 3001 for the bought leg and 2950 for the sold
    // one, not the spread price 51.
    EXPECT_NEAR(f.commission, fee(combo.leg1, 3001, 3) + fee(combo.leg2, 2950, 3), 1e-6);
    EXPECT_NEAR(f.margin, margin(combo.leg1, 3001, 3) + margin(combo.leg2, 2950, 3), 1e-6);
    // Nothing stays frozen once both legs have filled; the margin has moved to the used margin
    // checked just above.
    EXPECT_NEAR(f.frozenMargin, 0, 1e-6);
    EXPECT_LT(f.balance(), before);
}

TEST_F(CombinationOrderTest, SpreadsThatDoNotReachThePriceAndThinBooks) {
    struct Case {
        const char* name;
        char direction;
        double price;
        int vol2;
        const char* statuses;  // of both legs afterwards
        int traded;
    };
    // Buying the spread costs 3001 − 2950 = 51, so 50 cannot fill. Selling it sells leg 1 at its
    // bid 3000 and buys leg 2 at its ask 2951, so 49 fills and 50 does not. With only 2 lots a
    // level on leg 2, just 2 of the 4 lots trade on each leg.
    const Case cases[] = {
        {"buy below the spread", dir::Buy, 50, 10, "66", 0},
        {"sell above the spread", dir::Sell, 50, 10, "66", 0},  // sells at 3000 − 2951 = 49
        {"sell at the spread", dir::Sell, 49, 10, "88", 4},
        {"thin second leg", dir::Buy, 60, 2, "55", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh engine; SetUp runs again so combo is taken from that
        // engine before the books are set.
        make(nullptr);
        SetUp();
        books(c.vol2);
        Outcome out = sendCombo(c.direction, offset::Open, 4, c.price);
        ASSERT_EQ(out.error, 0) << out.text.toStdString();
        const Order a = *engine->order(out.orderNo), b = *engine->order(out.orderNo + 1);
        // Joins the two status characters so one comparison covers both legs.
        EXPECT_EQ(QString{QChar::fromLatin1(a.status)} + QChar::fromLatin1(b.status), QString::fromLatin1(c.statuses));
        EXPECT_EQ(a.traded, c.traded);
        EXPECT_EQ(b.traded, c.traded);
        // Whatever the case, no leg is left resting: a combination order that cannot fill in full
        // leaves nothing working.
        EXPECT_FALSE(a.working() || b.working());
        EXPECT_NEAR(engine->funds(kAccount).frozenMargin, 0, 1e-6);
    }
}

TEST_F(CombinationOrderTest, RefusedRequestsPlaceNoLeg) {
    books();
    struct Case {
        const char* name;
        QString code;
        char offset;
        int volume;
        double price;
        int error;
    };
    // A code made of two unknown legs and a plain leg code are both refused as no such contract.
    // 51.3 is off the spread's tick, and a close needs a position the fresh account does not have.
    const Case cases[] = {
        {"unknown code", QStringLiteral("SP x&y"), offset::Open, 1, 51, err::NoSuchContract},
        {"single contract", combo.leg1, offset::Open, 1, 3001, err::NoSuchContract},
        {"no volume", combo.code, offset::Open, 0, 51, err::BadVolume},
        {"off the tick", combo.code, offset::Open, 1, 51.3, err::BadPrice},
        {"close without a position", combo.code, offset::Close, 1, 51, err::NotEnoughClosable},
    };
    // Counting orders before and after shows that none of the refused requests left a leg in the
    // order list.
    const int ordersBefore = int(engine->orders(kAccount).size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CombinationOrderRequest r;
        r.code = c.code;
        r.offsetFlag = c.offset;
        r.volume = c.volume;
        r.price = c.price;
        EXPECT_EQ(engine->insertCombinationOrder(kAccount, r).error, c.error);
    }
    EXPECT_EQ(int(engine->orders(kAccount).size()), ordersBefore);
    EXPECT_NEAR(engine->funds(kAccount).frozenMargin, 0, 1e-6);
}

// Writes a database with the older orders table, which lacks the source and combination columns,
// then opens it with CounterStore. The store must still read the old row and save new rows with
// both values.
TEST(CounterStoreOrders, SourceAndCombinationCodeSurviveAndOldDatabasesGainThem) {
    pravex::test::TempHome home;
    const QString path = home.file(QStringLiteral("counter.db"));
    {
        // A database from before orders kept their source.
        sqlite3* db = nullptr;
        // The old schema and its single row are written with plain SQLite before CounterStore ever
        // sees the file.
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE orders(order_no INTEGER PRIMARY KEY, account TEXT, trading_code TEXT, "
                               "code TEXT, exchange TEXT, direction TEXT, offset_flag TEXT, hedge TEXT, volume INTEGER, "
                               "price REAL, market INTEGER, status TEXT, traded INTEGER, cancelled INTEGER, trade_date "
                               "INTEGER, insert_time INTEGER, cancel_time INTEGER, session_id INTEGER, request_no "
                               "INTEGER, frozen_margin REAL, frozen_fee REAL, traded_amount REAL, close_history INTEGER, "
                               "close_today INTEGER, text TEXT);"
                               "INSERT INTO orders(order_no, account, code) VALUES(1, '10001', 'm2605');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Closed before CounterStore opens the same file.
        sqlite3_close(db);
    }
    CounterStore store(path);
    Order o;
    o.orderNo = 2;
    o.account = kAccount;
    o.code = QStringLiteral("m2605");
    o.source = 1;
    o.arbitCode = QStringLiteral("SP m2605&m2609");
    store.saveOrder(o);
    const QVector<Order> back = store.loadOrders();
    // The old row, order 1, reads back with source 0; the new row keeps source 1 and its
    // combination code.
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].source, 0);
    EXPECT_EQ(back[1].source, 1);
    EXPECT_EQ(back[1].arbitCode, o.arbitCode);
}

}  // namespace pravex::counter::test
