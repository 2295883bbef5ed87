#pragma once
// CSV export of a grid: one line per row including the header, the shown
// columns in display order, every cell followed by ",". Numbers lose their
// thousands separators, codes with leading zeros keep them ("'0012"), texts
// with commas or quotes are quoted, and a text a spreadsheet would evaluate
// as a formula is neutralised. Written in GBK.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "grid/GridModel.h"

namespace pravex::grid {

enum class ExportResult {
    NotExportable = -1,
    Cancelled = 0,
    Written = 1,
    WriteFailed = 2,  // reported like a refusal, never taken for a cancel
};

// Default file name of an exportable grid (translated), empty when the grid
// is not exported. `allHolds`: an export of all positions is pending.
QString exportDefaultName(const QString& gridName, bool allHolds, const QDateTime& now);
// The cell as written (without its trailing ",").
QString csvCell(const QString& text);
QStringList csvLines(const TGridModel& grid);
// ".csv" appended only when the name lacks it (any case).
QString withCsvSuffix(const QString& path);
// Writes the lines to `path` (suffix added when missing), atomically.
ExportResult writeCsv(const TGridModel& grid, const QString& path);

}  // namespace pravex::grid
