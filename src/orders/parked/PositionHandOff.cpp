/*
 * Builds what the position grid's stop, condition and double-click actions hand to plug-ins. Each
 * HandOff function inspects a HoldRow (plug-in loaded, subtotals shown, current row, cell lookup)
 * and returns a kind, message number, plug-in name and ";"-joined cells. CommonOrderPositionText
 * instead returns a "|"-terminated text. Nothing is sent here; the caller acts on the result.
 */
#include "orders/parked/PositionHandOff.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace pravex::orders::parked {

namespace {

// Subtotal rows are recognised by either subtotal label in the contract cell.
bool subtotal(const QString& code) {
    return code.contains(QStringLiteral("卖持小计")) || code.contains(QStringLiteral("买持小计"));
}

// Empty cells still keep their slot, so positions stay fixed; for example "a", "", "c" gives
// "a;;c".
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
    // With no row, the message goes to the stop server plug-in with empty text rather than to the
    // condition plug-in.
    if (r.row < 0) {
        h.plugin = kStpPlugin;
        return h;
    }
    h.plugin = kConditionPlugin;
    const QString code = r.cell(QStringLiteral("ContractCode"));
    // A subtotal row still sends, with empty text.
    if (subtotal(code)) return h;
    // An available volume within 1e-6 of zero gives NoEnable; non-numeric text converts to 0 and
    // lands here too.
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
    // No row or a subtotal still sends with empty text, unlike the double click, which gives
    // Nothing.
    if (r.row < 0 || subtotal(r.cell(QStringLiteral("ContractCode")))) return h;
    // The available volume fills both volume slots.
    h.text = joined(r.cell, {"ContractCode", "EntrustBS", "TotalEnable", "TotalEnable", "AvgPrice", "HedgeType",
                             "ExchType"});
    return h;
}

HandOff PositionDoubleClickHandOff(const HoldRow& r, const QString& clickedColumn) {
    HandOff h;
    if (!r.pluginLoaded || r.row < 0 || subtotal(r.cell(QStringLiteral("ContractCode")))) return h;
    static const QString kVolumes[] = {QStringLiteral("TodayOpen"), QStringLiteral("HisOpen"),
                                       QStringLiteral("TotalEnable"), QStringLiteral("TotalHold")};
    // The clicked column is used only when it is one of the four volume columns.
    const QString volume = std::find(std::begin(kVolumes), std::end(kVolumes), clickedColumn) != std::end(kVolumes)
                               ? clickedColumn
                               : QStringLiteral("TotalEnable");
    const QString v = r.cell(volume).trimmed();
    h.kind = HandOffKind::Send;
    h.message = 3035;
    h.plugin = kStpPlugin;
    // The chosen volume fills both volume slots, as in ConditionHandOff.
    h.text = QStringList{r.cell(QStringLiteral("ContractCode")).trimmed(), r.cell(QStringLiteral("EntrustBS")).trimmed(), v,
                         v, r.cell(QStringLiteral("AvgPrice")).trimmed(), r.cell(QStringLiteral("HedgeType")).trimmed(),
                         r.cell(QStringLiteral("ExchType")).trimmed()}
                 .join(QLatin1Char(';'));
    return h;
}

QString CommonOrderPositionText(const CellOf& cell, const QString& clickedColumn) {
    QString text;
    for (const char* c : {"ContractCode", "EntrustBS", "HedgeType", "ExchType", "TotalEnable", "TodayOpen", "HisOpen",
                          "FutuAccount"})
        text += cell(QString::fromLatin1(c)).trimmed() + QLatin1Char('|');
    // For example, a click on "TotalHold" ends the text with "2".
    return text + (clickedColumn == QLatin1String("TodayOpen") ? QLatin1Char('0')
                   : clickedColumn == QLatin1String("HisOpen") ? QLatin1Char('1')
                                                                : QLatin1Char('2'));
}

}  // namespace pravex::orders::parked
