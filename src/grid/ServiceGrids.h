#pragma once
// Fills of the account service grids: the counter's withdrawal appointments
// ("AdvGridPreService") and the currency swaps ("AdvGrid_SwapInsert").
#include <QByteArray>
#include <vector>

#include "grid/GridModel.h"

namespace pravex::grid {

void FillPreServiceGrid(TGridModel& grid, const std::vector<QByteArray>& records);
void ShowSwapInfo(TGridModel& grid, const std::vector<QByteArray>& records);

}  // namespace pravex::grid
