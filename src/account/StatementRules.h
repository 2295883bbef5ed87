#pragma once
// The settlement statement query's rules: which dates a daily or monthly
// query covers, the names a saved statement gets, and the five-second guard
// between two queries.
#include <QDate>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace pravex::account {

enum class StatementKind { Daily, Monthly };

struct StatementRange {
    int begin = 0;  // yyyymmdd
    int end = 0;
    int mode = 0;   // query mode: 0 daily; monthly per "MonthBill"/"QueryType"
};

// Daily: the day itself, mode 0. Monthly: the month's first to last day
// (leap years counted) with `monthlyMode`.
StatementRange StatementRangeFor(const QDate& date, StatementKind kind, int monthlyMode);

// The file name proposed by "另存": yyyymmdd + "日帐单" or yyyymm + "月帐单",
// the word passed through `translate`.
QString ProposedStatementName(const QDate& date, StatementKind kind, const std::function<QString(const QString&)>& translate);

// The name actually written: ".txt" is appended unless the chosen name
// already ends with it (in any case).
QString StatementFileName(const QString& chosen);

// Refuses a query that comes less than five seconds after the last one let
// through. Runs on a monotonic clock: changing the wall clock neither opens
// nor blocks it.
class QueryGuard {
public:
    static constexpr qint64 kIntervalMs = 5000;
    using MonotonicMs = std::function<qint64()>;
    explicit QueryGuard(MonotonicMs now = {});
    // True (and the time kept) when the query may go.
    bool Allow();

private:
    MonotonicMs now_;
    qint64 last_ = 0;
    bool any_ = false;
};

}  // namespace pravex::account
