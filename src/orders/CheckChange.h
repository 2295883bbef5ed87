#pragma once
// Audit of changed confirmation switches: CheckChange.ini in the account
// folder keeps, per switch, when it was last turned on or off.
#include <QDateTime>
#include <QString>

#include "orders/TradePreferences.h"

namespace pravex::orders {

// Writes one value per changed switch: "YYYYMMDD HH:MM:SS" + label + "开启"/"关闭".
// Returns how many switches changed.
int WriteCheckChange(const QString& userDir, const TradePreferences& before, const TradePreferences& after,
                     const QDateTime& now);

}  // namespace pravex::orders
