#pragma once
// Fills of the history window's grids from the store's history list: orders,
// trades and bank transfers of past days, formatted as their live
// counterparts, with the dates and times as the counter stored them. The
// history list keeps whichever answer was asked for last, so each fill
// takes only the records of its own kind (by their exact size).
#include <QByteArray>
#include <vector>

#include "grid/GridModel.h"
#include "grid/OtherGrids.h"

namespace pravex::grid {

void FillHisEntrustGrid(TGridModel& grid, const std::vector<QByteArray>& records, const OtherGridOptions& options);
void FillHisBusinessGrid(TGridModel& grid, const std::vector<QByteArray>& records, const OtherGridOptions& options);
void FillHisBankGrid(TGridModel& grid, const std::vector<QByteArray>& records);

}  // namespace pravex::grid
