// The transfer page's rules as tables: the type box, the password
// arrangement, the input check, the amount keys, "可转资金" and the fund
// grid's two-figure cells.
#include "account/BankTransferRules.h"

#include <gtest/gtest.h>

namespace pravex::account {
namespace {

// Without stock-option transfers the box offers three items; with them it offers five and ends
// with the "06" item. The lookup gives null both for an empty text and for a code that is not
// offered, such as "03 ?".
TEST(BankTransferRules, TypeBoxWithAndWithoutStockOptionTransfers) {
    EXPECT_EQ(bankBusinessItems(false),
              (QStringList{QStringLiteral("01 银转期"), QStringLiteral("02 期转银"), QStringLiteral("04 查银行余额")}));
    EXPECT_EQ(bankBusinessItems(true).size(), 5);
    EXPECT_EQ(bankBusinessItems(true).last(), QStringLiteral("06 股票期权转期货"));
    EXPECT_EQ(bankBusinessOf(QString()), nullptr);
    EXPECT_EQ(bankBusinessOf(QStringLiteral("03 ?")), nullptr);
}

// Reading the table by type: "01" shows the bank password and keeps the fund password as visible
// as it was. "02" shows the fund password and keeps the bank password as it was. "04" shows only
// the bank password. "05" and "06" show no password, hide the currency and force renminbi. An
// empty type gives a default-constructed arrangement.
TEST(BankTransferRules, ArrangeBankPasswordsTable) {
    struct Row {
        const char* type;
        bool fundVisible, bankVisible;
        PasswordArrangement expected;  // fund, bank, currency, force renminbi
    } rows[] = {
        {"01 银转期", false, false, {false, true, true, false}},
        {"01 银转期", true, false, {true, true, true, false}},
        {"02 期转银", false, false, {true, false, true, false}},
        {"02 期转银", false, true, {true, true, true, false}},
        {"04 查银行余额", true, true, {false, true, true, false}},
        {"05 期货转股票期权", true, true, {false, false, false, true}},
        {"06 股票期权转期货", false, false, {false, false, false, true}},
        {"", true, true, {}},
    };
    for (const Row& r : rows) {
        // Without the trace a failed EXPECT_EQ inside the loop would not say which row failed.
        SCOPED_TRACE(r.type);
        EXPECT_EQ(ArrangeBankPasswords(QString::fromUtf8(r.type), r.fundVisible, r.bankVisible), r.expected);
    }
}

// A filled page for "02 期转银"; each case changes what it needs.
BankPageInput page() {
    BankPageInput in;
    in.bankText = QStringLiteral("1 工商银行 6222****0001");
    in.businessText = QStringLiteral("02 期转银");
    in.currencyIndex = 0;
    // Amount and confirmation share one text, so the equality check passes on the unchanged page.
    in.amount = in.confirm = QStringLiteral("12.5");
    // The spaces around the note are expected to be trimmed from the request, while the semicolon
    // inside is kept.
    in.note = QStringLiteral("  工资;奖金  ");
    in.fundPassword = QStringLiteral("fd1");
    return in;
}

// Each row starts from page() and changes only what it names; an empty message means the input is
// accepted with focus None. The two rows that break two fields at once fix the order of the
// checks: bank before currency, and amount before type. The largest accepted amount is 2100000000,
// and one more is refused. The confirmation is compared as text, so "12.50" does not match "12.5".
TEST(BankTransferRules, CheckBankReqInputTable) {
    struct Row {
        const char* what;
        void (*change)(BankPageInput&);
        const char* message;  // empty: accepted
        BankField focus;
    } rows[] = {
        {"accepted", [](BankPageInput&) {}, "", BankField::None},
        {"no bank bound", [](BankPageInput& in) { in.bankText.clear(); }, "没有开通转帐！", BankField::Bank},
        {"no currency", [](BankPageInput& in) { in.currencyIndex = -1; }, "请选择转账币种！", BankField::Currency},
        {"empty amount", [](BankPageInput& in) { in.amount.clear(); }, "请输入转帐金额！", BankField::Amount},
        {"zero", [](BankPageInput& in) { in.amount = in.confirm = QStringLiteral("0"); }, "转帐金额输入不符合要求！",
         BankField::Amount},
        {"not a number", [](BankPageInput& in) { in.amount = in.confirm = QStringLiteral("abc"); },
         "转帐金额输入不符合要求！", BankField::Amount},
        {"above the largest amount", [](BankPageInput& in) { in.amount = in.confirm = QStringLiteral("2100000001"); },
         "转帐金额输入不符合要求！", BankField::Amount},
        {"the largest amount", [](BankPageInput& in) { in.amount = in.confirm = QStringLiteral("2100000000"); }, "",
         BankField::None},
        {"no confirmation", [](BankPageInput& in) { in.confirm.clear(); }, "请输入确认金额！", BankField::Confirm},
        {"confirmation compared as text", [](BankPageInput& in) { in.confirm = QStringLiteral("12.50"); },
         "两次金额输入不一致！", BankField::Confirm},
        {"no type", [](BankPageInput& in) { in.businessText.clear(); }, "请选择转帐类型！", BankField::Business},
        {"bank checked before currency", [](BankPageInput& in) { in.bankText.clear(); in.currencyIndex = -1; },
         "没有开通转帐！", BankField::Bank},
        {"amount checked before type", [](BankPageInput& in) { in.businessText.clear(); in.amount.clear(); },
         "请输入转帐金额！", BankField::Amount},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        BankPageInput in = page();
        r.change(in);
        const BankCheck c = CheckBankReqInput(in);
        // `*r.message` is the first character, so `!*r.message` is true only for the empty message
        // of an accepted row.
        EXPECT_EQ(c.ok, !*r.message);
        EXPECT_EQ(c.message, QString::fromUtf8(r.message));
        EXPECT_EQ(c.focus, r.focus);
    }
}

// The type decides the request. "01" and "02" give transferType '1' or '2' with function 1011 and
// no option direction. "05" and "06" give transferType 0 with function 338418 and direction '1' or
// '2'. Currency index 0 becomes code '0' and index 1 becomes '1'.
TEST(BankTransferRules, CheckedRequestCarriesThePage) {
    struct Row {
        const char* type;
        int currency;
        char transferType;
        std::int32_t function;
        char optionDirection;
        char currencyCode;
    } rows[] = {
        {"01 银转期", 1, '1', 1011, 0, '1'},
        {"02 期转银", 0, '2', 1011, 0, '0'},
        {"05 期货转股票期权", 0, 0, 338418, '1', '0'},
        {"06 股票期权转期货", 0, 0, 338418, '2', '0'},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        BankPageInput in = page();
        in.businessText = QString::fromUtf8(r.type);
        in.currencyIndex = r.currency;
        const BankCheck c = CheckBankReqInput(in);
        ASSERT_TRUE(c.ok) << c.message.toStdString();
        // The bank id is the leading "1" of the bank text "1 工商银行 6222****0001".
        EXPECT_EQ(c.request.bankId, QStringLiteral("1"));
        EXPECT_EQ(c.request.transferType, r.transferType);
        EXPECT_EQ(c.request.function, r.function);
        EXPECT_EQ(c.request.optionDirection, r.optionDirection);
        EXPECT_EQ(c.request.currency, r.currencyCode);
        EXPECT_EQ(c.request.amount, QStringLiteral("12.5"));
        EXPECT_EQ(c.request.note, QStringLiteral("工资;奖金"));
        EXPECT_EQ(c.request.fundPassword, QStringLiteral("fd1"));
        // page() fills in no bank password, so the request carries an empty one.
        EXPECT_TRUE(c.request.bankPassword.isEmpty());
    }
    // The balance query asks no amount: it goes out empty with function 1013.
    BankPageInput balance = page();
    balance.businessText = QStringLiteral("04 查银行余额");
    // With both amount boxes disabled, the empty amount passes the check that refuses an empty
    // amount on an ordinary page.
    balance.amountEnabled = balance.confirmEnabled = false;
    balance.amount.clear();
    balance.confirm.clear();
    const BankCheck c = CheckBankReqInput(balance);
    ASSERT_TRUE(c.ok);
    EXPECT_TRUE(c.request.amount.isEmpty());
    EXPECT_EQ(c.request.function, 1013);
    EXPECT_EQ(c.request.transferType, '4');
}

// A digit or backspace is accepted, and so is a first dot, but a second dot is refused. Letters,
// the minus sign and non-ASCII digits are refused. Enter is accepted only when allowEnter is set.
TEST(BankTransferRules, AmountKeysTable) {
    struct Row {
        const char* current;
        char16_t key;
        bool allowEnter, accepted;
    } rows[] = {
        {"", u'7', false, true},   {"12", u'.', false, true},  {"12.5", u'.', false, false},
        {"12", u'\b', false, true}, {"12", u'a', false, false}, {"12", u'-', false, false},
        {"12", u'\r', false, false}, {"12", u'\r', true, true}, {"12", u'١', false, false},  // a non-ASCII digit
    };
    for (const Row& r : rows) {
        // The key is printed as its number, so a control character such as '\b' shows up readably
        // in the trace.
        SCOPED_TRACE(std::string(r.current) + " + " + std::to_string(int(r.key)));
        EXPECT_EQ(acceptAmountKey(QString::fromLatin1(r.current), QChar(r.key), r.allowEnter), r.accepted);
    }
}

// A figure is shown only when the record's currency matches the chosen index ('0' with 0, '1' with
// 1). A negative withdrawable amount shows as "0". The figure is written without trailing zeros:
// 800 shows as "800" and 1.5 as "1.5". "06" leaves the field alone while "05" shows the figure.
TEST(BankTransferRules, TransferableTextTable) {
    struct Row {
        const char* what;
        char recordCurrency;
        double withdrawable;
        int currencyIndex;
        const char* type;
        const char* shown;  // null: left as it is
    } rows[] = {
        {"renminbi record, renminbi chosen", '0', 12345.67, 0, "02 期转银", "12345.67"},
        {"dollar record, dollar chosen", '1', 800, 1, "01 银转期", "800"},
        {"dollar record, renminbi chosen", '1', 800, 0, "01 银转期", nullptr},
        {"no currency chosen", '0', 1, -1, "01 银转期", nullptr},
        {"negative shows 0", '0', -5, 0, "02 期转银", "0"},
        {"from stock options", '0', 1, 0, "06 股票期权转期货", nullptr},
        {"to stock options", '0', 1.5, 0, "05 期货转股票期权", "1.5"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const auto text = transferableText(r.recordCurrency, r.withdrawable, r.currencyIndex, QString::fromUtf8(r.type));
        // nullopt means the field keeps its current text, so a row with a null `shown` must get no
        // value at all.
        ASSERT_EQ(text.has_value(), r.shown != nullptr);
        if (r.shown) EXPECT_EQ(*text, QString::fromLatin1(r.shown));
    }
}

TEST(BankTransferRules, FundPairCells) {
    // The cell is split at '/'. Here the first half is negative and is flagged as a loss, while
    // the second is not.
    const auto p = splitFundPair(QStringLiteral("-1,200.00/300.50"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->first, QStringLiteral("-1,200.00"));
    EXPECT_EQ(p->second, QStringLiteral("300.50"));
    EXPECT_TRUE(p->firstLoss);
    EXPECT_FALSE(p->secondLoss);
    // A cell without '/' is not a pair and gives nothing.
    EXPECT_FALSE(splitFundPair(QStringLiteral("1,000.00")));
}

}  // namespace
}  // namespace pravex::account
