#pragma once
// The designed column sets of the business grids: tag, name, header text and
// design width, in design order. A layout file missing for a grid is
// rebuilt from these.
#include <QString>
#include <QStringList>
#include <vector>

#include "grid/GridColumn.h"

namespace pravex::grid {

// Columns of a grid in design order; empty for a grid without a design.
std::vector<TGridColumn> designColumns(const QString& gridName);
// Every grid name that has a design.
QStringList designedGrids();

}  // namespace pravex::grid
