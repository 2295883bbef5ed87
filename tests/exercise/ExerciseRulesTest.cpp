/*
 * Table-driven checks of the option exercise rules: parsing a lot count, validating an application
 * by exchange, flag, typed volume and available lots, the old and today position checks, and how a
 * volume is split into requests. It also covers the cancel decision for a flow row and the bytes
 * of the application record. Each table row feeds one free function and compares the result. Where
 * a check passes, the test goes on to the volume sent or the parts built, so the split only runs
 * on input the check accepted. The records are read back as raw bytes at fixed offsets, so any
 * change to a record's layout shows up here.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "options/exercise/ExerciseRecords.h"
#include "options/exercise/ExerciseRules.h"

namespace pravex::options {
namespace {

// Only plain digits, with optional spaces around them, parse. Signs, decimals, exponents and
// letters give nullopt. 2147483647 parses but 2147483648 fails, so the parse stops at the int
// range instead of wrapping. An empty text gives nullopt, not 0.
TEST(ExerciseRules, LotsAreWholeNumbersWrittenWithDigits) {
    const struct {
        const char* text;
        std::optional<int> lots;
    } cases[] = {
        {"3", 3}, {" 12 ", 12}, {"0", 0}, {"", std::nullopt}, {"-2", std::nullopt}, {"+2", std::nullopt},
        {"1.5", std::nullopt}, {"2e1", std::nullopt}, {"abc", std::nullopt}, {"2147483648", std::nullopt}, {"2147483647", 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseLots(QString::fromUtf8(c.text)), c.lots);
    }
}

// Which message an empty field gets depends on exchange and flag. F1 and F4 report it as not
// positive. F2 and F6 report it as empty on exercise. An empty give-up on F2 or F6 passes, F2
// sending 0 to give up everything, and F6's give-up sends 0 whatever was typed.
TEST(ExerciseRules, ApplicationChecksByExchangeFlagVolumeAndAvailable) {
    const QString more = QStringLiteral("申请手数大于买可用！");
    const QString positive = QStringLiteral("申请手数必须大于 0,请确认！");
    const QString notEmpty = QStringLiteral("申请手数不能为空,请确认！");
    const struct {
        const char* exchange;
        ExecFlag flag;
        const char* volume;
        int available;
        QString error;
        // The volume the request carries, compared only when the check passes.
        int sent;
    } cases[] = {
        {"F1", ExecFlag::Exercise, "2", 3, {}, 2},
        {"F1", ExecFlag::Exercise, "3", 3, {}, 3},
        {"F1", ExecFlag::Exercise, "4", 3, more, 0},
        {"F1", ExecFlag::Exercise, "", 3, positive, 0},
        {"F1", ExecFlag::GiveUp, "0", 3, positive, 0},
        {"F4", ExecFlag::Exercise, "1.5", 3, positive, 0},
        {"F4", ExecFlag::Exercise, "-1", 3, positive, 0},
        {"F2", ExecFlag::GiveUp, "", 3, {}, 0},       // give up everything
        {"F2", ExecFlag::GiveUp, "2", 3, {}, 2},
        {"F2", ExecFlag::Exercise, "", 3, notEmpty, 0},
        {"F2", ExecFlag::Exercise, "0", 3, positive, 0},
        {"F2", ExecFlag::Exercise, "4", 3, more, 0},
        {"F6", ExecFlag::GiveUp, "2", 3, {}, 0},      // "取消自动行权" always sends 0
        {"F6", ExecFlag::GiveUp, "", 3, {}, 0},
        {"F6", ExecFlag::Exercise, "", 3, notEmpty, 0},
        {"F6", ExecFlag::Exercise, "x", 3, positive, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.exchange) + " " + char(c.flag) + " '" + c.volume + "' of " + std::to_string(c.available));
        const ApplicationCheck r = CheckApplication(QString::fromLatin1(c.exchange), c.flag, QString::fromUtf8(c.volume), c.available);
        EXPECT_EQ(r.error, c.error);
        // r.volume only matters for a passing check, so failing rows are judged by their message
        // alone.
        if (r.ok()) {
            EXPECT_EQ(r.volume, c.sent);
        }
    }
}

// With 12 remaining, 4 of them today, the old lots are 12 - 4 = 8. TodayThenOld takes today's lots
// first, tagged '4', then old lots, tagged '2', so 10 becomes 4 + 6 and 3 becomes 3 today lots.
// Old allows up to 8, Today up to 4, and TodayThenOld up to the total 12, so 9, 5 and 13 are
// refused with their own messages. An empty, zero or decimal volume gets one shared message.
TEST(ExerciseRules, OldAndTodayChecksAndTheRequestsTheySend) {
    using P = PositionChoice;
    using Parts = QVector<ApplicationPart>;
    const struct {
        P choice;
        const char* volume;
        // remaining is the whole position; today is the part of it opened today.
        int remaining, today;
        QString error;
        Parts parts;
    } cases[] = {
        {P::TodayThenOld, "10", 12, 4, {}, Parts{{4, '4'}, {6, '2'}}},
        {P::TodayThenOld, "10", 10, 0, {}, Parts{{10, '2'}}},
        {P::TodayThenOld, "3", 12, 4, {}, Parts{{3, '4'}}},
        {P::TodayThenOld, "4", 4, 4, {}, Parts{{4, '4'}}},
        {P::TodayThenOld, "13", 12, 4, QStringLiteral("总可用持仓不足,请检查申请手数！"), {}},
        {P::Old, "8", 12, 4, {}, Parts{{8, '2'}}},
        {P::Old, "9", 12, 4, QStringLiteral("老仓可用持仓不足,请检查申请手数！"), {}},
        {P::Today, "4", 12, 4, {}, Parts{{4, '4'}}},
        {P::Today, "5", 12, 4, QStringLiteral("今仓可用持仓不足,请检查申请手数！"), {}},
        {P::Today, "0", 12, 4, QStringLiteral("申请数量应大于0！"), {}},
        {P::Old, "", 12, 4, QStringLiteral("申请数量应大于0！"), {}},
        {P::Old, "2.5", 12, 4, QStringLiteral("申请数量应大于0！"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.volume) + " of " + std::to_string(c.remaining) + "/" + std::to_string(c.today));
        const ApplicationCheck r = CheckApplicationSH(c.choice, QString::fromUtf8(c.volume), c.remaining, c.today);
        EXPECT_EQ(r.error, c.error);
        if (r.ok()) {
            // The split is given the volume the check returned, not the typed text.
            EXPECT_EQ(SplitApplication(c.choice, r.volume, c.remaining, c.today), c.parts);
        }
    }
}

// An empty contract is refused first, even for a cancellable status. 已成 and 已撤 are refused with
// the status written into the message. A status of one space is ignored with no text. The other
// listed statuses ask, quoting the serial number passed in. The %s%1%n row shows the status is
// inserted as plain text, not read as a format pattern.
TEST(ExerciseRules, CancelOnlyInTheStatesThatAllowItAndTheStatusStaysData) {
    const struct {
        const char* contract;
        const char* status;
        CancelDecision::Kind kind;
        QString text;
    } cases[] = {
        {"SR602C6000", "已报", CancelDecision::Ask, QStringLiteral("确认撤销申请,流水号:17?")},
        {"SR602C6000", "未报", CancelDecision::Ask, QStringLiteral("确认撤销申请,流水号:17?")},
        {"SR602C6000", "部成", CancelDecision::Ask, QStringLiteral("确认撤销申请,流水号:17?")},
        {"SR602C6000", "撤废", CancelDecision::Ask, QStringLiteral("确认撤销申请,流水号:17?")},
        {"SR602C6000", "已成", CancelDecision::Refuse, QStringLiteral("委托状态为已成时不可撤单！")},
        {"SR602C6000", "已撤", CancelDecision::Refuse, QStringLiteral("委托状态为已撤时不可撤单！")},
        {"SR602C6000", "%s%1%n", CancelDecision::Refuse, QStringLiteral("委托状态为%s%1%n时不可撤单！")},
        {"SR602C6000", " ", CancelDecision::Ignore, QString()},
        {"", "已报", CancelDecision::Refuse, QStringLiteral("请选择要取消申请的持仓！！")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const CancelDecision d = DecideCancel(QString::fromUtf8(c.contract), QString::fromUtf8(c.status), QStringLiteral("17"));
        EXPECT_EQ(d.kind, c.kind);
        EXPECT_EQ(d.text, c.text);
    }
}

// BuildExecApply fills a fixed-size record that is read through a char pointer at fixed offsets,
// so a field moved or resized in the record breaks these expectations.
TEST(ExerciseRecords, ApplicationRecordBytesAndNoPassword) {
    ExecApplyInput in;
    in.FundAccount = QStringLiteral("880001");
    in.ContractCode = QStringLiteral("m2605-C-3000");
    in.TradingCode = QStringLiteral("01234567");
    in.Exchange = QStringLiteral("F2");
    in.Flag = ExecFlag::Exercise;
    in.Volume = 2;
    in.HedgeText = QStringLiteral("投机");
    in.Position = '2';
    in.FuturesHedge = true;
    const CExecApplyField r = BuildExecApply(in);
    const auto* b = reinterpret_cast<const char*>(&r);
    EXPECT_STREQ(b + 0, "880001");
    // Bytes 16 to 31 stay zero: no password is written into the record.
    for (int i = 16; i < 32; ++i) EXPECT_EQ(b[i], 0) << "password byte " << i;
    EXPECT_STREQ(b + 233, "m2605-C-3000");
    std::int32_t volume;
    // Copied out with memcpy because offset 362 is not a multiple of 4.
    std::memcpy(&volume, b + 362, 4);
    EXPECT_EQ(volume, 2);
    // The hedge flag as a string: the HedgeText "投机" maps to "0" by the table checked below.
    EXPECT_STREQ(b + 366, "0");
    EXPECT_STREQ(b + 368, "F2");
    EXPECT_STREQ(b + 371, "01234567");
    // The Position character set on the input.
    EXPECT_EQ(b[400], '2');
    EXPECT_EQ(b[402], '1');
    EXPECT_EQ(b[404], '1');

    // Only "投机" and "套保" have flags; "套利" and an empty text both give an empty flag.
    const struct {
        const char* shown;
        const char* flag;
    } hedges[] = {{"投机", "0"}, {"套保", "1"}, {"套利", ""}, {"", ""}};
    for (const auto& h : hedges) {
        SCOPED_TRACE(h.shown);
        EXPECT_EQ(HedgeFlagOfText(QString::fromUtf8(h.shown)), QString::fromLatin1(h.flag));
    }
}

TEST(ExerciseRecords, ConfirmationAndQuoteRequestTexts) {
    // The lines are joined with "\n\r". The flag picks the heading, the bool picks "实值期权" (true)
    // or "虚值期权" (false), and an empty volume leaves nothing after the last colon.
    EXPECT_EQ(ConfirmationText(ExecFlag::Exercise, QStringLiteral("大连"), QStringLiteral("m2605-C-3000"), true, QStringLiteral("2")),
              QStringLiteral("期权执行递交申请信息:\n\r交易类别: 大连\n\r合约代码: m2605-C-3000\n\r类型: 实值期权\n\r申请手数: 2"));
    EXPECT_EQ(ConfirmationText(ExecFlag::GiveUp, QStringLiteral("广州"), QStringLiteral("si2605-C-12000"), false, QString()),
              QStringLiteral("放弃执行递交申请信息:\n\r交易类别: 广州\n\r合约代码: si2605-C-12000\n\r类型: 虚值期权\n\r申请手数: "));
    // The quote request's log line puts account, exchange name, code and product kind into fixed
    // labelled fields.
    EXPECT_EQ(AskQuoteLogText(QStringLiteral("880001"), QStringLiteral("郑州"), QStringLiteral("SR605C6000"), QStringLiteral("期权")),
              QStringLiteral("询价信息->账号:880001,交易类别:郑州,合约代码:SR605C6000,产品类别:期权"));
}

}  // namespace
}  // namespace pravex::options
