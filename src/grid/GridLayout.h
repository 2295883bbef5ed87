#pragma once
// TGridLayout: the columns of one grid, their display order and the
// grid-wide style. Columns are stored in design order (the logical index a
// table model uses); `order` says which logical column shows at each display
// position, so moving a column never changes what it holds.
#include <QString>
#include <vector>

#include "grid/GridColumn.h"

namespace pravex::grid {

class TGridLayout {
public:
    TGridLayout() = default;
    TGridLayout(QString gridName, std::vector<TGridColumn> columns);
    // The grid's designed columns (see GridDesign.h).
    static TGridLayout fromDesign(const QString& gridName);

    const QString& gridName() const { return name_; }
    int columnCount() const { return int(columns_.size()); }

    // Logical access (design order).
    const TGridColumn& column(int logical) const { return columns_[std::size_t(logical)]; }
    TGridColumn& column(int logical) { return columns_[std::size_t(logical)]; }
    // -1 when missing. Names are compared exactly.
    int logicalByName(const QString& name) const;
    int logicalByTag(int tag) const;

    // Display positions.
    int logicalAt(int visual) const { return order_[std::size_t(visual)]; }
    int visualIndex(int logical) const;
    // The column at display position `from` moves to `to`; the columns in
    // between shift by one. Out-of-range positions are ignored.
    void moveColumn(int from, int to);
    // Replaces the display order; ignored unless it is a permutation.
    bool setOrder(const std::vector<int>& logicalInDisplayOrder);
    const std::vector<int>& order() const { return order_; }

    GridCommonStyle& common() { return common_; }
    const GridCommonStyle& common() const { return common_; }

    // Hides a column for good (its header is cleared).
    void hideByName(const QString& name);

private:
    QString name_;
    std::vector<TGridColumn> columns_;
    std::vector<int> order_;
    GridCommonStyle common_;
};

}  // namespace pravex::grid
