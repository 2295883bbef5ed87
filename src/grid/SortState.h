#pragma once
// Sort state of a grid: the column (logical, so a moved column keeps its
// sort) and the direction 0 off, 1 ascending, 2 descending.
namespace pravex::grid {

struct SortState {
    int column = -1;
    int direction = 0;

    // A click on the sorted column advances 1 -> 2 -> 0 -> 1; a click on
    // another column sorts it ascending.
    void click(int logical) {
        if (logical == column) {
            direction = direction == 1 ? 2 : direction == 2 ? 0 : 1;
        } else {
            column = logical;
            direction = 1;
        }
    }
    bool active() const { return column >= 0 && direction != 0; }
};

}  // namespace pravex::grid
