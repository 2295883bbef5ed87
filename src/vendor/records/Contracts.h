#pragma once
// Contract records: contracts with margins, margin and fee rates, trading
// codes, exchange clocks, combination contracts, trade dates and counter settings.
#include "vendor/records/RecordSupport.h"

namespace pravex {

#pragma pack(push, 1)

// ReqFuncFutuContractbailQry request (660 bytes), paged.
struct CFutuContractbailQryReqField {
    CKestrinReqHead Head;
    char Reserved1[35];
    std::int32_t RowsPerAnswer;   // 1000
    char PositionStr[101];
    std::uint8_t Continue;        // 1
    char Pad[2];
};
KESTRIN_OFFSET(CFutuContractbailQryReqField, RowsPerAnswer, 552);
KESTRIN_OFFSET(CFutuContractbailQryReqField, PositionStr, 556);
KESTRIN_OFFSET(CFutuContractbailQryReqField, Continue, 657);
KESTRIN_SIZE(CFutuContractbailQryReqField, 660);

// OnRspFuncFutuContractbailQry answer: one contract (368 bytes, refresh kind 30).
// The first 361 bytes are kept as the stored contract record.
struct CFutuContractbailField {
    char ExchType[5];             // "F1" … "F6"
    char ContractCode[31];
    char ContractName[31];
    char ProductCode[5];
    char ProductClass[4];
    char TradeFlag;
    char Pad1[3];
    std::int32_t Multiplier;      // contract multiplier
    char DeliveryFlag;
    char OpenFlag;
    char Pad2[2];
    double PriceTick;
    double PriceValue5;           // further price values (GetFutuCodeDouble kinds 5 and 6)
    double PriceValue6;
    std::int32_t MinOrderVolume;
    std::int32_t MaxOrderVolume;
    char Pad3[8];
    std::int32_t MaxMarketVolume;
    std::int32_t MinMarketVolume;
    char UnderlyingCode[31];      // options: the underlying contract
    char Pad4;
    double StrikePrice;           // options
    double PreSettlement;
    char ProductKind;             // "1" futures, "2" options, "8" combination product
    char OptionType;              // options: "1" call, "2" put
    char ProductName[34];
    std::int32_t LastTradeDate;   // yyyymmdd
    std::int32_t ExpireDate;
    char StatusFlag;
    char Pad5[3];
    std::int32_t DeliveryYear;
    std::int32_t DeliveryMonth;
    char PositionStr[104];        // continuation position after this row
    double UpLimitPrice;
    double DownLimitPrice;
    char ExchangeStatus;
    char Pad6[7];
};
KESTRIN_OFFSET(CFutuContractbailField, ContractCode, 5);
KESTRIN_OFFSET(CFutuContractbailField, ContractName, 36);
KESTRIN_OFFSET(CFutuContractbailField, ProductCode, 67);
KESTRIN_OFFSET(CFutuContractbailField, ProductClass, 72);
KESTRIN_OFFSET(CFutuContractbailField, TradeFlag, 76);
KESTRIN_OFFSET(CFutuContractbailField, Multiplier, 80);
KESTRIN_OFFSET(CFutuContractbailField, DeliveryFlag, 84);
KESTRIN_OFFSET(CFutuContractbailField, OpenFlag, 85);
KESTRIN_OFFSET(CFutuContractbailField, PriceTick, 88);
KESTRIN_OFFSET(CFutuContractbailField, PriceValue5, 96);
KESTRIN_OFFSET(CFutuContractbailField, PriceValue6, 104);
KESTRIN_OFFSET(CFutuContractbailField, MinOrderVolume, 112);
KESTRIN_OFFSET(CFutuContractbailField, MaxOrderVolume, 116);
KESTRIN_OFFSET(CFutuContractbailField, MaxMarketVolume, 128);
KESTRIN_OFFSET(CFutuContractbailField, MinMarketVolume, 132);
KESTRIN_OFFSET(CFutuContractbailField, UnderlyingCode, 136);
KESTRIN_OFFSET(CFutuContractbailField, StrikePrice, 168);
KESTRIN_OFFSET(CFutuContractbailField, PreSettlement, 176);
KESTRIN_OFFSET(CFutuContractbailField, ProductKind, 184);
KESTRIN_OFFSET(CFutuContractbailField, OptionType, 185);
KESTRIN_OFFSET(CFutuContractbailField, ProductName, 186);
KESTRIN_OFFSET(CFutuContractbailField, LastTradeDate, 220);
KESTRIN_OFFSET(CFutuContractbailField, ExpireDate, 224);
KESTRIN_OFFSET(CFutuContractbailField, StatusFlag, 228);
KESTRIN_OFFSET(CFutuContractbailField, DeliveryYear, 232);
KESTRIN_OFFSET(CFutuContractbailField, DeliveryMonth, 236);
KESTRIN_OFFSET(CFutuContractbailField, PositionStr, 240);
KESTRIN_OFFSET(CFutuContractbailField, UpLimitPrice, 344);
KESTRIN_OFFSET(CFutuContractbailField, DownLimitPrice, 352);
KESTRIN_OFFSET(CFutuContractbailField, ExchangeStatus, 360);
KESTRIN_SIZE(CFutuContractbailField, 368);

// Margin-rate query (product, contract) and fee-rate query (product).
struct CInstrumentRateQryReqField {
    CKestrinReqHead Head;
    char Pad[3];
    char ProductCode[5];
    char ContractCode[31];
    char Pad2[4];
};
KESTRIN_OFFSET(CInstrumentRateQryReqField, ProductCode, 520);
KESTRIN_OFFSET(CInstrumentRateQryReqField, ContractCode, 525);
KESTRIN_SIZE(CInstrumentRateQryReqField, 560);

// OnRspFuncInstrumentmarginrateQry answer (168 bytes, refresh kind 24).
struct CInstrumentmarginrateField {
    char ExchType[5];
    char ContractCode[31];
    char ProductCode[5];
    char HedgeType;
    char Pad1[6];
    double BuyBailRatio;          // buy margin ratio
    double BuyBailAmount;         // buy margin per lot
    double SellBailRatio;         // sell margin ratio
    double SellBailAmount;        // sell margin per lot
    char Reserved[88];
};
KESTRIN_OFFSET(CInstrumentmarginrateField, BuyBailRatio, 48);
KESTRIN_SIZE(CInstrumentmarginrateField, 168);

// OnRspFuncInstrumentcommissionrateQry answer (184 bytes, refresh kind 15).
struct CInstrumentcommissionrateField {
    char ExchType[5];
    char ContractCode[31];
    char ProductCode[5];
    char HedgeType;
    char Pad1[6];
    double OpenRatio;             // open fee by turnover
    double OpenAmount;            // open fee per lot
    double CloseRatio;
    double CloseAmount;
    double CloseTodayRatio;
    double CloseTodayAmount;
    double ExerciseRatio;         // options: exercise fee by turnover
    double ExerciseAmount;        // options: exercise fee per lot
    char Reserved[72];
};
KESTRIN_OFFSET(CInstrumentcommissionrateField, OpenRatio, 48);
KESTRIN_OFFSET(CInstrumentcommissionrateField, ExerciseRatio, 96);
KESTRIN_SIZE(CInstrumentcommissionrateField, 184);

// ReqFuncTradingcodeQry request: the empty 108-byte record.
struct CTradingcodeQryReqField {
    char Reserved[108];
};
KESTRIN_SIZE(CTradingcodeQryReqField, 108);

// OnRspFuncTradingcodeQry answer: exchange trading account (155 bytes).
struct CTradingcodeField {
    char ExchType[5];             // exchange code, the key
    char FutuAccount[13];         // trading code at that exchange
    char FundAccount[19];
    char CodeKind;                // "1" speculation, "2" hedge, ...
    char CodeStatus;              // "0" normal
    char Reserved[116];
};
KESTRIN_OFFSET(CTradingcodeField, FutuAccount, 5);
KESTRIN_SIZE(CTradingcodeField, 155);

// OnRspFuncExchangetimeQry answer: one exchange clock (16 bytes).
struct CExchangetimeField {
    char ExchType[5];
    char Pad[3];
    std::int32_t ExchTime;        // HHMMSSmmm
    std::int32_t Correction;      // milliseconds
};
KESTRIN_OFFSET(CExchangetimeField, ExchTime, 8);
KESTRIN_OFFSET(CExchangetimeField, Correction, 12);
KESTRIN_SIZE(CExchangetimeField, 16);

// QryArginstrument request (exchange, code; empty = all).
struct CArginstrumentQryReqField {
    CKestrinReqHead Head;
    char Pad[3];
    char ExchType[5];
    char ArbitCode[129];
    char Pad2[2];
};
KESTRIN_OFFSET(CArginstrumentQryReqField, ExchType, 520);
KESTRIN_SIZE(CArginstrumentQryReqField, 656);

// OnRspFuncArginstrumentQry answer: combination contract (296 bytes, refresh kind 22).
struct CArginstrumentField {
    char ArbitCode[129];          // first leg code, "&", second leg code
    char ExchType[5];
    char ArbitType;               // combination type
    char Pad1[5];
    char LegName[31];
    char FirstCode[31];
    char SecondCode[31];
    char FirstBS;
    char SecondBS;
    std::int32_t FirstRatio;
    std::int32_t SecondRatio;
    char Pad2[4];
    double PriceTick;
    char Reserved[41];
};
KESTRIN_OFFSET(CArginstrumentField, ExchType, 129);
KESTRIN_OFFSET(CArginstrumentField, ArbitType, 134);
KESTRIN_OFFSET(CArginstrumentField, LegName, 140);
KESTRIN_SIZE(CArginstrumentField, 296);

// QryFutuMarginCombinationLeg request (exchange).
struct CFutuMarginCombinationLegQryReqField {
    CKestrinReqHead Head;
    char Pad[3];
    char ExchType[5];
    char Pad2[3];
};
KESTRIN_OFFSET(CFutuMarginCombinationLegQryReqField, ExchType, 520);
KESTRIN_SIZE(CFutuMarginCombinationLegQryReqField, 528);

// OnRspFuncFutuMarginCombinationLegQry answer: combinable legs (264 bytes, refresh kinds 36/46).
struct CFutuMarginCombinationLegField {
    char ArbitCode[129];          // first leg code, "&", second leg code
    char FirstBS;                 // direction of the first leg
    char SecondBS;                // direction of the second leg
    char ArbitType;               // combination type (dictionary)
    char ExchType[5];
    char Pad[3];
    std::int32_t Priority;
    char Reserved[120];
};
KESTRIN_OFFSET(CFutuMarginCombinationLegField, FirstBS, 129);
KESTRIN_OFFSET(CFutuMarginCombinationLegField, ArbitType, 131);
KESTRIN_SIZE(CFutuMarginCombinationLegField, 264);

// OnRspFuncFutuCheckFutuCode answer (152 bytes, refresh kind 47).
struct CFutuCheckFutuCodeField {
    char ExchType[5];
    char ContractCode[31];
    char ContractName[31];
    char ProductKind;
    std::int32_t Multiplier;
    double PriceTick;
    double UpLimitPrice;
    double DownLimitPrice;
    char Reserved[56];
};
KESTRIN_SIZE(CFutuCheckFutuCodeField, 152);

// Request naming one contract (QryFutuContracthq, FutuCheckFutuCode, QryArgquote).
struct CContractCodeReqField {
    CKestrinReqHead Head;
    char Pad[3];
    char ExchType[5];
    char ContractCode[129];       // single code or combination code
    char Pad2[2];
};
KESTRIN_OFFSET(CContractCodeReqField, ExchType, 520);
KESTRIN_OFFSET(CContractCodeReqField, ContractCode, 525);
KESTRIN_SIZE(CContractCodeReqField, 656);

// QryFutuTradeDateQry request; Kind selects one of four forms.
struct CFutuTradeDateQryReqField {
    CKestrinReqHead Head;
    char Pad[3];
    char Kind;                    // "0" calendar, "1" next day, "2" previous day, "3" range
    char Pad2[3];
    std::int32_t BeginDate;
    std::int32_t EndDate;
};
KESTRIN_OFFSET(CFutuTradeDateQryReqField, Kind, 520);
KESTRIN_SIZE(CFutuTradeDateQryReqField, 532);

// OnRspFuncFutuTradeDateQry answer: one trading date (108 bytes).
struct CFutuTradeDateField {
    std::int32_t TradeDate;       // yyyymmdd
    char ExchType[5];
    char DateFlag;                // "1" trading day
    char Pad[2];
    char Remark[96];
};
KESTRIN_SIZE(CFutuTradeDateField, 108);

// OnRspFuncSysConfigQry answer: one counter setting.
struct CSysConfigField {
    std::int32_t ConfigNo;
    char ConfigName[65];
    char ConfigValue[257];
    char Pad[2];
};
KESTRIN_SIZE(CSysConfigField, 328);

// OnRspFuncMarginPreferenceQuery answer: cross-product margin preference.
// Kind at 4 and the two 4-character product codes at 5 and 9 are what the
// store's code lookup compares.
struct CMarginPreferenceField {
    std::int32_t PreferenceNo;
    char Kind;
    char Code1[4];
    char Code2[4];
    char ExchType[5];
    char Pad[2];
    double Ratio;
    char Reserved[36];
};
KESTRIN_OFFSET(CMarginPreferenceField, Kind, 4);
KESTRIN_OFFSET(CMarginPreferenceField, Code1, 5);
KESTRIN_OFFSET(CMarginPreferenceField, Code2, 9);
KESTRIN_SIZE(CMarginPreferenceField, 64);

#pragma pack(pop)

}  // namespace pravex
