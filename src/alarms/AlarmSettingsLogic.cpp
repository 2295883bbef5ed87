/*
 * Keeps the settings-grid rules apart from the widgets: the edit checks, the value key filter, and
 * the conversion between five-text grid rows and TAlarmItem values. After the last delete the grid
 * holds one emptied row rather than none. DeleteRow makes that row, and ItemsOf reads it as an
 * empty list.
 */
#include "alarms/AlarmSettingsLogic.h"

namespace pravex::alarms {

const char* CheckAlarmEdit(const QString& name, bool nameEditable, const QStringList& namesInGrid, const QString& value) {
    if (name.trimmed().isEmpty()) return "请输入预警名称！";
    // Only the name is trimmed for this comparison; the grid names are compared as given.
    if (nameEditable && namesInGrid.contains(name.trimmed())) return "该预警名称已存在！";
    if (value.trimmed().isEmpty()) return "请输入预警值！";
    bool ok = false;
    value.trimmed().toDouble(&ok);
    if (!ok) return "预警值非法！";
    return nullptr;
}

bool AcceptValueKey(const QString& current, QChar key) {
    if (key.isDigit() || key == u'-' || key == u'\b') return true;
    return key == u'.' && !current.contains(u'.');
}

std::vector<AlarmRow> RowsOf(const std::vector<TAlarmItem>& items, int language) {
    std::vector<AlarmRow> rows;
    for (const TAlarmItem& i : items)
        rows.push_back({i.name, TypeText(i.type, language), ConditionText(i.condition), ShortestText(i.threshold),
                        QString::number(i.fired)});
    return rows;
}

std::vector<TAlarmItem> ItemsOf(const std::vector<AlarmRow>& rows) {
    std::vector<TAlarmItem> items;
    if (rows.empty() || rows.front().value(0).trimmed().isEmpty()) return items;
    for (const AlarmRow& r : rows) {
        if (r.value(0).trimmed().isEmpty()) continue;
        TAlarmItem i;
        i.name = r.value(0).left(kNameLength);
        // Unknown texts become kNoCode. FigureOf and ConditionHolds never let such an item fire.
        i.type = TypeFromText(r.value(1));
        i.condition = ConditionFromText(r.value(2));
        bool ok = false;
        i.threshold = r.value(3).toDouble(&ok);
        if (!ok) i.threshold = 0;
        i.fired = r.value(4).toInt(&ok);
        if (!ok) i.fired = 0;
        items.push_back(i);
    }
    return items;
}

void DeleteRow(std::vector<AlarmRow>& rows, int row) {
    if (row < 0 || row >= int(rows.size()) || rows[std::size_t(row)].value(0).isEmpty()) return;
    if (rows.size() == 1)
        rows.front() = AlarmRow{QString(), QString(), QString(), QString(), QString()};
    else
        rows.erase(rows.begin() + row);
}

void ModifyValue(AlarmRow& row, const QString& value) {
    while (row.size() < 5) row << QString();
    // The values are compared as numbers, so "1.50" over "1.5" keeps the fired cell; text that
    // does not parse counts as 0.
    if (value.toDouble() != row[3].toDouble()) row[4] = QStringLiteral("0");
    row[3] = value;
}

}  // namespace pravex::alarms
