// Settlement statements: the engine builds them from the account's day, the
// trading front sends them one line per piece, and the confirmation flag
// follows the account's trading day.
#include "EngineFixture.h"
#include "TraderClient.h"
#include "counter/SimulatedCounter.h"
#include "counter/Statements.h"
#include "support/TempHome.h"
#include "support/Unpacked.h"
#include "vendor/FunctionIds.h"

#include <QStringList>
#include <memory>

namespace pravex::counter::test {

namespace {
constexpr int kPreviousDay = 20260102;  // the Friday before kTradeDate
}

// --- The text of a day and of a month ----------------------------------------------

TEST_F(EngineTest, DailyStatementCarriesTheAccountsDay) {
    const QString m = future("m");
    const Instrument i = inst(m);
    // A deposit of 20,000 and a negative one of 5,000; the statement lists them as 20000.00 in,
    // 5000.00 out and 15000.00 net.
    engine->deposit(kAccount, 20'000);
    engine->deposit(kAccount, -5'000);
    openAt(m, dir::Buy, 2);
    engine->movePrice(m, i.preSettle + 10);  // the day's settlement price
    const Funds day = engine->funds(kAccount);
    // The single opening trade; its price appears on the trade line with three decimals.
    const Trade trade = engine->trades(kAccount).front();
    // Closing the day writes its statement; the funds read afterwards hold the next day's opening
    // balance.
    engine->rollDay();

    int error = -1;
    const QString text = engine->statementText(kAccount, kTradeDate, '0', &error);
    EXPECT_EQ(error, 0);
    // closing = opening balance + deposit − withdraw + closeProfit − commission + the 2 open lots
    // marked from their trade price to the settlement price; if they were bought at preSettle,
    // that last term is 10 × 2 × multiplier.
    const double closing = engine->funds(kAccount).preBalance;
    // Margin at the settlement price: settle × 2 lots × multiplier × marginRate.
    const double margin = (i.preSettle + 10) * 2 * i.multiplier * i.marginRate;
    // Each line is searched for as a substring; on a failure the whole text is printed with it.
    for (const QString& expected : {
             QStringLiteral("交易日期：2026-01-05"),
             QStringLiteral("上日结存：1000000.00    当日结存：%1").arg(closing, 0, 'f', 2),
             QStringLiteral("出入金：15000.00    入金：20000.00    出金：5000.00"),
             QStringLiteral("手续费：%1").arg(day.commission, 0, 'f', 2),
             QStringLiteral("保证金占用：%1").arg(margin, 0, 'f', 2),
             QStringLiteral("|%1|买|投机|%2|2|开仓|").arg(m).arg(trade.price, 0, 'f', 3),
             QStringLiteral("|%1|买|投机|2|").arg(m),
         })
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // The statement's closing equity is the next day's opening equity.
    EXPECT_NEAR(closing, day.preBalance + day.deposit - day.withdraw + day.closeProfit - day.commission +
                             ((i.preSettle + 10) * 2 - trade.price * 2) * i.multiplier,
                1e-6);
}

TEST_F(EngineTest, StatementsOfDaysMonthsAndMissingDates) {
    // One lot, then two rolls close 20260105 and 20260106; the Friday before also has a statement,
    // whose two balances are both the initial 1,000,000.
    openAt(future("m"), dir::Buy, 1);
    engine->rollDay();  // 20260105 closes
    engine->rollDay();  // 20260106 closes
    const QString first = engine->statementText(kAccount, 20260105, '0', nullptr);
    const QString second = engine->statementText(kAccount, 20260106, '0', nullptr);
    const QString opening = engine->statementText(kAccount, kPreviousDay, '0', nullptr);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(opening.contains(QStringLiteral("上日结存：1000000.00    当日结存：1000000.00")));
    EXPECT_EQ(engine->statementText(kAccount, 0, '0', nullptr), second);  // 0: the last statement
    EXPECT_EQ(engine->lastStatementDate(kAccount), 20260106);

    // A month holds its days in order.
    const QString january = engine->statementText(kAccount, 20260115, '2', nullptr);
    // Kind '2' takes any date in the month: 20260115 yields January, with 3 trading days
    // (20260102, 20260105, 20260106) in date order.
    EXPECT_TRUE(january.contains(QStringLiteral("结算月份：2026-01    交易日数：3")));
    EXPECT_GT(january.indexOf(first), january.indexOf(opening));
    EXPECT_GT(january.indexOf(second), january.indexOf(first));

    // Every case answers an empty text and NoStatement: the day still open, a weekend, a date
    // before the account, December with no closed days, a month after the last closed day, and an
    // unknown account.
    struct Case {
        const char* what;
        QString account;
        int date;
        char kind;
    } cases[] = {
        {"the open trading day", kAccount, engine->tradeDate(), '0'},
        {"a weekend", kAccount, 20260103, '0'},
        {"a day before the account", kAccount, 20251201, '0'},
        {"a month without days", kAccount, 20251231, '2'},
        {"a month after the last day", kAccount, 20260201, '2'},
        {"an unknown account", QStringLiteral("nobody"), 0, '0'},
    };
    for (const Case& c : cases) {
        int error = 0;
        EXPECT_TRUE(engine->statementText(c.account, c.date, c.kind, &error).isEmpty()) << c.what;
        EXPECT_EQ(error, err::NoStatement) << c.what;
    }
}

// statementPieces splits at CRLF, keeping an empty line as an empty piece, then cuts each line
// into at most limit bytes of GBK without splitting a two-byte character.
TEST(StatementPieces, OneLinePerPieceNeverSplittingACharacter) {
    const QString chinese = QString(30, QChar(0x5e10));  // "帐", two bytes in GBK
    // With limit 3, two GBK characters would need 4 bytes, so each piece holds one; with limit 4,
    // "x" plus one character is 3 bytes and a second would make 5, so the other two follow
    // together in 4 bytes.
    struct Case {
        const char* what;
        QString text;
        std::size_t limit;
        QStringList pieces;
    } cases[] = {
        {"lines", QStringLiteral("a\r\n\r\nb"), 10, {"a", "", "b"}},
        {"a long ASCII line", QStringLiteral("abcdefg"), 3, {"abc", "def", "g"}},
        {"an odd limit keeps characters whole", chinese.left(4), 3, {chinese.left(1), chinese.left(1), chinese.left(1), chinese.left(1)}},
        {"mixed", QStringLiteral("x") + chinese.left(3), 4, {QStringLiteral("x") + chinese.left(1), chinese.left(2)}},
    };
    for (const Case& c : cases) {
        const QVector<QByteArray> pieces = statementPieces(c.text, c.limit);
        QStringList decoded;
        for (const QByteArray& p : pieces) {
            // No piece may exceed the byte limit, whatever the text.
            EXPECT_LE(std::size_t(p.size()), c.limit) << c.what;
            decoded << fromGbk(p);
        }
        EXPECT_EQ(decoded, c.pieces) << c.what;
    }
}

// --- Over the wire -------------------------------------------------------------------

class StatementWire : public ::testing::Test {
protected:
    // The two accounts differ only in number, password and statementFlag: 20001 has the flag,
    // 20002 does not.
    void SetUp() override {
        CounterConfig cfg;
        cfg.tradeDate = kTradeDate;
        cfg.quoteIntervalMs = 0;
        for (const char* id : {"20001", "20002"}) {
            AccountConfig a;
            a.info.account = QString::fromLatin1(id);
            a.info.name = QStringLiteral("结算客户");
            a.info.rights = QStringLiteral("78");
            a.info.initialBalance = 2'000'000;
            a.info.statementFlag = a.info.account == QLatin1String("20001");
            a.password = QStringLiteral("pw-") + a.info.account;
            cfg.accounts.push_back(a);
        }
        counter = std::make_unique<SimulatedCounter>(cfg, home.path(), nullptr,
                                                     InstrumentTable::buildDefault(kTradeDate));
        QString error;
        ASSERT_TRUE(counter->start(&error)) << error.toStdString();
    }

    // Logs in and returns the login answer's statement flag.
    char logIn(TraderClient& c, const char* account) {
        EXPECT_TRUE(c.connect(counter->tradeAddress()));
        CClientLoginRspField rsp;
        // Zeroed, so the flag read back is never leftover memory.
        std::memset(&rsp, 0, sizeof rsp);
        EXPECT_EQ(c.login(QString::fromLatin1(account), QStringLiteral("pw-") + QString::fromLatin1(account), &rsp), 0);
        return rsp.NeedConfirmBill;
    }

    // Sends a statement query; returns its answers.
    std::vector<Callback> query(TraderClient& c, int date, char kind, char money, int requestId) {
        CSettlementinfoQryReqField r;
        std::memset(&r, 0, sizeof r);
        r.TradeDate = date;
        r.Kind = kind;
        r.MoneyType = money;
        EXPECT_EQ(c.api->ReqFuncSettlementinfoQry(&r, requestId), 0);
        EXPECT_TRUE(c.spi.waitAnswer("OnRspFuncSettlementinfoQry", requestId));
        return c.spi.named("OnRspFuncSettlementinfoQry", requestId);
    }

    // Decodes each piece's Content from GBK up to its field length and joins the pieces with CRLF,
    // the reverse of statementPieces for lines that fit in one piece.
    static QString joined(const std::vector<Callback>& pieces) {
        QStringList lines;
        for (const Callback& p : pieces) {
            const auto r = p.as<CSettlementinfoField>();
            lines << fromGbk(r.Content, fieldLength(r.Content, sizeof r.Content));
        }
        return lines.join(QStringLiteral("\r\n"));
    }

    // Returns the error of the last confirmation answer, or -999 if none arrived.
    int confirm(TraderClient& c, int requestId) {
        CSettlementInfoConfirmReqField r;
        std::memset(&r, 0, sizeof r);
        EXPECT_EQ(c.api->ReqFuncSettlementInfoConfirm(&r, requestId), 0);
        EXPECT_TRUE(c.spi.waitAnswer("OnRspFuncSettlementInfoConfirm", requestId));
        const auto a = c.spi.named("OnRspFuncSettlementInfoConfirm", requestId);
        return a.empty() ? -999 : a.back().error;
    }

    pravex::test::TempHome home;
    std::unique_ptr<SimulatedCounter> counter;
};

TEST_F(StatementWire, PiecesCarryTheTextLineByLine) {
    TraderClient c;
    logIn(c, "20001");
    // Date 0 asks for the last statement, which before any roll is kPreviousDay's.
    const auto pieces = query(c, 0, '0', '0', 7);
    const QString text = counter->engine().statementText(QStringLiteral("20001"), 0, '0', nullptr);
    // One piece per line, so no line here was long enough to be cut.
    ASSERT_EQ(pieces.size(), std::size_t(text.count(QStringLiteral("\r\n")) + 1));
    EXPECT_EQ(joined(pieces), text);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto r = pieces[i].as<CSettlementinfoField>();
        // Only the final piece is marked last; sequence numbers run from 1, and each piece carries
        // the statement's date and account.
        EXPECT_EQ(pieces[i].last, i + 1 == pieces.size());
        EXPECT_EQ(unpacked(r.TradeDate), kPreviousDay);
        EXPECT_EQ(unpacked(r.SequenceNo), int(i) + 1);
        EXPECT_EQ(getField(r.FundAccount), QStringLiteral("20001"));
    }
    // A second query is answered whole again, not continued.
    EXPECT_EQ(joined(query(c, kPreviousDay, '0', '0', 8)), text);

    // A month of several days comes in as many pieces as it has lines.
    counter->rollDay();
    // Two rolls close 20260105 and 20260106, so January holds 3 days.
    counter->rollDay();
    const auto month = query(c, 20260101, '2', '0', 9);
    const QString monthText = counter->engine().statementText(QStringLiteral("20001"), 20260101, '2', nullptr);
    EXPECT_TRUE(monthText.contains(QStringLiteral("交易日数：3")));
    EXPECT_EQ(joined(month), monthText);
}

TEST_F(StatementWire, DatesWithoutAStatementAreRefused) {
    TraderClient c;
    logIn(c, "20001");
    struct Case {
        const char* what;
        int date;
        char kind, money;
    } cases[] = {
        {"today", kTradeDate, '0', '0'},
        {"a weekend", 20260103, '0', '0'},
        {"a month without days", 20251101, '2', '0'},
        {"US dollars", kPreviousDay, '0', '1'},
    };
    int requestId = 20;
    for (const Case& k : cases) {
        const auto a = query(c, k.date, k.kind, k.money, ++requestId);
        // A refusal is one answer carrying NoStatement and no record; money type '1' gets no
        // statement here even for a closed day.
        ASSERT_EQ(a.size(), 1u) << k.what;
        EXPECT_EQ(a[0].error, err::NoStatement) << k.what;
        EXPECT_FALSE(a[0].hasRecord) << k.what;
    }
}

TEST_F(StatementWire, ConfirmationFlagFollowsAccountAndTradingDay) {
    {
        TraderClient unflagged;
        // 20002 is configured without the statement flag, so its login answer says '0'.
        EXPECT_EQ(logIn(unflagged, "20002"), '0');
    }
    TraderClient c;
    EXPECT_EQ(logIn(c, "20001"), '1');
    // The login action names the statement to confirm.
    CKestrinEmptyReqField e;
    std::memset(&e, 0, sizeof e);
    ASSERT_EQ(c.api->SendFuncRequest(FunctionId::FuncFutuLoginAction, &e, 3, sizeof e), 0);
    ASSERT_TRUE(c.spi.waitAnswer("OnRspFuncFutuLoginAction", 3));
    // The login action's BillDate names kPreviousDay, the last closed day, as the statement to
    // confirm.
    EXPECT_EQ(unpacked(c.spi.named("OnRspFuncFutuLoginAction").back().as<CFutuLoginActionRspField>().BillDate), kPreviousDay);

    // After confirming, a new login of the same account reports '0'.
    EXPECT_EQ(confirm(c, 4), 0);
    EXPECT_FALSE(counter->engine().statementPending(QStringLiteral("20001")));
    {
        TraderClient again;
        EXPECT_EQ(logIn(again, "20001"), '0');
    }
    // The next trading day brings a new statement to confirm.
    counter->rollDay();
    // Rolling closes kTradeDate and makes its statement pending, so the flag is '1' again.
    TraderClient nextDay;
    EXPECT_EQ(logIn(nextDay, "20001"), '1');
}

}  // namespace pravex::counter::test
