/*
 * Computes the dates a statement query covers, the name proposed for a saved statement, the ".txt"
 * ending of the name actually written, and the minimum interval between queries. QueryGuard reads
 * a monotonic millisecond source, which defaults to its own QElapsedTimer.
 */
#include "account/StatementRules.h"

#include <QElapsedTimer>

namespace pravex::account {

namespace {
// Day 7 of month 3 gives year*10000 + 307.
int yyyymmdd(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }
}  // namespace

StatementRange StatementRangeFor(const QDate& date, StatementKind kind, int monthlyMode) {
    StatementRange r;
    if (kind == StatementKind::Daily) {
        r.begin = r.end = yyyymmdd(date);
        return r;
    }
    const QDate first(date.year(), date.month(), 1);
    r.begin = yyyymmdd(first);
    // daysInMonth gives 29 for a leap-year February.
    r.end = yyyymmdd(QDate(date.year(), date.month(), first.daysInMonth()));
    r.mode = monthlyMode;
    return r;
}

QString ProposedStatementName(const QDate& date, StatementKind kind, const std::function<QString(const QString&)>& translate) {
    const bool daily = kind == StatementKind::Daily;
    const QString word = daily ? QStringLiteral("日帐单") : QStringLiteral("月帐单");
    return date.toString(daily ? QStringLiteral("yyyyMMdd") : QStringLiteral("yyyyMM")) +
           (translate ? translate(word) : word);
}

QString StatementFileName(const QString& chosen) {
    // "Bill.TXT" is kept as it is, and "bill" becomes "bill.txt".
    if (chosen.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QStringLiteral(".txt");
}

QueryGuard::QueryGuard(MonotonicMs now) : now_(std::move(now)) {
    if (!now_) {
        // A shared_ptr keeps the timer alive in every copy of the std::function, including copies
        // of the guard.
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        now_ = [timer] { return timer->elapsed(); };
    }
}

bool QueryGuard::Allow() {
    const qint64 t = now_();
    // The first call always passes. With last_ 1000, a call at 5999 is refused and one at 6000
    // passes. Refused calls leave last_ unchanged.
    if (any_ && t - last_ < kIntervalMs)
        return false;
    any_ = true;
    last_ = t;
    return true;
}

}  // namespace pravex::account
