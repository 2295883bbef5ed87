// The simulated counter running on loopback, driven through the trader and
// market-data client libraries.
#include "EngineFixture.h"
#include "TraderClient.h"
#include "counter/Errors.h"
#include "counter/SimulatedCounter.h"
#include "net/ClientConnection.h"
#include "net/ServiceWire.h"
#include "support/TempHome.h"
#include "support/Unpacked.h"
#include "vendor/FunctionIds.h"
#include "vendor/KestrinMdApi.h"

#include <QSet>
#include <thread>
#include <memory>

namespace pravex::counter::test {

namespace {

// Builds a demo account with the given number, password and status. The name, rights and 5,000,000
// balance are what the login and funds tests expect back.
AccountConfig account(const char* id, const char* password, char status = '0') {
    AccountConfig a;
    a.info.account = QString::fromLatin1(id);
    a.info.name = QStringLiteral("客户") + a.info.account;
    a.info.rights = QStringLiteral("78R5");
    a.info.status = status;
    a.info.initialBalance = 5'000'000;
    a.password = QString::fromLatin1(password);
    return a;
}

using FID = ::pravex::FunctionId;

}  // namespace

// Runs a SimulatedCounter in this process on loopback, stored in a temporary home. It gives tests
// helpers to log in, send orders, wait for pushes and set a contract's book.
class EndToEnd : public ::testing::Test {
protected:
    // Quotes never move on their own, three wrong passwords lock an account, and 10003 gets status
    // '1' so its login is refused as not normal.
    void SetUp() override {
        CounterConfig cfg;
        cfg.tradeDate = kTradeDate;
        cfg.quoteIntervalMs = 0;  // the test moves the market
        cfg.maxLoginFailures = 3;
        cfg.accounts = {account("10001", "demo-1"), account("10002", "demo-2"), account("10003", "demo-3", '1')};
        InstrumentTable table = InstrumentTable::buildDefault(kTradeDate);
        // The table size before the 900 copies are added; the paging test adds 900 back to know
        // how many margin rows exist.
        baseContracts = table.size();
        // Enough contracts for the margin query to page.
        for (int n = 0; n < 900; ++n) {
            // Each copy is c2602 renamed with a four-digit zero-padded number, so n = 7 gives
            // zz0007, all under product zz.
            Instrument i = *table.find(QStringLiteral("c2602"));
            i.code = QStringLiteral("zz%1").arg(n, 4, 10, QChar('0'));
            i.product = QStringLiteral("zz");
            table.add(i);
        }
        // The counter takes the enlarged table; if it cannot start, the test stops here.
        counter = std::make_unique<SimulatedCounter>(cfg, home.path(), nullptr, table);
        QString error;
        ASSERT_TRUE(counter->start(&error)) << error.toStdString();
    }

    void logIn(TraderClient& c, const char* acct = "10001", const char* pw = "demo-1") {
        ASSERT_TRUE(c.connect(counter->tradeAddress()));
        ASSERT_EQ(c.login(QString::fromLatin1(acct), QString::fromLatin1(pw)), 0);
    }

    // Returns only what the client library returns for sending; the counter's answer comes later
    // through the spi.
    int insert(TraderClient& c, const QString& code, char d, char o, int vol, double price, int requestId) {
        COrderinsertReqField r;
        std::memset(&r, 0, sizeof r);
        setField(r.ContractCode, code);
        r.EntrustBS = d;
        r.EntrustKP = o;
        r.Hedge = '0';
        r.EntrustAmount = vol;
        r.EntrustPrice = price;
        return c.api->ReqFuncOrderinsert(&r, requestId);
    }
    // Inserts and waits for the answer; returns it.
    Callback insertAndWait(TraderClient& c, const QString& code, char d, char o, int vol, double price, int requestId) {
        // Waits for the answer with this request id and returns the last one. If none came, it
        // returns a default Callback, so callers' checks fail instead of indexing an empty list.
        EXPECT_EQ(insert(c, code, d, o, vol, price, requestId), 0);
        EXPECT_TRUE(c.spi.waitAnswer("OnRspFuncOrderinsert", requestId));
        auto a = c.spi.named("OnRspFuncOrderinsert", requestId);
        return a.empty() ? Callback{} : a.back();
    }
    // Status of each order push for one order, in arrival order with duplicates kept, so a test
    // can compare the whole sequence.
    std::vector<char> pushStatuses(TraderClient& c, int orderNo) {
        std::vector<char> out;
        for (const auto& p : c.spi.named("OnRtnFuncQhEntrustPush")) {
            auto r = p.as<CQhEntrustPushField>();
            if (r.EntrustNo == orderNo)
                out.push_back(r.Status);
        }
        return out;
    }
    // Waits, with the spi's default timeout, until some push of this order carries the given
    // status; pushes received earlier count too.
    bool waitStatus(TraderClient& c, int orderNo, char status) {
        return c.spi.waitFor([&](const std::vector<Callback>& cs) {
            for (const auto& p : cs)
                if (p.name == "OnRtnFuncQhEntrustPush") {
                    auto r = p.as<CQhEntrustPushField>();
                    if (r.EntrustNo == orderNo && r.Status == status)
                        return true;
                }
            return false;
        });
    }
    // Dereferences the lookup, so callers pass only codes that exist in the table.
    const Instrument& inst(const QString& code) { return *counter->engine().instruments().find(code); }
    // Replaces the contract's quote with a book built by makeBook at this bid and ask. Resting
    // orders that the new book crosses trade against it.
    void book(const QString& code, double bid, double ask, int vol) {
        counter->setQuote(makeBook(inst(code), bid, ask, vol));
    }

    pravex::test::TempHome home;
    std::unique_ptr<SimulatedCounter> counter;
    int baseContracts = 0;
};

// --- Login ----------------------------------------------------------------------

TEST_F(EndToEnd, LoginAnswerCarriesTheSessionFields) {
    TraderClient c;
    ASSERT_TRUE(c.connect(counter->tradeAddress()));
    CClientLoginRspField rsp;
    ASSERT_EQ(c.login(QStringLiteral("10001"), QStringLiteral("demo-1"), &rsp), 0);
    // The trade date echoes the configured kTradeDate, and the client name is 客户 plus the account,
    // as account() set it.
    EXPECT_EQ(unpacked(rsp.TradeDate), kTradeDate);
    EXPECT_GT(unpacked(rsp.SessionNo), 0);
    EXPECT_EQ(getField(rsp.FundAccount), QStringLiteral("10001"));
    EXPECT_EQ(getField(rsp.LoginAccount), QStringLiteral("10001"));
    EXPECT_EQ(getField(rsp.ClientName), QStringLiteral("客户10001"));
    EXPECT_EQ(getField(rsp.Rights), QStringLiteral("78R5"));
    EXPECT_EQ(getField(rsp.CounterVersion), QStringLiteral("2.0"));
    EXPECT_EQ(rsp.NeedConfirmBill, '0');
    EXPECT_EQ(rsp.LoginKind, '0');

    CClientLogoutReqField out;
    std::memset(&out, 0, sizeof out);
    c.api->ReqFuncClientLogout(&out, 5);
    ASSERT_TRUE(c.spi.waitAnswer("OnRspFuncClientLogout", 5));
    EXPECT_EQ(c.spi.named("OnRspFuncClientLogout").back().error, 0);
    // After the logout the session refuses queries again.
    CKestrinEmptyReqField q;
    std::memset(&q, 0, sizeof q);
    c.api->SendFuncRequest(FID::FuncTradingaccountQry, &q, 6, sizeof q);
    // Only the absence of an answer within 500 ms is checked.
    EXPECT_FALSE(c.spi.waitAnswer("OnRspFuncTradingaccountQry", 6, 500));
}

// The cases run in order on one connection, so the three bad passwords of 10002 add up. With
// maxLoginFailures 3, the third locks the account and the right password is refused next.
TEST_F(EndToEnd, RefusedLoginsAndLockout) {
    struct Case {
        const char* account;
        const char* password;
        int error;
    } cases[] = {
        {"99999", "x", 152023},       // unknown account
        {"10003", "demo-3", 200503},  // account not in normal state
        {"10002", "bad", 112011},
        {"10002", "bad", 112011},
        {"10002", "bad", 112011},     // third failure locks
        {"10002", "demo-2", 200557},  // locked even with the right password
    };
    TraderClient c;
    ASSERT_TRUE(c.connect(counter->tradeAddress()));
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(n++);
        EXPECT_EQ(c.login(QString::fromLatin1(k.account), QString::fromLatin1(k.password)), k.error);
        auto answer = c.spi.named("OnRspFuncClientLogin").back();
        // A refused login has no record, and its message carries the error number as text.
        EXPECT_FALSE(answer.hasRecord);
        EXPECT_TRUE(answer.message.contains(QString::number(k.error))) << answer.message.toStdString();
    }
    // The admin unlock command clears the lock, after which the right password logs in.
    EXPECT_EQ(counter->command(QStringLiteral("unlock 10002")), QStringLiteral("OK"));
    EXPECT_EQ(c.login(QStringLiteral("10002"), QStringLiteral("demo-2")), 0);
}

TEST_F(EndToEnd, RequestsBeforeLoginAreRefused) {
    TraderClient c;
    ASSERT_TRUE(c.connect(counter->tradeAddress()));
    CKestrinEmptyReqField q;
    std::memset(&q, 0, sizeof q);
    // The client library itself refuses the plug-in path before a login.
    EXPECT_EQ(c.api->SendFuncRequest(FID::FuncTradingaccountQry, &q, 1, sizeof q), -1000);
    // The typed request does reach the counter, which answers NotLoggedIn without a record.
    c.api->ReqFuncTradingaccountQry(&q, 2);
    ASSERT_TRUE(c.spi.waitAnswer("OnRspFuncTradingaccountQry", 2));
    auto a = c.spi.named("OnRspFuncTradingaccountQry", 2).back();
    EXPECT_EQ(a.error, err::NotLoggedIn);
    EXPECT_FALSE(a.hasRecord);
}

// --- After-login queries ----------------------------------------------------------

TEST_F(EndToEnd, AfterLoginChainQueries) {
    TraderClient c;
    logIn(c);
    auto& spi = c.spi;

    CTradingcodeQryReqField tc{};
    c.api->ReqFuncTradingcodeQry(&tc, 1500);
    ASSERT_TRUE(spi.waitAnswer("OnRspFuncTradingcodeQry", 1500));
    auto codes = spi.named("OnRspFuncTradingcodeQry", 1500);
    // Six trading codes come back, and only the last row carries the last flag.
    ASSERT_EQ(codes.size(), 6u);
    for (std::size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(codes[i].last, i + 1 == codes.size());

    // Contract margins: 1000 rows per answer, continued from the position.
    CFutuContractbailQryReqField cb{};
    // With baseContracts + 900 contracts, more than 1000, the first answer is a full page. Its
    // 1000th row carries the last flag although more rows remain.
    cb.RowsPerAnswer = 1000;
    c.api->ReqFuncFutuContractbailQry(&cb, 1);
    ASSERT_TRUE(spi.waitAnswer("OnRspFuncFutuContractbailQry", 1));
    auto page1 = spi.named("OnRspFuncFutuContractbailQry", 1);
    ASSERT_EQ(page1.size(), 1000u);
    EXPECT_TRUE(page1.back().last);
    EXPECT_FALSE(page1[998].last);
    auto lastRow = page1.back().as<CFutuContractbailField>();
    // The next request carries the position string of the last row received, and the counter
    // continues after it.
    setFieldBytes(cb.PositionStr, getFieldBytes(lastRow.PositionStr));
    c.api->ReqFuncFutuContractbailQry(&cb, 2);
    ASSERT_TRUE(spi.waitAnswer("OnRspFuncFutuContractbailQry", 2));
    auto page2 = spi.named("OnRspFuncFutuContractbailQry", 2);
    // The second page holds the rest: with, say, 150 base contracts there are 1050 in all, so 50
    // rows.
    EXPECT_EQ(int(page2.size()), baseContracts + 900 - 1000);
    QSet<QString> seen;
    for (const auto& p : page1)
        seen.insert(getField(p.as<CFutuContractbailField>().ContractCode));
    for (const auto& p : page2)
        seen.insert(getField(p.as<CFutuContractbailField>().ContractCode));
    // The union of both pages has as many codes as there are contracts, so no row was repeated or
    // skipped between the pages.
    EXPECT_EQ(seen.size(), baseContracts + 900);

    // Empty answers: one null record with the last flag.
    CTradeQryReqField tq{};
    // The request id only comes back as an echo. The fresh account has no trades, so one null
    // record with the last flag and no error arrives.
    c.api->ReqFuncTradeQry(&tq, 338302);
    ASSERT_TRUE(spi.waitAnswer("OnRspFuncTradeQry", 338302));
    auto trades = spi.named("OnRspFuncTradeQry", 338302);
    ASSERT_EQ(trades.size(), 1u);
    EXPECT_FALSE(trades[0].hasRecord);
    EXPECT_EQ(trades[0].error, 0);

    // Positions with the hedge split: request number 9999 comes back.
    CInvestorpositionQryReqField pq{};
    pq.QueryKind = '1';
    pq.ByHedge = '1';
    c.api->ReqFuncInvestorpositionQry(&pq, 9999);
    ASSERT_TRUE(spi.waitAnswer("OnRspFuncInvestorpositionQry", 9999));

    // Funds per currency; a plug-in request number comes back unchanged.
    CKestrinEmptyReqField e{};
    c.api->ReqFuncTradingaccountQry(&e, -1000001);
    ASSERT_TRUE(spi.waitAnswer("OnRspFuncTradingaccountQry", -1000001));
    auto funds = spi.named("OnRspFuncTradingaccountQry", -1000001);
    // Two records: currency '0' with the full 5,000,000 in balance and available, then currency
    // '1'.
    ASSERT_EQ(funds.size(), 2u);
    auto rmb = funds[0].as<CTradingaccountField>();
    EXPECT_EQ(rmb.MoneyType[0], '0');
    EXPECT_DOUBLE_EQ(rmb.CurrentBalance, 5'000'000);
    EXPECT_DOUBLE_EQ(rmb.EnableBalance, 5'000'000);
    EXPECT_EQ(funds[1].as<CTradingaccountField>().MoneyType[0], '1');

    c.api->ReqFuncExchangetimeQry(&e, 1528);
    ASSERT_TRUE(spi.waitAnswer("OnRspFuncExchangetimeQry", 1528));
    // The exchange time query answers six rows.
    EXPECT_EQ(spi.named("OnRspFuncExchangetimeQry", 1528).size(), 6u);

    CFutuLoginActionReqField la{};
    la.Action = '1';
    c.api->ReqFuncFutuLoginAction(&la, 338400);
    ASSERT_TRUE(spi.waitAnswer("OnRspFuncFutuLoginAction", 338400));

    CFutuLoginLogInsertReqField log{};
    log.LogKind = 'I';
    setField(log.Text, QStringLiteral("5.0std_login"));
    c.api->ReqFuncFutuLoginLogInsert(&log, 338401);
    ASSERT_TRUE(spi.waitAnswer("OnRspFuncFutuLoginLogInsert", 338401));

    CArginstrumentQryReqField aq{};
    c.api->ReqFuncArginstrumentQry(&aq, 250096);
    ASSERT_TRUE(spi.waitAnswer("OnRspFuncArginstrumentQry", 250096));
    QSet<QString> comboExchanges;
    for (const auto& r : spi.named("OnRspFuncArginstrumentQry", 250096)) {
        auto rec = r.as<CArginstrumentField>();
        comboExchanges.insert(getField(rec.ExchType));
        EXPECT_TRUE(getField(rec.ArbitCode).contains(QLatin1Char('&')));
    }
    // Combination contracts exist on exactly these four exchanges, and each code joins its legs
    // with '&'.
    EXPECT_EQ(comboExchanges, (QSet<QString>{"F1", "F2", "F4", "F6"}));

    CFutuMarginCombinationLegQryReqField lq{};
    setField(lq.ExchType, QStringLiteral("F2"));
    // Filtering by exchange returns only rows of F2.
    c.api->ReqFuncFutuMarginCombinationLegQry(&lq, 9999);
    ASSERT_TRUE(spi.waitAnswer("OnRspFuncFutuMarginCombinationLegQry", 9999));
    for (const auto& r : spi.named("OnRspFuncFutuMarginCombinationLegQry", 9999))
        EXPECT_EQ(getField(r.as<CFutuMarginCombinationLegField>().ExchType), QStringLiteral("F2"));

    CFutuTradeDateQryReqField td{};
    td.Kind = '1';
    c.api->ReqFuncFutuTradeDateQry(&td, 338417);
    ASSERT_TRUE(spi.waitAnswer("OnRspFuncFutuTradeDateQry", 338417));
    // Kind '1' answers 20260106, the date the roll command moves to in the day-roll test.
    EXPECT_EQ(unpacked(spi.named("OnRspFuncFutuTradeDateQry", 338417).back().as<CFutuTradeDateField>().TradeDate), 20260106);

    c.api->ReqFuncSysLogin(&e, 7);
    ASSERT_TRUE(spi.waitAnswer("OnRspFuncSysLogin", 7));
    // The system login still reports the configured trading day.
    EXPECT_EQ(unpacked(spi.named("OnRspFuncSysLogin", 7).back().as<CSysLoginRspField>().TradeDate), kTradeDate);

    // Queries without data here still answer, so the chain goes on.
    c.api->ReqFuncCfmmctradingaccountkeyQry(&e, 1532);
    ASSERT_TRUE(spi.waitAnswer("OnRspFuncCfmmctradingaccountkeyQry", 1532));
}

TEST_F(EndToEnd, RefuseNextRequestOfAFunction) {
    TraderClient c;
    logIn(c);
    // Only the next request of this function is refused with the given code; request 2 right after
    // it is answered normally.
    counter->faults().refuseNext(FID::FuncTradingaccountQry, 330777);
    CKestrinEmptyReqField e{};
    c.api->ReqFuncTradingaccountQry(&e, 1);
    c.api->ReqFuncTradingaccountQry(&e, 2);
    ASSERT_TRUE(c.spi.waitAnswer("OnRspFuncTradingaccountQry", 2));
    EXPECT_EQ(c.spi.named("OnRspFuncTradingaccountQry", 1).back().error, 330777);
    EXPECT_EQ(c.spi.named("OnRspFuncTradingaccountQry", 2).back().error, 0);
}

// A group whose commit fails was never written: nobody may hear it as done,
// and the books in memory, which hold it, must not be served any more.
TEST_F(EndToEnd, AFailedCommitRefusesItsGroupClosesTheFrontAndARestartHasNothingOfIt) {
    TraderClient c;
    logIn(c);
    const QString m = QStringLiteral("m2602");
    book(m, 3000, 3001, 100);
    // The commit of the group holding this order's insert is made to fail.
    counter->faults().failNextCommit();
    const Callback refused = insertAndWait(c, m, '1', '1', 2, 3001, 41);
    // The insert is answered with Unsupported and no record, and the front then closes the
    // connection. No order or trade push was sent.
    EXPECT_EQ(refused.error, err::Unsupported);
    EXPECT_FALSE(refused.hasRecord);
    ASSERT_TRUE(c.spi.waitFor([](const std::vector<Callback>& cs) {
        for (const auto& x : cs)
            if (x.name == "OnFrontDisconnected")
                return true;
        return false;
    }));
    EXPECT_TRUE(c.spi.named("OnRtnFuncQhEntrustPush").empty());
    EXPECT_TRUE(c.spi.named("OnRtnFuncQhRealPush").empty());

    TraderClient late;
    ASSERT_TRUE(late.connect(counter->tradeAddress()));
    // A new connection cannot log in either: after the failed commit the counter answers even
    // logins with the same error.
    EXPECT_EQ(late.login(QStringLiteral("10001"), QStringLiteral("demo-1")), err::Unsupported);

    // Destroys the counter and builds a new one on the same home. Its database has no order from
    // the failed group, and a new order is accepted.
    counter.reset();
    SetUp();
    EXPECT_TRUE(counter->engine().orders(QStringLiteral("10001")).isEmpty());
    TraderClient again;
    logIn(again);
    EXPECT_EQ(insertAndWait(again, m, '1', '1', 1, 2900, 42).error, 0);
}

// --- Orders -----------------------------------------------------------------------

TEST_F(EndToEnd, PagingOf1200OrdersWithANonFinalEarlyOrder) {
    TraderClient c;
    logIn(c);
    const QString m = QStringLiteral("m2602");
    // 100000 lots a level, so the 1199 crossing orders never exhaust the ask.
    book(m, 3000, 3001, 100000);
    // Order 5 rests below the market; every other order fills at once.
    for (int i = 1; i <= 1200; ++i)
        ASSERT_EQ(insert(c, m, '1', '1', 1, i == 5 ? 2900 : 3001, i), 0);
    // Answers come in request order, so the answer to 1200 means every insert has been answered.
    ASSERT_TRUE(c.spi.waitAnswer("OnRspFuncOrderinsert", 1200, 30000));
    const int early = c.spi.named("OnRspFuncOrderinsert", 5).back().as<COrderinsertRspField>().EntrustNo;

    // Queries 500 orders an answer from the given position; an empty position starts at the first
    // order.
    auto query = [&](const QByteArray& position, int requestId) {
        COrderQryReqField q{};
        q.QueryKind = '0';
        q.RowsPerAnswer = 500;
        setFieldBytes(q.PositionStr, position);
        q.Continue = 1;
        c.api->ReqFuncOrderQry(&q, requestId);
        EXPECT_TRUE(c.spi.waitAnswer("OnRspFuncOrderQry", requestId, 10000));
        return c.spi.named("OnRspFuncOrderQry", requestId);
    };
    auto page1 = query(QByteArray(), -1002);
    ASSERT_EQ(page1.size(), 500u);
    for (std::size_t i = 0; i < page1.size(); ++i)
        ASSERT_EQ(page1[i].last, i + 1 == page1.size()) << i;
    // Rows come in insertion order. Row 4 is the fifth order, still resting with status '2', while
    // row 5 has filled and shows '8'.
    EXPECT_EQ(unpacked(page1[4].as<COrderField>().EntrustNo), early);
    EXPECT_EQ(page1[4].as<COrderField>().Status, '2');
    EXPECT_EQ(page1[5].as<COrderField>().Status, '8');

    auto page2 = query(getFieldBytes(page1.back().as<COrderField>().PositionStr), 2);
    ASSERT_EQ(page2.size(), 500u);
    // The second page starts after the last row of the first.
    EXPECT_GT(unpacked(page2.front().as<COrderField>().EntrustNo), unpacked(page1.back().as<COrderField>().EntrustNo));
    auto page3 = query(getFieldBytes(page2.back().as<COrderField>().PositionStr), 3);
    // 1200 orders make pages of 500, 500 and 200. Asking past the last row returns one null
    // record.
    ASSERT_EQ(page3.size(), 200u);
    auto page4 = query(getFieldBytes(page3.back().as<COrderField>().PositionStr), 4);
    ASSERT_EQ(page4.size(), 1u);
    EXPECT_FALSE(page4[0].hasRecord);

    // A client that stopped its position before the working order asks again
    // from there and sees the order's new state.
    book(m, 2899, 2900, 10);
    ASSERT_TRUE(waitStatus(c, early, '8'));
    // Asking again from the fourth row's position returns the fifth order first, now showing '8'
    // after the new book filled it.
    auto again = query(getFieldBytes(page1[3].as<COrderField>().PositionStr), 5);
    EXPECT_EQ(unpacked(again.front().as<COrderField>().EntrustNo), early);
    EXPECT_EQ(again.front().as<COrderField>().Status, '8');
}

// Orders and trades that arrive between the pages of a query come after the
// rows already sent: every row is answered exactly once, in order, and each
// trade carries its order's traded volume up to that trade.
TEST_F(EndToEnd, PagesResumeAfterTheLastRowSentWhileTheListsGrow) {
    TraderClient c;
    logIn(c);
    const QString m = QStringLiteral("m2602");
    int requestId = 100;
    // Each order takes three levels of the book: three trades, totals 10, 20, 25.
    auto fillOrder = [&] {
        book(m, 3000, 3001, 10);
        const int trades = int(c.spi.named("OnRtnFuncQhRealPush").size());
        ASSERT_EQ(insertAndWait(c, m, '1', '1', 25, 3003, ++requestId).error, 0);
        ASSERT_TRUE(c.spi.waitFor([&](const std::vector<Callback>&) {
            return int(c.spi.named("OnRtnFuncQhRealPush").size()) == trades + 3;
        }));
    };
    struct Row {
        int orderNo;
        QString tradeId;
        int total;
    };
    // Sends one orders or trades query of 2 rows from the given position and records each row. It
    // returns the last row's position, or an empty one when the answer held only a null record.
    auto page = [&](bool trades, const QByteArray& position, std::vector<Row>& seen) {
        const int id = ++requestId;
        const char* name = trades ? "OnRspFuncTradeQry" : "OnRspFuncOrderQry";
        if (trades) {
            CTradeQryReqField q{};
            q.RowsPerAnswer = 2;
            setFieldBytes(q.PositionStr, position);
            c.api->ReqFuncTradeQry(&q, id);
        } else {
            COrderQryReqField q{};
            q.RowsPerAnswer = 2;
            setFieldBytes(q.PositionStr, position);
            c.api->ReqFuncOrderQry(&q, id);
        }
        EXPECT_TRUE(c.spi.waitAnswer(name, id));
        QByteArray last;
        for (const Callback& a : c.spi.named(name, id)) {
            if (!a.hasRecord) continue;
            if (trades) {
                const auto r = a.as<CTradeField>();
                seen.push_back({unpacked(r.EntrustNo), getField(r.RealNo), unpacked(r.TotalRealAmount)});
                last = getFieldBytes(r.PositionStr);
            } else {
                const auto r = a.as<COrderField>();
                seen.push_back({unpacked(r.EntrustNo), QString(), 0});
                last = getFieldBytes(r.PositionStr);
            }
        }
        return last;
    };
    fillOrder();
    fillOrder();
    // Two orders are filled first, and a third fills after the first page. The loop follows
    // positions until an empty answer, stopping after 20 pages at most.
    for (const bool trades : {false, true}) {
        SCOPED_TRACE(trades ? "trades" : "orders");
        std::vector<Row> seen;
        QByteArray position;
        for (int n = 0; n < 20; ++n) {
            const QByteArray last = page(trades, position, seen);
            if (last.isEmpty()) break;
            position = last;
            if (n == 0) fillOrder();  // the list grows between the first and the second page
        }
        // The pushes give the expected list. For trades, every trade push counts. For orders, one
        // row is added each time the order number changes, since each order's three trades are
        // pushed together.
        std::vector<Row> expected;
        for (const Callback& p : c.spi.named("OnRtnFuncQhRealPush")) {
            const auto r = p.as<CQhRealPushField>();
            if (trades)
                expected.push_back({unpacked(r.EntrustNo), getField(r.RealNo), unpacked(r.TotalRealAmount)});
            else if (expected.empty() || expected.back().orderNo != unpacked(r.EntrustNo))
                expected.push_back({unpacked(r.EntrustNo), QString(), 0});
        }
        ASSERT_EQ(seen.size(), expected.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].orderNo, expected[i].orderNo) << i;
            EXPECT_EQ(seen[i].tradeId, expected[i].tradeId) << i;
            EXPECT_EQ(seen[i].total, expected[i].total) << i;
        }
    }
}

TEST_F(EndToEnd, PartialFillsThenTheRestWhenTheMarketCrosses) {
    TraderClient c;
    logIn(c);
    const QString m = QStringLiteral("m2602");
    book(m, 3000, 3001, 10);
    // Buying 25 at 3002 against 10 lots a level takes 10 at 3001 and 10 at 3002; 5 lots stay
    // working.
    Callback answer = insertAndWait(c, m, '1', '1', 25, 3002, 11);
    ASSERT_EQ(answer.error, 0);
    const int no = answer.as<COrderinsertRspField>().EntrustNo;
    ASSERT_GT(no, 0);
    // Waits for the two trade pushes of those fills; the order pushes show '2' on acceptance, then
    // '7' for each fill.
    ASSERT_TRUE(c.spi.waitFor([&](const std::vector<Callback>&) { return c.spi.named("OnRtnFuncQhRealPush").size() >= 2; }));
    EXPECT_EQ(pushStatuses(c, no), (std::vector<char>{'2', '7', '7'}));

    // The answer arrives before the pushes of its order.
    auto all = c.spi.snapshot();
    auto pos = [&](const std::string& name) {
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].name == name)
                return i;
        return all.size();
    };
    EXPECT_LT(pos("OnRspFuncOrderinsert"), pos("OnRtnFuncQhEntrustPush"));
    EXPECT_LT(pos("OnRtnFuncQhEntrustPush"), pos("OnRtnFuncQhRealPush"));

    auto trades = c.spi.named("OnRtnFuncQhRealPush");
    EXPECT_EQ(unpacked(trades[0].as<CQhRealPushField>().RealAmount), 10);
    EXPECT_DOUBLE_EQ(trades[0].as<CQhRealPushField>().RealPrice, 3001);
    // The second trade brings the total to 20 and leaves 5 of the 25 lots remaining.
    EXPECT_EQ(unpacked(trades[1].as<CQhRealPushField>().TotalRealAmount), 20);
    EXPECT_EQ(unpacked(trades[1].as<CQhRealPushField>().RemainAmount), 5);

    // The new ask 2999 is below the order's 3002, so the remaining 5 lots fill in a third trade.
    book(m, 2998, 2999, 10);
    ASSERT_TRUE(waitStatus(c, no, '8'));
    EXPECT_TRUE(c.spi.waitFor([&](const std::vector<Callback>&) { return c.spi.named("OnRtnFuncQhRealPush").size() == 3; }));

    CInvestorpositionQryReqField pq{};
    pq.QueryKind = '1';
    c.api->ReqFuncInvestorpositionQry(&pq, 0);
    ASSERT_TRUE(c.spi.waitAnswer("OnRspFuncInvestorpositionQry", 0));
    auto p = c.spi.named("OnRspFuncInvestorpositionQry", 0).back().as<CInvestorpositionField>();
    // All 25 lots are held on the buy side, and all were opened today.
    EXPECT_EQ(unpacked(p.TotalHold), 25);
    EXPECT_EQ(unpacked(p.TodayHold), 25);
    EXPECT_EQ(p.EntrustBS, '1');
}

// A position closed to zero during the day is still answered, with zero
// volume, so that a client replaces its earlier copy instead of keeping it.
TEST_F(EndToEnd, PositionClosedDuringTheDayIsAnsweredWithZeroVolume) {
    TraderClient c;
    logIn(c);
    const QString m = QStringLiteral("m2602");
    book(m, 3000, 3001, 10);
    Callback open = insertAndWait(c, m, '1', '1', 3, 3001, 21);
    ASSERT_EQ(open.error, 0);
    ASSERT_TRUE(waitStatus(c, open.as<COrderinsertRspField>().EntrustNo, '8'));
    // Selling 3 to close at 3000 meets the bid 3000 and fills at once.
    Callback close = insertAndWait(c, m, '2', '2', 3, 3000, 22);
    ASSERT_EQ(close.error, 0);
    ASSERT_TRUE(waitStatus(c, close.as<COrderinsertRspField>().EntrustNo, '8'));

    CInvestorpositionQryReqField pq{};
    pq.QueryKind = '1';
    c.api->ReqFuncInvestorpositionQry(&pq, 23);
    ASSERT_TRUE(c.spi.waitAnswer("OnRspFuncInvestorpositionQry", 23));
    int rows = 0;
    for (const auto& a : c.spi.named("OnRspFuncInvestorpositionQry", 23)) {
        if (!a.hasRecord) continue;
        const auto p = a.as<CInvestorpositionField>();
        if (getField(p.ContractCode) != m) continue;
        ++rows;
        EXPECT_EQ(unpacked(p.TotalHold), 0);
        EXPECT_EQ(unpacked(p.TodayHold), 0);
    }
    // Exactly one row for m2602 comes back, not none and not two.
    EXPECT_EQ(rows, 1);
}

TEST_F(EndToEnd, CancelAndCancelRacingAFill) {
    TraderClient c;
    logIn(c);
    const QString m = QStringLiteral("m2602");
    book(m, 3000, 3001, 10);

    // A buy at 2990 rests below the ask 3001. The cancel is sent with the order number as its
    // request id, answered without error, and the order ends with status '6'.
    const int a = insertAndWait(c, m, '1', '1', 2, 2990, 21).as<COrderinsertRspField>().EntrustNo;
    COrderactionReqField x{};
    x.EntrustNo = a;
    c.api->ReqFuncOrderaction(&x, a);
    ASSERT_TRUE(c.spi.waitAnswer("OnRspFuncOrderaction", a));
    EXPECT_EQ(c.spi.named("OnRspFuncOrderaction", a).back().error, 0);
    ASSERT_TRUE(waitStatus(c, a, '6'));

    // The fill wins the race: its pushes come first, then the refused cancel.
    const int b = insertAndWait(c, m, '1', '1', 2, 2990, 22).as<COrderinsertRspField>().EntrustNo;
    // The next cancel loses to a fill: the order fills, pushes '2' then '8', and the cancel is
    // refused as too late.
    counter->engine().raceNextCancel();
    x.EntrustNo = b;
    c.api->ReqFuncOrderaction(&x, b);
    ASSERT_TRUE(c.spi.waitAnswer("OnRspFuncOrderaction", b));
    auto cancel = c.spi.named("OnRspFuncOrderaction", b).back();
    EXPECT_EQ(cancel.error, err::CancelTooLate);
    EXPECT_EQ(pushStatuses(c, b), (std::vector<char>{'2', '8'}));
    auto all = c.spi.snapshot();
    std::size_t fillAt = 0, answerAt = 0;
    // Keeps the last index of each kind for order b. If either is missing, its index stays 0 and
    // the ordering check fails.
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].name == "OnRtnFuncQhRealPush" && all[i].as<CQhRealPushField>().EntrustNo == b)
            fillAt = i;
        if (all[i].name == "OnRspFuncOrderaction" && all[i].requestId == b)
            answerAt = i;
    }
    EXPECT_LT(fillAt, answerAt);
}

TEST_F(EndToEnd, CloseTodayRefusalOnF3) {
    TraderClient c;
    logIn(c);
    const QString cu = QStringLiteral("cu2602");
    const Instrument& i = inst(cu);
    // The book is set at the previous settlement price and one tick above; the open buys 2 lots at
    // that ask and fills.
    book(cu, i.preSettle, i.preSettle + i.tick, 50);
    auto open = insertAndWait(c, cu, '1', '1', 2, i.preSettle + i.tick, 31);
    ASSERT_EQ(open.error, 0);
    ASSERT_TRUE(waitStatus(c, open.as<COrderinsertRspField>().EntrustNo, '8'));

    // Offset '2' closes yesterday's lots. The account holds only today's, so the close is refused
    // as NotEnoughHistory, with a message and no record.
    auto closeHistory = insertAndWait(c, cu, '2', '2', 1, i.preSettle, 32);
    EXPECT_EQ(closeHistory.error, err::NotEnoughHistory);
    EXPECT_FALSE(closeHistory.hasRecord);
    EXPECT_FALSE(closeHistory.message.isEmpty());

    // Offset '4' closes today's lots, and both fill at the bid.
    auto closeToday = insertAndWait(c, cu, '2', '4', 2, i.preSettle, 33);
    ASSERT_EQ(closeToday.error, 0);
    ASSERT_TRUE(waitStatus(c, closeToday.as<COrderinsertRspField>().EntrustNo, '8'));
}

TEST_F(EndToEnd, PushesFollowOnlyTheirAccount) {
    TraderClient a, b;
    logIn(a, "10001", "demo-1");
    logIn(b, "10002", "demo-2");
    const QString m = QStringLiteral("m2602");
    book(m, 3000, 3001, 10);
    insertAndWait(a, m, '1', '1', 1, 3001, 41);
    ASSERT_TRUE(a.spi.waitFor([&](const std::vector<Callback>&) { return !a.spi.named("OnRtnFuncQhRealPush").empty(); }));
    // Account 10002 receives no push of 10001's fill within 300 ms.
    EXPECT_FALSE(b.spi.waitFor([&](const std::vector<Callback>&) { return !b.spi.named("OnRtnFuncQhEntrustPush").empty(); }, 300));

    // Control: the next pushes of 10001 go to 10002 as well.
    counter->faults().copyPushes(QStringLiteral("10001"), QStringLiteral("10002"), 2);
    insertAndWait(a, m, '1', '1', 1, 2990, 42);
    EXPECT_TRUE(b.spi.waitFor([&](const std::vector<Callback>&) { return !b.spi.named("OnRtnFuncQhEntrustPush").empty(); }));
    EXPECT_EQ(getField(b.spi.named("OnRtnFuncQhEntrustPush")[0].as<CQhEntrustPushField>().FundAccount),
              QStringLiteral("10001"));
}

TEST_F(EndToEnd, DuplicatedAndReorderedPushes) {
    TraderClient c;
    logIn(c);
    const QString m = QStringLiteral("m2602");
    book(m, 3000, 3001, 10);
    // The next push goes out twice, so the resting order's first status reaches the client twice.
    counter->faults().duplicateNextPushes(1);
    const int a = insertAndWait(c, m, '1', '1', 1, 2990, 51).as<COrderinsertRspField>().EntrustNo;
    ASSERT_TRUE(c.spi.waitFor([&](const std::vector<Callback>&) { return pushStatuses(c, a).size() == 2; }));
    EXPECT_EQ(pushStatuses(c, a), (std::vector<char>{'2', '2'}));

    // Fill push held back behind the next one: the order push of the fill
    // ("8") arrives after its trade push.
    counter->faults().reorderNextPush();
    // reorderNextPush holds the next push back behind the one after it. The new ask 2990 meets the
    // resting buy at 2990, so its order push '8' arrives after its trade push.
    book(m, 2989, 2990, 10);
    ASSERT_TRUE(waitStatus(c, a, '8'));
    auto all = c.spi.snapshot();
    std::size_t orderAt = 0, tradeAt = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].name == "OnRtnFuncQhEntrustPush" && all[i].as<CQhEntrustPushField>().Status == '8')
            orderAt = i;
        if (all[i].name == "OnRtnFuncQhRealPush")
            tradeAt = i;
    }
    EXPECT_GT(orderAt, tradeAt);
}

TEST_F(EndToEnd, DelayedAnswersKeepTheirOrder) {
    TraderClient c;
    logIn(c);
    // Every answer waits 150 ms, so the first is not there after 50 ms. The two funds records, one
    // per currency, still arrive before the system login answer.
    counter->faults().setAnswerDelayMs(150);
    CKestrinEmptyReqField e{};
    c.api->ReqFuncTradingaccountQry(&e, 1);
    c.api->ReqFuncSysLogin(&e, 2);
    EXPECT_FALSE(c.spi.waitAnswer("OnRspFuncTradingaccountQry", 1, 50));
    ASSERT_TRUE(c.spi.waitAnswer("OnRspFuncSysLogin", 2, 3000));
    auto all = c.spi.snapshot();
    std::vector<std::string> names;
    for (const auto& x : all)
        if (x.name != "OnFrontConnected" && x.name != "OnRspFuncClientLogin")
            names.push_back(x.name);
    EXPECT_EQ(names, (std::vector<std::string>{"OnRspFuncTradingaccountQry", "OnRspFuncTradingaccountQry",
                                               "OnRspFuncSysLogin"}));
}

// A held answer is computed when its request comes in and goes out only on
// release, after the answers of later requests.
TEST_F(EndToEnd, HeldAnswersWaitForReleaseWhileLaterAnswersGoOn) {
    TraderClient c;
    logIn(c);
    // Funds answers are computed when the request arrives but kept back until release.
    counter->faults().holdAnswersOf(FID::FuncTradingaccountQry);
    CKestrinEmptyReqField e{};
    const double before = counter->engine().funds(QStringLiteral("10001")).balance();
    c.api->ReqFuncTradingaccountQry(&e, 1);
    c.api->ReqFuncSysLogin(&e, 2);
    // Requests are handled in order: the funds were answered (and kept) first.
    ASSERT_TRUE(c.spi.waitAnswer("OnRspFuncSysLogin", 2, 5000));
    EXPECT_TRUE(c.spi.named("OnRspFuncTradingaccountQry", 1).empty());
    // The held count is of records, so the release reply must report the same number.
    const int held = counter->faults().heldAnswerCount();  // a record per currency
    EXPECT_GE(held, 1);
    // The deposit comes after the held answer was computed, so the released answer must still show
    // the old balance.
    counter->engine().deposit(QStringLiteral("10001"), 1000);

    EXPECT_EQ(counter->command(QStringLiteral("release")), QStringLiteral("OK %1").arg(held));
    ASSERT_TRUE(c.spi.waitAnswer("OnRspFuncTradingaccountQry", 1, 5000));
    EXPECT_EQ(unpacked(c.spi.named("OnRspFuncTradingaccountQry", 1).front().as<CTradingaccountField>().CurrentBalance), before);
    // Released: the next answer is not held, and sees the deposit.
    c.api->ReqFuncTradingaccountQry(&e, 3);
    ASSERT_TRUE(c.spi.waitAnswer("OnRspFuncTradingaccountQry", 3, 5000));
    EXPECT_EQ(unpacked(c.spi.named("OnRspFuncTradingaccountQry", 3).front().as<CTradingaccountField>().CurrentBalance),
              before + 1000);
}

// --- Connection control and day roll ----------------------------------------------

class NoticeClient : public net::ClientHandler {
public:
    // Each callback records under mu and wakes waiters on cv; tests read these fields while
    // holding the same mutex.
    void onConnected() override {
        std::lock_guard g(mu);
        connected = true;
        cv.notify_all();
    }
    void onFrame(net::Frame& f) override {
        std::lock_guard g(mu);
        frames.push_back(f);
        cv.notify_all();
    }
    void onDisconnected(int reason, const std::string&) override {
        std::lock_guard g(mu);
        // Stores the reason; 0 means no disconnection yet, so waiters test for non-zero.
        disconnected = reason;
        cv.notify_all();
    }
    std::mutex mu;
    std::condition_variable cv;
    bool connected = false;
    int disconnected = 0;
    std::vector<net::Frame> frames;
};

TEST_F(EndToEnd, DroppedConnectionCarriesItsReason) {
    TraderClient c;
    logIn(c);
    TraderClient other;
    logIn(other, "10002", "demo-2");
    // Drops only 10001's connections, one here; 10002's stays open through the 300 ms check below.
    EXPECT_EQ(counter->dropConnections(QStringLiteral("10001"), 7, QStringLiteral("管理员断开连接")), 1);
    ASSERT_TRUE(c.spi.waitFor([](const std::vector<Callback>& cs) {
        for (const auto& x : cs)
            if (x.name == "OnFrontDisconnected")
                return true;
        return false;
    }));
    EXPECT_FALSE(other.spi.waitFor([](const std::vector<Callback>& cs) {
        for (const auto& x : cs)
            if (x.name == "OnFrontDisconnected")
                return true;
        return false;
    }, 300));

    // On the wire the close is announced with the reason and its text.
    NoticeClient raw;
    net::ClientConnection conn(&raw);
    net::ClientSettings s;
    s.address = counter->tradeAddress().toStdString();
    ASSERT_TRUE(conn.start(s));
    {
        std::unique_lock lk(raw.mu);
        ASSERT_TRUE(raw.cv.wait_for(lk, std::chrono::seconds(5), [&] { return raw.connected; }));
    }
    // The counter has taken the raw connection (and let go of the dropped one).
    for (int i = 0; i < 500 && counter->trading().connectionCount() != 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(counter->trading().connectionCount(), 2);
    // An empty account drops every connection, two here. The raw client receives exactly one
    // frame, the notice, before the close.
    EXPECT_EQ(counter->dropConnections(QString(), 9, QStringLiteral("柜台维护")), 2);
    std::unique_lock lk(raw.mu);
    ASSERT_TRUE(raw.cv.wait_for(lk, std::chrono::seconds(5), [&] { return raw.disconnected != 0; }));
    ASSERT_EQ(raw.frames.size(), 1u);
    EXPECT_EQ(raw.frames[0].functionId, std::uint32_t(kDisconnectNoticeFunction));
    std::int32_t reason = 0;
    QByteArray text;
    ASSERT_TRUE(net::decodeDisconnectNotice(raw.frames[0].record, reason, text));
    EXPECT_EQ(reason, 9);
    // The notice text travels GBK-encoded.
    EXPECT_EQ(fromGbk(text), QStringLiteral("柜台维护"));
}

TEST_F(EndToEnd, DayRoll) {
    TraderClient c;
    logIn(c);
    const QString m = QStringLiteral("m2602");
    book(m, 3000, 3001, 10);
    // 3 lots fill at 3001, and a 1-lot buy at 2900 rests.
    insertAndWait(c, m, '1', '1', 3, 3001, 61);
    const int resting = insertAndWait(c, m, '1', '1', 1, 2900, 62).as<COrderinsertRspField>().EntrustNo;
    // The roll answers with the new trading day and cancels the resting order, which is pushed as
    // status '6'.
    ASSERT_EQ(counter->command(QStringLiteral("roll")), QStringLiteral("OK 20260106"));
    ASSERT_TRUE(waitStatus(c, resting, '6'));

    CKestrinEmptyReqField e{};
    c.api->ReqFuncSysLogin(&e, 1);
    ASSERT_TRUE(c.spi.waitAnswer("OnRspFuncSysLogin", 1));
    EXPECT_EQ(unpacked(c.spi.named("OnRspFuncSysLogin", 1).back().as<CSysLoginRspField>().TradeDate), 20260106);

    CInvestorpositionQryReqField pq{};
    pq.QueryKind = '1';
    c.api->ReqFuncInvestorpositionQry(&pq, 2);
    ASSERT_TRUE(c.spi.waitAnswer("OnRspFuncInvestorpositionQry", 2));
    auto p = c.spi.named("OnRspFuncInvestorpositionQry", 2).back().as<CInvestorpositionField>();
    // After the roll, the 3 lots are yesterday's and none are today's.
    EXPECT_EQ(unpacked(p.TotalHold), 3);
    EXPECT_EQ(unpacked(p.YesterdayHold), 3);
    EXPECT_EQ(unpacked(p.TodayHold), 0);

    COrderQryReqField oq{};
    oq.RowsPerAnswer = 500;
    c.api->ReqFuncOrderQry(&oq, 3);
    ASSERT_TRUE(c.spi.waitAnswer("OnRspFuncOrderQry", 3));
    // The new day has no orders: the query answers with one null record.
    EXPECT_FALSE(c.spi.named("OnRspFuncOrderQry", 3).back().hasRecord);
}

// --- Market data ------------------------------------------------------------------

class MdRecorder final : public IKestrinMdSpi {
public:
    // Every callback records through note, which holds mu and wakes waitFor.
    void OnFrontConnected() override { note([&] { connected = true; }); }
    void OnRspSubMarketData(const char* code, const TRspInfo* info) override {
        // A null code is kept as an empty string, and a missing info as error 0.
        note([&] { answers.push_back({code ? code : "", info ? info->ErrorID : 0}); });
    }
    void OnRspSubCombineMarketData(const char* code, const TRspInfo* info) override {
        note([&] { answers.push_back({code ? code : "", info ? info->ErrorID : 0}); });
    }
    void OnRspUnSubMarketData(const char* code, const TRspInfo* info) override {
        note([&] { answers.push_back({code ? code : "", info ? info->ErrorID : 0}); });
    }
    void OnRtnSingleHq(const CKestrinSingleHqField* q) override {
        note([&] { singles.push_back(*q); });
    }
    void OnRtnCombineHq(const CKestrinCombineHqField* q) override {
        note([&] { combos.push_back(*q); });
    }
    template <class F>
    void note(F f) {
        std::lock_guard g(mu);
        f();
        cv.notify_all();
    }
    template <class P>
    bool waitFor(P p, int ms = 5000) {
        std::unique_lock lk(mu);
        return cv.wait_for(lk, std::chrono::milliseconds(ms), p);
    }
    int singlesOf(const char* code) {
        std::lock_guard g(mu);
        int n = 0;
        for (const auto& q : singles)
            n += getField(q.ContractCode) == QLatin1String(code);
        return n;
    }
    std::recursive_mutex mu;  // predicates of waitFor may call singlesOf()
    // condition_variable_any is used because std::condition_variable cannot wait on a recursive
    // mutex.
    std::condition_variable_any cv;
    bool connected = false;
    std::vector<std::pair<std::string, int>> answers;
    std::vector<CKestrinSingleHqField> singles;
    std::vector<CKestrinCombineHqField> combos;
};

// A market-data client connected to the counter's front; null on failure.
IKestrinMdApi* connectMd(MdRecorder& spi, const QString& address) {
    IKestrinMdApi* md = nullptr;
    // Creates the client, points it at the address and waits for OnFrontConnected. On any failure,
    // the spi is detached and the client released, so no callback reaches spi afterwards.
    if (CreateKestrinMdApi("", 0, &md) != 0) return nullptr;
    md->RegisterFront(address.toLatin1().constData(), 0);
    md->RegisterSpi(&spi);
    TProxyInfo proxy;
    CSafeLevelInfo safe;
    if (md->Init(&proxy, &safe) != 0 || !spi.waitFor([&] { return spi.connected; })) {
        md->RegisterSpi(nullptr);
        md->Release();
        return nullptr;
    }
    return md;
}

TEST_F(EndToEnd, MarketDataSnapshotsAndPushesOnlyForSubscribedCodes) {
    MdRecorder spi;
    IKestrinMdApi* md = connectMd(spi, counter->mdAddress());
    ASSERT_NE(md, nullptr);

    QByteArray a = "m2602", b = "cu2602", bad = "nosuch", combo = "SP m2602&m2603";
    char* singles[] = {a.data(), b.data(), bad.data()};
    // Three single codes and one combination give four answers. nosuch is refused with a non-zero
    // error, and each known code gets one snapshot on subscription.
    ASSERT_EQ(md->SubscribeMarketData(singles, 2, 3, 0), 0);
    char* combos[] = {combo.data()};
    ASSERT_EQ(md->SubscribeCombineMarketData(combos, 0, 1, 0), 0);
    ASSERT_TRUE(spi.waitFor([&] { return spi.answers.size() == 4 && spi.combos.size() == 1; }));
    EXPECT_EQ(spi.answers[2].first, "nosuch");
    EXPECT_NE(spi.answers[2].second, 0);
    EXPECT_EQ(spi.singlesOf("m2602"), 1);  // snapshot on subscribe
    EXPECT_EQ(spi.singlesOf("cu2602"), 1);
    EXPECT_EQ(getField(spi.combos[0].ArbitCode), QString::fromLatin1(combo));

    // A move of a subscribed leg pushes it and its combination; others stay quiet.
    counter->movePrice(QStringLiteral("m2602"), 3020);
    counter->movePrice(QStringLiteral("y2602"), 8100);
    ASSERT_TRUE(spi.waitFor([&] { return spi.singlesOf("m2602") == 2 && spi.combos.size() == 2; }));
    EXPECT_EQ(spi.singlesOf("y2602"), 0);
    {
        std::lock_guard g(spi.mu);
        EXPECT_DOUBLE_EQ(spi.singles.back().LastPrice, 3020);
        // The pushed quote carries volume at its best bid.
        EXPECT_EQ(spi.singles.back().Levels[0].BidVolume > 0, true);
    }

    char* drop[] = {a.data()};
    // The fifth answer is the unsubscribe. After it, a move of m2602 pushes nothing, and the push
    // for cu2602 shows that both moves were handled.
    ASSERT_EQ(md->UnSubscribeMarketData(drop, 0, 1, 0), 0);
    ASSERT_TRUE(spi.waitFor([&] { return spi.answers.size() == 5; }));
    counter->movePrice(QStringLiteral("m2602"), 3030);
    counter->movePrice(QStringLiteral("cu2602"), 75100);
    ASSERT_TRUE(spi.waitFor([&] { return spi.singlesOf("cu2602") == 2; }));
    EXPECT_EQ(spi.singlesOf("m2602"), 2);
    // The spi is detached before release, so no callback arrives while the recorder goes out of
    // scope.
    md->RegisterSpi(nullptr);
    md->Release();
}

// Every trade moves its contract's quote at once: volume, turnover (with the
// multiplier), last price and open interest; the average price is per unit,
// as an exchange feed sends it.
TEST_F(EndToEnd, TradesMoveTheirContractsQuote) {
    MdRecorder spi;
    IKestrinMdApi* md = connectMd(spi, counter->mdAddress());
    ASSERT_NE(md, nullptr);
    const QString m = QStringLiteral("m2602");
    const int multiplier = inst(m).multiplier;
    // The multiplier is above 1, so a turnover or average computed without it would differ.
    ASSERT_GT(multiplier, 1);
    book(m, 3000, 3001, 10);
    QByteArray code = m.toLatin1();
    char* codes[] = {code.data()};
    ASSERT_EQ(md->SubscribeMarketData(codes, 0, 1, 0), 0);
    ASSERT_TRUE(spi.waitFor([&] { return spi.singlesOf("m2602") == 1; }));
    // Copied under the lock as the baseline for volume, turnover and open interest.
    const CKestrinSingleHqField before = [&] {
        std::lock_guard g(spi.mu);
        return spi.singles.back();
    }();

    TraderClient c;
    logIn(c);
    struct Step {
        char direction, offset;
        int volume;
        double price;      // crosses the book
        double fillPrice;  // the best opposite price
        int openInterest;  // change
    };
    // The buy opens 3 lots at the ask 3001, raising open interest by 3. The sell closes 2 lots at
    // the bid 3000, lowering it by 2.
    const Step steps[] = {{'1', '1', 3, 3002, 3001, +3}, {'2', '2', 2, 2999, 3000, -2}};
    int volume = before.Volume, interest = before.OpenInterest;
    double turnover = before.Turnover;
    int requestId = 40;
    for (const Step& st : steps) {
        SCOPED_TRACE(st.direction);
        const int seen = spi.singlesOf("m2602");
        ASSERT_EQ(insertAndWait(c, m, st.direction, st.offset, st.volume, st.price, ++requestId).error, 0);
        // Waits for a push that already shows this step's volume.
        ASSERT_TRUE(spi.waitFor([&] {
            std::lock_guard g(spi.mu);
            return spi.singlesOf("m2602") > seen && spi.singles.back().Volume == volume + st.volume;
        }));
        volume += st.volume;
        // Turnover grows by fill price × lots × multiplier, so step one adds 3001 × 3 ×
        // multiplier. The average price is turnover / volume / multiplier.
        turnover += st.fillPrice * st.volume * multiplier;
        interest += st.openInterest;
        std::lock_guard g(spi.mu);
        const CKestrinSingleHqField& q = spi.singles.back();
        EXPECT_DOUBLE_EQ(q.LastPrice, st.fillPrice);
        EXPECT_DOUBLE_EQ(q.Turnover, turnover);
        EXPECT_EQ(unpacked(q.OpenInterest), interest);
        EXPECT_NEAR(q.AveragePrice, turnover / volume / multiplier, 1e-9);
        EXPECT_GT(unpacked(q.AveragePrice), 2000);  // a price, not a price times the multiplier
        EXPECT_LT(unpacked(q.AveragePrice), 4000);
    }
    md->RegisterSpi(nullptr);
    md->Release();
}

TEST_F(EndToEnd, ASubscriptionBeyondTheCapIsCutAndTheExcessRefused) {
    NoticeClient raw;
    net::ClientConnection conn(&raw);
    net::ClientSettings s;
    s.address = counter->mdAddress().toStdString();
    ASSERT_TRUE(conn.start(s));
    {
        std::unique_lock lk(raw.mu);
        ASSERT_TRUE(raw.cv.wait_for(lk, std::chrono::seconds(5), [&] { return raw.connected; }));
    }
    // A known code three times (answered once), then unknown codes past the cap.
    std::vector<std::string> codes = {"m2602", "m2602", "m2602"};
    // Three copies of m2602, answered once, are followed by kMaxCodesPerRequest + 5 unknown codes.
    for (std::size_t n = 0; n < net::kMaxCodesPerRequest + 5; ++n) codes.push_back("x" + std::to_string(n));
    const QByteArray record = net::encodeCodeList(codes);
    ASSERT_TRUE(conn.send(net::Frame::request(std::uint32_t(FID::MdSubscribe), 1, record.constData(), std::size_t(record.size()))));

    // The lock is held while waiting; the connection's thread appends frames under the same mutex.
    std::unique_lock lk(raw.mu);
    const auto answered = [&] {
        for (const auto& f : raw.frames)
            if (f.kind == net::FrameKind::Answer && f.last) return true;
        return false;
    };
    ASSERT_TRUE(raw.cv.wait_for(lk, std::chrono::seconds(30), answered));
    std::vector<net::Frame> answers;
    for (const auto& f : raw.frames)
        if (f.kind == net::FrameKind::Answer) answers.push_back(f);
    // One answer per distinct code up to the cap, then a single refusal with TooManyCodes and no
    // record for the rest.
    ASSERT_EQ(answers.size(), net::kMaxCodesPerRequest + 1) << "each code once up to the cap, then one refusal";
    EXPECT_EQ(answers.front().info.errorId, 0) << "m2602";
    EXPECT_EQ(answers.back().info.errorId, err::TooManyCodes);
    EXPECT_FALSE(answers.back().hasRecord);
    // Released before stop so the connection's thread can take mu to report the close.
    lk.unlock();
    conn.stop();
}

TEST_F(EndToEnd, RestartKeepsOrdersPositionsAndPasswords) {
    const QString m = QStringLiteral("m2602");
    int working = 0;
    {
        TraderClient c;
        logIn(c);
        book(m, 3000, 3001, 10);
        insertAndWait(c, m, '1', '1', 2, 3001, 1);
        // This 1-lot buy at 2950 rests below the ask 3001.
        working = insertAndWait(c, m, '1', '1', 1, 2950, 2).as<COrderinsertRspField>().EntrustNo;
        ASSERT_TRUE(waitStatus(c, working, '2'));
    }
    CounterConfig cfg;
    cfg.tradeDate = 20260107;  // ignored: the database has its own trading day
    cfg.quoteIntervalMs = 0;
    AccountConfig changed = account("10001", "another-password");  // a demo password never overrides
    cfg.accounts = {changed};
    // Stopped before the new counter opens the same home and database.
    counter->stop();
    counter = std::make_unique<SimulatedCounter>(cfg, home.path());
    QString error;
    ASSERT_TRUE(counter->start(&error)) << error.toStdString();
    EXPECT_EQ(counter->engine().tradeDate(), kTradeDate);

    TraderClient c;
    logIn(c, "10001", "demo-1");
    COrderQryReqField oq{};
    oq.RowsPerAnswer = 500;
    c.api->ReqFuncOrderQry(&oq, 3);
    ASSERT_TRUE(c.spi.waitAnswer("OnRspFuncOrderQry", 3));
    auto orders = c.spi.named("OnRspFuncOrderQry", 3);
    // Both orders come back: the filled one with '8' and the working one with '2'.
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].as<COrderField>().Status, '8');
    EXPECT_EQ(unpacked(orders[1].as<COrderField>().EntrustNo), working);
    EXPECT_EQ(orders[1].as<COrderField>().Status, '2');

    // The working order still works after the restart.
    book(m, 2949, 2950, 10);
    ASSERT_TRUE(waitStatus(c, working, '8'));
    CInvestorpositionQryReqField pq{};
    pq.QueryKind = '1';
    c.api->ReqFuncInvestorpositionQry(&pq, 4);
    ASSERT_TRUE(c.spi.waitAnswer("OnRspFuncInvestorpositionQry", 4));
    EXPECT_EQ(unpacked(c.spi.named("OnRspFuncInvestorpositionQry", 4).back().as<CInvestorpositionField>().TotalHold), 3);
}

TEST_F(EndToEnd, AdminCommandsAreCheckedAndReported) {
    const struct {
        const char* line;
        const char* replyPrefix;
    } cases[] = {
        {"price m2602 3050", "OK m2602 3050"},
        {"price nosuch 1", "ERR"},
        {"refuse 338202 330007", "OK"},
        {"refuse x y", "ERR"},
        {"delay -1", "ERR"},
        {"hold x", "ERR"},
        {"release", "OK 0"},
        {"status", "OK date=20260105"},
        {"fly away", "ERR unknown command"},
    };
    // Only the start of each reply is checked, for instance "OK date=20260105" for status.
    for (const auto& k : cases)
        EXPECT_TRUE(counter->command(QString::fromLatin1(k.line)).startsWith(QLatin1String(k.replyPrefix))) << k.line;
}

}  // namespace pravex::counter::test

namespace pravex::counter::test {

// Loads the sample from the source tree, moves its fronts in process and stops the quotes, then
// logs in its demo accounts on one connection. 100003 is refused as not normal, 100004 logs in
// with LoginKind '2', 100002 is asked to confirm its bill, and 100001 gets rights 785-. The admin
// port stays 0.
TEST(SampleConfiguration, DemoAccountsLogInAsDocumented) {
    CounterConfig cfg;
    QString error;
    ASSERT_TRUE(CounterConfig::load(pravex::test::sourceDir() + QStringLiteral("/res/counter/counter.ini"), cfg, &error))
        << error.toStdString();
    cfg.useInProcessFronts();
    cfg.quoteIntervalMs = 0;
    pravex::test::TempHome home;
    SimulatedCounter counter(cfg, home.path());
    ASSERT_TRUE(counter.start(&error)) << error.toStdString();
    TraderClient c;
    ASSERT_TRUE(c.connect(counter.tradeAddress()));
    EXPECT_EQ(c.login(QStringLiteral("100003"), QStringLiteral("demo100003")), 200503);
    CClientLoginRspField weak;
    ASSERT_EQ(c.login(QStringLiteral("100004"), QStringLiteral("demo100004"), &weak), 0);
    EXPECT_EQ(weak.LoginKind, '2');
    CClientLoginRspField rsp;
    ASSERT_EQ(c.login(QStringLiteral("100002"), QStringLiteral("demo100002"), &rsp), 0);
    EXPECT_EQ(rsp.NeedConfirmBill, '1');
    ASSERT_EQ(c.login(QStringLiteral("100001"), QStringLiteral("demo100001"), &rsp), 0);
    EXPECT_EQ(getField(rsp.Rights), QStringLiteral("785-"));
    EXPECT_EQ(counter.adminPort(), 0);
}

TEST(SampleConfiguration, TheAdminFrontStartsOnlyWithATokenOfItsOwn) {
    CounterConfig cfg;
    QString error;
    ASSERT_TRUE(CounterConfig::load(pravex::test::sourceDir() + QStringLiteral("/res/counter/counter.ini"), cfg, &error))
        << error.toStdString();
    // An in-memory database and free ports let each case start a counter without files or fixed
    // ports.
    cfg.database = QStringLiteral(":memory:");
    cfg.tradePort = cfg.mdPort = cfg.adminPort = 0;  // free ports
    cfg.quoteIntervalMs = 0;
    const struct {
        const char* name;
        QString token;
        bool starts;
    } cases[] = {
        {"the sample's published token", QString::fromLatin1(kSampleAdminToken), false},
        {"a short token", QStringLiteral("abc123"), false},
        {"a token of its own", QStringLiteral("0f9e8d7c6b5a49382716ab"), true},
        {"no token: no admin front", QString(), true},
    };
    // The published sample token and a short one make start fail with an error naming AdminToken.
    // A token of its own starts the admin front, and no token starts the counter without one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cfg.adminToken = c.token;
        pravex::test::TempHome home;
        SimulatedCounter counter(cfg, home.path());
        error.clear();
        EXPECT_EQ(counter.start(&error), c.starts);
        if (!c.starts) {
            EXPECT_TRUE(error.contains(QLatin1String("AdminToken"))) << error.toStdString();
        }
        // An admin port is open only when the counter started with a non-empty token.
        EXPECT_EQ(counter.adminPort() != 0, c.starts && !c.token.isEmpty());
        // Stopped before the next case builds its own counter.
        counter.stop();
    }
}

}  // namespace pravex::counter::test
