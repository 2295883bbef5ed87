/*
 * Copies quote data field by field between three record layouts. toSingleHq builds the
 * single-contract quote shape from a contract quote query record, with the time taken from the
 * caller. toQuoteRecord flattens that shape into CQuoteField: book level 0 goes into the flat best
 * bid and ask fields, and levels 1 to 4 go into Levels2to5. Both converters zero the destination
 * first.
 */
#include "vendor/records/Quotes.h"

#include <cstring>

namespace pravex {

CQuoteField toQuoteRecord(const CKestrinSingleHqField& hq) {
    CQuoteField q;
    // Zeroing first leaves padding and any field not assigned below at zero.
    std::memset(&q, 0, sizeof q);
    std::memcpy(q.ExchType, hq.ExchType, sizeof q.ExchType);
    std::memcpy(q.ContractCode, hq.ContractCode, sizeof q.ContractCode);
    q.UpdateTime = hq.UpdateTime;
    q.TradeDate = hq.TradeDate;
    q.Volume = hq.Volume;
    q.Turnover = hq.Turnover;
    q.OpenInterest = hq.OpenInterest;
    q.BidPrice1 = hq.Levels[0].BidPrice;
    q.BidVolume1 = hq.Levels[0].BidVolume;
    q.AskPrice1 = hq.Levels[0].AskPrice;
    q.AskVolume1 = hq.Levels[0].AskVolume;
    q.UpLimitPrice = hq.UpLimitPrice;
    q.DownLimitPrice = hq.DownLimitPrice;
    q.OpenPrice = hq.OpenPrice;
    q.ClosePrice = hq.ClosePrice;
    q.HighPrice = hq.HighPrice;
    q.LowPrice = hq.LowPrice;
    q.SettlementPrice = hq.SettlementPrice;
    q.AveragePrice = hq.AveragePrice;
    q.PreSettlementPrice = hq.PreSettlementPrice;
    q.PreClosePrice = hq.PreClosePrice;
    q.PriceChange = hq.PriceChange;
    q.PreOpenInterest = hq.PreOpenInterest;
    q.TotalBidVolume = hq.TotalBidVolume;
    q.TotalAskVolume = hq.TotalAskVolume;
    q.LastPrice = hq.LastPrice;
    // Levels[1..4] map to Levels2to5[0..3], because Levels[0] already went into the *1 fields
    // above.
    for (int i = 0; i < 4; ++i) q.Levels2to5[i] = hq.Levels[i + 1];
    return q;
}

CKestrinSingleHqField toSingleHq(const CFutuContracthqField& s, std::int32_t exchangeMillis) {
    CKestrinSingleHqField hq;
    std::memset(&hq, 0, sizeof hq);
    std::memcpy(hq.ExchType, s.ExchType, sizeof hq.ExchType);
    std::memcpy(hq.ContractCode, s.ContractCode, sizeof hq.ContractCode);
    // The time comes from the argument, not from the source record.
    hq.UpdateTime = exchangeMillis;
    hq.LastPrice = s.LastPrice;
    hq.OpenPrice = s.OpenPrice;
    hq.HighPrice = s.HighPrice;
    hq.LowPrice = s.LowPrice;
    hq.SettlementPrice = s.SettlementPrice;
    hq.PreSettlementPrice = s.PreSettlementPrice;
    hq.PreClosePrice = s.PreClosePrice;
    hq.UpLimitPrice = s.UpLimitPrice;
    hq.DownLimitPrice = s.DownLimitPrice;
    hq.AveragePrice = s.AveragePrice;
    // Worked example: a last price of 3520 and a pre-settlement of 3500 give 20. If either price
    // is 0, the result is 0 instead of a large negative difference.
    hq.PriceChange = (s.LastPrice > 0 && s.PreSettlementPrice > 0) ? s.LastPrice - s.PreSettlementPrice : 0.0;
    hq.Volume = s.Volume;
    hq.OpenInterest = s.OpenInterest;
    hq.PreOpenInterest = s.PreOpenInterest;
    hq.Levels[0].BidPrice = s.BidPrice1;
    hq.Levels[0].BidVolume = s.BidVolume1;
    hq.Levels[0].AskPrice = s.AskPrice1;
    hq.Levels[0].AskVolume = s.AskVolume1;
    // TradeDate, Turnover, ClosePrice, TotalBidVolume, TotalAskVolume and Levels[1..4] are never
    // assigned here, so they stay zero from the memset.
    return hq;
}

}  // namespace pravex
