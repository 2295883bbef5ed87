// Offsets and sizes of the wire records that the counter protocol fixes.
// The headers assert them at compile time; this table keeps the expected
// values readable in one place and reports every mismatch at once.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "vendor/KestrinCommon.h"
#include "vendor/records/KestrinRecords.h"

namespace pravex {
namespace {

// Pairs a printable entry name with the value the compiler computes and the value the protocol
// requires, so one loop can compare every entry.
struct Layout {
    // Text built by the macros below, for example "TRspInfo::ErrorMsg" or "sizeof TRspInfo". It is
    // streamed into each failure message so a failure names its record and field.
    const char* name;
    // The result of offsetof or sizeof, fixed at compile time for the build under test.
    std::size_t actual;
    // The byte count the counter protocol dictates. Changing a record's fields or packing makes
    // these disagree.
    std::size_t expected;
};

// Stringizes the type and field names for the message and takes the real offset with offsetof.
// This only compiles for fields that exist, so a renamed field fails the build instead of the
// test.
#define AT(Type, field, off) Layout{#Type "::" #field, offsetof(Type, field), off}
// Same as AT for a whole record's size.
#define SIZE(Type, size) Layout{"sizeof " #Type, sizeof(Type), size}

// Grouped by protocol area. Some records list only a size, and a few list only offsets, such as
// CClientLoginRspField, CExchangetimeField and CMarginPreferenceField. Offsets bound the space
// between fields. For example, TRspInfo is 260 bytes with ErrorMsg at 4, so 256 bytes remain from
// ErrorMsg to the end. In CClientLoginReqField, Password at 268 and PasswordKind at 284 leave 16
// bytes, the same width as the encoded password field. To add a record, add its size and the
// offsets the code depends on, using the protocol's numbers rather than whatever the compiler
// reports.
const Layout kLayouts[] = {
    SIZE(TRspInfo, 260), AT(TRspInfo, ErrorMsg, 4),
    // login and logout
    SIZE(CClientLoginReqField, 328), AT(CClientLoginReqField, EntrustWay, 4),
    AT(CClientLoginReqField, Password, 268), AT(CClientLoginReqField, PasswordKind, 284),
    AT(CClientLoginReqField, AccountKind, 285), AT(CClientLoginReqField, Account, 286),
    AT(CClientLoginRspField, SessionNo, 108), AT(CClientLoginRspField, LoginAccount, 112),
    AT(CClientLoginRspField, ClientName, 131), AT(CClientLoginRspField, FundAccount, 216),
    AT(CClientLoginRspField, Rights, 235), AT(CClientLoginRspField, NeedConfirmBill, 1108),
    AT(CClientLoginRspField, LoginActionValue, 1112), AT(CClientLoginRspField, CounterVersion, 1116),
    AT(CClientLoginRspField, LoginKind, 1121), AT(CClientLoginRspField, LoginOption, 1122),
    SIZE(CClientLogoutReqField, 328), AT(CClientLogoutReqField, SessionNo, 264),
    AT(CClientLogoutReqField, FundAccount, 268), AT(CClientLogoutReqField, Account, 287),
    AT(CClientLogoutReqField, Password, 306),
    SIZE(CFutuLoginActionReqField, 12), AT(CFutuLoginActionReqField, Action, 4),
    AT(CFutuLoginActionReqField, LoginActionValue, 8), AT(CFutuLoginActionRspField, BillDate, 12),
    SIZE(CFutuLoginLogInsertReqField, 2903), AT(CFutuLoginLogInsertReqField, Source, 256),
    AT(CFutuLoginLogInsertReqField, FileVersion, 257), AT(CFutuLoginLogInsertReqField, OSName, 513),
    AT(CFutuLoginLogInsertReqField, ComputerName, 546), AT(CFutuLoginLogInsertReqField, UserName, 579),
    AT(CFutuLoginLogInsertReqField, ClientInfo1, 612), AT(CFutuLoginLogInsertReqField, ClientInfo2, 868),
    AT(CFutuLoginLogInsertReqField, LogKind, 901), AT(CFutuLoginLogInsertReqField, Text, 902),
    SIZE(CClientPwdChkReqField, 17), AT(CClientPwdChkReqField, Kind, 16),
    SIZE(CClientPwdModReqField, 87), AT(CClientPwdModReqField, OldPassword, 19),
    AT(CClientPwdModReqField, PasswordType, 35), AT(CClientPwdModReqField, NewPassword, 36),
    SIZE(CImpowerReqField, 4), SIZE(CImpowerRspField, 28), SIZE(CUnifiedAuthRspField, 38), SIZE(CUnifiedAuthReqField, 588),
    // orders
    SIZE(COrderinsertReqField, 664), AT(COrderinsertReqField, FutuAccount, 518),
    AT(COrderinsertReqField, ContractCode, 531), AT(COrderinsertReqField, EntrustBS, 562),
    AT(COrderinsertReqField, EntrustKP, 563), AT(COrderinsertReqField, Hedge, 564),
    AT(COrderinsertReqField, EntrustAmount, 568), AT(COrderinsertReqField, EntrustPrice, 576),
    AT(COrderinsertReqField, PriceType, 592), AT(COrderinsertReqField, EntrustSource, 596),
    AT(COrderinsertReqField, Text2, 629),
    SIZE(COrderinsertRspField, 176), AT(COrderinsertRspField, EntrustNo, 0),
    SIZE(COrderactionReqField, 620), AT(COrderactionReqField, EntrustNo, 520),
    SIZE(COrderactionRspField, 92),
    SIZE(CMaxordervolumeReqField, 576), AT(CMaxordervolumeReqField, ContractCode, 531),
    AT(CMaxordervolumeReqField, EntrustBS, 562), AT(CMaxordervolumeReqField, EntrustKP, 563),
    AT(CMaxordervolumeReqField, Hedge, 564), AT(CMaxordervolumeReqField, EntrustPrice, 568),
    SIZE(CMaxordervolumeRspField, 8),
    SIZE(COrderQryReqField, 696), AT(COrderQryReqField, QueryKind, 573),
    AT(COrderQryReqField, RowsPerAnswer, 588), AT(COrderQryReqField, PositionStr, 592),
    AT(COrderQryReqField, Continue, 693),
    SIZE(COrderField, 888), AT(COrderField, Status, 98), AT(COrderField, PositionStr, 783),
    SIZE(CQhEntrustPushField, 808), SIZE(CHisorderField, 832), SIZE(CFutuOrderAllField, 632),
    // trades
    SIZE(CTradeQryReqField, 680), AT(CTradeQryReqField, QueryKind, 569),
    AT(CTradeQryReqField, RowsPerAnswer, 572), AT(CTradeQryReqField, PositionStr, 576),
    AT(CTradeQryReqField, Continue, 678),
    SIZE(CTradeField, 512), AT(CTradeField, PositionStr, 129),
    SIZE(CQhRealPushField, 552), SIZE(CHistoryTradeField, 304),
    // positions
    SIZE(CInvestorpositionQryReqField, 676), AT(CInvestorpositionQryReqField, QueryKind, 564),
    AT(CInvestorpositionQryReqField, ByHedge, 572),
    SIZE(CInvestorpositionField, 328), SIZE(CInvestorpositiondetailField, 496),
    SIZE(CFutuInvestorpositioninitField, 320), SIZE(CExpireinvestorpositionField, 304),
    SIZE(CFuemgholdSumField, 248),
    // funds
    SIZE(CTradingaccountField, 304), AT(CTradingaccountField, MoneyType, 23),
    AT(CTradingaccountField, EnableBalance, 40), AT(CTradingaccountField, FetchBalance, 48),
    AT(CTradingaccountField, FrozenBalance, 56), AT(CTradingaccountField, UnfrozenBalance, 64),
    AT(CTradingaccountField, EntrustFrozen, 72), AT(CTradingaccountField, HoldProfit, 96),
    AT(CTradingaccountField, HoldProfit_F, 104), AT(CTradingaccountField, BeginBalance, 112),
    AT(CTradingaccountField, CurrentBalance, 120), AT(CTradingaccountField, DropProfit, 136),
    AT(CTradingaccountField, DropProfit_F, 144), AT(CTradingaccountField, Fare, 152),
    AT(CTradingaccountField, HoldBail, 160), AT(CTradingaccountField, ExchBail, 168),
    AT(CTradingaccountField, PremiumPay, 192), AT(CTradingaccountField, PremiumIncome, 200),
    AT(CTradingaccountField, MarketEquity, 208), AT(CTradingaccountField, CurrencyPledge, 216),
    AT(CTradingaccountField, OptionMarketValue, 280), AT(CTradingaccountField, ReceiptPledge, 288),
    SIZE(CTradingaccountQryReqField, 517), SIZE(CFundjourField, 2240), SIZE(CFutuSwapinfoField, 152),
    // contracts
    SIZE(CFutuContractbailQryReqField, 660), AT(CFutuContractbailQryReqField, RowsPerAnswer, 552),
    AT(CFutuContractbailQryReqField, PositionStr, 556),
    SIZE(CFutuContractbailField, 368), AT(CFutuContractbailField, ContractCode, 5),
    AT(CFutuContractbailField, ContractName, 36), AT(CFutuContractbailField, ProductCode, 67),
    AT(CFutuContractbailField, ProductClass, 72), AT(CFutuContractbailField, Multiplier, 80),
    AT(CFutuContractbailField, PriceTick, 88), AT(CFutuContractbailField, PriceValue5, 96),
    AT(CFutuContractbailField, PriceValue6, 104), AT(CFutuContractbailField, MinOrderVolume, 112),
    AT(CFutuContractbailField, MaxOrderVolume, 116), AT(CFutuContractbailField, UnderlyingCode, 136),
    AT(CFutuContractbailField, StrikePrice, 168), AT(CFutuContractbailField, ProductKind, 184),
    AT(CFutuContractbailField, OptionType, 185), AT(CFutuContractbailField, LastTradeDate, 220),
    AT(CFutuContractbailField, PositionStr, 240),
    SIZE(CInstrumentmarginrateField, 168), SIZE(CInstrumentcommissionrateField, 184),
    SIZE(CTradingcodeQryReqField, 108), SIZE(CTradingcodeField, 155),
    AT(CExchangetimeField, ExchTime, 8), AT(CExchangetimeField, Correction, 12),
    SIZE(CArginstrumentField, 296), AT(CArginstrumentField, ExchType, 129),
    AT(CArginstrumentField, ArbitType, 134), AT(CArginstrumentField, LegName, 140),
    SIZE(CFutuMarginCombinationLegField, 264), SIZE(CFutuCheckFutuCodeField, 152),
    SIZE(CFutuTradeDateField, 108),
    AT(CMarginPreferenceField, Kind, 4), AT(CMarginPreferenceField, Code1, 5), AT(CMarginPreferenceField, Code2, 9),
    // quotes
    SIZE(CKestrinSingleHqField, 360), SIZE(CKestrinCombineHqField, 168),
    SIZE(CQuoteField, 526), AT(CQuoteField, ContractCode, 5), AT(CQuoteField, Volume, 66),
    AT(CQuoteField, OpenInterest, 78), AT(CQuoteField, BidPrice1, 82), AT(CQuoteField, BidVolume1, 90),
    AT(CQuoteField, AskPrice1, 94), AT(CQuoteField, AskVolume1, 102), AT(CQuoteField, UpLimitPrice, 106),
    AT(CQuoteField, DownLimitPrice, 114), AT(CQuoteField, OpenPrice, 122), AT(CQuoteField, HighPrice, 138),
    AT(CQuoteField, LowPrice, 146), AT(CQuoteField, SettlementPrice, 154), AT(CQuoteField, AveragePrice, 162),
    AT(CQuoteField, PreSettlementPrice, 170), AT(CQuoteField, PreClosePrice, 178),
    AT(CQuoteField, PriceChange, 206), AT(CQuoteField, PreOpenInterest, 214), AT(CQuoteField, ArbitCode, 222),
    AT(CQuoteField, TotalBidVolume, 414), AT(CQuoteField, TotalAskVolume, 418), AT(CQuoteField, LastPrice, 422),
    // bank
    SIZE(CClientBankacctField, 132), AT(CClientBankacctField, MoneyType, 23), AT(CClientBankacctField, BankNo, 27),
    AT(CClientBankacctField, BankName, 32), AT(CClientBankacctField, BankAccount, 97),
    AT(CClientBankacctField, Flag, 130),
    SIZE(CBanktransferField, 4632), SIZE(CSvrbankHisBktransferField, 2224), SIZE(CSvrbankPreDrawjourField, 2496),
    SIZE(CFundFutuBankinfoField, 103),
    // options
    SIZE(CExecApplyField, 405), AT(CExecApplyField, ContractCode, 233), AT(CExecApplyField, Amount, 362),
    AT(CExecApplyField, Hedge, 366), AT(CExecApplyField, ExchType, 368), AT(CExecApplyField, FutuAccount, 371),
    AT(CExecApplyField, PositionChoice, 400), AT(CExecApplyField, ExecFlag, 402),
    AT(CExecApplyField, FuturesHedge, 404),
    SIZE(CExecorderinsertReqField, 128), AT(CExecorderinsertReqField, ContractCode, 13),
    AT(CExecorderinsertReqField, ExecFlag, 44), AT(CExecorderinsertReqField, Amount, 48),
    AT(CExecorderinsertReqField, FuturesHedge, 118), AT(CExecorderinsertReqField, ExchType, 119),
    AT(CExecorderinsertReqField, Hedge, 124), AT(CExecorderinsertReqField, PositionChoice, 125),
    SIZE(CExecorderactionReqField, 132), AT(CExecorderactionReqField, SerialNo, 32),
    AT(CExecorderactionReqField, Text1, 36), AT(CExecorderactionReqField, Text2, 69),
    AT(CExecorderactionReqField, ExchType, 102), AT(CExecorderactionReqField, Text3, 107),
    AT(CExecorderactionReqField, Zero2, 128),
    SIZE(CAskQuoteApplyField, 370), AT(CAskQuoteApplyField, ContractCode, 233),
    AT(CAskQuoteApplyField, ExchType, 362), AT(CAskQuoteApplyField, ProductKind, 367),
    SIZE(CForquoteinsertReqField, 452), AT(CForquoteinsertReqField, ContractCode, 18),
    AT(CForquoteinsertReqField, Apply, 82),
    SIZE(CExpireinvestorpositionQryReqField, 192), SIZE(CFutuExpireserialQryReqField, 168),
    AT(CFutuExpireserialQryReqField, QueryKind, 56), AT(CFutuExpireserialQryReqField, RowsPerAnswer, 60),
    SIZE(CFutuExpireserialField, 320),
    SIZE(COptHedgeSetReqField, 96), AT(COptHedgeSetReqField, ExchType, 13),
    AT(COptHedgeSetReqField, ContractCode, 18), AT(COptHedgeSetReqField, Amount, 52),
    AT(COptHedgeSetReqField, HedgeType, 56), AT(COptHedgeSetReqField, ProductCode, 57),
    AT(COptHedgeSetReqField, OptionSeries, 62), AT(COptHedgeSetReqField, HedgeFlag, 93),
    SIZE(COptHedgeCancelReqField, 86), AT(COptHedgeCancelReqField, HedgeType, 49),
    AT(COptHedgeCancelReqField, ContractKind, 50), AT(COptHedgeCancelReqField, OptionSeries, 55),
    SIZE(COptHedgeResultQryReqField, 160), SIZE(COptHedgeFlowQryReqField, 164),
    SIZE(COptHedgeResultField, 240), AT(COptHedgeResultField, ContractCode, 37),
    AT(COptHedgeResultField, Amount, 68), AT(COptHedgeResultField, HedgeType, 72),
    AT(COptHedgeResultField, ProductCode, 174), AT(COptHedgeResultField, OptionSeries, 179),
    AT(COptHedgeResultField, HedgeFlag, 210), SIZE(COptHedgeFlowField, 488),
    // combinations
    SIZE(CFutuCombmarginactionReqField, 224), AT(CFutuCombmarginactionReqField, FutuAccount, 4),
    AT(CFutuCombmarginactionReqField, ExchType, 17), AT(CFutuCombmarginactionReqField, FirstBS, 22),
    AT(CFutuCombmarginactionReqField, FirstHedge, 23), AT(CFutuCombmarginactionReqField, SecondHedge, 24),
    AT(CFutuCombmarginactionReqField, Action, 25), AT(CFutuCombmarginactionReqField, Amount, 28),
    AT(CFutuCombmarginactionReqField, ArbitCode, 32),
    SIZE(CFutuCombmarginactionRspField, 236), SIZE(CArgorderinsertReqField, 336),
    AT(CArgorderinsertReqField, EntrustSource, 172), AT(COrderField, EntrustSource, 624),
    SIZE(CFutuComholeinfoField, 344), SIZE(CFutuComentrustinfoField, 688),
    SIZE(CCombPositionField, 296), SIZE(CClientSPBMDetailField, 328), SIZE(CSPMMTeamMarginField, 296),
    SIZE(CSPMMGrpMarginField, 256), SIZE(CRULEMarginDetailField, 256), SIZE(CRCAMSMarginDetailField, 352),
    // messages, statement, proxy clients
    SIZE(CMessageNotificationField, 4232), SIZE(CQhMessageNotificationPushField, 4128),
    SIZE(CMessageNotificationQryReqField, 112), SIZE(CSettlementinfoField, 4002),
    AT(CSettlementinfoField, Content, 2001), SIZE(CCfmmctradingaccountkeyField, 120),
    SIZE(CFutuProxyClientField, 232), SIZE(CFutuProxyClientCheckField, 88),
    // name server
    SIZE(CFrontQryReqField, 20), AT(CFrontQryReqField, FrontKind, 19),
    SIZE(CFrontInfoField, 779), AT(CFrontInfoField, SafeMode, 1), AT(CFrontInfoField, SafeString1, 8),
    AT(CFrontInfoField, SafeString2, 73), AT(CFrontInfoField, SafeString3, 202),
    AT(CFrontInfoField, DisplayAddress, 331), AT(CFrontInfoField, Address, 396),
    AT(CFrontInfoField, NetOperator, 561), AT(CFrontInfoField, GmKind, 594), AT(CFrontInfoField, CertStore, 613),
    AT(CFrontInfoField, Option, 778),
    SIZE(CSiteParamField, 1522), AT(CSiteParamField, ParkedOrderChannel, 1002), AT(CSiteParamField, Notice, 1003),
    AT(CSiteParamField, ProxyAllowed, 1259), AT(CSiteParamField, DisplayOption1, 1260),
    AT(CSiteParamField, DisplayOption2, 1261), AT(CSiteParamField, UnifiedAuth, 1262),
    AT(CSiteParamField, UpgradeMode, 1263), AT(CSiteParamField, MinClientVersion, 1264),
    AT(CSiteParamField, Option, 1520), AT(CSiteParamField, RiskRatioFlag, 1521),
    SIZE(CProbeField, 192), AT(CProbeField, Port, 128), AT(CProbeField, DelayMs, 136),
    AT(CProbeField, NetOperator, 156),
};

#undef AT
#undef SIZE

// EXPECT_EQ does not stop the loop, so a single run lists every disagreeing entry by name rather
// than only the first.
TEST(RecordLayout, OffsetsAndSizesMatchTheProtocol) {
    for (const Layout& l : kLayouts) EXPECT_EQ(l.actual, l.expected) << l.name;
}

// Only start offsets are compared. The records have different sizes (order answer 888, order push
// 808, history order 832), so only the shared leading fields are required to line up.
TEST(RecordLayout, OrderPushSharesTheOrderAnswerPrefix) {
    // The store converts both with one routine: the common fields must sit
    // at the same places.
    EXPECT_EQ(offsetof(COrderField, Status), offsetof(CQhEntrustPushField, Status));
    // FundAccount and FrozenBail are checked in addition to Status, so both the early fields and
    // the later ones keep their shared positions.
    EXPECT_EQ(offsetof(COrderField, FundAccount), offsetof(CQhEntrustPushField, FundAccount));
    EXPECT_EQ(offsetof(COrderField, FrozenBail), offsetof(CQhEntrustPushField, FrozenBail));
    // The history record shares the answer's layout at least up to LocalNo, so the same conversion
    // can read it.
    EXPECT_EQ(offsetof(COrderField, LocalNo), offsetof(CHisorderField, LocalNo));
    // The trade answer (512 bytes) and the trade push (552 bytes) also share one conversion
    // routine, so their trade number and accumulated amount must start at the same offsets.
    EXPECT_EQ(offsetof(CTradeField, RealNo), offsetof(CQhRealPushField, RealNo));
    // TotalRealAmount is the last field checked, so the shared trade prefix reaches at least this
    // far.
    EXPECT_EQ(offsetof(CTradeField, TotalRealAmount), offsetof(CQhRealPushField, TotalRealAmount));
}

}  // namespace
}  // namespace pravex

#include "base/Gbk.h"

namespace pravex {
namespace {

// setField encodes a QString to GBK into a fixed char array, and getField decodes it back. This
// test checks round trips, byte counts and where text is cut when it does not fit.
TEST(RecordText, FixedWidthFieldsCarryGbkTextWithoutSplittingACharacter) {
    // Value-initialized, so every byte starts at zero and strlen below measures exactly the bytes
    // that setField wrote.
    TRspInfo info{};
    setField(info.ErrorMsg, QStringLiteral("资金不足"));
    EXPECT_EQ(getField(info.ErrorMsg), QStringLiteral("资金不足"));
    // Four characters at two GBK bytes each give 4 × 2 = 8 bytes, well inside the 256 bytes
    // available from ErrorMsg.
    EXPECT_EQ(std::strlen(info.ErrorMsg), 8u);  // two bytes per character in GBK

    // A 5-byte exchange field cannot hold three Chinese characters: the
    // third would be split, so only two are kept.
    CExchangetimeField clock{};
    // Three characters need 6 bytes. The field keeps only whole characters, so the text is cut
    // after two of them (4 bytes) rather than ending in half a character.
    setField(clock.ExchType, QStringLiteral("上期所"));
    // Comparing against the two-character prefix checks both where the text was cut and that no
    // stray lead byte was decoded.
    EXPECT_EQ(getField(clock.ExchType), QStringLiteral("上期"));

    // ASCII contract codes take one byte per character. ContractCode starts at 531 and EntrustBS
    // at 562, so the code field spans at most 31 bytes.
    COrderinsertReqField order{};
    setField(order.ContractCode, QStringLiteral("cu2601"));
    EXPECT_EQ(getField(order.ContractCode), QStringLiteral("cu2601"));
    // The zero-initialized EntrustBS byte that follows the code must still be zero, which shows
    // setField wrote nothing past its own array.
    EXPECT_EQ(order.EntrustBS, '\0');  // neighbours untouched
}

}  // namespace
}  // namespace pravex
