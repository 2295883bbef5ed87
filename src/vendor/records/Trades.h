#pragma once
// Trade records: trade query, trade answer, trade push, history trades.
#include "vendor/records/RecordSupport.h"

namespace pravex {

#pragma pack(push, 1)

// ReqFuncTradeQry request (680 bytes), paged by the continuation position.
struct CTradeQryReqField {
    CKestrinReqHead Head;
    char Reserved1[52];
    char QueryKind;            // "0"
    char Pad1[2];
    std::int32_t RowsPerAnswer;  // 500
    char PositionStr[101];
    char Pad2;
    std::uint8_t Continue;     // 1
    char Pad3;
};
KESTRIN_OFFSET(CTradeQryReqField, QueryKind, 569);
KESTRIN_OFFSET(CTradeQryReqField, RowsPerAnswer, 572);
KESTRIN_OFFSET(CTradeQryReqField, PositionStr, 576);
KESTRIN_OFFSET(CTradeQryReqField, Continue, 678);
KESTRIN_SIZE(CTradeQryReqField, 680);

// Fields shared by the trade answer and the trade push (first 336 bytes).
// The continuation position at 129 is fixed by the paging rules.
#define KESTRIN_TRADE_COMMON_FIELDS \
    std::int32_t EntrustNo; \
    std::int32_t RequestNo; \
    char ExchType[5]; \
    char ContractCode[31]; \
    char FundAccount[19]; \
    char FutuAccount[13]; \
    char EntrustBS; \
    char EntrustKP; \
    char Hedge; \
    char Pad1; \
    std::int32_t RealAmount; \
    std::int32_t RealTime; \
    std::int32_t RealDate; \
    char Pad2[4]; \
    char RealNo[33]; \
    char PositionStr[101]; \
    char ArbitCode[65]; \
    char Pad3; \
    double RealPrice; \
    double FareFee; \
    double CloseProfit; \
    double BailFee; \
    std::int32_t TotalRealAmount; \
    std::int32_t EntrustAmount;

// OnRspFuncTradeQry answer (512 bytes, refresh kind 8).
//  EntrustNo order number; RealNo trade id (may carry leading zeros);
//  PositionStr continuation position after this row; ArbitCode combination
//  or leg code; TotalRealAmount the order's traded volume after this trade.
struct CTradeField {
    KESTRIN_TRADE_COMMON_FIELDS
    char LocalNo[33];
    char Reserved[143];
};
KESTRIN_OFFSET(CTradeField, ExchType, 8);
KESTRIN_OFFSET(CTradeField, ContractCode, 13);
KESTRIN_OFFSET(CTradeField, FundAccount, 44);
KESTRIN_OFFSET(CTradeField, EntrustBS, 76);
KESTRIN_OFFSET(CTradeField, RealAmount, 80);
KESTRIN_OFFSET(CTradeField, RealNo, 96);
KESTRIN_OFFSET(CTradeField, PositionStr, 129);
KESTRIN_OFFSET(CTradeField, ArbitCode, 230);
KESTRIN_OFFSET(CTradeField, RealPrice, 296);
KESTRIN_OFFSET(CTradeField, TotalRealAmount, 328);
KESTRIN_OFFSET(CTradeField, LocalNo, 336);
KESTRIN_SIZE(CTradeField, 512);

// OnRtnFuncQhRealPush (552 bytes, refresh kind 3).
struct CQhRealPushField {
    KESTRIN_TRADE_COMMON_FIELDS
    char LocalNo[33];
    char Status;               // order status after this trade
    char Pad4[2];
    std::int32_t RemainAmount; // order volume still working after this trade
    char Reserved[176];
};
KESTRIN_OFFSET(CQhRealPushField, PositionStr, 129);
KESTRIN_OFFSET(CQhRealPushField, LocalNo, 336);
KESTRIN_OFFSET(CQhRealPushField, Status, 369);
KESTRIN_OFFSET(CQhRealPushField, RemainAmount, 372);
KESTRIN_SIZE(CQhRealPushField, 552);

// OnRspFuncHistoryTradeQry answer (304 bytes, refresh kind 27).
struct CHistoryTradeField {
    std::int32_t EntrustNo;
    std::int32_t RealDate;     // yyyymmdd
    char ExchType[5];
    char ContractCode[31];
    char FundAccount[19];
    char FutuAccount[13];
    char EntrustBS;
    char EntrustKP;
    char Hedge;
    char Pad1;
    std::int32_t RealAmount;
    std::int32_t RealTime;
    char RealNo[33];
    char Pad2[7];
    double RealPrice;
    double FareFee;
    double CloseProfit;
    char PositionStr[101];     // continuation position after this row; empty on the last row of the scan
    char Reserved[51];
};
KESTRIN_OFFSET(CHistoryTradeField, RealAmount, 80);
KESTRIN_OFFSET(CHistoryTradeField, PositionStr, 152);
KESTRIN_OFFSET(CHistoryTradeField, RealPrice, 128);
KESTRIN_SIZE(CHistoryTradeField, 304);

#pragma pack(pop)

}  // namespace pravex
