/*
 * Checks three things: past days' orders and trades stay in the engine and can be queried by date
 * range, history pages continue after their last row, and message read flags are kept per account.
 * HistoryEngine runs the engine on a CounterStore in a temporary file, so restart() can rebuild
 * the engine from that same file. HistoryWire starts a SimulatedCounter on an in-memory database
 * with two accounts and two configured messages. It drives the counter through TraderClient by
 * sending zeroed request structs and then waiting for the named callbacks that carry the same
 * request id. The last test restarts a counter on a database file to show that messages, read
 * flags and the previous login survive.
 */
#include "EngineFixture.h"
#include "TraderClient.h"
#include "counter/SimulatedCounter.h"
#include "support/TempHome.h"
#include "support/Unpacked.h"

namespace pravex::counter::test {

// --- Past days in the engine ------------------------------------------------------

class HistoryEngine : public EngineTest {
protected:
    HistoryEngine() {
        // The store is opened on a file in the fixture's temporary home so that restart() can open
        // the same file again. make() gets only the raw pointer, and the fixture member keeps
        // ownership.
        store = std::make_unique<CounterStore>(home.file(QStringLiteral("counter.db")));
        make(store.get());
    }
    // Two days of business: day one fills m and cu; day two fills m once and
    // leaves an order working, which the roll cancels.
    void twoDays() {
        const QString m = future("m"), cu = future("cu");
        openAt(m, dir::Buy, 1);
        openAt(cu, dir::Sell, 2);
        engine->rollDay();
        openAt(m, dir::Sell, 1);
        // The price is ten ticks under the previous settlement, so the order is accepted (error 0)
        // but stays working until the next roll cancels it.
        ASSERT_EQ(send(m, dir::Buy, offset::Open, 1, inst(m).preSettle - 10 * inst(m).tick).error, 0);
        engine->rollDay();
        // Two rolls move the open day two trading days on. Days 5 and 6 become history, and the
        // query helpers print them as tradeDate % 100.
        ASSERT_EQ(engine->tradeDate(), 20260107);
    }
    void restart() {
        // The engine is dropped before the store is replaced, so it never outlives the store whose
        // pointer it was given.
        engine.reset();
        store = std::make_unique<CounterStore>(home.file(QStringLiteral("counter.db")));
        // The engine is rebuilt for the original trade date. loadFromStore then brings back what
        // the file kept, which is what the test's second pass compares against.
        engine = std::make_unique<CounterEngine>(InstrumentTable::buildDefault(kTradeDate), kTradeDate, store.get(), clock);
        engine->loadFromStore();
    }
    QString orderDays(int begin, int end) {
        QStringList out;
        for (const Order& o : engine->historyOrders(kAccount, begin, end))
            out << QStringLiteral("%1:%2%3").arg(o.tradeDate % 100).arg(o.orderNo).arg(QChar::fromLatin1(o.status));
        return out.join(QLatin1Char(' '));
    }
    QString tradeDays(int begin, int end) {
        QStringList out;
        for (const Trade& t : engine->historyTrades(kAccount, begin, end))
            out << QStringLiteral("%1:%2").arg(t.tradeDate % 100).arg(t.tradeId);
        return out.join(QLatin1Char(' '));
    }

    pravex::test::TempHome home;
    std::unique_ptr<CounterStore> store;
};

TEST_F(HistoryEngine, TheDayRollKeepsEachDaysOrdersAndTradesAcrossARestart) {
    twoDays();
    // Each case is an inclusive begin/end range. A range reaching back before any business still
    // finds both days, and a reversed range (begin after end) finds nothing.
    struct Case {
        int begin, end;
        const char* orders;
        const char* trades;
    } cases[] = {
        {20260105, 20260105, "5:18 5:28", "5:1 5:2"},
        {20260106, 20260106, "6:38 6:46", "6:3"},
        {20260101, 20260106, "5:18 5:28 6:38 6:46", "5:1 5:2 6:3"},
        {20260107, 20260107, "", ""},  // the open day is not history
        {20260106, 20260105, "", ""},
    };
    // Pass 0 checks the live engine. restart() then rebuilds it from the file, and pass 1 must
    // produce the very same strings.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            EXPECT_EQ(orderDays(c.begin, c.end), QString::fromLatin1(c.orders)) << pass << " " << c.begin << "-" << c.end;
            EXPECT_EQ(tradeDays(c.begin, c.end), QString::fromLatin1(c.trades)) << pass << " " << c.begin << "-" << c.end;
        }
        // Today's book is empty after the rolls, because the working order now lives only in day
        // 6's history.
        EXPECT_TRUE(engine->orders(kAccount).isEmpty());
        restart();
    }
}

TEST(HistoryPaging, PagesContinueAfterTheirLastRow) {
    struct Case {
        int total, after, rows, first, count;
        bool more;
    } cases[] = {
        {5, 0, 2, 0, 2, true}, {5, 2, 2, 2, 2, true}, {5, 4, 2, 4, 1, false}, {4, 2, 2, 2, 2, false},
        {0, 0, 2, 0, 0, false}, {3, 9, 2, 3, 0, false}, {3, 0, 0, 0, 1, true},
    };
    // pageAfter(total, after, rows) gives where a page starts, how many rows it has and whether
    // more follow. With 5 rows, after 2 and 2 per page, it starts at 2, takes 2 and leaves 1, so
    // more is true. After 4 it takes the last row with more false. An 'after' past the end (9 of
    // 3) clamps to the end with 0 rows. Zero rows per page still takes one row and reports more.
    for (const Case& c : cases) {
        const PageRange p = pageAfter(c.total, c.after, c.rows);
        EXPECT_EQ(p.first, c.first) << c.total << "/" << c.after << "/" << c.rows;
        EXPECT_EQ(p.count, c.count) << c.total << "/" << c.after << "/" << c.rows;
        EXPECT_EQ(p.more, c.more) << c.total << "/" << c.after << "/" << c.rows;
    }
}

TEST(MessageBoardTest, ReadFlagsBelongToTheAccountThatConfirmed) {
    MessageBoard board;
    // An empty account posts to every account. Both posts use the same title/content form that
    // forAccount later returns.
    const CounterMessage all = board.post(QString(), msgkind::System, QStringLiteral("维护"), QStringLiteral("周六维护"), 20260105, 90000);
    const CounterMessage mine = board.post(QStringLiteral("A"), msgkind::Risk, QStringLiteral("风险"), QStringLiteral("追加保证金"), 20260105, 93000);
    // A kind character the board does not know is stored as Other. This message also goes to
    // account A, which is why A later sees three messages.
    EXPECT_EQ(board.post(QStringLiteral("A"), '7', QStringLiteral("x"), QString(), 1, 1).kind, msgkind::Other);
    struct Case {
        const char* account;
        QString id;
        bool accepted;
    } cases[] = {
        {"A", mine.key(), true},
        {"B", mine.key(), false},                    // somebody else's message
        {"B", QString::number(all.number), true},    // by number
        {"A", QString(), false},                     // an empty identifier names nothing
        {"A", QStringLiteral("   "), false},
        {"A", QStringLiteral("MSG99999999"), false},
    };
    // markRead accepts a message's key() or its number, but only for a message the account can
    // see. So B cannot confirm A's risk message, and blank or unknown identifiers are refused.
    for (const Case& c : cases)
        EXPECT_EQ(board.markRead(QString::fromLatin1(c.account), c.id), c.accepted) << c.account << " " << c.id.toStdString();
    // Read flags are per account: B confirming the shared message leaves it unread for A.
    EXPECT_TRUE(board.isRead(QStringLiteral("A"), mine.number));
    EXPECT_FALSE(board.isRead(QStringLiteral("A"), all.number));
    EXPECT_TRUE(board.isRead(QStringLiteral("B"), all.number));
    const auto seenByB = board.forAccount(QStringLiteral("B"));
    ASSERT_EQ(seenByB.size(), 1);
    EXPECT_TRUE(seenByB[0].read);
    // A sees the shared message, its risk message and the Other-kind message posted to it.
    EXPECT_EQ(board.forAccount(QStringLiteral("A")).size(), 3);
}

TEST(MessageBoardTest, MessagesAndReadFlagsOutliveARestart) {
    pravex::test::TempHome home;
    const QString path = home.file(QStringLiteral("counter.db"));
    QString riskKey;
    // Each run opens a new store and a new board on the same file, so run 1 can only see what run
    // 0 wrote through the store.
    for (int run = 0; run < 2; ++run) {
        CounterStore store(path);
        MessageBoard board;
        // attach hands the board a function that runs store work; here that work runs at once
        // against this run's store.
        board.attach([&](const std::function<void(CounterStore&)>& work) { work(store); });
        if (run == 0) {
            ASSERT_TRUE(board.empty());
            board.post(QString(), msgkind::System, QStringLiteral("维护"), QStringLiteral("周六维护"), 20260105, 90000);
            riskKey = board.post(QStringLiteral("A"), msgkind::Risk, QStringLiteral("风险"), QStringLiteral("追加保证金"), 20260105, 93000).key();
            ASSERT_TRUE(board.markRead(QStringLiteral("A"), riskKey));
            // Run 0 only writes. The store and board are destroyed at the end of the iteration
            // before run 1 reopens the file.
            continue;
        }
        const auto seen = board.forAccount(QStringLiteral("A"));
        ASSERT_EQ(seen.size(), 2);
        EXPECT_EQ(seen[0].title, QStringLiteral("维护"));
        EXPECT_FALSE(seen[0].read);
        EXPECT_EQ(seen[1].key(), riskKey);
        EXPECT_EQ(seen[1].kind, msgkind::Risk);
        EXPECT_EQ(seen[1].content, QStringLiteral("追加保证金"));
        EXPECT_TRUE(seen[1].read);
        // B sees only the message posted to every account.
        EXPECT_EQ(board.forAccount(QStringLiteral("B")).size(), 1);
        // Numbers go on after the kept ones.
        EXPECT_EQ(board.post(QString(), msgkind::Other, QStringLiteral("x"), QString(), 1, 1).number, 3);
    }
}

// --- Over the wire -------------------------------------------------------------------

class HistoryWire : public ::testing::Test {
protected:
    // The in-memory database keeps nothing between tests. Two history rows per page give the
    // paging test its three pages for five trades.
    void SetUp() override {
        CounterConfig cfg;
        cfg.tradeDate = kTradeDate;
        cfg.quoteIntervalMs = 0;
        cfg.database = QStringLiteral(":memory:");
        cfg.historyPageRows = 2;
        // Each password is "pw-" plus the account, which is what logIn sends.
        for (const char* id : {"30001", "30002"}) {
            AccountConfig a;
            a.info.account = QString::fromLatin1(id);
            a.info.rights = QStringLiteral("78");
            a.info.initialBalance = 5'000'000;
            a.password = QStringLiteral("pw-") + a.info.account;
            cfg.accounts.push_back(a);
        }
        cfg.messages.push_back({QString(), '0', QStringLiteral("系统维护"), QStringLiteral("周六维护")});
        // The second message goes to 30001 only, so 30001 sees two configured messages and 30002
        // sees one.
        cfg.messages.push_back({QStringLiteral("30001"), '1', QStringLiteral("风险提示"), QStringLiteral("请追加保证金")});
        counter = std::make_unique<SimulatedCounter>(cfg, home.path());
        QString error;
        ASSERT_TRUE(counter->start(&error)) << error.toStdString();
    }
    void logIn(TraderClient& c, const char* account) {
        ASSERT_TRUE(c.connect(counter->tradeAddress()));
        ASSERT_EQ(c.login(QString::fromLatin1(account), QStringLiteral("pw-") + QString::fromLatin1(account)), 0);
    }
    // Fills `n` one-lot orders of account 30001 on the current day.
    void fills(int n) {
        CounterEngine& e = counter->engine();
        const Instrument* m = nullptr;
        for (const auto& i : e.instruments().all())
            if (i.product == QLatin1String("m") && i.kind == InstrumentKind::Future && !m)
                m = &i;
        ASSERT_NE(m, nullptr);
        for (int k = 0; k < n; ++k) {
            e.setQuote(makeBook(*m, m->preSettle, m->preSettle + m->tick, 100));
            OrderRequest r;
            r.code = m->code;
            // Even k buys at one tick above preSettle, and odd k sells at preSettle. Sides
            // alternate, so three fills give two buys and one sell.
            r.direction = k % 2 ? dir::Sell : dir::Buy;
            r.offsetFlag = offset::Open;
            r.volume = 1;
            r.price = k % 2 ? m->preSettle : m->preSettle + m->tick;
            ASSERT_EQ(e.insertOrder(QStringLiteral("30001"), r).error, 0);
        }
    }
    // Position is the continuation string taken from the last row of the previous page; it is
    // empty for the first page. All callbacks for the request id are returned, including one
    // without a record.
    std::vector<Callback> tradePage(TraderClient& c, int begin, int end, const QByteArray& position, int requestId) {
        CHisQryReqField r;
        std::memset(&r, 0, sizeof r);
        r.BeginDate = begin;
        r.EndDate = end;
        setFieldBytes(r.PositionStr, position);
        EXPECT_EQ(c.api->ReqFuncHistoryTradeQry(&r, requestId), 0);
        EXPECT_TRUE(c.spi.waitAnswer("OnRspFuncHistoryTradeQry", requestId));
        return c.spi.named("OnRspFuncHistoryTradeQry", requestId);
    }
    std::vector<CMessageNotificationField> messages(TraderClient& c, int requestId) {
        CMessageNotificationQryReqField r;
        std::memset(&r, 0, sizeof r);
        EXPECT_EQ(c.api->ReqFuncMessageNotificationQry(&r, requestId), 0);
        EXPECT_TRUE(c.spi.waitAnswer("OnRspFuncMessageNotificationQry", requestId));
        std::vector<CMessageNotificationField> out;
        // Answers without a record (an empty result) are dropped, so an account with no messages
        // gives an empty vector.
        for (const auto& a : c.spi.named("OnRspFuncMessageNotificationQry", requestId))
            if (a.hasRecord)
                out.push_back(a.as<CMessageNotificationField>());
        return out;
    }
    int confirm(TraderClient& c, const QString& id, int requestId) {
        CMessageReadStatusReqField r;
        std::memset(&r, 0, sizeof r);
        setField(r.MsgKey, id);
        r.ReadFlag = '1';
        EXPECT_EQ(c.api->ReqFuncMessageReadStatusConfirm(&r, requestId), 0);
        EXPECT_TRUE(c.spi.waitAnswer("OnRspFuncMessageReadStatusConfirm", requestId));
        // The error of the last callback for this request id is the confirmation's result.
        return c.spi.named("OnRspFuncMessageReadStatusConfirm", requestId).back().error;
    }

    pravex::test::TempHome home;
    std::unique_ptr<SimulatedCounter> counter;
};

TEST_F(HistoryWire, TradeHistoryIsPagedUntilThePositionRunsOut) {
    // Three trades on the first day and two on the second become history. The single fill on the
    // open day must not appear.
    fills(3);
    counter->rollDay();
    fills(2);
    counter->rollDay();
    fills(1);  // today's: not history
    TraderClient c;
    logIn(c, "30001");

    QStringList pages;
    QStringList seen;
    QByteArray position;
    int requestId = 10;
    // The loop follows the position string until a page's last row has an empty one. requestId <
    // 20 caps the loop if the continuation never runs out.
    do {
        const auto page = tradePage(c, kTradeDate, 20260106, position, ++requestId);
        QStringList rows;
        for (const auto& a : page) {
            ASSERT_TRUE(a.hasRecord);
            const auto t = a.as<CHistoryTradeField>();
            // Trade ids run on across days: with two rows per page, the five trades come out as
            // 1,2 then 3,4 then 5.
            rows << QStringLiteral("%1:%2").arg(t.RealDate % 100).arg(getField(t.RealNo));
            position = getFieldBytes(t.PositionStr);
        }
        pages << rows.join(QLatin1Char(' '));
        seen << rows;
    } while (!position.isEmpty() && requestId < 20);
    EXPECT_EQ(pages, QStringList({"5:1 5:2", "5:3 6:4", "6:5"}));
    QStringList expected;
    // The rows read over the wire, in order, must equal the engine's own history for the same
    // range.
    for (const Trade& t : counter->engine().historyTrades(QStringLiteral("30001"), kTradeDate, 20260106))
        expected << QStringLiteral("%1:%2").arg(t.tradeDate % 100).arg(t.tradeId);
    EXPECT_EQ(seen, expected);

    // Another account has no history; unusable dates are refused.
    const auto bad = tradePage(c, 20260106, kTradeDate, {}, 30);
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(bad[0].error, err::BadDateRange);
    TraderClient other;
    logIn(other, "30002");
    // 30002 has no trades, which comes back as a single answer without a record rather than as an
    // error.
    const auto none = tradePage(other, kTradeDate, 20260106, {}, 31);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_FALSE(none[0].hasRecord);
}

TEST_F(HistoryWire, OrderHistoryCarriesTheTradingDayAndTheContinuation) {
    fills(3);
    counter->rollDay();
    TraderClient c;
    logIn(c, "30001");
    CHisQryReqField r;
    std::memset(&r, 0, sizeof r);
    r.BeginDate = kTradeDate;
    r.EndDate = kTradeDate;
    // Five rows per answer exceeds the three orders, so everything comes in one answer.
    r.RowsPerAnswer = 5;
    ASSERT_EQ(c.api->ReqFuncHisorderQry(&r, 3), 0);
    ASSERT_TRUE(c.spi.waitAnswer("OnRspFuncHisorderQry", 3));
    const auto rows = c.spi.named("OnRspFuncHisorderQry", 3);
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto o = rows[i].as<CHisorderField>();
        EXPECT_EQ(unpacked(o.HisDate), kTradeDate);
        EXPECT_EQ(o.Status, status::Filled);
        // Every row but the last carries its 1-based place as the position string: "1", "2", then
        // empty, which ends the paging.
        EXPECT_EQ(getField(o.PositionStr), i + 1 < rows.size() ? QString::number(i + 1) : QString());
    }
}

TEST_F(HistoryWire, MessagesAreAnsweredPushedAndConfirmedPerAccount) {
    TraderClient a, b;
    logIn(a, "30001");
    logIn(b, "30002");
    auto list = messages(a, 1);
    ASSERT_EQ(list.size(), 2u);
    // The message for every account is listed first, then 30001's risk message with kind '1'.
    EXPECT_EQ(getField(list[0].Title), QStringLiteral("系统维护"));
    EXPECT_EQ(getField(list[1].MsgKind).right(1), QStringLiteral("1"));
    EXPECT_EQ(list[1].ReadFlag, '0');
    ASSERT_EQ(messages(b, 2).size(), 1u);

    EXPECT_EQ(confirm(a, getField(list[1].MsgKey), 3), 0);
    // An empty key names no message.
    EXPECT_EQ(confirm(a, QString(), 4), err::NoSuchMessage);
    // b cannot confirm a's risk message, even with the correct key.
    EXPECT_EQ(confirm(b, getField(list[1].MsgKey), 5), err::NoSuchMessage);
    list = messages(a, 6);
    EXPECT_EQ(list[1].ReadFlag, '1');
    // Confirming the risk message left the shared one unread.
    EXPECT_EQ(list[0].ReadFlag, '0');

    // An admin-posted message is pushed to its account only.
    const QString reply = counter->command(QStringLiteral("message 30001 1 强平预警 | 风险度已达 95%"));
    ASSERT_TRUE(reply.startsWith(QLatin1String("OK MSG"))) << reply.toStdString();
    // The push arrives without a request, so the test waits until any callback of that name has
    // been recorded.
    ASSERT_TRUE(a.spi.waitFor([](const std::vector<Callback>& cs) {
        for (const auto& c : cs)
            if (c.name == "OnRtnFuncQhMessageNotificationPush")
                return true;
        return false;
    }));
    const auto push = a.spi.named("OnRtnFuncQhMessageNotificationPush").back().as<CQhMessageNotificationPushField>();
    EXPECT_EQ(getField(push.Title), QStringLiteral("强平预警"));
    EXPECT_EQ(getField(push.Content), QStringLiteral("风险度已达 95%"));
    EXPECT_EQ(getField(push.MsgKind).right(1), QStringLiteral("1"));
    // b's list is unchanged and b got no push.
    EXPECT_EQ(messages(b, 7).size(), 1u);
    EXPECT_TRUE(b.spi.named("OnRtnFuncQhMessageNotificationPush").empty());
    // The reply is "OK " followed by the key, so mid(3) leaves the key itself.
    const QString key = reply.mid(3);
    // The "read" command reports the account's flag for the key as "OK 0" or "OK 1".
    EXPECT_EQ(counter->command(QStringLiteral("read 30001 ") + key), QStringLiteral("OK 0"));
    EXPECT_EQ(confirm(a, key, 8), 0);
    EXPECT_EQ(counter->command(QStringLiteral("read 30001 ") + key), QStringLiteral("OK 1"));
    // An unknown account is refused with an ERR reply.
    EXPECT_TRUE(counter->command(QStringLiteral("message nobody 1 x")).startsWith(QLatin1String("ERR")));
}

// A counter on a database file: the configured messages are posted once, and
// what was posted and read is there after a restart; the login answer tells
// the previous login and the account's password risk.
TEST(HistoryWireRestart, MessagesAndTheLastLoginOutliveARestart) {
    pravex::test::TempHome home;
    CounterConfig cfg;
    cfg.tradeDate = kTradeDate;
    cfg.quoteIntervalMs = 0;
    cfg.database = QStringLiteral("counter.db");
    AccountConfig a;
    a.info.account = QStringLiteral("30001");
    a.info.rights = QStringLiteral("78");
    a.password = QStringLiteral("pw-30001");
    a.notes.passwordRisk = '2';
    a.notes.riskNotice = QStringLiteral("T;首次风险;其次风险");
    cfg.accounts.push_back(a);
    cfg.messages.push_back({QString(), '0', QStringLiteral("系统维护"), QStringLiteral("周六维护")});
    QString key;
    // Both runs use the same cfg and home, so run 1 starts a counter over the database run 0 left
    // behind.
    for (int run = 0; run < 2; ++run) {
        SimulatedCounter counter(cfg, home.path());
        QString error;
        ASSERT_TRUE(counter.start(&error)) << error.toStdString();
        TraderClient c;
        ASSERT_TRUE(c.connect(counter.tradeAddress()));
        CClientLoginRspField login;
        ASSERT_EQ(c.login(QStringLiteral("30001"), QStringLiteral("pw-30001"), &login), 0);
        EXPECT_EQ(login.PasswordRisk, '2');
        // The login log's answer carries the risk type and the two risk notices.
        CFutuLoginLogInsertReqField log{};
        log.LogKind = 'I';
        // The request id is arbitrary; it only has to match the one the answer is waited for
        // under.
        ASSERT_EQ(c.api->ReqFuncFutuLoginLogInsert(&log, 338401), 0);
        ASSERT_TRUE(c.spi.waitAnswer("OnRspFuncFutuLoginLogInsert", 338401));
        EXPECT_EQ(getField(c.spi.named("OnRspFuncFutuLoginLogInsert", 338401).back().as<CFutuLoginLogInsertRspField>().Text),
                  QStringLiteral("T;首次风险;其次风险"));
        const auto seen = counter.messages().forAccount(QStringLiteral("30001"));
        if (run == 0) {
            // Run 0 is the first login, so there is no previous date. It posts and confirms a
            // message for run 1 to find.
            EXPECT_EQ(login.LastLoginDate, 0);  // the first login ever
            ASSERT_EQ(seen.size(), 1);
            key = counter.command(QStringLiteral("message 30001 1 强平预警 | 风险度已达 95%")).mid(3);
            CMessageReadStatusReqField r{};
            setField(r.MsgKey, key);
            r.ReadFlag = '1';
            ASSERT_EQ(c.api->ReqFuncMessageReadStatusConfirm(&r, 5), 0);
            ASSERT_TRUE(c.spi.waitAnswer("OnRspFuncMessageReadStatusConfirm", 5));
            ASSERT_EQ(c.spi.named("OnRspFuncMessageReadStatusConfirm", 5).back().error, 0);
            continue;
        }
        // Run 1 sees run 0's login as the previous one, with an address.
        EXPECT_GT(login.LastLoginDate, 20200101);
        EXPECT_FALSE(getField(login.LastLoginAddress).isEmpty());
        // The configured message plus the admin-posted one make two: the configured message is not
        // posted again on the second start.
        ASSERT_EQ(seen.size(), 2);  // the configured one not posted again
        EXPECT_EQ(seen[1].key(), key);
        EXPECT_TRUE(seen[1].read);
        EXPECT_EQ(counter.command(QStringLiteral("read 30001 ") + key), QStringLiteral("OK 1"));
    }
}

}  // namespace pravex::counter::test
