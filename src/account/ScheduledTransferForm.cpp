/*
 * Checks the scheduled-transfer form in a fixed order and builds its record. Each failed check
 * returns the message of the first failure with a zeroed record. When every check passes, the
 * message is empty and the record is filled field by field with setField: the serial number, the
 * first word of the type and bank, the currency index, state "0", the amount, trigger, note and
 * both passwords.
 */
#include "account/ScheduledTransferForm.h"

#include "base/Gbk.h"

#include <cmath>

namespace pravex::account {

namespace {
ScheduledTransferCheck refuse(const char* message) {
    ScheduledTransferCheck c;
    c.message = QString::fromUtf8(message);
    return c;
}
// Takes the text before the first space after trimming, so "1 银转期" gives "1" and a blank choice
// gives an empty string.
QString firstWord(const QString& text) { return text.trimmed().section(QLatin1Char(' '), 0, 0); }
}  // namespace

ScheduledTransferCheck CheckScheduledTransfer(const ScheduledTransferInput& in, int tradeDate, const QTime& now) {
    if (firstWord(in.type).isEmpty()) return refuse("请选择预约类型！");
    if (firstWord(in.bank).isEmpty()) return refuse("尚未选择预约银行！");
    if (in.fundPassword.isEmpty()) return refuse("请输入资金密码！");
    if (in.bankPassword.isEmpty()) return refuse("请输入银行密码！");
    if (in.currencyIndex != 0 && in.currencyIndex != 1) return refuse("请选择预约币种！！");
    const QString amount = in.amount.trimmed();
    if (amount.isEmpty()) return refuse("请输入预约金额！");
    bool ok = false;
    const double value = amount.toDouble(&ok);
    // The record keeps 15 characters of the amount: a longer text would be cut.
    if (!ok || !std::isfinite(value) || amount.size() >= qsizetype(sizeof(TScheduledTransfer::Amount)))
        return refuse("请检查预约金额输入是否符合要求！");
    if (value <= 0) return refuse("预约金额必须大于0！");

    ScheduledTransferCheck c;
    TScheduledTransfer& r = c.record;
    // The trade-date number followed by the time, e.g. 09:30:15.123 appends "093015123", so two
    // registrations in the same millisecond would share a serial.
    setField(r.SerialNo, QString::number(tradeDate) + now.toString(QStringLiteral("hhmmsszzz")));
    setField(r.TransferType, firstWord(in.type));
    setField(r.MoneyType, QString::number(in.currencyIndex));
    setField(r.State, QStringLiteral("0"));
    setField(r.BankID, firstWord(in.bank));
    setField(r.Amount, amount);
    // An invalid trigger gives an empty string here, which the runner's triggerOf reads back as
    // invalid, so such a record is never armed.
    setField(r.TriggerTime, in.trigger.toString(QStringLiteral("HHmmss")));
    setField(r.Note, in.note.trimmed());
    setField(r.FundPassword, in.fundPassword);
    setField(r.BankPassword, in.bankPassword);
    return c;
}

}  // namespace pravex::account
