#pragma once
// What "确定" of the preferences window does with the edited values:
// checks, the confirmation-switch question and audit, and the write.
#include <QDateTime>
#include <QString>
#include <functional>

#include "orders/TradePreferences.h"

namespace pravex::orders {

enum class CommitResult { Saved, IntervalMissing, Declined };

struct CommitRequest {
    QString userDir;
    TradePreferences inUse;   // the values the main window uses now
    TradePreferences edited;  // the window's values
    QString followInterval;   // the follow-interval edit as typed
    bool english = false;
    QDateTime now;
};

// `ask` puts "交易相关提示功能变动，是否确认修改？" and returns the answer.
CommitResult CommitEntrustConfig(const CommitRequest& request, const std::function<bool(const QString&)>& ask);

// "HH:MM" with hours below 24 and minutes below 60, else empty.
QString NormaliseTimeEdit(const QString& text);

}  // namespace pravex::orders
