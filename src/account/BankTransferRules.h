#pragma once
// The rules of the transfer page "F9银期转账", GUI-free: the items of the
// type box, which password and currency boxes each type enables, the input
// check that turns the page into a transfer request, the amount keys, and
// the "可转资金" text. Tables, so the page and its tests read the same rows.
#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace pravex::account {

// One item of the type box `cbbBankBusiFlag`.
struct BankBusiness {
    const char* item;        // the box text, e.g. "01 银转期"
    char transferType;       // '1', '2', '4'; 0 for the stock-option transfers
    std::int32_t function;   // 1011 transfer, 1013 bank balance, 338418 stock-option transfer
    char optionDirection;    // '1' futures to options, '2' back; 0 otherwise
};

// All five types in box order; without `showOptionTransfers` the two
// stock-option types are left out.
QStringList bankBusinessItems(bool showOptionTransfers);
// The type of a box text by its code ("01" ... "06"); null for none.
const BankBusiness* bankBusinessOf(const QString& boxText);

// Which boxes the type enables (`ArrangeBankPasswords`).
struct PasswordArrangement {
    bool fundPassword = false;
    bool bankPassword = false;
    bool currency = false;
    bool forceRenminbi = false;  // the currency box is set to "0 人民币"
    bool operator==(const PasswordArrangement&) const = default;
};
PasswordArrangement ArrangeBankPasswords(const QString& businessText, bool fundVisible, bool bankVisible);

// What the page holds when "确定" is pressed.
struct BankPageInput {
    QString bankText;          // "1 工商银行 ..." (empty: no bank bound)
    QString businessText;      // empty: no type chosen
    int currencyIndex = -1;    // 0 renminbi, 1 US dollar, -1 none
    bool amountEnabled = true;
    QString amount;
    bool confirmEnabled = true;
    QString confirm;
    QString note;
    QString fundPassword;      // the boxes' hidden values
    QString bankPassword;
};

// The transfer request handed to the trading session (`TBankReqParam`).
struct TBankReqParam {
    QString bankId;
    char transferType = 0;
    QString fundPassword;
    QString bankPassword;
    QString amount;
    std::int32_t function = 0;
    char currency = '0';
    char optionDirection = 0;
    QString note;
};

enum class BankField { None, Bank, Business, Currency, Amount, Confirm };

struct BankCheck {
    bool ok = false;
    QString message;           // untranslated; caption "操作提示"
    BankField focus = BankField::None;
    TBankReqParam request;
};

// `CheckBankReqInput`: the checks in their fixed order; the first failure
// names its message and the box to focus.
BankCheck CheckBankReqInput(const BankPageInput& in);

// The largest amount a transfer may carry.
inline constexpr double kMaxBankAmount = 2'100'000'000.0;

// The amount boxes take digits, Backspace and one "."; `allowEnter` lets
// Enter through (the scheduled-transfer window).
bool acceptAmountKey(const QString& current, QChar key, bool allowEnter = false);

// "可转资金" for a fund record of `recordCurrency` ('0'/'1'): the record's
// withdrawable amount in shortest form ("0" when negative), or nothing when
// the record is not of the chosen currency, none is chosen, or the type is
// the transfer from stock options.
std::optional<QString> transferableText(char recordCurrency, double withdrawable, int currencyIndex,
                                        const QString& businessText);

// A fund-grid cell "a/b": its two figures, each marked when it is negative.
struct FundPair {
    QString first, second;
    bool firstLoss = false, secondLoss = false;
};
std::optional<FundPair> splitFundPair(const QString& cell);

}  // namespace pravex::account
