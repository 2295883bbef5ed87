#pragma once
// Trade ids, combination codes and average prices.
#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <utility>
#include <vector>

#include "data/StoreRecords.h"

namespace pravex::data {

// Removes leading '0' characters (and blanks) from a trade id; an id made of
// zeros only stays "0" so it still names a trade.
QByteArray normaliseTradeId(QByteArrayView id);

// Table key of a trade: normalised id + ";" + decimal order number.
QByteArray tradeKey(QByteArrayView id, int entrustNo);

// The two leg contracts of a combination code "NAME LEG1&LEG2": leg 1 is the
// part before "&" after its last blank, leg 2 the part after "&". Empty
// strings when the code holds no "&".
struct CombLegs {
    QByteArray leg1;
    QByteArray leg2;
    bool valid() const { return !leg1.isEmpty() && !leg2.isEmpty(); }
};
CombLegs splitCombCode(QByteArrayView code);

// Σ(volume × price) / Σvolume; no price when the total volume is zero.
std::optional<double> averagePrice(const std::vector<TTradeRecord>& trades);

// Trades of one order, each filed once, legs of a combination order apart.
struct EntrustTradeInfo {
    std::int32_t EntrustNo = 0;
    QByteArray TradeIds;                    // every id seen, each followed by ";"
    std::vector<TTradeRecord> Leg1Trades;
    std::vector<TTradeRecord> Leg2Trades;
    std::vector<TTradeRecord> PlainTrades;

    bool hasTrade(QByteArrayView normalisedId) const;
    // Files a trade unless its id is known; true when filed.
    bool file(const TTradeRecord& trade);
    // Average traded price of the order; orderType is the order's `WeaveType`.
    std::optional<double> averagePrice(char orderType) const;
};

}  // namespace pravex::data
