/*
 * Runs the registered scheduled transfers, using each record's State field as its state: "0"
 * waiting, "1" armed, "2" done for the day, "3" deleted. Tick arms waiting records on a trading
 * day before their trigger time, and fires armed ones once the due time has passed and the link is
 * up. fire asks for missing passwords and sends with a fresh request number. Answered matches
 * replies by that number and logs them, and NewTradingDay turns done records back to waiting.
 */
#include "account/ScheduledTransferRunner.h"

#include "base/Clock.h"
#include "base/Gbk.h"

#include <cstring>

namespace pravex::account {

namespace {
void wipe(char* p, std::size_t n) {
    // Writing through volatile keeps the compiler from dropping the zeroing stores to memory that
    // is not read afterwards.
    volatile char* v = p;
    while (n--) *v++ = 0;
}

QTime triggerOf(const TScheduledTransfer& r) {
    // Empty or malformed text gives an invalid QTime, which Tick never arms.
    return QTime::fromString(getField(r.TriggerTime).trimmed(), QStringLiteral("HHmmss"));
}
}  // namespace

ScheduledTransferRunner::ScheduledTransferRunner(const IClock& clock, ScheduledTransferPorts ports, int firstRequestId)
    : clock_(clock), ports_(std::move(ports)), nextRequestId_(firstRequestId) {}

QString ScheduledTransferRunner::state(const Entry& e) { return getField(e.record.State).trimmed(); }
void ScheduledTransferRunner::setState(Entry& e, const char* s) { setField(e.record.State, QString::fromLatin1(s)); }

void ScheduledTransferRunner::Load(std::vector<TScheduledTransfer> records) {
    entries_.clear();
    for (auto& r : records) Add(r);
}

void ScheduledTransferRunner::Add(const TScheduledTransfer& record) {
    Entry e;
    e.record = record;
    // Each added record starts waiting, whatever state it was stored with.
    setState(e, "0");
    entries_.push_back(e);
}

void ScheduledTransferRunner::Remove(const QString& serialNo) {
    for (Entry& e : entries_)
        if (getField(e.record.SerialNo).trimmed() == serialNo.trimmed()) {
            setState(e, "3");
            wipe(e.record.FundPassword, sizeof e.record.FundPassword);
            wipe(e.record.BankPassword, sizeof e.record.BankPassword);
        }
}

std::vector<TScheduledTransfer> ScheduledTransferRunner::Records() const {
    std::vector<TScheduledTransfer> out;
    for (const Entry& e : entries_) out.push_back(e.record);
    return out;
}

bool ScheduledTransferRunner::isTradingDay(const QDate& d) const {
    // Without a port, dayOfWeek 1–5 (Monday–Friday) counts as a trading day.
    return ports_.tradingDay ? ports_.tradingDay(d) : d.dayOfWeek() <= 5;
}

void ScheduledTransferRunner::Tick() {
    const QDateTime now = clock_.now();
    for (Entry& e : entries_) {
        const QString s = state(e);
        // Strictly after due: a record armed at 13:59:58 with trigger 14:00:00 fires on the first
        // tick at 14:00:01 or later. Arming is date-bound, so a 23:59:59 trigger fires on the
        // first tick after midnight.
        if (s == QLatin1String("1") && now > e.due) {
            if (!ports_.connected || !ports_.connected()) continue;  // armed until the link is back
            fire(e);
            continue;
        }
        const QTime trigger = triggerOf(e.record);
        // Arming needs the current time to be before the trigger. A record added after its trigger
        // time stays "0" until a tick before the trigger on the next trading day.
        if (s == QLatin1String("0") && trigger.isValid() && now.time() < trigger && isTradingDay(now.date())) {
            setState(e, "1");
            // due is the trigger on the date of arming.
            e.due = QDateTime(now.date(), trigger);
        }
    }
}

void ScheduledTransferRunner::fire(Entry& e) {
    TScheduledTransfer& r = e.record;
    // Passwords are asked for only when both are empty. A refusal, or no askPasswords port, marks
    // the record done for the day without a send.
    if (!r.FundPassword[0] && !r.BankPassword[0] && (!ports_.askPasswords || !ports_.askPasswords(r))) {
        setState(e, "2");
        if (ports_.orderLog)
            ports_.orderLog(tr(QStringLiteral("『定时转账』")) + describe(r) + tr(QStringLiteral("，未输入密码，未发送")));
        return;
    }
    // The number is used up even when the send fails, so the retry on a later tick carries a new
    // one.
    const int id = nextRequestId_++;
    if (!ports_.send || !ports_.send(r, id)) return;  // stays armed: the next tick tries again
    e.requestId = id;
    setState(e, "2");
    if (ports_.orderLog) ports_.orderLog(tr(QStringLiteral("『定时转账』")) + describe(r));
}

QString ScheduledTransferRunner::describe(const TScheduledTransfer& r) const {
    const bool in = getField(r.TransferType).trimmed() == QLatin1String("1");
    const bool usd = getField(r.MoneyType).trimmed() == QLatin1String("1");
    return tr(QStringLiteral("转账类型:%1,银行编号:%2,金额:%3,币种:%4,触发时间:%5"))
        .arg(tr(in ? QStringLiteral("银转期") : QStringLiteral("期转银")), getField(r.BankID).trimmed(),
             getField(r.Amount).trimmed(), tr(usd ? QStringLiteral("美元") : QStringLiteral("人民币")),
             getField(r.TriggerTime).trimmed());
}

QString ScheduledTransferRunner::tr(const QString& text) const { return ports_.translate ? ports_.translate(text) : text; }

void ScheduledTransferRunner::Answered(int requestId, int error, const QString& text) {
    for (Entry& e : entries_) {
        // requestId 0 means nothing is outstanding, so an answer numbered 0 never matches an
        // entry.
        if (e.requestId != requestId || requestId == 0) continue;
        // Cleared before logging, so a repeated answer for the same number is logged only once.
        e.requestId = 0;
        if (ports_.orderLog)
            ports_.orderLog(error ? tr(QStringLiteral("『定时转账』流水号:%1 失败：%2%3"))
                                        .arg(getField(e.record.SerialNo).trimmed())
                                        .arg(error)
                                        .arg(text)
                                  : tr(QStringLiteral("『定时转账』流水号:%1 返回成功！"))
                                        .arg(getField(e.record.SerialNo).trimmed()));
    }
}

// Only done records reset. Armed, waiting and deleted ones keep their state.
void ScheduledTransferRunner::NewTradingDay() {
    for (Entry& e : entries_)
        if (state(e) == QLatin1String("2")) setState(e, "0");
}

}  // namespace pravex::account
