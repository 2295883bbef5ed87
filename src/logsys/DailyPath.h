#pragma once
// Names of day files: "<prefix>YYYYMMDD.log". A log created on such a name
// follows the calendar and moves to the next day's file after midnight.
#include <QDate>
#include <QString>

namespace pravex::logsys {

class DailyPath {
public:
    // Parses `path`; a name ending in eight digits of a valid date before
    // ".log" (any case) makes a daily path, anything else a fixed one.
    explicit DailyPath(QString path);

    bool isDaily() const { return daily_; }
    // The file for `day` (the fixed path when not daily).
    QString forDay(const QDate& day) const;
    // The date in the given path (invalid when not daily).
    QDate initialDay() const { return initialDay_; }

private:
    QString path_;
    QString prefix_;  // everything before the date
    QString suffix_;  // ".log" as written
    QDate initialDay_;
    bool daily_ = false;
};

// "<dir>/Log/App20240105.log": the application log of `day` below `homeDir`.
QString appLogPath(const QString& homeDir, const QDate& day);
// "<userDir>/Log/MyEntrust_20240105.log": the order log of `day`.
QString orderLogPath(const QString& userDir, const QDate& day);

}  // namespace pravex::logsys
