#pragma once
// Position records: position query, positions, position details, positions
// at the start of the day, expiring option positions.
#include "vendor/records/RecordSupport.h"

namespace pravex {

#pragma pack(push, 1)

// ReqFuncInvestorpositionQry request (676 bytes).
struct CInvestorpositionQryReqField {
    CKestrinReqHead Head;
    char Reserved1[47];
    char QueryKind;            // "1"
    char Pad1[7];
    char ByHedge;              // "1" positions separated by hedge type, else "0"
    char Pad2[103];
};
KESTRIN_OFFSET(CInvestorpositionQryReqField, QueryKind, 564);
KESTRIN_OFFSET(CInvestorpositionQryReqField, ByHedge, 572);
KESTRIN_SIZE(CInvestorpositionQryReqField, 676);

// Fields shared by position answers (first 160 bytes).
#define KESTRIN_POSITION_COMMON_FIELDS \
    char ExchType[5]; \
    char ContractCode[31]; \
    char FundAccount[19]; \
    char FutuAccount[13]; \
    char EntrustBS; \
    char HedgeType; \
    char ProductKind; \
    char Pad1; \
    std::int32_t TotalHold; \
    std::int32_t TotalEnable; \
    std::int32_t TodayOpen; \
    std::int32_t TodayHold; \
    std::int32_t YesterdayHold; \
    std::int32_t FrozenAmount; \
    double AvgPrice; \
    double HoldAvgPrice; \
    double HoldProfit; \
    double HoldProfit_F; \
    double BailFee; \
    double MarketValue; \
    double LastPrice; \
    double PreSettlement;

// OnRspFuncInvestorpositionQry answer (328 bytes, refresh kinds 9 and 39).
//  EntrustBS direction; ProductKind "2" = option; TotalHold total position;
//  TotalEnable closable; TodayOpen closable from today's opening (history
//  closable = TotalEnable − TodayOpen); HoldProfit mark-to-market,
//  HoldProfit_F floating profit; BailFee margin; MarketValue option value.
struct CInvestorpositionField {
    KESTRIN_POSITION_COMMON_FIELDS
    char ArbitCode[65];
    char Pad2[7];
    std::int32_t TasAmount;     // TAS order volume
    char Pad3[4];
    double TasPrice;
    char Reserved[80];
};
KESTRIN_OFFSET(CInvestorpositionField, ContractCode, 5);
KESTRIN_OFFSET(CInvestorpositionField, FundAccount, 36);
KESTRIN_OFFSET(CInvestorpositionField, FutuAccount, 55);
KESTRIN_OFFSET(CInvestorpositionField, EntrustBS, 68);
KESTRIN_OFFSET(CInvestorpositionField, TotalHold, 72);
KESTRIN_OFFSET(CInvestorpositionField, AvgPrice, 96);
KESTRIN_OFFSET(CInvestorpositionField, BailFee, 128);
KESTRIN_OFFSET(CInvestorpositionField, ArbitCode, 160);
KESTRIN_OFFSET(CInvestorpositionField, TasAmount, 232);
KESTRIN_OFFSET(CInvestorpositionField, TasPrice, 240);
KESTRIN_SIZE(CInvestorpositionField, 328);

// OnRspFuncFutuInvestorpositioninitQry answer (320 bytes, refresh kind 14).
struct CFutuInvestorpositioninitField {
    KESTRIN_POSITION_COMMON_FIELDS
    char ProductCode[5];
    char Reserved[155];
};
KESTRIN_SIZE(CFutuInvestorpositioninitField, 320);

// OnRspFuncInvestorpositiondetailQry answer (496 bytes, refresh kind 21).
struct CInvestorpositiondetailField {
    char ExchType[5];
    char ContractCode[31];
    char FundAccount[19];
    char FutuAccount[13];
    char EntrustBS;
    char HedgeType;
    char ProductKind;
    char Pad1;
    std::int32_t OpenDate;     // yyyymmdd
    std::int32_t HoldAmount;   // remaining volume of this opening
    char RealNo[33];           // opening trade id
    char Pad2[7];
    double OpenPrice;
    double PreSettlement;
    double HoldProfit;         // mark-to-market
    double HoldProfit_F;       // floating
    double BailFee;
    char ArbitCode[129];       // combination the lots are bound in
    char Reserved[207];
};
KESTRIN_OFFSET(CInvestorpositiondetailField, OpenDate, 72);
KESTRIN_OFFSET(CInvestorpositiondetailField, RealNo, 80);
KESTRIN_OFFSET(CInvestorpositiondetailField, OpenPrice, 120);
KESTRIN_OFFSET(CInvestorpositiondetailField, ArbitCode, 160);
KESTRIN_SIZE(CInvestorpositiondetailField, 496);

// OnRspFuncExpireinvestorpositionQry answer: expiring option positions (304 bytes, refresh kind 10).
struct CExpireinvestorpositionField {
    char ExchType[5];
    char ContractCode[31];
    char FundAccount[19];
    char FutuAccount[13];
    char EntrustBS;
    char HedgeType;
    char OptionType;           // "1" call, "2" put
    char Pad1;
    std::int32_t TotalHold;
    std::int32_t TotalEnable;  // volume that may be exercised
    std::int32_t ExecAmount;   // volume already applied for
    std::int32_t ExpireDate;
    double StrikePrice;
    double UnderlyingPrice;
    char UnderlyingCode[31];
    char Pad2;
    std::int32_t TodayEnable;  // today's lots that may be exercised (F3, F5)
    char ExerciseStyle;        // "1" European, "2" American
    char Pad3[3];
    double ExecProfit;         // what the lots applied for exercise gain at the settlement price
    double ExecExchFee;        // the exchange's fee for those lots
    double ExecClientFee;      // the fee the account pays for them
    char Reserved[136];
};
KESTRIN_OFFSET(CExpireinvestorpositionField, TotalHold, 72);
KESTRIN_OFFSET(CExpireinvestorpositionField, TodayEnable, 136);
KESTRIN_OFFSET(CExpireinvestorpositionField, ExerciseStyle, 140);
KESTRIN_OFFSET(CExpireinvestorpositionField, ExecProfit, 144);
KESTRIN_OFFSET(CExpireinvestorpositionField, ExecClientFee, 160);
KESTRIN_OFFSET(CExpireinvestorpositionField, StrikePrice, 88);
KESTRIN_SIZE(CExpireinvestorpositionField, 304);

// OnRspFuncFuemgholdSumQry answer: emergency positions (248 bytes, refresh kind 48).
struct CFuemgholdSumField {
    char ExchType[5];
    char ContractCode[31];
    char FundAccount[19];
    char FutuAccount[13];
    char EntrustBS;
    char HedgeType;
    char Pad1[2];
    std::int32_t TotalHold;
    std::int32_t TotalEnable;
    double AvgPrice;
    double BailFee;
    char Reserved[152];
};
KESTRIN_SIZE(CFuemgholdSumField, 248);

#pragma pack(pop)

}  // namespace pravex
