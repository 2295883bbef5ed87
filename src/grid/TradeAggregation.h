#pragma once
// The four views of the trade grid: one row per order, per trade, per price
// level or per contract side, built in the order the trades arrived.
#include <QString>
#include <vector>

#include "data/StoreRecords.h"

namespace pravex::grid {

enum class TradeView {
    ByOrder,     // "按委托汇总"
    Detail,      // "分笔成交明细"
    ByPrice,     // "按成交价位汇总"
    ByContract,  // "按合约汇总"
};

struct TradeGroup {
    data::TTradeRecord rec{};  // key fields, summed volume and commission
    double priceVolume = 0;    // sum of price x volume
    // Price the row shows: the volume-weighted average by order and by
    // contract, otherwise the record's price.
    double shownPrice(TradeView view) const;
};

// Trades of `codeFilter` only when it is not empty (exact contract match).
std::vector<TradeGroup> SetBusinessInfo(const std::vector<data::TTradeRecord>& trades, TradeView view,
                                        const QString& codeFilter);

}  // namespace pravex::grid
