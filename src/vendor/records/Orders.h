#pragma once
// Order records: insert, cancel, maximum volume, order query and order push.
#include "vendor/records/RecordSupport.h"

namespace pravex {

#pragma pack(push, 1)

// ReqFuncOrderinsert request (664 bytes).
struct COrderinsertReqField {
    CKestrinReqHead Head;
    char Pad1;
    char FutuAccount[13];      // trading code
    char ContractCode[31];
    char EntrustBS;            // direction "1" buy, "2" sell
    char EntrustKP;            // offset "1" open, "2" close, "4" close today, ...
    char Hedge;                // hedge flag
    char Pad2[3];
    std::int32_t EntrustAmount;
    char Pad3[4];
    double EntrustPrice;
    char Pad4[8];
    char PriceType[2];         // "F1" market, empty = limit
    char Pad5[2];
    char EntrustSource[33];    // order source as decimal text; empty (0) for orders of the panel
    char Text2[35];            // left empty by the terminal
};
KESTRIN_OFFSET(COrderinsertReqField, FutuAccount, 518);
KESTRIN_OFFSET(COrderinsertReqField, ContractCode, 531);
KESTRIN_OFFSET(COrderinsertReqField, EntrustBS, 562);
KESTRIN_OFFSET(COrderinsertReqField, EntrustKP, 563);
KESTRIN_OFFSET(COrderinsertReqField, Hedge, 564);
KESTRIN_OFFSET(COrderinsertReqField, EntrustAmount, 568);
KESTRIN_OFFSET(COrderinsertReqField, EntrustPrice, 576);
KESTRIN_OFFSET(COrderinsertReqField, PriceType, 592);
KESTRIN_OFFSET(COrderinsertReqField, EntrustSource, 596);
KESTRIN_OFFSET(COrderinsertReqField, Text2, 629);
KESTRIN_SIZE(COrderinsertReqField, 664);

// OnRspFuncOrderinsert answer (176 bytes, refresh kind 5): the order number first.
struct COrderinsertRspField {
    std::int32_t EntrustNo;
    std::int32_t RequestNo;
    char ExchType[5];
    char ContractCode[31];
    char FundAccount[19];
    char FutuAccount[13];
    char EntrustBS;
    char EntrustKP;
    char Hedge;
    char Status;               // empty = not yet reported ("0")
    std::int32_t EntrustAmount;
    std::int32_t EntrustTime;  // hhmmss
    double EntrustPrice;
    char LocalNo[33];          // local order reference
    char Pad[47];
};
KESTRIN_OFFSET(COrderinsertRspField, EntrustNo, 0);
KESTRIN_OFFSET(COrderinsertRspField, ExchType, 8);
KESTRIN_OFFSET(COrderinsertRspField, ContractCode, 13);
KESTRIN_OFFSET(COrderinsertRspField, FundAccount, 44);
KESTRIN_OFFSET(COrderinsertRspField, FutuAccount, 63);
KESTRIN_OFFSET(COrderinsertRspField, EntrustBS, 76);
KESTRIN_OFFSET(COrderinsertRspField, Status, 79);
KESTRIN_OFFSET(COrderinsertRspField, EntrustAmount, 80);
KESTRIN_OFFSET(COrderinsertRspField, EntrustPrice, 88);
KESTRIN_OFFSET(COrderinsertRspField, LocalNo, 96);
KESTRIN_SIZE(COrderinsertRspField, 176);

// ReqFuncOrderaction request (620 bytes). The request number is the order number too.
struct COrderactionReqField {
    CKestrinReqHead Head;
    char Pad1[3];
    std::int32_t EntrustNo;
    char Reserved[96];
};
KESTRIN_OFFSET(COrderactionReqField, EntrustNo, 520);
KESTRIN_SIZE(COrderactionReqField, 620);

// OnRspFuncOrderaction answer (92 bytes, refresh kind 6).
struct COrderactionRspField {
    std::int32_t EntrustNo;
    std::int32_t ActionNo;     // number of the cancel request at the counter
    char ExchType[5];
    char ContractCode[31];
    char FundAccount[19];
    char Status;               // order status after the cancel was accepted
    char Pad[28];
};
KESTRIN_OFFSET(COrderactionRspField, ExchType, 8);
KESTRIN_OFFSET(COrderactionRspField, Status, 63);
KESTRIN_SIZE(COrderactionRspField, 92);

// ReqFuncMaxordervolume request (576 bytes).
struct CMaxordervolumeReqField {
    CKestrinReqHead Head;
    char Pad1;
    char FutuAccount[13];
    char ContractCode[31];
    char EntrustBS;
    char EntrustKP;
    char Hedge;
    char Pad2[3];
    double EntrustPrice;
};
KESTRIN_OFFSET(CMaxordervolumeReqField, ContractCode, 531);
KESTRIN_OFFSET(CMaxordervolumeReqField, EntrustBS, 562);
KESTRIN_OFFSET(CMaxordervolumeReqField, EntrustKP, 563);
KESTRIN_OFFSET(CMaxordervolumeReqField, Hedge, 564);
KESTRIN_OFFSET(CMaxordervolumeReqField, EntrustPrice, 568);
KESTRIN_SIZE(CMaxordervolumeReqField, 576);

// OnRspFuncMaxordervolume answer (8 bytes, refresh kind 18).
struct CMaxordervolumeRspField {
    std::int32_t EnableAmount;  // volume that can be ordered now ("实际可下单量")
    std::int32_t MaxAmount;     // upper bound ("最大可下单量")
};
KESTRIN_SIZE(CMaxordervolumeRspField, 8);

// ReqFuncOrderQry request (696 bytes), paged by the continuation position.
struct COrderQryReqField {
    CKestrinReqHead Head;
    char Reserved1[56];
    char QueryKind;            // "0"
    char Reserved2[14];
    std::int32_t RowsPerAnswer;  // 500
    char PositionStr[101];     // continuation position, empty = from the start
    std::uint8_t Continue;     // 1
    char Pad[2];
};
KESTRIN_OFFSET(COrderQryReqField, QueryKind, 573);
KESTRIN_OFFSET(COrderQryReqField, RowsPerAnswer, 588);
KESTRIN_OFFSET(COrderQryReqField, PositionStr, 592);
KESTRIN_OFFSET(COrderQryReqField, Continue, 693);
KESTRIN_SIZE(COrderQryReqField, 696);

// Fields shared by the order query answer and the order push (first 657 bytes).
// Status at 98 and the continuation position at 783 (query only) are fixed by
// the paging rules; the other places are ours.
#define KESTRIN_ORDER_COMMON_FIELDS \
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
    std::int32_t EntrustAmount; \
    std::int32_t RealAmount; \
    std::int32_t EntrustTime; \
    std::int32_t EntrustDate; \
    char WeaveType; \
    char ForceCloseReason; \
    char Status; \
    char Pad2; \
    double EntrustPrice; \
    double RealPrice; \
    std::int32_t WithdrawAmount; \
    std::int32_t MinVolume; \
    char ConfirmNo[33]; \
    char EntrustProperty[16]; \
    char ArbitCode[129]; \
    char ErrorMsg[256]; \
    char LocalNo[33]; \
    char PriceType[2]; \
    char Pad3[7]; \
    double FrozenBail; \
    double FrozenFare; \
    double FrozenPremium; \
    char EntrustSource[33];

struct COrderCommonField {
    std::int32_t EntrustNo;
    std::int32_t RequestNo;    // request reference of the insert
    char ExchType[5];
    char ContractCode[31];
    char FundAccount[19];      // account the order belongs to
    char FutuAccount[13];      // exchange trading code
    char EntrustBS;
    char EntrustKP;
    char Hedge;
    char Pad1;
    std::int32_t EntrustAmount;
    std::int32_t RealAmount;   // traded volume
    std::int32_t EntrustTime;  // hhmmss
    std::int32_t EntrustDate;  // yyyymmdd
    char WeaveType;            // order type
    char ForceCloseReason;
    char Status;               // order status
    char Pad2;
    double EntrustPrice;
    double RealPrice;          // average traded price
    std::int32_t WithdrawAmount;  // cancelled volume
    std::int32_t MinVolume;
    char ConfirmNo[33];        // exchange order number
    char EntrustProperty[16];
    char ArbitCode[129];       // combination contract code
    char ErrorMsg[256];        // counter feedback text
    char LocalNo[33];          // local order reference ("本地单号")
    char PriceType[2];
    char Pad3[7];
    double FrozenBail;         // frozen margin
    double FrozenFare;         // frozen fee
    double FrozenPremium;      // frozen premium
    char EntrustSource[33];    // order source as decimal text ("1" parked)
};
KESTRIN_OFFSET(COrderCommonField, ExchType, 8);
KESTRIN_OFFSET(COrderCommonField, ContractCode, 13);
KESTRIN_OFFSET(COrderCommonField, FundAccount, 44);
KESTRIN_OFFSET(COrderCommonField, FutuAccount, 63);
KESTRIN_OFFSET(COrderCommonField, EntrustBS, 76);
KESTRIN_OFFSET(COrderCommonField, EntrustAmount, 80);
KESTRIN_OFFSET(COrderCommonField, WeaveType, 96);
KESTRIN_OFFSET(COrderCommonField, Status, 98);
KESTRIN_OFFSET(COrderCommonField, EntrustPrice, 100);
KESTRIN_OFFSET(COrderCommonField, ConfirmNo, 124);
KESTRIN_OFFSET(COrderCommonField, ArbitCode, 173);
KESTRIN_OFFSET(COrderCommonField, ErrorMsg, 302);
KESTRIN_OFFSET(COrderCommonField, LocalNo, 558);
KESTRIN_OFFSET(COrderCommonField, FrozenBail, 600);
KESTRIN_OFFSET(COrderCommonField, EntrustSource, 624);
KESTRIN_SIZE(COrderCommonField, 657);

// OnRspFuncOrderQry answer (888 bytes, refresh kind 7).
struct COrderField {
    KESTRIN_ORDER_COMMON_FIELDS
    char Reserved[126];
    char PositionStr[101];     // continuation position after this row
    char Pad[4];
};
KESTRIN_OFFSET(COrderField, Status, 98);
KESTRIN_OFFSET(COrderField, PositionStr, 783);
KESTRIN_SIZE(COrderField, 888);

// OnRtnFuncQhEntrustPush (808 bytes, refresh kind 2).
struct CQhEntrustPushField {
    KESTRIN_ORDER_COMMON_FIELDS
    char Pad4[3];
    std::int32_t RemainAmount;  // volume still working
    char Reserved[144];
};
KESTRIN_OFFSET(CQhEntrustPushField, RemainAmount, 660);
KESTRIN_SIZE(CQhEntrustPushField, 808);

// OnRspFuncHisorderQry answer (832 bytes, refresh kind 12).
struct CHisorderField {
    KESTRIN_ORDER_COMMON_FIELDS
    char Pad4[3];
    std::int32_t HisDate;      // trading day of the order
    char PositionStr[101];     // continuation position after this row; empty on the last row of the scan
    char Reserved[67];
};
KESTRIN_OFFSET(CHisorderField, PositionStr, 664);
KESTRIN_SIZE(CHisorderField, 832);

// Request for history queries: first and last date.
struct CHisQryReqField {
    CKestrinReqHead Head;
    char Pad[3];
    std::int32_t BeginDate;    // yyyymmdd
    std::int32_t EndDate;      // yyyymmdd
    std::int32_t RowsPerAnswer;
    char PositionStr[101];
    char Pad2[3];
};
KESTRIN_OFFSET(CHisQryReqField, BeginDate, 520);
KESTRIN_SIZE(CHisQryReqField, 636);

// OnRspFuncBatchOrderinsert answer (40 bytes).
struct CBatchOrderinsertRspField {
    std::int32_t EntrustNo;
    std::int32_t BatchNo;
    char Reserved[32];
};
KESTRIN_SIZE(CBatchOrderinsertRspField, 40);

// OnRspFuncFutuOrderAllQry answer: batch order summary (632 bytes, refresh kind 17).
struct CFutuOrderAllField {
    std::int32_t BatchNo;
    std::int32_t EntrustNo;
    char ExchType[5];
    char ContractCode[31];
    char FundAccount[19];
    char FutuAccount[13];
    char EntrustBS;
    char EntrustKP;
    char Hedge;
    char Status;
    std::int32_t EntrustAmount;
    std::int32_t RealAmount;
    double EntrustPrice;
    char Reserved[536];
};
KESTRIN_SIZE(CFutuOrderAllField, 632);

#pragma pack(pop)

}  // namespace pravex
