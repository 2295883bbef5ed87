/*
 * Checks CounterConfig and QuoteReplay against files on disk. The shipped sample must load with
 * its demo accounts, bank bindings and GBK names, and each kind of bad entry must be refused with
 * an error naming the key. Keys left out must take their defaults, and fault lines must be parsed
 * in order. A replay CSV must be read into batches of equal time stamps, and one row must become a
 * quote with deeper levels built from its best prices. Written files go into a TempHome, so each
 * test works in its own folder.
 */
#include "EngineFixture.h"
#include "base/Gbk.h"
#include "counter/CounterConfig.h"
#include "counter/QuoteReplay.h"
#include "support/TempHome.h"

namespace pravex::counter::test {

// Reads the sample straight from the source tree, so an edit to it that drops a demo account or
// breaks its GBK text fails here.
TEST(CounterConfig, ShippedSampleLoadsWithItsDemoAccounts) {
    CounterConfig c;
    QString error;
    ASSERT_TRUE(CounterConfig::load(pravex::test::sourceDir() + QStringLiteral("/res/counter/counter.ini"), c, &error))
        << error.toStdString();
    EXPECT_EQ(c.listenHost, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(c.counterVersion, QStringLiteral("2.0"));
    EXPECT_EQ(c.quoteIntervalMs, 500);
    ASSERT_GE(c.accounts.size(), 3);
    EXPECT_EQ(c.accounts[0].info.account, QStringLiteral("100001"));
    EXPECT_EQ(c.accounts[0].info.name, QStringLiteral("模拟客户一"));  // GBK on disk
    EXPECT_FALSE(c.accounts[0].password.isEmpty());
    // The demo accounts have a fund password and a bank account per currency.
    ASSERT_EQ(c.accounts[0].banks.size(), 2);
    EXPECT_EQ(c.accounts[0].banks[0].binding.currency, '0');
    EXPECT_EQ(c.accounts[0].banks[0].binding.bankName, QStringLiteral("工商银行"));
    EXPECT_EQ(c.accounts[0].banks[1].binding.currency, '1');
    EXPECT_FALSE(c.accounts[0].fundPassword.isEmpty());
    EXPECT_LE(c.accounts[0].fundPassword.size(), 8);  // the terminal's fund-password box takes 8
    // At least one demo account has a status other than '0', so the sample also covers an account
    // whose login is refused.
    bool abnormal = false;
    for (const auto& a : c.accounts)
        abnormal = abnormal || a.info.status != '0';
    EXPECT_TRUE(abnormal);

    // Inside the terminal the same file runs on free loopback ports without the admin port.
    c.useInProcessFronts();
    EXPECT_EQ(c.tradePort, 0);
    EXPECT_TRUE(c.adminToken.isEmpty());
}

struct BadConfig {
    const char* name;
    const char* text;
    const char* errorPart;
};

// All cases reuse one file name in one folder, each write replacing the last. The load must fail,
// and its error must contain the offending key or phrase. A missing file is refused too.
TEST(CounterConfig, InvalidFilesAreRefusedWithAReason) {
    const BadConfig cases[] = {
        {"port out of range", "[Counter]\nTradePort=70000\n", "TradePort"},
        {"account name that could escape a folder", "[Account.../x]\nPassword=a\n", "valid fund account"},
        {"account without password", "[Account.1234]\nName=x\n", "Password"},
        {"malformed hash", "[Account.1234]\nPasswordHash=abc\n", "PasswordHash"},
        {"malformed fault", "[Faults]\nRefuse=338202\n", "Refuse"},
        {"bad date", "[Counter]\nTradeDate=123\n", "TradeDate"},
        {"bank line without its password", "[Account.1234]\nPassword=a\nBank.0=1;ICBC;6222;100\n", "Bank.0"},
        {"bank with a negative balance", "[Account.1234]\nPassword=a\nBank.1=3;BOC;6013;pw;-5\n", "Bank.1"},
        {"bank hours backwards", "[Bank]\nHours=160000-090000\n", "Hours"},

    };
    pravex::test::TempHome home;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        home.write(QStringLiteral("c.ini"), QByteArray(k.text));
        CounterConfig c;
        QString error;
        EXPECT_FALSE(CounterConfig::load(home.file(QStringLiteral("c.ini")), c, &error));
        EXPECT_TRUE(error.contains(QLatin1String(k.errorPart))) << error.toStdString();
    }
    CounterConfig c;
    QString error;
    EXPECT_FALSE(CounterConfig::load(home.file(QStringLiteral("missing.ini")), c, &error));
}

// Only QuoteIntervalMs, the faults and one account are given. The trade port stays 0, there is no
// admin token, and the account's starting balance defaults to 1,000,000. Refuse takes
// comma-separated pairs of function and error, spaces allowed, kept in order.
TEST(CounterConfig, FaultScriptsAndDefaults) {
    pravex::test::TempHome home;
    home.write(QStringLiteral("c.ini"),
               "[Counter]\nQuoteIntervalMs=250\n[Faults]\nRefuse=338202:330007, 338217:330104\nAnswerDelayMs=40\n"
               "[Account.5555]\nPassword=p\n");
    CounterConfig c;
    ASSERT_TRUE(CounterConfig::load(home.file(QStringLiteral("c.ini")), c, nullptr));
    EXPECT_EQ(c.quoteIntervalMs, 250);
    EXPECT_EQ(c.tradePort, 0);
    EXPECT_TRUE(c.adminToken.isEmpty());
    ASSERT_EQ(c.refusals.size(), 2);
    EXPECT_EQ(c.refusals[1], std::make_pair(338217, 330104));
    EXPECT_EQ(c.answerDelayMs, 40);
    EXPECT_DOUBLE_EQ(c.accounts[0].info.initialBalance, 1'000'000);
}

// Rows are grouped by their time field: 90000 has two rows and 90001 one. The comment and header
// lines are skipped.
TEST(QuoteReplay, BatchesByTimeStampAndWrapsAround) {
    pravex::test::TempHome home;
    home.write(QStringLiteral("q.csv"),
               "# comment\ncode,time,last,bid1,bidvol1,ask1,askvol1,volume,openinterest\n"
               "m2602,90000,3000,2999,5,3000,6,10,100\n"
               "cu2602,90000,75000,74990,1,75000,2,3,50\n"
               "m2602,90001,3001,3000,5,3001,6,12,101\n");
    QuoteReplay r;
    QString error;
    ASSERT_TRUE(r.load(home.file(QStringLiteral("q.csv")), &error)) << error.toStdString();
    EXPECT_EQ(r.nextBatch().size(), 2);
    EXPECT_EQ(r.nextBatch().size(), 1);
    EXPECT_EQ(r.nextBatch().size(), 2);  // from the top again

    InstrumentTable t = InstrumentTable::buildDefault(kTradeDate);
    const Instrument& m = *t.find(QStringLiteral("m2602"));
    ReplayRow row;
    row.code = QStringLiteral("m2602");
    row.time = 90001;
    row.last = 3001;
    row.bid = 3000;
    row.bidVol = 5;
    row.ask = 3001;
    row.askVol = 6;
    row.volume = 12;
    row.openInterest = 101;
    // The row gives only the best level. Deeper levels step one tick further out per level, so
    // index 4 lies 4 ticks from the best price, and each level repeats the row's volume.
    Quote q = QuoteReplay::toQuote(row, m, nullptr);
    EXPECT_DOUBLE_EQ(q.bid[4], 3000 - 4 * m.tick);
    EXPECT_DOUBLE_EQ(q.ask[4], 3001 + 4 * m.tick);
    EXPECT_EQ(q.askVol[2], 6);
    EXPECT_EQ(q.volume, 12);

    // A non-number in the last-price column fails the load, with an error naming the line, here
    // ":1:".
    home.write(QStringLiteral("bad.csv"), "m2602,90000,abc,1,1,1,1,1,1\n");
    EXPECT_FALSE(r.load(home.file(QStringLiteral("bad.csv")), &error));
    EXPECT_TRUE(error.contains(QLatin1String(":1:"))) << error.toStdString();
}

TEST(QuoteReplay, RefusesPricesThatAreNotFiniteNumbers) {
    const char* rows[] = {
        "m2602,90000,nan,2999,5,3000,6,10,100\n",
        "m2602,90000,3000,NaN,5,3000,6,10,100\n",
        "m2602,90000,3000,2999,5,inf,6,10,100\n",
        "m2602,90000,3000,-1,5,3000,6,10,100\n",
    };
    pravex::test::TempHome home;
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        home.write(QStringLiteral("q.csv"), QByteArray("m2602,90000,3000,2999,5,3000,6,10,100\n") + row);
        QuoteReplay r;
        QString error;
        EXPECT_FALSE(r.load(home.file(QStringLiteral("q.csv")), &error));
        EXPECT_TRUE(error.contains(QLatin1String(":2:"))) << error.toStdString();
    }
}

}  // namespace pravex::counter::test
