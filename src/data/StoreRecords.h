#pragma once
// Stored record layouts of the business data store.
//
// Every record is a flat, zero-filled block of fixed-width fields so that a
// counter answer can be copied with plain block moves and a reader can take a
// consistent copy with one memcpy. Text fields are GBK, NUL-terminated when
// shorter than the field. Offsets and sizes are part of the format exchanged
// with the plug-ins, hence the static_asserts.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "config/ScheduledTransfer.h"
#include "vendor/records/Contracts.h"
#include "vendor/records/Funds.h"
#include "vendor/records/Positions.h"
#include "vendor/records/Quotes.h"

namespace pravex::data {

#pragma pack(push, 1)

// Zero-fills a record on construction; copying stays a plain block move.
template <class T>
inline void zeroFill(T& rec) {
    if constexpr (std::is_trivially_copyable_v<T>)
        std::memset(static_cast<void*>(&rec), 0, sizeof(T));
    else
        rec = T{};
}

struct TOrderRecord {
    char ExchType[16];            // 0
    char ContractCode[32];        // 16
    std::int32_t EntrustNo;       // 48  order number, the table key
    std::int32_t RequestNo;       // 52  reference of the creating request
    char AccountText[32];         // 56  account of the answer
    char ConfirnSerial[32];       // 88  exchange order number, written only while empty
    char reserved120[4];          // 120
    std::int32_t EntrustTime;     // 124 hhmmss
    char EntrustKP;               // 128 open/close
    char EntrustBS;               // 129 direction
    char Hedge;                   // 130
    char reserved131;
    std::int32_t EntrustAmount;   // 132
    double EntrustPrice;          // 136
    char Status;                  // 144
    char reserved145[3];
    std::int32_t RealAmount;      // 148 traded volume
    double PushPrice;             // 152 price field of the order push
    std::int32_t AnswerTime;      // 160
    char reserved164[4];
    std::uint8_t StatusChanged;   // 168
    std::uint8_t TradedChanged;   // 169
    char ForceCloseReason;        // 170
    char ErrorMsg[256];           // 171
    char EntrustProperty[16];     // 427
    char OrderKind;               // 443
    char reserved444[32];
    char ArbitCode[129];          // 476 combination contract code
    char FutuAccount[32];         // 605 exchange trading code
    char reserved637[3];
    std::int32_t MinVolume;       // 640
    char reserved644[4];
    double FrozenFare[3];         // 648 frozen margin, fee and premium
    char AnswerText[33];          // 672
    char WeaveType;               // 705 order type
    char reserved706[54];
};
static_assert(sizeof(TOrderRecord) == 760);
static_assert(offsetof(TOrderRecord, EntrustNo) == 48);
static_assert(offsetof(TOrderRecord, ConfirnSerial) == 88);
static_assert(offsetof(TOrderRecord, EntrustTime) == 124);
static_assert(offsetof(TOrderRecord, EntrustAmount) == 132);
static_assert(offsetof(TOrderRecord, Status) == 144);
static_assert(offsetof(TOrderRecord, RealAmount) == 148);
static_assert(offsetof(TOrderRecord, StatusChanged) == 168);
static_assert(offsetof(TOrderRecord, ErrorMsg) == 171);
static_assert(offsetof(TOrderRecord, EntrustProperty) == 427);
static_assert(offsetof(TOrderRecord, OrderKind) == 443);
static_assert(offsetof(TOrderRecord, ArbitCode) == 476);
static_assert(offsetof(TOrderRecord, FutuAccount) == 605);
static_assert(offsetof(TOrderRecord, MinVolume) == 640);
static_assert(offsetof(TOrderRecord, FrozenFare) == 648);
static_assert(offsetof(TOrderRecord, AnswerText) == 672);
static_assert(offsetof(TOrderRecord, WeaveType) == 705);

struct TTradeRecord {
    char ExchType[16];            // 0
    char ContractCode[32];        // 16
    char reserved48[32];
    char SecondCode[32];          // 80
    std::int32_t EntrustNo;       // 112
    char AccountText[32];         // 116
    char RealNo[33];              // 148 trade id without leading zeros
    char ArbitCode[65];           // 181 combination or leg code
    char AnswerText[38];          // 246
    std::int32_t RealTime;        // 284 hhmmss
    char EntrustKP;               // 288
    char EntrustBS;               // 289
    char hedge;                   // 290
    char reserved291;
    std::int32_t RealAmount;      // 292
    double RealPrice;             // 296
    char reserved304[48];
    double FareFee;               // 352
    char reserved360[32];
    double AnswerAmounts[2];      // 392
    char reserved408[24];
};
static_assert(sizeof(TTradeRecord) == 432);
static_assert(offsetof(TTradeRecord, EntrustNo) == 112);
static_assert(offsetof(TTradeRecord, RealNo) == 148);
static_assert(offsetof(TTradeRecord, ArbitCode) == 181);
static_assert(offsetof(TTradeRecord, RealTime) == 284);
static_assert(offsetof(TTradeRecord, RealAmount) == 292);
static_assert(offsetof(TTradeRecord, RealPrice) == 296);
static_assert(offsetof(TTradeRecord, FareFee) == 352);
static_assert(offsetof(TTradeRecord, AnswerAmounts) == 392);

struct THoldRecord {
    char ExchType[16];            // 0
    char FutuAccount[32];         // 16 exchange trading code
    char ContractCode[32];        // 48
    char AnswerText1[16];         // 80
    char EntrustBS;               // 96
    char reserved97[3];
    std::int32_t AnswerCount1;    // 100
    std::int32_t TotalEnable;     // 104
    std::int32_t TotalHold;       // 108
    std::int32_t TodayOpen;       // 112
    std::int32_t AnswerCount2;    // 116
    std::int32_t AnswerCount3;    // 120
    char reserved124[4];
    double HoldProfit_F;          // 128 floating profit
    double ProfitDifference;      // 136
    double HoldProfit;            // 144 mark-to-market profit
    char reserved152[8];
    double BailFee;               // 160
    double AvgPrice;              // 168
    double AnswerValue1;          // 176
    std::int32_t AnswerInt1;      // 184
    std::int32_t AnswerInt2;      // 188
    char HedgeType;               // 192
    char reserved193[7];
    double AnswerValues[2];       // 200
    char ProductKind;             // 216 "2" option
    char AnswerText2[32];         // 217
    char AnswerFlag;              // 249
    char reserved250[6];
    std::int32_t AnswerCount4;    // 256
    std::int32_t AnswerCount5;    // 260
    char AnswerText3[48];         // 264
    char reserved312[144];
    double ProfitPoints;          // 456 kept by the profit bar
    double OptionValue;           // 464 kept by the profit bar
    std::int32_t Multiplier;      // 472 copied from the contract when first needed
    char reserved476[4];
    double PriceTick;             // 480
    char reserved488[24];
    std::int32_t AnswerCount6;    // 512
    char reserved516[4];
    double TasPrice;              // 520
    std::int32_t tasAmount;       // 528
    char reserved532[4];
};
static_assert(sizeof(THoldRecord) == 536);
static_assert(offsetof(THoldRecord, ContractCode) == 48);
static_assert(offsetof(THoldRecord, EntrustBS) == 96);
static_assert(offsetof(THoldRecord, TotalEnable) == 104);
static_assert(offsetof(THoldRecord, HoldProfit_F) == 128);
static_assert(offsetof(THoldRecord, BailFee) == 160);
static_assert(offsetof(THoldRecord, HedgeType) == 192);
static_assert(offsetof(THoldRecord, ProductKind) == 216);
static_assert(offsetof(THoldRecord, AnswerFlag) == 249);
static_assert(offsetof(THoldRecord, AnswerText3) == 264);
static_assert(offsetof(THoldRecord, ProfitPoints) == 456);
static_assert(offsetof(THoldRecord, Multiplier) == 472);
static_assert(offsetof(THoldRecord, PriceTick) == 480);
static_assert(offsetof(THoldRecord, TasPrice) == 520);
static_assert(offsetof(THoldRecord, tasAmount) == 528);

// Commission rates written into the contract by the fee-rate answer.
struct TCommissionRates {
    double OpenRatio;
    double OpenPerLot;
    double CloseRatio;
    double ClosePerLot;
    double CloseTodayRatio;
    double CloseTodayPerLot;
    double ExerciseRatio;         // options
    double ExercisePerLot;
};
static_assert(sizeof(TCommissionRates) == 64);

struct TContractRecord {
    char ExchType[5];             // 0  "F1".."F6"
    char ContractCode[31];        // 5  the table key
    char ContractName[31];        // 36
    char ProductCode[5];          // 67
    char ProductClass[4];         // 72
    char AnswerFlag1;             // 76
    char reserved77[3];
    std::int32_t Multiplier;      // 80
    char AnswerFlag2;             // 84
    char AnswerFlag3;             // 85
    char reserved86[2];
    double PriceTick;             // 88
    double PriceValue5;           // 96  GetFutuCodeDouble kind 5
    double PriceValue6;           // 104 GetFutuCodeDouble kind 6
    std::int32_t MinVolume;       // 112
    std::int32_t MaxVolume;       // 116
    char reserved120[8];
    std::int32_t AnswerInt1;      // 128
    std::int32_t AnswerInt2;      // 132
    char UnderlyingCode[31];      // 136 options: the underlying contract
    char reserved167;
    double StrikePrice;           // 168
    double AnswerValue;           // 176
    char ProductKind;             // 184 "1" futures, "2" options, "8" combination
    char OptionType;              // 185 "1" call, "2" put
    char AnswerText1[34];         // 186
    std::int32_t LastTradeDate;   // 220
    std::int32_t AnswerDate;      // 224
    char AnswerFlag4;             // 228
    char reserved229[3];
    std::int32_t AnswerInt3;      // 232
    std::int32_t AnswerInt4;      // 236
    char AnswerText2[104];        // 240
    double AnswerValues[2];       // 344
    char AnswerFlag5;             // 360
    char reserved361[7];
    TCommissionRates Commission;  // 368 filled by the fee-rate answer
    double BuyMarginRatio;        // 432
    char reserved440[16];
    double BuyMarginPerLot;       // 456
    char reserved464[16];
    double SellMarginRatio;       // 480
    char reserved488[16];
    double SellMarginPerLot;      // 504
    char reserved512[16];
};
static_assert(sizeof(TContractRecord) == 528);
static_assert(offsetof(TContractRecord, Multiplier) == 80);
static_assert(offsetof(TContractRecord, PriceTick) == 88);
static_assert(offsetof(TContractRecord, MinVolume) == 112);
static_assert(offsetof(TContractRecord, UnderlyingCode) == 136);
static_assert(offsetof(TContractRecord, StrikePrice) == 168);
static_assert(offsetof(TContractRecord, ProductKind) == 184);
static_assert(offsetof(TContractRecord, LastTradeDate) == 220);
static_assert(offsetof(TContractRecord, AnswerText2) == 240);
static_assert(offsetof(TContractRecord, AnswerFlag5) == 360);
static_assert(offsetof(TContractRecord, BuyMarginRatio) == 432);
static_assert(offsetof(TContractRecord, BuyMarginPerLot) == 456);
static_assert(offsetof(TContractRecord, SellMarginRatio) == 480);
static_assert(offsetof(TContractRecord, SellMarginPerLot) == 504);
// The first bytes are the contract answer copied as they are.
inline constexpr std::size_t kContractAnswerBytes = 361;
static_assert(offsetof(TContractRecord, ContractCode) == offsetof(CFutuContractbailField, ContractCode));
static_assert(offsetof(TContractRecord, Multiplier) == offsetof(CFutuContractbailField, Multiplier));
static_assert(offsetof(TContractRecord, PriceTick) == offsetof(CFutuContractbailField, PriceTick));
static_assert(offsetof(TContractRecord, ProductKind) == offsetof(CFutuContractbailField, ProductKind));
static_assert(offsetof(TContractRecord, LastTradeDate) == offsetof(CFutuContractbailField, LastTradeDate));
static_assert(offsetof(TContractRecord, AnswerFlag5) == offsetof(CFutuContractbailField, ExchangeStatus));

// The stored quote is the market-data answer as received (levels 2 to 5
// included); one definition shared with the sessions and the plug-ins.
using TQuoteRecord = pravex::CQuoteField;

// The account's funds: the fund answer stored whole.
using TFundRecord = pravex::CTradingaccountField;

// A combination contract: the combination-contract answer stored whole.
using TCombContractRecord = pravex::CArginstrumentField;

// An exchange trading account: the trading-code answer stored whole.
using TFuturesAccountRecord = pravex::CTradingcodeField;

// A position detail: the position-detail answer stored whole.
using THoldDetailRecord = pravex::CInvestorpositiondetailField;

// A bank transfer to be sent at a set time (kept with SubFund.ini).
using TScheduledTransferRecord = pravex::TScheduledTransfer;

// Counter answers that the store keeps unread for other windows.
template <std::size_t N>
struct TRawRecord {
    unsigned char bytes[N];
};

#pragma pack(pop)

// A combination position row built from the position details.
struct TCombHoldRecord {
    char ExchType[4];
    char CombCode[130];
    char Leg1Code[130];
    char Leg2Code[130];
    char EntrustBS;               // first leg's direction
    char Hedge;                   // first leg's hedge flag
    std::int32_t Volume;          // combined volume (smaller leg)
    std::int32_t Leg1Volume;
    std::int32_t Leg2Volume;
    double Leg1Amount;            // open amount of the first leg
    double Leg2Amount;
    double FloatProfit;           // summed from the details
    double HoldProfit;
    double BailFee;
    double CalcFloatProfit;       // computed from the legs' last prices
    bool HasCalcFloatProfit;
};

}  // namespace pravex::data
