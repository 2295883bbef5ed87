// Scheduled transfers under an injected clock: a record fires once per
// trading day at the first tick after its trigger, never while the link is
// down, across midnight too, asks for passwords it does not have, and its
// answer finds it by its request number.
#include "account/ScheduledTransferRunner.h"

#include "base/Clock.h"
#include "base/Gbk.h"

#include <QHash>
#include <gtest/gtest.h>

namespace pravex::account {
namespace {

// Builds a "2" record in currency "0" for bank 1 with amount 1000. With withPasswords false both
// password fields stay unset, so the runner has to ask for them through askPasswords.
TScheduledTransfer record(const char* serial, const char* trigger, bool withPasswords = true) {
    TScheduledTransfer r{};
    setField(r.SerialNo, QString::fromLatin1(serial));
    setField(r.TransferType, QStringLiteral("2"));
    setField(r.MoneyType, QStringLiteral("0"));
    setField(r.BankID, QStringLiteral("1"));
    setField(r.Amount, QStringLiteral("1000"));
    setField(r.TriggerTime, QString::fromLatin1(trigger));
    if (withPasswords) {
        setField(r.FundPassword, QStringLiteral("fd1"));
        setField(r.BankPassword, QStringLiteral("bk1"));
    }
    return r;
}

// The fixture's ports only record what the runner does. `connected` reads linkUp, and `send` notes
// the serial, request id and fund password and always succeeds. `askPasswords` counts its calls
// and fills in "typed" unless givePasswords is false. `translate` falls back to the text itself,
// so an empty pack leaves the Chinese lines unchanged.
class Runner : public ::testing::Test {
protected:
    Runner() {
        ScheduledTransferPorts p;
        p.connected = [this] { return linkUp; };
        p.send = [this](const TScheduledTransfer& r, int id) {
            sent.push_back({getField(r.SerialNo), id});
            sentFundPasswords << getField(r.FundPassword);
            return true;
        };
        p.askPasswords = [this](TScheduledTransfer& r) {
            ++asked;
            if (!givePasswords) return false;
            setField(r.FundPassword, QStringLiteral("typed"));
            setField(r.BankPassword, QStringLiteral("typed"));
            return true;
        };
        p.orderLog = [this](const QString& line) { log << line; };
        p.translate = [this](const QString& text) { return pack.value(text, text); };
        runner = std::make_unique<ScheduledTransferRunner>(clock, p);
    }
    // Ticks every 3 seconds from `from` for `seconds`.
    void run(const QDateTime& from, int seconds) {
        // The test `s <= seconds` includes the end point. For example, from 9:59:00 over 120
        // seconds the ticks run 9:59:00, 9:59:03 and so on through 10:01:00, which is 41 ticks.
        for (int s = 0; s <= seconds; s += 3) {
            clock.setNow(from.addSecs(s));
            runner->Tick();
        }
    }
    // An unknown serial gives an empty state.
    QString stateOf(const char* serial) const {
        for (const auto& r : runner->Records())
            if (getField(r.SerialNo) == QLatin1String(serial)) return getField(r.State);
        return {};
    }

    FakeClock clock{QDateTime(QDate(2026, 1, 5), QTime(9, 0, 0))};  // a Monday
    std::unique_ptr<ScheduledTransferRunner> runner;
    bool linkUp = true;
    bool givePasswords = true;
    int asked = 0;
    std::vector<std::pair<QString, int>> sent;
    QStringList sentFundPasswords;
    QStringList log;
    QHash<QString, QString> pack;  // the language pack's entries in use; empty: Chinese
};

// A trigger of "100000" fires once within the two minutes around ten o'clock and leaves state "2".
// It writes one order-log line naming type, bank, amount, currency and trigger.
TEST_F(Runner, FiresOnceAtTheFirstTickAfterItsTrigger) {
    runner->Add(record("A", "100000"));
    run(QDateTime(QDate(2026, 1, 5), QTime(9, 59, 0)), 120);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, QStringLiteral("A"));
    EXPECT_EQ(stateOf("A"), QStringLiteral("2"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0], QStringLiteral("『定时转账』转账类型:期转银,银行编号:1,金额:1000,币种:人民币,触发时间:100000"));
    // Ten more minutes of ticks on the same day send nothing more.
    run(QDateTime(QDate(2026, 1, 5), QTime(10, 5, 0)), 600);  // later the same day
    EXPECT_EQ(sent.size(), 1u);
}

// While the link is down the record is neither sent nor logged.
TEST_F(Runner, NothingGoesOutWhileTheLinkIsDown) {
    runner->Add(record("A", "100000"));
    linkUp = false;
    run(QDateTime(QDate(2026, 1, 5), QTime(9, 59, 0)), 300);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(stateOf("A"), QStringLiteral("1"));  // armed, not done
    // Once the link is back at 10:05, the trigger missed at 10:00 still fires that day, once.
    linkUp = true;
    run(QDateTime(QDate(2026, 1, 5), QTime(10, 5, 0)), 30);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(stateOf("A"), QStringLiteral("2"));
}

// Load replaces the records, and `sent` is cleared, so each case starts from one fresh record. In
// case 4 the ticks are 23:59:56, 23:59:59 and 00:00:02, and exactly one send happens among them.
// 2026-01-10 is a Saturday.
TEST_F(Runner, TriggerTimesAndDaysTable) {
    struct Case {
        const char* what;
        const char* trigger;
        QDateTime from;
        int seconds;
        std::size_t sends;
    } cases[] = {
        {"registered after its time waits", "090000", QDateTime(QDate(2026, 1, 5), QTime(10, 0, 0)), 3600, 0},
        {"the next day it fires", "090000", QDateTime(QDate(2026, 1, 5), QTime(10, 0, 0)), 24 * 3600, 1},
        {"23:59:59 fires across midnight", "235959", QDateTime(QDate(2026, 1, 5), QTime(23, 59, 0)), 120, 1},
        {"an armed record fires on the first tick after midnight", "235959",
         QDateTime(QDate(2026, 1, 5), QTime(23, 59, 56)), 6, 1},
        {"not armed on a Saturday", "100000", QDateTime(QDate(2026, 1, 10), QTime(9, 0, 0)), 7200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        runner->Load({record("A", c.trigger)});
        run(c.from, c.seconds);
        EXPECT_EQ(sent.size(), c.sends);
    }
}

// After NewTradingDay the same record fires again on the next day, and it gets a new request id.
TEST_F(Runner, NewTradingDayLetsItGoOutAgain) {
    runner->Add(record("A", "100000"));
    run(QDateTime(QDate(2026, 1, 5), QTime(9, 59, 0)), 120);
    runner->NewTradingDay();
    run(QDateTime(QDate(2026, 1, 6), QTime(9, 59, 0)), 120);
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].second, sent[1].second);
}

// Record A is not asked for passwords during the ticks of 9:59:00–9:59:55. It is asked once
// between 10:00:00 and 10:00:09 and is sent with the typed password.
TEST_F(Runner, PasswordsAreAskedForWhenItFires) {
    runner->Add(record("A", "100000", false));
    run(QDateTime(QDate(2026, 1, 5), QTime(9, 59, 0)), 55);
    EXPECT_EQ(asked, 0);  // not before its time
    run(QDateTime(QDate(2026, 1, 5), QTime(10, 0, 0)), 9);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sentFundPasswords[0], QStringLiteral("typed"));

    // Record B gets no passwords, so it is asked once over 41 ticks. Each fire asks once, so
    // `asked` is 2 in all. B is not sent but still reaches state "2", and its log line ends with
    // the no-password suffix.
    givePasswords = false;
    runner->Load({record("B", "110000", false)});
    run(QDateTime(QDate(2026, 1, 5), QTime(10, 59, 0)), 120);
    EXPECT_EQ(asked, 2);  // asked once, not every tick
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(stateOf("B"), QStringLiteral("2"));
    EXPECT_TRUE(log.last().endsWith(QStringLiteral("，未输入密码，未发送")));
}

// C is removed before ten o'clock, so it is never sent, yet it stays in Records() with state "3".
// An answer finds its record by request id. A failure line joins the error code and text, while a
// repeated answer or an unknown id writes nothing. The log follows the order of the answers, not
// the order of the sends.
TEST_F(Runner, AnswersFindTheirRecordAndDeletedRecordsStay) {
    runner->Add(record("A", "100000"));
    runner->Add(record("B", "100000"));
    runner->Add(record("C", "100000"));
    runner->Remove(QStringLiteral("C"));
    run(QDateTime(QDate(2026, 1, 5), QTime(9, 59, 0)), 120);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(stateOf("C"), QStringLiteral("3"));
    log.clear();
    runner->Answered(sent[1].second, 339801, QStringLiteral("银行密码错误"));
    runner->Answered(sent[0].second, 0, QString());
    runner->Answered(sent[0].second, 0, QString());  // a repeated answer says nothing more
    runner->Answered(12345, 0, QString());            // not ours
    EXPECT_EQ(log, (QStringList{QStringLiteral("『定时转账』流水号:B 失败：339801银行密码错误"),
                                QStringLiteral("『定时转账』流水号:A 返回成功！")}));
}

// In the English interface every piece of the order-log lines comes from
// the pack: labels, transfer direction, currency and the answer lines.
TEST_F(Runner, OrderLogLinesGoThroughTheLanguagePack) {
    // Whole format strings with their %1 to %5 placeholders are translated, as well as the single
    // words put into them.
    pack = {
        {QStringLiteral("『定时转账』"), QStringLiteral("\"Scheduled Transfer\"")},
        {QStringLiteral("转账类型:%1,银行编号:%2,金额:%3,币种:%4,触发时间:%5"),
         QStringLiteral("Transfer type:%1,bank:%2,amount:%3,currency:%4,trigger time:%5")},
        {QStringLiteral("银转期"), QStringLiteral("Bank to Futures")},
        {QStringLiteral("期转银"), QStringLiteral("Futures to Bank")},
        {QStringLiteral("人民币"), QStringLiteral("CNY")},
        {QStringLiteral("美元"), QStringLiteral("USD")},
        {QStringLiteral("，未输入密码，未发送"), QStringLiteral(", no password given, not sent")},
        {QStringLiteral("『定时转账』流水号:%1 失败：%2%3"), QStringLiteral("\"Scheduled transfer\" serial no.:%1 failed: %2%3")},
        {QStringLiteral("『定时转账』流水号:%1 返回成功！"), QStringLiteral("\"Scheduled transfer\" serial no.:%1 succeeded!")},
    };
    // Turning A into type "1" and currency "1" checks that both values go through the pack: A is
    // logged as Bank to Futures in USD.
    TScheduledTransfer in = record("A", "100000");
    setField(in.TransferType, QStringLiteral("1"));
    setField(in.MoneyType, QStringLiteral("1"));
    runner->Add(in);
    runner->Add(record("B", "100000"));
    givePasswords = false;
    runner->Add(record("C", "100000", false));
    run(QDateTime(QDate(2026, 1, 5), QTime(9, 59, 0)), 120);
    ASSERT_EQ(sent.size(), 2u);
    runner->Answered(sent[0].second, 0, QString());
    runner->Answered(sent[1].second, 339801, QStringLiteral("wrong bank password"));
    EXPECT_EQ(log, (QStringList{
                       QStringLiteral("\"Scheduled Transfer\"Transfer type:Bank to Futures,bank:1,amount:1000,"
                                      "currency:USD,trigger time:100000"),
                       QStringLiteral("\"Scheduled Transfer\"Transfer type:Futures to Bank,bank:1,amount:1000,"
                                      "currency:CNY,trigger time:100000"),
                       QStringLiteral("\"Scheduled Transfer\"Transfer type:Futures to Bank,bank:1,amount:1000,"
                                      "currency:CNY,trigger time:100000, no password given, not sent"),
                       QStringLiteral("\"Scheduled transfer\" serial no.:A succeeded!"),
                       QStringLiteral("\"Scheduled transfer\" serial no.:B failed: 339801wrong bank password"),
                   }));
}

}  // namespace
}  // namespace pravex::account
