#pragma once
// Quote records: the market-data pushes of single and combination contracts,
// the stored quote, and the counter's contract-quote snapshot.
#include "vendor/records/RecordSupport.h"

namespace pravex {

#pragma pack(push, 1)

// One level of the order book.
struct CKestrinBookLevel {
    double BidPrice;
    std::int32_t BidVolume;
    double AskPrice;
    std::int32_t AskVolume;
};
KESTRIN_SIZE(CKestrinBookLevel, 24);

// OnRtnSingleHq: market-data push of one contract (360 bytes, refresh kind 0).
struct CKestrinSingleHqField {
    char ExchType[5];
    char ContractCode[31];
    std::int32_t UpdateTime;      // milliseconds of the exchange's day
    std::int32_t TradeDate;       // yyyymmdd
    double LastPrice;
    double OpenPrice;
    double HighPrice;
    double LowPrice;
    double ClosePrice;
    double SettlementPrice;
    double PreSettlementPrice;
    double PreClosePrice;
    double UpLimitPrice;
    double DownLimitPrice;
    double AveragePrice;
    double PriceChange;           // last − previous settlement
    std::int32_t Volume;
    double Turnover;
    std::int32_t OpenInterest;
    double PreOpenInterest;
    CKestrinBookLevel Levels[5];  // level 1 first
    std::int32_t TotalBidVolume;
    std::int32_t TotalAskVolume;
    char Reserved[68];
};
KESTRIN_OFFSET(CKestrinSingleHqField, UpdateTime, 36);
KESTRIN_OFFSET(CKestrinSingleHqField, LastPrice, 44);
KESTRIN_OFFSET(CKestrinSingleHqField, Volume, 140);
KESTRIN_OFFSET(CKestrinSingleHqField, Levels, 164);
KESTRIN_OFFSET(CKestrinSingleHqField, TotalBidVolume, 284);
KESTRIN_SIZE(CKestrinSingleHqField, 360);

// OnRtnCombineHq: market-data push of a combination (168 bytes, refresh kind 1).
// Also the answer record of the combination-quote query.
struct CKestrinCombineHqField {
    char ExchType[5];
    char ArbitCode[129];          // first leg code, "&", second leg code
    char Pad[2];
    double LastPrice;
    double BidPrice;
    std::int32_t BidVolume;
    double AskPrice;
    std::int32_t AskVolume;
};
KESTRIN_OFFSET(CKestrinCombineHqField, ArbitCode, 5);
KESTRIN_OFFSET(CKestrinCombineHqField, LastPrice, 136);
KESTRIN_SIZE(CKestrinCombineHqField, 168);

// The stored quote (526 bytes): what the boards, the order panel and the
// depth frame read. Levels 2 to 5 follow the last price, in the layout of
// level 1.
struct CQuoteField {
    char ExchType[5];
    char ContractCode[31];
    std::int32_t UpdateTime;      // milliseconds of the exchange's day
    std::int32_t TradeDate;
    char Reserved1[22];
    std::int32_t Volume;
    double Turnover;
    std::int32_t OpenInterest;
    double BidPrice1;
    std::int32_t BidVolume1;
    double AskPrice1;
    std::int32_t AskVolume1;
    double UpLimitPrice;
    double DownLimitPrice;
    double OpenPrice;
    double ClosePrice;
    double HighPrice;
    double LowPrice;
    double SettlementPrice;
    double AveragePrice;
    double PreSettlementPrice;
    double PreClosePrice;
    double CurrDelta;
    double PreDelta;
    char Reserved2[4];
    double PriceChange;
    double PreOpenInterest;
    char ArbitCode[129];          // combination code (combination quotes)
    char Reserved3[63];
    std::int32_t TotalBidVolume;
    std::int32_t TotalAskVolume;
    double LastPrice;
    CKestrinBookLevel Levels2to5[4];
};
KESTRIN_OFFSET(CQuoteField, ContractCode, 5);
KESTRIN_OFFSET(CQuoteField, Volume, 66);
KESTRIN_OFFSET(CQuoteField, OpenInterest, 78);
KESTRIN_OFFSET(CQuoteField, BidPrice1, 82);
KESTRIN_OFFSET(CQuoteField, BidVolume1, 90);
KESTRIN_OFFSET(CQuoteField, AskPrice1, 94);
KESTRIN_OFFSET(CQuoteField, AskVolume1, 102);
KESTRIN_OFFSET(CQuoteField, UpLimitPrice, 106);
KESTRIN_OFFSET(CQuoteField, DownLimitPrice, 114);
KESTRIN_OFFSET(CQuoteField, OpenPrice, 122);
KESTRIN_OFFSET(CQuoteField, HighPrice, 138);
KESTRIN_OFFSET(CQuoteField, LowPrice, 146);
KESTRIN_OFFSET(CQuoteField, SettlementPrice, 154);
KESTRIN_OFFSET(CQuoteField, AveragePrice, 162);
KESTRIN_OFFSET(CQuoteField, PreSettlementPrice, 170);
KESTRIN_OFFSET(CQuoteField, PreClosePrice, 178);
KESTRIN_OFFSET(CQuoteField, PriceChange, 206);
KESTRIN_OFFSET(CQuoteField, PreOpenInterest, 214);
KESTRIN_OFFSET(CQuoteField, ArbitCode, 222);
KESTRIN_OFFSET(CQuoteField, TotalBidVolume, 414);
KESTRIN_OFFSET(CQuoteField, TotalAskVolume, 418);
KESTRIN_OFFSET(CQuoteField, LastPrice, 422);
KESTRIN_OFFSET(CQuoteField, Levels2to5, 430);
KESTRIN_SIZE(CQuoteField, 526);

// OnRspFuncFutuContracthqQry answer: the counter's snapshot of one contract,
// turned into a market-data push by the session. The exchange time is not
// carried; the session stamps it from the exchange clock.
struct CFutuContracthqField {
    char ExchType[5];
    char ContractCode[31];
    double LastPrice;
    double OpenPrice;
    double HighPrice;
    double LowPrice;
    double SettlementPrice;
    double PreSettlementPrice;
    double PreClosePrice;
    double UpLimitPrice;
    double DownLimitPrice;
    double AveragePrice;
    std::int32_t Volume;
    std::int32_t OpenInterest;
    double PreOpenInterest;
    double BidPrice1;
    std::int32_t BidVolume1;
    double AskPrice1;
    std::int32_t AskVolume1;
    char Reserved[36];
};
KESTRIN_OFFSET(CFutuContracthqField, LastPrice, 36);
KESTRIN_SIZE(CFutuContracthqField, 192);

#pragma pack(pop)

// Converts the market-data push into the stored quote (levels, limits and
// prices; the combination code stays empty).
CQuoteField toQuoteRecord(const CKestrinSingleHqField& hq);
// Converts the counter's snapshot into a market-data push stamped with the
// given exchange time (milliseconds of the day).
CKestrinSingleHqField toSingleHq(const CFutuContracthqField& snapshot, std::int32_t exchangeMillis);

}  // namespace pravex
