/*
 * Keeps a grid's columns in design order plus a separate permutation from display positions to
 * logical columns. Lookups by name or tag scan the columns linearly, and reordering only ever
 * touches the permutation, so column contents and logical indexes stay fixed.
 */
#include "grid/GridLayout.h"

#include <algorithm>
#include <numeric>

#include "grid/GridDesign.h"

namespace pravex::grid {

TGridLayout::TGridLayout(QString gridName, std::vector<TGridColumn> columns)
    : name_(std::move(gridName)), columns_(std::move(columns)), order_(columns_.size()) {
    // Starts as the identity order, where display position i shows logical column i.
    std::iota(order_.begin(), order_.end(), 0);
}

TGridLayout TGridLayout::fromDesign(const QString& gridName) { return TGridLayout(gridName, designColumns(gridName)); }

int TGridLayout::logicalByName(const QString& name) const {
    // With duplicate names the first column in design order wins; logicalByTag below does the same
    // for tags.
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].Name == name) return int(i);
    return -1;
}

int TGridLayout::logicalByTag(int tag) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].Tag == tag) return int(i);
    return -1;
}

int TGridLayout::visualIndex(int logical) const {
    auto it = std::find(order_.begin(), order_.end(), logical);
    return it == order_.end() ? -1 : int(it - order_.begin());
}

void TGridLayout::moveColumn(int from, int to) {
    const int n = columnCount();
    // Moving a column onto its own position is a no-op.
    if (from < 0 || to < 0 || from >= n || to >= n || from == to) return;
    const int moved = order_[std::size_t(from)];
    // For example, with order [0,1,2,3], moveColumn(0,2) erases to give [1,2,3], then inserts to
    // give [1,2,0,3].
    order_.erase(order_.begin() + from);
    order_.insert(order_.begin() + to, moved);
}

bool TGridLayout::setOrder(const std::vector<int>& logicalInDisplayOrder) {
    if (logicalInDisplayOrder.size() != columns_.size()) return false;
    // Sorting a copy and requiring sorted[i] == i rejects duplicates and out-of-range entries:
    // [2,0,2] sorts to [0,2,2] and fails at index 1.
    std::vector<int> sorted = logicalInDisplayOrder;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i] != int(i)) return false;
    order_ = logicalInDisplayOrder;
    return true;
}

void TGridLayout::hideByName(const QString& name) {
    const int l = logicalByName(name);
    if (l < 0) return;
    // An empty header also makes TranslateHeaders skip this column.
    columns_[std::size_t(l)].Header.clear();
    columns_[std::size_t(l)].Width = 0;
}

}  // namespace pravex::grid
