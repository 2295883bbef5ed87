#pragma once
// The quote boards as grid layouts: each board's shown columns, in the
// order of its table model, with the boards' own look (white text on a
// black grid). Kept in the board's layout file like any other grid's
// (UserDir/style/Price_Select.ini, Price_ZZ.ini, ... Price_Option.ini).
#include "grid/GridLayout.h"

namespace pravex::quotes::ui {

// The design of board `board` (kBoardSelect ... kBoardOption): its columns
// with a header, logical index = the board model's column.
grid::TGridLayout BoardDesignLayout(int board);

}  // namespace pravex::quotes::ui
