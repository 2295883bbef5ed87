#pragma once
// Cell colours of the business grids, decided per cell while painting:
// buy/sell, order status, profit/loss and the even-row background.
#include <QSet>
#include <functional>

#include "config/StatusColors.h"
#include "grid/GridModel.h"

namespace pravex::grid {

// Rows of the exercise page's expiring positions: striped, or coloured by
// moneyness (out of, at and in the money).
struct OptionLook {
    bool striped = true;
    WinColor outOfMoney = 65408;
    WinColor atTheMoney = 12632256;
    WinColor inTheMoney = 16744703;
};

struct ColorContext {
    StatusColors statusColors = defaultStatusColors();
    WinColor profitColor = kRed;   // "HoldProfitLose" profit colour
    WinColor lossColor = kGreen;   // loss colour
    WinColor selectedRowColor = kGradientInactiveCaption;
    // Orders the user has marked (cancel-all selection); none when empty.
    std::function<bool(qint64 entrustNo)> marked;
    OptionLook optionLook;
};

// The grid's rule, or an empty rule when the grid has no colours.
ColorRule colorRuleFor(const QString& gridName, ColorContext context);

// The colour of a shown order-status text (black when it has none).
WinColor StatusColor(const StatusColors& colors, const QString& shownText);

}  // namespace pravex::grid
