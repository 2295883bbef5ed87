/*
 * Splits a dated log file name into the parts around its date, so the same log can reopen on
 * another day's file; undated names stay fixed.
 */
#include "logsys/DailyPath.h"

namespace pravex::logsys {

DailyPath::DailyPath(QString path) : path_(std::move(path)) {
    static const QLatin1String ext(".log");
    // Twelve characters is the fewest that can hold eight digits and ".log".
    if (!path_.endsWith(ext, Qt::CaseInsensitive) || path_.size() < 12) return;
    // E.g. "Log/App20240105.log" has size 19, so the date starts at 19 - 4 - 8 = 7.
    const qsizetype dateAt = path_.size() - 4 - 8;
    const QString digits = path_.mid(dateAt, 8);
    for (const QChar c : digits)
        if (!c.isDigit() || c.unicode() > '9') return;
    const QDate day = QDate::fromString(digits, QStringLiteral("yyyyMMdd"));
    if (!day.isValid()) return;
    prefix_ = path_.left(dateAt);
    // suffix_ keeps the extension in the case it was written.
    suffix_ = path_.right(4);
    initialDay_ = day;
    daily_ = true;
}

QString DailyPath::forDay(const QDate& day) const {
    if (!daily_ || !day.isValid()) return path_;
    return prefix_ + day.toString(QStringLiteral("yyyyMMdd")) + suffix_;
}

QString appLogPath(const QString& homeDir, const QDate& day) {
    return homeDir + QStringLiteral("/Log/App") + day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
}

QString orderLogPath(const QString& userDir, const QDate& day) {
    return userDir + QStringLiteral("/Log/MyEntrust_") + day.toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".log");
}

}  // namespace pravex::logsys
