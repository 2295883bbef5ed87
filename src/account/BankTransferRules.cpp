/*
 * Implements the transfer-page rules over one table of five business types, each found by the
 * leading code of a box text. bankBusinessItems lists the table's item texts, and bankBusinessOf
 * maps a box text back to a row. ArrangeBankPasswords, CheckBankReqInput and transferableText each
 * start from that lookup. CheckBankReqInput fills a TBankReqParam as its checks pass and returns
 * it only when every check passes.
 */
#include "account/BankTransferRules.h"

#include <cmath>
#include <iterator>

namespace pravex::account {

namespace {

// Rows are in box order. The two stock-option rows have transferType 0 and function 338418, and
// bankBusinessItems leaves them out by that function number.
const BankBusiness kBusinesses[] = {
    {"01 银转期", '1', 1011, 0},
    {"02 期转银", '2', 1011, 0},
    {"04 查银行余额", '4', 1013, 0},
    {"05 期货转股票期权", 0, 338418, '1'},
    {"06 股票期权转期货", 0, 338418, '2'},
};

// Takes the trimmed text up to the first space: "  04 查银行余额" gives "04", and a blank text gives an
// empty code.
QString codeOf(const QString& text) { return text.trimmed().section(QLatin1Char(' '), 0, 0); }

BankCheck fail(const char* message, BankField focus) {
    BankCheck c;
    c.message = QString::fromUtf8(message);
    c.focus = focus;
    return c;
}

}  // namespace

QStringList bankBusinessItems(bool showOptionTransfers) {
    QStringList items;
    for (const BankBusiness& b : kBusinesses)
        if (showOptionTransfers || b.function != 338418) items << QString::fromUtf8(b.item);
    return items;
}

const BankBusiness* bankBusinessOf(const QString& boxText) {
    const QString code = codeOf(boxText);
    if (code.isEmpty()) return nullptr;
    // Compares codes rather than whole texts, so "01" alone or "01 other text" both select the
    // first row.
    for (const BankBusiness& b : kBusinesses)
        if (codeOf(QString::fromUtf8(b.item)) == code) return &b;
    return nullptr;
}

PasswordArrangement ArrangeBankPasswords(const QString& businessText, bool fundVisible, bool bankVisible) {
    const BankBusiness* b = bankBusinessOf(businessText);
    PasswordArrangement a;
    if (!b) return a;
    // The stock-option rows carry transferType 0, so they reach the default case.
    switch (b->transferType) {
    case '1': return {fundVisible, true, true, false};
    case '2': return {true, bankVisible, true, false};
    case '4': return {false, true, true, false};
    default: return {false, false, false, true};  // the stock-option transfers
    }
}

BankCheck CheckBankReqInput(const BankPageInput& in) {
    TBankReqParam r;
    const BankBusiness* business = bankBusinessOf(in.businessText);
    if (business) {
        r.transferType = business->transferType;
        r.function = business->function;
        r.optionDirection = business->optionDirection;
    }
    // The order of the checks decides which message and focus are reported. A missing type is
    // reported only after the bank, currency and amount checks pass.
    if (in.bankText.trimmed().isEmpty()) return fail("没有开通转帐！", BankField::Bank);
    r.bankId = in.bankText.trimmed().section(QLatin1Char(' '), 0, 0);
    if (in.currencyIndex != 0 && in.currencyIndex != 1) return fail("请选择转账币种！", BankField::Currency);
    r.currency = in.currencyIndex == 1 ? '1' : '0';
    if (in.amountEnabled) {
        if (in.amount.trimmed().isEmpty()) return fail("请输入转帐金额！", BankField::Amount);
        bool ok = false;
        const double v = in.amount.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v) || v <= 0 || v > kMaxBankAmount)
            return fail("转帐金额输入不符合要求！", BankField::Amount);
    }
    if (in.confirmEnabled && in.confirm.trimmed().isEmpty()) return fail("请输入确认金额！", BankField::Confirm);
    // Compared as typed: 12.5 and 12.50 are not the same confirmation.
    if (in.confirm.trimmed() != in.amount.trimmed()) return fail("两次金额输入不一致！", BankField::Confirm);
    // The request carries the confirm text, which by the check above equals the trimmed amount.
    r.amount = in.confirm.trimmed();
    if (!business) return fail("请选择转帐类型！", BankField::Business);
    r.note = in.note.trimmed();
    // Passwords are trimmed only when non-empty; an empty box leaves its request field empty.
    if (!in.fundPassword.isEmpty()) r.fundPassword = in.fundPassword.trimmed();
    if (!in.bankPassword.isEmpty()) r.bankPassword = in.bankPassword.trimmed();
    BankCheck c;
    c.ok = true;
    c.request = r;
    return c;
}

bool acceptAmountKey(const QString& current, QChar key, bool allowEnter) {
    // The unicode check refuses non-ASCII digits that isDigit accepts.
    if (key.isDigit() && key.unicode() < 128) return true;
    if (key == QChar(u'\b')) return true;
    if (allowEnter && (key == QChar(u'\r') || key == QChar(u'\n'))) return true;
    // A "." passes only while the current text has none, so "12.5" refuses a second one.
    return key == QChar(u'.') && !current.contains(u'.');
}

std::optional<QString> transferableText(char recordCurrency, double withdrawable, int currencyIndex,
                                        const QString& businessText) {
    if (currencyIndex != 0 && currencyIndex != 1) return std::nullopt;
    const BankBusiness* b = bankBusinessOf(businessText);
    if (b && b->optionDirection == '2') return std::nullopt;
    // With currencyIndex 1 the record must be '1'; a '0' record then gives nothing.
    if (recordCurrency != (currencyIndex == 1 ? '1' : '0')) return std::nullopt;
    if (withdrawable < 0) return QStringLiteral("0");
    // Up to 15 significant digits, so 1234.5 gives "1234.5".
    return QString::number(withdrawable, 'g', 15);
}

std::optional<FundPair> splitFundPair(const QString& cell) {
    // Splits at the first slash only: "-1/2/3" gives first "-1", marked as a loss, and second
    // "2/3".
    const qsizetype slash = cell.indexOf(u'/');
    if (slash < 0) return std::nullopt;
    FundPair p;
    p.first = cell.left(slash).trimmed();
    p.second = cell.mid(slash + 1).trimmed();
    p.firstLoss = p.first.startsWith(u'-');
    p.secondLoss = p.second.startsWith(u'-');
    return p;
}

}  // namespace pravex::account
