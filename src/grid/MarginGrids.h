#pragma once
// The margin detail grids ("AdvGridMargin_F1" ... "AdvGridMargin_F5Team"):
// each answer record becomes one row, read from the record's fixed field
// positions. Records shorter than the grid's fields are refused.
#include <QByteArrayView>
#include <QString>
#include <vector>

#include "grid/GridModel.h"

namespace pravex::grid {

// The cell texts of one margin answer record for the grid (by logical
// column), or nothing when the grid is not a margin grid or the record is
// too short.
std::optional<std::vector<QString>> marginRowCells(const TGridLayout& layout, QByteArrayView record);

// Bytes a record of the grid must have.
int marginRecordMinSize(const QString& gridName);

// Fills margin grids one record at a time as the pieces of an answer arrive:
// the first piece empties the grid, the last one ends the list.
class TMarginFiller {
public:
    // False when the record was refused (the row counter is unchanged).
    bool Fill(TGridModel& grid, QByteArrayView record, bool last);
    int rowCounter() const { return row_; }

private:
    int row_ = 0;
};

}  // namespace pravex::grid
