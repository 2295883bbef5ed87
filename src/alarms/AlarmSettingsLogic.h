#pragma once
// The rules of the alarm settings window "预警设置" and its edit dialog
// "预警编辑", without widgets: the order of the edit checks, the keys the
// value box takes, the grid rows as alarm items and back. GUI-free.
#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

#include "alarms/AlarmFiles.h"

namespace pravex::alarms {

// One row of the settings grid: name, type text, condition text, value, "已触发".
using AlarmRow = QStringList;

// The refusal of "确定" in the edit dialog (Chinese key text), or null.
// Checked in order: empty name, a name already in the grid (only when the
// name is editable), empty value, a value that is not a number.
const char* CheckAlarmEdit(const QString& name, bool nameEditable, const QStringList& namesInGrid, const QString& value);
// Digits, "-", "." and backspace; a second "." is refused.
bool AcceptValueKey(const QString& current, QChar key);

std::vector<AlarmRow> RowsOf(const std::vector<TAlarmItem>& items, int language);
// The grid's rows as items; none when the first row has no name.
std::vector<TAlarmItem> ItemsOf(const std::vector<AlarmRow>& rows);
// "删除" of a row: the row goes, the only row is emptied instead.
void DeleteRow(std::vector<AlarmRow>& rows, int row);
// "修改" with a new value: the fired cell is reset when the value differs in number.
void ModifyValue(AlarmRow& row, const QString& value);

}  // namespace pravex::alarms
