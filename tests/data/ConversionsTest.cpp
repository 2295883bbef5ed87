// Counter answers turned into stored records and applied to the store.
#include <gtest/gtest.h>

#include <cstring>

#include "StoreTestRecords.h"
#include "data/StoreConversions.h"
#include "support/Unpacked.h"

namespace pravex::data {
namespace {

// Starts answer structs all-zero, so only the fields a test sets are non-zero. The void* cast lets
// memset take any struct type.
template <class T>
T zeroed() {
    T t;
    std::memset(static_cast<void*>(&t), 0, sizeof t);
    return t;
}

TEST(Conversions, OrderAnswerThenTradePush) {
    TBasicInfo_Impl store;
    auto answer = zeroed<COrderField>();
    answer.EntrustNo = 501;
    answer.RequestNo = 9;
    setField(answer.ExchType, u"F3");
    setField(answer.ContractCode, u"cu2501");
    setField(answer.FundAccount, u"880001");
    setField(answer.ConfirmNo, u"X1");
    setField(answer.LocalNo, u"L-7");
    answer.EntrustAmount = 10;
    answer.Status = '2';
    answer.WeaveType = '0';
    answer.FrozenBail = 1000;
    answer.FrozenFare = 10;
    ASSERT_EQ(store.UpdateOrderInfo(OrderSource::Order, orderUpdateFrom(answer)), 0);

    auto push = zeroed<CQhRealPushField>();
    push.EntrustNo = 501;
    setField(push.RealNo, u"0000031");
    setField(push.ContractCode, u"cu2501");
    push.RealAmount = 5;
    push.TotalRealAmount = 5;
    push.RealPrice = 70000;
    push.Status = '7';
    store.UpdateOrderInfo(OrderSource::Real, orderUpdateFrom(push));
    store.AddTradeInfo(TradeSource::Real, tradeRecordFrom(push));
    store.UpdateOrderInfobyPush(tradeRecordFrom(push));

    const TOrderRecord o = *store.GetOrderInfo(501);
    EXPECT_EQ(fieldBytes(o.ExchType), "F3");
    // The answer's FundAccount, ConfirnNo and LocalNo are expected in AccountText, ConfirnSerial
    // and AnswerText.
    EXPECT_EQ(fieldBytes(o.AccountText), "880001");
    EXPECT_EQ(fieldBytes(o.ConfirnSerial), "X1");
    EXPECT_EQ(fieldBytes(o.AnswerText), "L-7");
    EXPECT_EQ(unpacked(o.RequestNo), 9);
    // The later push's status replaces the answer's status.
    EXPECT_EQ(o.Status, '7');
    EXPECT_EQ(unpacked(o.RealAmount), 5);
    // After 5 of the 10 lots trade, the frozen amounts are expected at 500 and 5, half of 1000 and
    // 10.
    EXPECT_DOUBLE_EQ(o.FrozenFare[0], 500);
    EXPECT_DOUBLE_EQ(o.FrozenFare[1], 5);
    // Trade number "0000031" is found as "31", so leading zeros are dropped.
    ASSERT_TRUE(store.GetTradeInfo("31", 501));
    // The trade price is found by order number.
    EXPECT_DOUBLE_EQ(*store.GetTradeInfoByEntrustNO(501), 70000);
}

TEST(Conversions, PositionAndContract) {
    auto p = zeroed<CInvestorpositionField>();
    setField(p.ContractCode, u"m2405");
    setField(p.FutuAccount, u"T9");
    p.EntrustBS = '1';
    p.HedgeType = '1';
    p.TotalHold = 3;
    p.HoldProfit = 50;
    p.HoldProfit_F = 20;
    p.TasAmount = 2;
    const THoldRecord h = holdRecordFrom(p);
    EXPECT_EQ(fieldBytes(h.ContractCode), "m2405");
    EXPECT_EQ(fieldBytes(h.FutuAccount), "T9");
    EXPECT_EQ(unpacked(h.TotalHold), 3);
    // ProfitDifference is HoldProfit less HoldProfit_F: 50 − 20 = 30.
    EXPECT_DOUBLE_EQ(h.ProfitDifference, 30);
    EXPECT_EQ(unpacked(h.tasAmount), 2);
    p.ProductKind = '2';
    // With ProductKind '2', the result is expected as −20, the negated HoldProfit_F.
    EXPECT_DOUBLE_EQ(holdRecordFrom(p).ProfitDifference, -20);

    auto c = zeroed<CFutuContractbailField>();
    setField(c.ContractCode, u"m2405");
    c.Multiplier = 10;
    c.ExchangeStatus = '1';
    const TContractRecord rec = contractRecordFrom(c);
    EXPECT_EQ(fieldBytes(rec.ContractCode), "m2405");
    EXPECT_EQ(unpacked(rec.Multiplier), 10);
    // ExchangeStatus is carried into AnswerFlag5, and the margin ratio stays 0.
    EXPECT_EQ(rec.AnswerFlag5, '1');
    EXPECT_EQ(unpacked(rec.BuyMarginRatio), 0);
}

TEST(Conversions, InsertAndCancelAnswers) {
    TBasicInfo_Impl store;
    auto ins = zeroed<COrderinsertRspField>();
    ins.EntrustNo = 77;
    ins.RequestNo = 3;
    setField(ins.ContractCode, u"IF2503");
    ins.EntrustAmount = 2;
    store.UpdateOrderInfo(OrderSource::Orderinsert, orderUpdateFrom(ins));
    // An insert answer creates the order with status '0'.
    EXPECT_EQ(store.GetOrderInfo(77)->Status, '0');

    auto cancel = zeroed<COrderactionRspField>();
    cancel.EntrustNo = 77;
    cancel.Status = '6';
    store.UpdateOrderInfo(OrderSource::Orderaction, orderUpdateFrom(cancel));
    EXPECT_EQ(store.GetOrderInfo(77)->Status, '6');
    // The cancel answer changes only the status; the contract code from the insert stays.
    EXPECT_EQ(fieldBytes(store.GetOrderInfo(77)->ContractCode), "IF2503");
}

TEST(Conversions, AnswersGoStraightIntoTheStore) {
    TBasicInfo_Impl store;
    // The pointer overloads return −1 for a null answer.
    EXPECT_EQ(store.UpdateOrderInfo(static_cast<const COrderField*>(nullptr)), -1);
    EXPECT_EQ(store.AddTradeInfo(static_cast<const CTradeField*>(nullptr)), -1);
    EXPECT_EQ(store.AddHoldInfo(static_cast<const CInvestorpositionField*>(nullptr)), -1);

    auto push = zeroed<CQhEntrustPushField>();
    push.EntrustNo = 5;
    push.Status = '2';
    EXPECT_EQ(store.UpdateOrderInfo(&push), 0);
    auto trade = zeroed<CTradeField>();
    trade.EntrustNo = 5;
    setField(trade.RealNo, u"007");
    trade.RealAmount = 1;
    trade.RealPrice = 3;
    EXPECT_EQ(store.AddTradeInfo(&trade), 0);
    EXPECT_TRUE(store.UpdateOrderInfoByTrade(&trade));
    // Trade number "007" is stored as "7".
    EXPECT_TRUE(store.GetTradeInfo("7", 5));
    auto contract = zeroed<CFutuContractbailField>();
    setField(contract.ContractCode, u"m2405");
    EXPECT_TRUE(store.AddFutuContract(&contract));
    auto margin = zeroed<CInstrumentmarginrateField>();
    setField(margin.ContractCode, u"m2405");
    margin.BuyBailRatio = 0.08;
    EXPECT_TRUE(store.AddMarginRateInfo(&margin));
    // The buy margin ratio of the margin answer is written into the stored contract.
    EXPECT_DOUBLE_EQ(store.GetMarginRateInfo("m2405")->BuyMarginRatio, 0.08);
}

TEST(Conversions, CombinationPushIsStoredUnderItsCode) {
    TBasicInfo_Impl store;
    auto push = zeroed<CKestrinCombineHqField>();
    setField(push.ArbitCode, u"SP a2401&a2405");
    push.BidPrice = 10;
    push.BidVolume = 5;
    ASSERT_TRUE(store.UpdateMarketDataInfo(combQuoteFrom(push), true));
    // A combination push is stored under its arbitrage code and found without regard to case. Its
    // bid volume becomes BidVolume1.
    ASSERT_TRUE(store.GetMarketDataInfo("sp A2401&A2405", false));
    EXPECT_EQ(unpacked(store.GetMarketDataInfo("SP a2401&a2405", false)->BidVolume1), 5);
}

TEST(Conversions, ContractsPastTheirLastDayAreNotKept) {
    auto c = zeroed<CFutuContractbailField>();
    // A zero last trading day is not current, and neither is a day before the given date; the last
    // trading day itself is still current.
    EXPECT_FALSE(contractIsCurrent(c, 20250102));
    c.LastTradeDate = 20250101;
    EXPECT_FALSE(contractIsCurrent(c, 20250102));
    c.LastTradeDate = 20250102;
    EXPECT_TRUE(contractIsCurrent(c, 20250102));
}

}  // namespace
}  // namespace pravex::data
