// The combination quote shown: exchange book against the legs' implied spread.
#include <gtest/gtest.h>

#include "StoreTestRecords.h"
#include "support/Unpacked.h"

namespace pravex::data {
namespace {

using test::combQuote;
using test::quote;

// The legs named here, a2401 and a2405, are the codes under which the tests store leg quotes.
constexpr const char* kCode = "SP a2401&a2405";

struct SpreadStore : ::testing::Test {
    TBasicInfo_Impl store;
    // Stores both leg quotes, which CalArgHq then reads by the legs of the combination code.
    void legs(const TQuoteRecord& l1, const TQuoteRecord& l2) {
        store.UpdateMarketDataInfo(l1, false);
        store.UpdateMarketDataInfo(l2, false);
    }
};

TEST_F(SpreadStore, BidTable) {
    struct Case {
        const char* name;
        double exchBid;
        std::int32_t exchVolume;
        double leg1Bid;
        std::int32_t leg1BidVolume;
        double leg2Ask;
        std::int32_t leg2AskVolume;
        double bid;
        std::int32_t volume;
    };
    // The implied bid is leg 1's bid minus leg 2's ask, at the smaller of their volumes. In the
    // first case 110 − 100 = 10 equals the exchange bid, so the volumes add: 5 + min(3, 7) = 8. In
    // the second, 11 beats 10 and shows min(3, 4) = 3. With exchange volume 0, the implied 9 is
    // shown even though 12 is higher. A leg bid of 0 leaves the exchange values.
    const Case cases[] = {
        {"equal prices add volumes", 10, 5, 110, 3, 100, 7, 10, 8},
        {"better implied bid wins", 10, 5, 111, 3, 100, 4, 11, 3},
        {"worse implied bid keeps the exchange's", 10, 5, 109, 3, 100, 4, 10, 5},
        {"no exchange bid volume takes the implied", 12, 0, 109, 3, 100, 4, 9, 3},
        {"leg without bid leaves it", 10, 5, 0, 3, 100, 4, 10, 5},
    };
    for (const Case& c : cases) {
        legs(quote("a2401", 0, c.leg1Bid, c.leg1BidVolume), quote("a2405", 0, 0, 0, c.leg2Ask, c.leg2AskVolume));
        TQuoteRecord q = combQuote(kCode, c.exchBid, c.exchVolume);
        // With true, CalArgHq rewrites q in place, using q's own values as the exchange base.
        store.CalArgHq(q, true);
        EXPECT_DOUBLE_EQ(q.BidPrice1, c.bid) << c.name;
        EXPECT_EQ(unpacked(q.BidVolume1), c.volume) << c.name;
    }
}

TEST_F(SpreadStore, AskTable) {
    struct Case {
        const char* name;
        double exchAsk;
        std::int32_t exchVolume;
        double leg1Ask;
        std::int32_t leg1AskVolume;
        double leg2Bid;
        std::int32_t leg2BidVolume;
        double ask;
        std::int32_t volume;
    };
    // The implied ask is leg 1's ask minus leg 2's bid, at the smaller volume. 109 − 100 = 9 is
    // below 10, so it wins with min(6, 4) = 4. 111 − 100 = 11 is worse than 10 and is not shown.
    // With exchange volume 0 the implied 11 is shown despite the exchange's 8.
    const Case cases[] = {
        {"equal prices add volumes", 10, 5, 110, 3, 100, 7, 10, 8},
        {"better implied ask wins", 10, 5, 109, 6, 100, 4, 9, 4},
        {"worse implied ask keeps the exchange's", 10, 5, 111, 3, 100, 4, 10, 5},
        {"no exchange ask volume takes the implied", 8, 0, 111, 3, 100, 4, 11, 3},
    };
    for (const Case& c : cases) {
        legs(quote("a2401", 0, 0, 0, c.leg1Ask, c.leg1AskVolume), quote("a2405", 0, c.leg2Bid, c.leg2BidVolume));
        TQuoteRecord q = combQuote(kCode, 0, 0, c.exchAsk, c.exchVolume);
        store.CalArgHq(q, true);
        EXPECT_DOUBLE_EQ(q.AskPrice1, c.ask) << c.name;
        EXPECT_EQ(unpacked(q.AskVolume1), c.volume) << c.name;
    }
}

// The result is leg 1's last minus leg 2's last, 4100 − 4000 = 100, and it is 0 once a leg's last
// price is 0.
TEST_F(SpreadStore, ResultIsTheLastPriceSpread) {
    legs(quote("a2401", 4100), quote("a2405", 4000));
    TQuoteRecord q = combQuote(kCode);
    EXPECT_DOUBLE_EQ(store.CalArgHq(q, true), 100.0);
    legs(quote("a2401", 4100), quote("a2405", 0));
    EXPECT_DOUBLE_EQ(store.CalArgHq(q, true), 0.0);
}

// Only leg 1 is stored, so CalArgHq returns 0 and leaves q's bid, bid volume and ask as given.
TEST_F(SpreadStore, MissingLegLeavesTheQuote) {
    store.UpdateMarketDataInfo(quote("a2401", 4100, 4099, 5, 4101, 5), false);
    TQuoteRecord q = combQuote(kCode, 10, 5, 12, 5);
    EXPECT_DOUBLE_EQ(store.CalArgHq(q, false), 0.0);
    EXPECT_DOUBLE_EQ(q.BidPrice1, 10);
    EXPECT_EQ(unpacked(q.BidVolume1), 5);
    EXPECT_DOUBLE_EQ(q.AskPrice1, 12);
}

// With false, the stored exchange quote (bid 10, volume 5) replaces q's stale 2 and 1 as the base.
// The implied 110 − 100 = 10 at min(3, 7) = 3 then adds to give 8.
TEST_F(SpreadStore, WithoutKeepTheStoredExchangeQuoteIsTheBase) {
    legs(quote("a2401", 0, 110, 3), quote("a2405", 0, 0, 0, 100, 7));
    store.UpdateMarketDataInfo(combQuote(kCode, 10, 5), true);
    TQuoteRecord q = combQuote(kCode, 2, 1);  // stale shown values
    store.CalArgHq(q, false);
    EXPECT_DOUBLE_EQ(q.BidPrice1, 10);
    EXPECT_EQ(unpacked(q.BidVolume1), 8);
    // The stored exchange quote itself is not changed by the computation.
    EXPECT_EQ(unpacked(store.GetMarketDataInfo(kCode, false)->BidVolume1), 5);
}

// Each combination is indexed under both of its legs, so a2405 finds two codes. The lookup ignores
// case ("A2401"), and a code in no combination gives an empty list.
TEST_F(SpreadStore, LegIndexFindsCombinations) {
    store.AddFutucombinContract(test::comb(kCode), false);
    store.AddFutucombinContract(test::comb("SP a2405&a2409"), false);
    EXPECT_EQ(store.CombCodesOfLeg("a2405").size(), 2u);
    EXPECT_EQ(store.CombCodesOfLeg("A2401").size(), 1u);
    EXPECT_TRUE(store.CombCodesOfLeg("cu2501").empty());
}

}  // namespace
}  // namespace pravex::data
