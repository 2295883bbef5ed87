#pragma once
// The selection set of an order grid: order numbers, kept in the order chosen.
#include <QStringList>
#include <vector>

namespace pravex::actions {

class OrderSelection {
public:
    // A plain click, or the keyboard moving the current row while Ctrl is up.
    void Select(int entrustNo);
    // A click with Ctrl down.
    void Toggle(int entrustNo);
    // A right click: a row not yet selected becomes the only one.
    void RightClick(int entrustNo);
    void Clear() { numbers_.clear(); }
    // Drops order numbers no longer in the grid.
    void Prune(const std::vector<int>& inGrid);
    bool Contains(int entrustNo) const;
    const std::vector<int>& Numbers() const { return numbers_; }
    bool Empty() const { return numbers_.empty(); }

private:
    std::vector<int> numbers_;
};

}  // namespace pravex::actions
