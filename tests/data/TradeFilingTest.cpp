// Trade ids, filing of trades under their orders and average prices.
#include <gtest/gtest.h>

#include "StoreTestRecords.h"

namespace pravex::data {
namespace {

using test::trade;

TEST(TradeId, LeadingZerosAreRemoved) {
    // The cases show surrounding spaces trimmed before zeros are dropped. An all-zero id keeps a
    // single "0", trailing zeros stay, and an empty id stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"000123", "123"}, {"123", "123"}, {"0", "0"}, {"0000", "0"}, {" 0042 ", "42"}, {"1200", "1200"}, {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(normaliseTradeId(in), QByteArray(out)) << in;
    // The normalised id and the order number are joined with ';', so "00077" under order 12 gives
    // "77;12".
    EXPECT_EQ(tradeKey("00077", 12), "77;12");
}

TEST(CombCode, LegsOfTheCode) {
    struct Case {
        const char* code;
        const char* leg1;
        const char* leg2;
    };
    // A prefix before the space ("SP ", "SPC ") is dropped and the rest is split at '&'. A code
    // with no '&' gives two empty legs.
    const Case cases[] = {
        {"SP a2401&a2405", "a2401", "a2405"},
        {"a2401&a2405", "a2401", "a2405"},
        {"SPC m2405&y2405", "m2405", "y2405"},
        {"cu2501", "", ""},
    };
    for (const Case& c : cases) {
        const CombLegs legs = splitCombCode(c.code);
        EXPECT_EQ(legs.leg1, QByteArray(c.leg1)) << c.code;
        EXPECT_EQ(legs.leg2, QByteArray(c.leg2)) << c.code;
    }
}

TEST(AveragePrice, ZeroVolumeGivesNoPrice) {
    EXPECT_FALSE(averagePrice({}));
    // The average is weighted by volume: (1 × 10 + 3 × 14) / 4 = 13. An empty list or a total
    // volume of zero gives no value instead of a division by zero.
    EXPECT_FALSE(averagePrice({trade("1", 1, "a", 0, 5.0)}));
    EXPECT_DOUBLE_EQ(*averagePrice({trade("1", 1, "a", 1, 10.0), trade("2", 1, "a", 3, 14.0)}), 13.0);
}

struct TradeStore : ::testing::Test {
    TBasicInfo_Impl store;
};

TEST_F(TradeStore, IdsDifferingByLeadingZerosAreOneTrade) {
    // Both adds return the same position, so only one record exists. A lookup with "0012" finds
    // it, and RealNo holds the normalised "12".
    const int first = store.AddTradeInfo(TradeSource::Trade, trade("00012", 5, "cu2501", 1, 100));
    const int second = store.AddTradeInfo(TradeSource::Real, trade("12", 5, "cu2501", 1, 100));
    EXPECT_EQ(first, second);
    EXPECT_EQ(store.TradeCount(), 1u);
    ASSERT_TRUE(store.GetTradeInfo("0012", 5));
    EXPECT_EQ(fieldBytes(store.GetTradeInfo("12", 5)->RealNo), "12");
    // The same id under another order is another trade.
    store.AddTradeInfo(TradeSource::Trade, trade("12", 6, "cu2501", 1, 100));
    EXPECT_EQ(store.TradeCount(), 2u);
}

TEST_F(TradeStore, TradeByQueryAndByPushIsFiledOnce) {
    // The query trade "0099" is filed, and the push with "99" is recognised as the same trade and
    // returns false. TradeIds lists normalised ids, each followed by ';'. The average is (2 × 100
    // + 1 × 103) / 3 = 101.
    EXPECT_TRUE(store.UpdateOrderInfoByTrade(trade("0099", 5, "cu2501", 2, 100)));
    EXPECT_FALSE(store.UpdateOrderInfobyPush(trade("99", 5, "cu2501", 2, 100)));
    // An id that merely ends like a known one is a different trade.
    EXPECT_TRUE(store.UpdateOrderInfobyPush(trade("9", 5, "cu2501", 1, 103)));
    const std::optional<EntrustTradeInfo> info = store.GetOrderInfoMy(5);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->PlainTrades.size(), 2u);
    EXPECT_EQ(info->TradeIds, "99;9;");
    EXPECT_DOUBLE_EQ(*store.GetTradeInfoByEntrustNO(5), 101.0);
}

TEST_F(TradeStore, LegsOfACombinationOrderAreFiledApart) {
    const char* code = "SP a2401&a2405";
    // Trades carrying an ArbitCode are filed by contract against that code's legs, without regard
    // to case. The "A2401" trade therefore joins leg 1, giving two leg-1 trades, one leg-2 trade
    // and no plain ones.
    store.UpdateOrderInfoByTrade(trade("1", 9, "a2401", 2, 4000, code));
    store.UpdateOrderInfoByTrade(trade("2", 9, "a2405", 2, 3900, code));
    store.UpdateOrderInfoByTrade(trade("3", 9, "A2401", 2, 4010, code));
    const std::optional<EntrustTradeInfo> info = store.GetOrderInfoMy(9);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Leg1Trades.size(), 2u);
    EXPECT_EQ(info->Leg2Trades.size(), 1u);
    EXPECT_TRUE(info->PlainTrades.empty());
}

TEST(EntrustTradeAverage, ByOrderTypeAndLegs) {
    const char* code = "SP a2401&a2405";
    struct Case {
        const char* name;
        std::vector<TTradeRecord> trades;
        char orderType;
        std::optional<double> expected;
    };
    // For a spread the average is leg 1 minus leg 2, 4000 − 3900 = 100, while order types 'D' and
    // 'E' sum the legs to 7900. With only one leg traded so far, that leg's own average is
    // returned. A leg of zero volume gives no value.
    const std::vector<Case> cases = {
        {"no trades", {}, '0', std::nullopt},
        {"plain", {trade("1", 1, "cu", 1, 10), trade("2", 1, "cu", 1, 20)}, '0', 15.0},
        {"spread", {trade("1", 1, "a2401", 1, 4000, code), trade("2", 1, "a2405", 1, 3900, code)}, '0', 100.0},
        {"sum type D", {trade("1", 1, "a2401", 1, 4000, code), trade("2", 1, "a2405", 1, 3900, code)}, 'D', 7900.0},
        {"sum type E", {trade("1", 1, "a2401", 1, 4000, code), trade("2", 1, "a2405", 1, 3900, code)}, 'E', 7900.0},
        {"only leg 2 so far", {trade("2", 1, "a2405", 2, 3900, code)}, '0', 3900.0},
        {"only leg 1 so far", {trade("1", 1, "a2401", 2, 4000, code)}, '0', 4000.0},
        {"zero-volume leg", {trade("1", 1, "a2401", 0, 4000, code)}, '0', std::nullopt},
    };
    for (const Case& c : cases) {
        // Built without a store, so averagePrice sees only the trades filed in this loop.
        EntrustTradeInfo info;
        for (const TTradeRecord& t : c.trades) info.file(t);
        const std::optional<double> avg = info.averagePrice(c.orderType);
        ASSERT_EQ(avg.has_value(), c.expected.has_value()) << c.name;
        if (avg) {
            EXPECT_DOUBLE_EQ(*avg, *c.expected) << c.name;
        }
    }
}

TEST_F(TradeStore, OrderWithoutTradesHasNoAveragePrice) {
    // The order is stored but no trade is filed under it, so there is no average.
    store.UpdateOrderInfo(OrderSource::Order, test::orderUpdate(3, '2'));
    EXPECT_FALSE(store.GetTradeInfoByEntrustNO(3));
}

TEST_F(TradeStore, AverageUsesTheOrdersType) {
    // The order's WeaveType 'D' makes the store sum the leg prices, 10 + 3 = 13, rather than give
    // the spread of 7.
    OrderUpdate u = test::orderUpdate(4, '8');
    u.fields.WeaveType = 'D';
    store.UpdateOrderInfo(OrderSource::Order, u);
    const char* code = "SP a2401&a2405";
    store.UpdateOrderInfoByTrade(trade("1", 4, "a2401", 1, 10, code));
    store.UpdateOrderInfoByTrade(trade("2", 4, "a2405", 1, 3, code));
    EXPECT_DOUBLE_EQ(*store.GetTradeInfoByEntrustNO(4), 13.0);
}

}  // namespace
}  // namespace pravex::data
