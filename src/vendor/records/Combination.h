#pragma once
// Combination records: combination orders, combine/split of positions,
// combination positions and orders, margin-model details.
#include "vendor/records/RecordSupport.h"

namespace pravex {

#pragma pack(push, 1)

// FutuCombmarginactionInsert request (224 bytes): combine or split positions.
struct CFutuCombmarginactionReqField {
    std::int32_t Reserved;
    char FutuAccount[13];         // trading code
    char ExchType[5];             // "F2", "F4" or "F6"
    char FirstBS;                 // direction of the first leg
    char FirstHedge;              // "0" speculation, "1" hedge, "2" arbitrage
    char SecondHedge;
    char Action;                  // "0" combine, "1" split
    char Pad[2];
    std::int32_t Amount;
    char ArbitCode[129];          // first leg code, "&", second leg code
    char Reserved2[63];
};
KESTRIN_OFFSET(CFutuCombmarginactionReqField, FutuAccount, 4);
KESTRIN_OFFSET(CFutuCombmarginactionReqField, ExchType, 17);
KESTRIN_OFFSET(CFutuCombmarginactionReqField, FirstBS, 22);
KESTRIN_OFFSET(CFutuCombmarginactionReqField, FirstHedge, 23);
KESTRIN_OFFSET(CFutuCombmarginactionReqField, SecondHedge, 24);
KESTRIN_OFFSET(CFutuCombmarginactionReqField, Action, 25);
KESTRIN_OFFSET(CFutuCombmarginactionReqField, Amount, 28);
KESTRIN_OFFSET(CFutuCombmarginactionReqField, ArbitCode, 32);
KESTRIN_SIZE(CFutuCombmarginactionReqField, 224);

// OnRspFuncFutuCombmarginactionInsert answer (236 bytes): the order number first.
struct CFutuCombmarginactionRspField {
    std::int32_t EntrustNo;
    char FutuAccount[13];
    char ExchType[5];
    char Action;
    char Status;
    char Pad[4];
    std::int32_t Amount;
    char ArbitCode[129];
    char Reserved[75];
};
KESTRIN_SIZE(CFutuCombmarginactionRspField, 236);

// Argorderinsert request (336 bytes): an order on a combination contract.
struct CArgorderinsertReqField {
    char FutuAccount[13];
    char ExchType[5];
    char ArbitCode[129];
    char EntrustBS;
    char EntrustKP;
    char Hedge;
    char Pad1[2];
    std::int32_t EntrustAmount;
    char Pad2[4];
    double EntrustPrice;
    char PriceType[2];            // "F1" market, empty = limit
    char Pad3[2];
    std::int32_t EntrustSource;   // order source (1 parked)
    char Reserved[160];
};
KESTRIN_OFFSET(CArgorderinsertReqField, ArbitCode, 18);
KESTRIN_OFFSET(CArgorderinsertReqField, EntrustAmount, 152);
KESTRIN_OFFSET(CArgorderinsertReqField, EntrustPrice, 160);
KESTRIN_OFFSET(CArgorderinsertReqField, EntrustSource, 172);
KESTRIN_SIZE(CArgorderinsertReqField, 336);

// OnRspFuncArgorderinsert answer: the order number first.
struct CArgorderinsertRspField {
    std::int32_t EntrustNo;
    std::int32_t RequestNo;
    char ArbitCode[129];
    char Status;
    char Pad[2];
    char Reserved[56];
};
KESTRIN_SIZE(CArgorderinsertRspField, 196);

// OnRspFuncFutuComholeinfoQry answer: combination position (344 bytes, refresh kind 23).
struct CFutuComholeinfoField {
    char ExchType[5];
    char ArbitCode[129];
    char FundAccount[19];
    char FutuAccount[13];
    char ArbitType;
    char EntrustBS;
    char Hedge;
    char Pad1[3];
    std::int32_t TotalHold;
    std::int32_t TotalEnable;
    double BailFee;               // margin after the preference
    double BailFeeBefore;         // margin before the preference
    double FirstPrice;
    double SecondPrice;
    char Reserved[132];
};
KESTRIN_OFFSET(CFutuComholeinfoField, TotalHold, 172);
KESTRIN_SIZE(CFutuComholeinfoField, 344);

// OnRspFuncFutuComentrustinfoQry answer: combination order (688 bytes, refresh kind 37).
struct CFutuComentrustinfoField {
    std::int32_t EntrustNo;
    std::int32_t EntrustTime;
    char ExchType[5];
    char ArbitCode[129];
    char FundAccount[19];
    char FutuAccount[13];
    char ArbitType;
    char Action;                  // "0" combine, "1" split
    char EntrustBS;
    char Hedge;
    char Status;
    char Pad1[5];
    std::int32_t Amount;
    std::int32_t RealAmount;
    char ErrorMsg[256];
    char Reserved[240];
};
KESTRIN_OFFSET(CFutuComentrustinfoField, Amount, 184);
KESTRIN_SIZE(CFutuComentrustinfoField, 688);

// Fields shared by the margin-model detail answers (first 96 bytes).
#define KESTRIN_MARGIN_DETAIL_COMMON_FIELDS \
    char ExchType[5]; \
    char FundAccount[19]; \
    char ProductCode[31]; \
    char GroupCode[31]; \
    char Pad0[2]; \
    double Margin; \

// OnRspFuncCombPositionQry answer (296 bytes, refresh kind 49).
struct CCombPositionField {
    KESTRIN_MARGIN_DETAIL_COMMON_FIELDS
    char ArbitCode[129];
    char EntrustBS;
    char Hedge;
    char Pad[3];
    std::int32_t TotalHold;
    std::int32_t TotalEnable;
    double BailFee;
    char Reserved[50];
};
KESTRIN_SIZE(CCombPositionField, 296);

// OnRspFuncClientSPBMDetailQry answer (328 bytes, refresh kind 50).
struct CClientSPBMDetailField {
    KESTRIN_MARGIN_DETAIL_COMMON_FIELDS
    double RangeRisk;
    double IntraCommodityCharge;
    double InterCommodityCredit;
    double DeliveryCharge;
    double OptionValue;
    char Reserved[192];
};
KESTRIN_SIZE(CClientSPBMDetailField, 328);

// OnRspFuncSPMMTeamMarginQry answer (296 bytes, refresh kind 51).
struct CSPMMTeamMarginField {
    KESTRIN_MARGIN_DETAIL_COMMON_FIELDS
    double TeamMargin;
    double LongMargin;
    double ShortMargin;
    char Reserved[176];
};
KESTRIN_SIZE(CSPMMTeamMarginField, 296);

// OnRspFuncSPMMGrpMarginQry answer (256 bytes, refresh kind 52).
struct CSPMMGrpMarginField {
    KESTRIN_MARGIN_DETAIL_COMMON_FIELDS
    double GroupMargin;
    double LongMargin;
    double ShortMargin;
    char Reserved[136];
};
KESTRIN_SIZE(CSPMMGrpMarginField, 256);

// OnRspFuncRULEMarginDetailQry answer (256 bytes, refresh kind 53).
struct CRULEMarginDetailField {
    KESTRIN_MARGIN_DETAIL_COMMON_FIELDS
    double RuleMargin;
    double Discount;
    char Reserved[144];
};
KESTRIN_SIZE(CRULEMarginDetailField, 256);

// OnRspFuncRCAMSMarginDetailQry answer (352 bytes, refresh kind 54).
struct CRCAMSMarginDetailField {
    KESTRIN_MARGIN_DETAIL_COMMON_FIELDS
    double ProductMargin;
    double CombinationCredit;
    double RiskMargin;
    char Reserved[232];
};
KESTRIN_SIZE(CRCAMSMarginDetailField, 352);

#pragma pack(pop)

}  // namespace pravex
