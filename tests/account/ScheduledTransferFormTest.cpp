// The checks of "预约转账" registration in their order, and the record they build.
#include "account/ScheduledTransferForm.h"

#include "base/Gbk.h"

#include <gtest/gtest.h>

namespace pravex::account {
namespace {

// The amount carries surrounding spaces, which the record is expected to drop. The leading codes
// of type and bank, "2" and "1", become the record's transfer type and bank id.
ScheduledTransferInput filled() {
    ScheduledTransferInput in;
    in.type = QStringLiteral("2 期转银");
    in.bank = QStringLiteral("1 工商银行");
    in.fundPassword = QStringLiteral("fd1");
    in.bankPassword = QStringLiteral("bk1");
    in.currencyIndex = 1;
    in.amount = QStringLiteral(" 1000.5 ");
    in.trigger = QTime(23, 59, 59);
    in.note = QStringLiteral("备注;分号");
    return in;
}

// Each row empties the field under test and also the field checked next, so the expected message
// proves which check runs first. "0000000000001000" is numerically 1000 but is refused because the
// record cannot keep that many characters.
TEST(ScheduledTransferForm, ChecksInTheirOrder) {
    struct Row {
        const char* what;
        void (*change)(ScheduledTransferInput&);
        const char* message;
    } rows[] = {
        {"no type", [](ScheduledTransferInput& in) { in.type.clear(); in.bank.clear(); }, "请选择预约类型！"},
        {"no bank", [](ScheduledTransferInput& in) { in.bank.clear(); in.fundPassword.clear(); }, "尚未选择预约银行！"},
        {"no fund password", [](ScheduledTransferInput& in) { in.fundPassword.clear(); in.bankPassword.clear(); },
         "请输入资金密码！"},
        {"no bank password", [](ScheduledTransferInput& in) { in.bankPassword.clear(); }, "请输入银行密码！"},
        {"no currency", [](ScheduledTransferInput& in) { in.currencyIndex = -1; in.amount.clear(); }, "请选择预约币种！！"},
        {"no amount", [](ScheduledTransferInput& in) { in.amount = QStringLiteral("  "); }, "请输入预约金额！"},
        {"not a number", [](ScheduledTransferInput& in) { in.amount = QStringLiteral("1x"); },
         "请检查预约金额输入是否符合要求！"},
        {"longer than the record keeps", [](ScheduledTransferInput& in) { in.amount = QStringLiteral("0000000000001000"); },
         "请检查预约金额输入是否符合要求！"},
        {"zero", [](ScheduledTransferInput& in) { in.amount = QStringLiteral("0"); }, "预约金额必须大于0！"},
        {"accepted", [](ScheduledTransferInput&) {}, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ScheduledTransferInput in = filled();
        r.change(in);
        // The date 20260105 and the time 09:30:01.250 are only used to build the serial number.
        EXPECT_EQ(CheckScheduledTransfer(in, 20260105, QTime(9, 30, 1, 250)).message, QString::fromUtf8(r.message));
    }
}

TEST(ScheduledTransferForm, RecordOfAnAcceptedRegistration) {
    const TScheduledTransfer r = CheckScheduledTransfer(filled(), 20260105, QTime(9, 30, 1, 250)).record;
    // The serial is the date, then hhmmss, then milliseconds: 20260105, 093001 and 250.
    EXPECT_EQ(getField(r.SerialNo), QStringLiteral("20260105093001250"));
    EXPECT_EQ(getField(r.TransferType), QStringLiteral("2"));
    EXPECT_EQ(getField(r.MoneyType), QStringLiteral("1"));
    EXPECT_EQ(getField(r.State), QStringLiteral("0"));
    EXPECT_EQ(getField(r.BankID), QStringLiteral("1"));
    EXPECT_EQ(getField(r.Amount), QStringLiteral("1000.5"));
    // The trigger 23:59:59 is stored as "235959", and a new record starts in state "0".
    EXPECT_EQ(getField(r.TriggerTime), QStringLiteral("235959"));
    EXPECT_EQ(getField(r.Note), QStringLiteral("备注;分号"));
    EXPECT_EQ(getField(r.FundPassword), QStringLiteral("fd1"));
}

}  // namespace
}  // namespace pravex::account
