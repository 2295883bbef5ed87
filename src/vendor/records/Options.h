#pragma once
// Option records: exercise, quote request, expiring positions, exercise flow
// and option hedge settings.
#include "vendor/records/RecordSupport.h"

namespace pravex {

#pragma pack(push, 1)

// Exercise application built by the option windows (405 bytes), turned into
// the counter request by the session.
struct CExecApplyField {
    char FundAccount[16];
    char Password[16];            // encoded trading password
    char Reserved1[201];
    char ContractCode[129];       // option contract
    std::int32_t Amount;
    char Hedge[2];                // "0" speculation, "1" hedging
    char ExchType[3];
    char FutuAccount[13];         // trading code
    char Reserved2[16];
    char PositionChoice[2];       // "2" old positions, "4" today's (F3, F5)
    char ExecFlag[2];             // "1" exercise, "0" give up
    char FuturesHedge;            // "1" hedge the futures after exercise
};
KESTRIN_OFFSET(CExecApplyField, ContractCode, 233);
KESTRIN_OFFSET(CExecApplyField, Amount, 362);
KESTRIN_OFFSET(CExecApplyField, Hedge, 366);
KESTRIN_OFFSET(CExecApplyField, ExchType, 368);
KESTRIN_OFFSET(CExecApplyField, FutuAccount, 371);
KESTRIN_OFFSET(CExecApplyField, PositionChoice, 400);
KESTRIN_OFFSET(CExecApplyField, ExecFlag, 402);
KESTRIN_OFFSET(CExecApplyField, FuturesHedge, 404);
KESTRIN_SIZE(CExecApplyField, 405);

// ReqFuncExecorderinsert request (128 bytes).
struct CExecorderinsertReqField {
    char FutuAccount[13];
    char ContractCode[31];
    char ExecFlag;
    char Pad1[3];
    std::int32_t Amount;
    char Reserved[66];
    char FuturesHedge;
    char ExchType[3];
    char Pad2[2];
    char Hedge;
    char PositionChoice;
    char Pad3[2];
};
KESTRIN_OFFSET(CExecorderinsertReqField, ContractCode, 13);
KESTRIN_OFFSET(CExecorderinsertReqField, ExecFlag, 44);
KESTRIN_OFFSET(CExecorderinsertReqField, Amount, 48);
KESTRIN_OFFSET(CExecorderinsertReqField, FuturesHedge, 118);
KESTRIN_OFFSET(CExecorderinsertReqField, ExchType, 119);
KESTRIN_OFFSET(CExecorderinsertReqField, Hedge, 124);
KESTRIN_OFFSET(CExecorderinsertReqField, PositionChoice, 125);
KESTRIN_SIZE(CExecorderinsertReqField, 128);

// ReqFuncExecorderaction request (132 bytes).
struct CExecorderactionReqField {
    char ContractCode[31];
    char Zero1;                   // "0"
    std::int32_t SerialNo;        // flow number of the application
    char Text1[33];
    char Text2[33];
    char ExchType[5];
    char Text3[21];
    char Zero2;                   // "0"
    char Pad[3];
};
KESTRIN_OFFSET(CExecorderactionReqField, Zero1, 31);
KESTRIN_OFFSET(CExecorderactionReqField, SerialNo, 32);
KESTRIN_OFFSET(CExecorderactionReqField, Text1, 36);
KESTRIN_OFFSET(CExecorderactionReqField, Text2, 69);
KESTRIN_OFFSET(CExecorderactionReqField, ExchType, 102);
KESTRIN_OFFSET(CExecorderactionReqField, Text3, 107);
KESTRIN_OFFSET(CExecorderactionReqField, Zero2, 128);
KESTRIN_SIZE(CExecorderactionReqField, 132);

// Answer of the exercise insert and cancel: the flow number first.
struct CExecorderRspField {
    std::int32_t SerialNo;
    char ContractCode[31];
    char Status;
    std::int32_t Amount;
    char Reserved[24];
};
KESTRIN_SIZE(CExecorderRspField, 64);

// Quote request built by the option windows (370 bytes).
struct CAskQuoteApplyField {
    char FundAccount[16];
    char Password[16];            // encoded trading password
    char Reserved1[201];
    char ContractCode[129];
    char ExchType[5];
    char ProductKind[3];
};
KESTRIN_OFFSET(CAskQuoteApplyField, ContractCode, 233);
KESTRIN_OFFSET(CAskQuoteApplyField, ExchType, 362);
KESTRIN_OFFSET(CAskQuoteApplyField, ProductKind, 367);
KESTRIN_SIZE(CAskQuoteApplyField, 370);

// ReqFuncForquoteinsert request (452 bytes).
struct CForquoteinsertReqField {
    char ExchType[18];
    char ContractCode[64];
    CAskQuoteApplyField Apply;
};
KESTRIN_OFFSET(CForquoteinsertReqField, ContractCode, 18);
KESTRIN_OFFSET(CForquoteinsertReqField, Apply, 82);
KESTRIN_SIZE(CForquoteinsertReqField, 452);

// OnRspFuncForquoteinsert answer: the quote request number first.
struct CForquoteinsertRspField {
    std::int32_t EntrustNo;
    char ContractCode[31];
    char Pad;
    char Reserved[28];
};
KESTRIN_SIZE(CForquoteinsertRspField, 64);

// ReqFuncExpireinvestorpositionQry request (192 bytes).
struct CExpireinvestorpositionQryReqField {
    char ExchType[5];             // empty = all exchanges
    char Reserved[187];
};
KESTRIN_SIZE(CExpireinvestorpositionQryReqField, 192);

// ReqFuncFutuExpireserialQry request (168 bytes).
struct CFutuExpireserialQryReqField {
    char Reserved1[56];
    char QueryKind;               // "0"
    char Pad[3];
    std::int32_t RowsPerAnswer;   // 200
    char Reserved2[104];
};
KESTRIN_OFFSET(CFutuExpireserialQryReqField, QueryKind, 56);
KESTRIN_OFFSET(CFutuExpireserialQryReqField, RowsPerAnswer, 60);
KESTRIN_SIZE(CFutuExpireserialQryReqField, 168);

// OnRspFuncFutuExpireserialQry answer: exercise application flow (320 bytes, refresh kind 13).
struct CFutuExpireserialField {
    std::int32_t SerialNo;
    std::int32_t InitDate;
    std::int32_t ApplyTime;
    char ExchType[5];
    char ContractCode[31];
    char FundAccount[19];
    char FutuAccount[13];
    char ExecFlag;
    char Hedge;
    char PositionChoice;
    char Status;
    std::int32_t Amount;
    std::int32_t RealAmount;
    char StatusText[65];
    char Pad[3];
    double FrozenMargin;          // margin held for the futures an exercise opens
    double FrozenFare;            // exercise fee held
    char FuturesHedge;            // "1": the futures are hedged after exercise
    char Pad2[3];
    std::int32_t Multiplier;      // of the option contract
    char Reserved[136];
};
KESTRIN_OFFSET(CFutuExpireserialField, ExchType, 12);
KESTRIN_OFFSET(CFutuExpireserialField, StatusText, 92);
KESTRIN_OFFSET(CFutuExpireserialField, FrozenMargin, 160);
KESTRIN_OFFSET(CFutuExpireserialField, FrozenFare, 168);
KESTRIN_OFFSET(CFutuExpireserialField, FuturesHedge, 176);
KESTRIN_OFFSET(CFutuExpireserialField, Multiplier, 180);
KESTRIN_SIZE(CFutuExpireserialField, 320);

// ReqFuncOptHedgeSet request (96 bytes).
struct COptHedgeSetReqField {
    char Reserved1[13];
    char ExchType[5];
    char ContractCode[31];        // contract or option series
    char Pad1[3];
    std::int32_t Amount;
    char HedgeType;
    char ProductCode[5];
    char OptionSeries[31];
    char HedgeFlag;               // "1" yes, "0" no
    char Pad2[2];
};
KESTRIN_OFFSET(COptHedgeSetReqField, ExchType, 13);
KESTRIN_OFFSET(COptHedgeSetReqField, ContractCode, 18);
KESTRIN_OFFSET(COptHedgeSetReqField, Amount, 52);
KESTRIN_OFFSET(COptHedgeSetReqField, HedgeType, 56);
KESTRIN_OFFSET(COptHedgeSetReqField, ProductCode, 57);
KESTRIN_OFFSET(COptHedgeSetReqField, OptionSeries, 62);
KESTRIN_OFFSET(COptHedgeSetReqField, HedgeFlag, 93);
KESTRIN_SIZE(COptHedgeSetReqField, 96);

// ReqFuncOptHedgeCancel request (86 bytes).
struct COptHedgeCancelReqField {
    char Reserved1[13];
    char ExchType[5];
    char ContractCode[31];
    char HedgeType;
    char ContractKind[5];
    char OptionSeries[31];
};
KESTRIN_OFFSET(COptHedgeCancelReqField, ExchType, 13);
KESTRIN_OFFSET(COptHedgeCancelReqField, ContractCode, 18);
KESTRIN_OFFSET(COptHedgeCancelReqField, HedgeType, 49);
KESTRIN_OFFSET(COptHedgeCancelReqField, ContractKind, 50);
KESTRIN_OFFSET(COptHedgeCancelReqField, OptionSeries, 55);
KESTRIN_SIZE(COptHedgeCancelReqField, 86);

// Setting and flow queries carry no fields.
struct COptHedgeResultQryReqField {
    char Reserved[160];
};
KESTRIN_SIZE(COptHedgeResultQryReqField, 160);
struct COptHedgeFlowQryReqField {
    char Reserved[164];
};
KESTRIN_SIZE(COptHedgeFlowQryReqField, 164);

// OnRspFuncOptHedgeResultQry answer: one hedge setting (240 bytes, refresh kind 32).
struct COptHedgeResultField {
    char FundAccount[19];
    char ExchType[5];
    char FutuAccount[13];
    char ContractCode[31];        // "!" for a whole product or series
    std::int32_t Amount;
    char HedgeType;
    char Reserved1[101];
    char ProductCode[5];
    char OptionSeries[31];
    char HedgeFlag;               // "1" yes, "0" no
    char Reserved2[29];
};
KESTRIN_OFFSET(COptHedgeResultField, ContractCode, 37);
KESTRIN_OFFSET(COptHedgeResultField, Amount, 68);
KESTRIN_OFFSET(COptHedgeResultField, HedgeType, 72);
KESTRIN_OFFSET(COptHedgeResultField, ProductCode, 174);
KESTRIN_OFFSET(COptHedgeResultField, OptionSeries, 179);
KESTRIN_OFFSET(COptHedgeResultField, HedgeFlag, 210);
KESTRIN_SIZE(COptHedgeResultField, 240);

// OnRspFuncOptHedgeFlowQry answer: one hedge flow line (488 bytes, refresh kind 33).
struct COptHedgeFlowField {
    std::int32_t SerialNo;
    std::int32_t InitDate;
    std::int32_t OccurTime;
    char FundAccount[19];
    char ExchType[5];
    char FutuAccount[13];
    char ContractCode[31];
    std::int32_t Amount;
    char HedgeType;
    char HedgeFlag;
    char Status;
    char Pad;
    char Remark[256];
    char Reserved[144];
};
KESTRIN_OFFSET(COptHedgeFlowField, ContractCode, 49);
KESTRIN_SIZE(COptHedgeFlowField, 488);

#pragma pack(pop)

}  // namespace pravex
