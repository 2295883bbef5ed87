#include "orders/parked/PositionHandOff.h"

#include <QStringList>
#include <cmath>

namespace pravex::orders::parked {

namespace {

bool subtotal(const QString& code) {
    return code.contains(QStringLiteral("卖持小计")) || code.contains(QStringLiteral("买持小计"));
}

QString joined(const CellOf& cell, std::initializer_list<const char*> columns) {
    QStringList parts;
    for (const char* c : columns) parts << cell(QString::fromLatin1(c)).trimmed();
    return parts.join(QLatin1Char(';'));
}

}  // namespace

HandOff StopHoldHandOff(const HoldRow& r) {
    HandOff h;
    if (!r.pluginLoaded) return h;
    // With subtotals on, the first two rows are the subtotals.
    if (r.showTotals && r.row < 2) return h;
    h.kind = HandOffKind::Send;
    h.message = 2015;
    if (r.row < 0) {
        h.plugin = kStpPlugin;
        return h;
    }
    h.plugin = kConditionPlugin;
    const QString code = r.cell(QStringLiteral("ContractCode"));
    if (subtotal(code)) return h;
    if (std::fabs(r.cell(QStringLiteral("TotalEnable")).trimmed().toDouble()) < 0.000001) {
        h.kind = HandOffKind::NoEnable;
        h.plugin.clear();
        h.message = 0;
        return h;
    }
    h.text = joined(r.cell, {"ContractCode", "EntrustBS", "TodayOpen", "HisOpen", "AvgPrice", "HedgeType", "ExchType",
                             "FutuAccount"});
    return h;
}

HandOff ConditionHandOff(const HoldRow& r) {
    HandOff h;
    if (!r.pluginLoaded) return h;
    h.kind = HandOffKind::Send;
    h.message = 3034;
    h.plugin = kStpPlugin;
    if (r.row < 0 || subtotal(r.cell(QStringLiteral("ContractCode")))) return h;
    h.text = joined(r.cell, {"ContractCode", "EntrustBS", "TotalEnable", "TotalEnable", "AvgPrice", "HedgeType",
                             "ExchType"});
    return h;
}

}  // namespace pravex::orders::parked
