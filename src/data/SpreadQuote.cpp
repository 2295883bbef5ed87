#include "data/SpreadQuote.h"

#include <algorithm>

namespace pravex::data {

// The records are packed: their fields are copied (unary +) before anything
// takes them by reference.

double combineSpreadQuote(TQuoteRecord& q, const TQuoteRecord& l1, const TQuoteRecord& l2) {
    const double exchBid = q.BidPrice1;
    const std::int32_t exchBidVolume = q.BidVolume1;
    const double exchAsk = q.AskPrice1;
    const std::int32_t exchAskVolume = q.AskVolume1;

    const double result = (l1.LastPrice > 0 && l2.LastPrice > 0) ? l1.LastPrice - l2.LastPrice : 0.0;

    // Selling leg 2 at its ask while buying leg 1 at its bid gives the spread's bid.
    if (l1.BidPrice1 > 0 && l2.AskPrice1 > 0) {
        const double d = l1.BidPrice1 - l2.AskPrice1;
        const std::int32_t m = std::min<std::int32_t>(+l2.AskVolume1, +l1.BidVolume1);
        if (exchBidVolume <= 0 || d > exchBid) {
            q.BidPrice1 = d;
            q.BidVolume1 = m;
        } else if (d == exchBid) {
            q.BidVolume1 = m + exchBidVolume;
        }
    }
    if (l1.AskPrice1 > 0 && l2.BidPrice1 > 0) {
        const double d = l1.AskPrice1 - l2.BidPrice1;
        const std::int32_t m = std::min<std::int32_t>(+l2.BidVolume1, +l1.AskVolume1);
        if (exchAskVolume <= 0 || d < exchAsk) {
            q.AskPrice1 = d;
            q.AskVolume1 = m;
        } else if (d == exchAsk) {
            q.AskVolume1 = m + exchAskVolume;
        }
    }
    return result;
}

}  // namespace pravex::data
