#pragma once
// Fills of the option grids: the expiring option positions and the
// exercise application flow of the main window, and the hedge settings and
// hedge setting flow of the option hedge window.
#include <QByteArray>
#include <QString>
#include <vector>

#include "grid/GridModel.h"

namespace pravex::grid {

// "AdvGridOption" from the expiring-position answers.
void FillOptionExecHold(TGridModel& grid, const std::vector<QByteArray>& records);
// "AdvGridOption_ExcuFlows" from the exercise application flow answers; with
// an exchange code only that exchange's applications.
void FiilExpireserial(TGridModel& grid, const std::vector<QByteArray>& records, const QString& exchange = {});
// "AdvColumn_OptSetResults" from the hedge setting answers.
void FillOptSetResultsGrid(TGridModel& grid, const std::vector<QByteArray>& records);
// "AdvColumn_OptSetFlows" from the hedge flow answers.
void FillOptSetFlowsGrid(TGridModel& grid, const std::vector<QByteArray>& records);

// Moneyness of an option: "实值" when exercising gains (a call whose
// underlying is above the strike, a put whose underlying is below it),
// "平值" at the strike, "虚值" otherwise; empty without an underlying price
// or an option type.
QString MoneynessText(char optionType, double strike, double underlying);

}  // namespace pravex::grid
