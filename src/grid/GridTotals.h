#pragma once
// The texts of the totals labels under the order query and trade grids, from
// the sums the renderer reads off the rows the grid shows (so they follow its
// filters, trade view and in-place updates). GUI-free; the trade pages put
// them into their labels.
#include <QString>
#include <array>

#include "grid/RCCommnGrid.h"

namespace pravex::grid {

struct OrderTotalsText {
    QString count;         // lblcount: "累计[ n ]"
    QString entrustHand;   // lblEntrustHand: "委手 [ n ] "
    QString businessHand;  // lblBusinessHand: "成手 [ n ]"
};
OrderTotalsText OrderTotalsTexts(const QueryTotals& totals);

struct TradeTotalsText {
    QString total;                     // lblTotalBusin: "累计: v 手(n 笔)"
    std::array<QString, 6> exchanges;  // lblZZBusin ... lblGz: "郑州：v(n)" for F1 ... F6
};
TradeTotalsText TradeTotalsTexts(const TradeTotals& totals);

}  // namespace pravex::grid
