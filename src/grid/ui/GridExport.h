#pragma once
// Export step of the main window: asks for the file, writes the grid and
// reports the outcome under "系统提示".
#include <QString>
#include <functional>

#include "grid/CsvExport.h"

class QWidget;

namespace pravex::grid {

// Asks for a file name given the default name; empty when cancelled.
using AskSavePath = std::function<QString(const QString& defaultName)>;
// A save dialog with the "*.csv" filter.
AskSavePath saveDialog(QWidget* parent);

// Exports the grid and shows "数据导出成功！" or "数据导出失败！" (nothing
// on cancel). `report` false: no message box (tests).
ExportResult ExportGridData(QWidget* parent, const TGridModel& grid, bool allHolds, const AskSavePath& ask,
                            bool report = true);

}  // namespace pravex::grid
