/*
 * Keeps a grid's selected order numbers in a vector, in the order they were picked. Select
 * replaces the set, Toggle flips one number, and Prune drops numbers the grid no longer shows.
 */
#include "orders/actions/OrderSelection.h"

#include <algorithm>

namespace pravex::actions {

void OrderSelection::Select(int entrustNo) { numbers_.assign(1, entrustNo); }

void OrderSelection::Toggle(int entrustNo) {
    auto it = std::find(numbers_.begin(), numbers_.end(), entrustNo);
    if (it != numbers_.end()) numbers_.erase(it);
    else numbers_.push_back(entrustNo);
}

// Right-clicking a row that is already selected keeps a multi-row selection intact.
void OrderSelection::RightClick(int entrustNo) {
    if (!Contains(entrustNo)) Select(entrustNo);
}

// Each number is searched in inGrid, so the cost grows with both sizes.
void OrderSelection::Prune(const std::vector<int>& inGrid) {
    numbers_.erase(std::remove_if(numbers_.begin(), numbers_.end(),
                                  [&](int n) { return std::find(inGrid.begin(), inGrid.end(), n) == inGrid.end(); }),
                   numbers_.end());
}

bool OrderSelection::Contains(int entrustNo) const {
    return std::find(numbers_.begin(), numbers_.end(), entrustNo) != numbers_.end();
}

}  // namespace pravex::actions
