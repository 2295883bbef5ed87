/*
 * Checks StoreOrderMarket, the view through which the order ticket reads contract facts, quotes,
 * trading codes and trading days, against an in-memory store filled with raw records. Each test
 * zeroes a record with memset, sets its text fields with setField, adds the record to the store
 * and then queries the market, so the answers come straight from what the store keeps.
 */
#include <gtest/gtest.h>

#include "base/Gbk.h"
#include "data/BasicInfoImpl.h"
#include "orders/StoreOrderMarket.h"
#include "support/Unpacked.h"

using namespace pravex;
using namespace pravex::orders;

TEST(StoreOrderMarketTest, ContractsAreFoundWithoutRegardToCaseAndCarryTheirFacts) {
    data::TBasicInfo_Impl store;
    data::TContractRecord c;
    std::memset(&c, 0, sizeof c);
    setField(c.ExchType, QStringLiteral("F1"));
    setField(c.ContractCode, QStringLiteral("SR605"));
    setField(c.ContractName, QStringLiteral("白糖605"));
    c.PriceTick = 1;
    c.MaxVolume = 200;
    c.ProductKind = '1';
    c.LastTradeDate = 20260514;
    ASSERT_TRUE(store.AddFutuContract(c));
    StoreOrderMarket market(store);
    // A lookup text with a lower-case code and the name after a bar still finds the contract. Its
    // one maximum volume of 200 fills both the limit and the market maximum.
    const auto f = market.contract(QStringLiteral("sr605|白糖605"));
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->Code, QStringLiteral("SR605"));
    EXPECT_EQ(f->Exchange, QStringLiteral("F1"));
    EXPECT_EQ(f->MaxLimitVolume, 200);
    EXPECT_EQ(unpacked(f->MaxMarketVolume), 200);
    EXPECT_EQ(unpacked(f->LastTradeDate), 20260514);
    // An unknown code, a quote that was never received and an exchange with no account each give
    // an empty answer rather than failing.
    EXPECT_FALSE(market.contract(QStringLiteral("XX1")).has_value());
    EXPECT_FALSE(market.quote(QStringLiteral("SR605")).has_value());
    EXPECT_TRUE(market.tradingCodes(QStringLiteral("F1")).empty());
    // The calendar is stored out of order, and tradingDays hands it back sorted ascending.
    store.SetTradeCalendar({20260106, 20260105});
    EXPECT_EQ(market.tradingDays(), (std::vector<int>{20260105, 20260106}));
}

// The trading code is the first account field, not the whole rest of the
// record (which holds the fund account and binary fields after it).
TEST(StoreOrderMarketTest, TradingCodeIsTheFirstAccountFieldWithItsKind) {
    data::TBasicInfo_Impl store;
    data::TFuturesAccountRecord a;
    std::memset(&a, 0, sizeof a);
    setField(a.ExchType, QStringLiteral("F3"));
    setField(a.FutuAccount, QStringLiteral("0300100001"));
    setField(a.FundAccount, QStringLiteral("100001"));
    // CodeKind comes back as the code's Type text, and the fund account stored after the code
    // field does not leak into Code.
    a.CodeKind = '2';
    a.CodeStatus = '0';
    store.AddFuturesAccount(a);
    StoreOrderMarket market(store);
    const auto codes = market.tradingCodes(QStringLiteral("F3"));
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0].Code, QStringLiteral("0300100001"));
    EXPECT_EQ(codes[0].Type, QStringLiteral("2"));
    // Codes are kept per exchange, so a different exchange sees none.
    EXPECT_TRUE(market.tradingCodes(QStringLiteral("F2")).empty());
}

// A side of the book without volume has no price, as the boards show "-",
// even when the feed left a price in it (the level a fill just emptied).
TEST(StoreOrderMarketTest, ASideWithoutVolumeHasNoPrice) {
    const struct {
        double price;
        int volume;
        bool has;
    } cases[] = {{3037, 5, true}, {3037, 0, false}, {0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        data::TBasicInfo_Impl store;
        data::TQuoteRecord q;
        std::memset(&q, 0, sizeof q);
        setField(q.ContractCode, QStringLiteral("m2605"));
        q.BidPrice1 = q.AskPrice1 = c.price;
        q.BidVolume1 = q.AskVolume1 = c.volume;
        q.LastPrice = 3036;
        store.UpdateMarketDataInfo(q, false);
        const auto f = StoreOrderMarket(store).quote(QStringLiteral("m2605"));
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->HasBid, c.has);
        EXPECT_EQ(f->HasAsk, c.has);
    }
}
