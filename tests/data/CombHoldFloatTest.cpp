// Combination positions from position details and their floating profit.
#include <gtest/gtest.h>

#include <map>

#include "StoreTestRecords.h"
#include "data/CombHoldFloat.h"
#include "support/Unpacked.h"

namespace pravex::data {
namespace {

using test::detail;

// Every call uses the same three combinations. The lookups return nullopt for codes missing from
// the maps, which models a missing quote or an unknown contract.
CombHoldInputs inputs(std::vector<THoldDetailRecord> details, std::map<QByteArray, double> last,
                      std::map<QByteArray, int> multiple) {
    CombHoldInputs in;
    in.details = std::move(details);
    in.combContracts = {test::comb("SP a2401&a2405", "F2"), test::comb("SP m2405&m2409", "F2"),
                        test::comb("SP c2405&c2409", "F1")};
    // The maps are captured by value so that the lambdas stay usable after this function returns.
    in.lastPrice = [last](const QByteArray& c) -> std::optional<double> {
        auto it = last.find(c);
        return it == last.end() ? std::nullopt : std::optional(it->second);
    };
    in.multiplier = [multiple](const QByteArray& c) -> std::optional<int> {
        auto it = multiple.find(c);
        return it == multiple.end() ? std::nullopt : std::optional(it->second);
    };
    return in;
}

// Linear search by combination code, giving null when no row has it.
const TCombHoldRecord* row(const std::vector<TCombHoldRecord>& rows, const char* code) {
    for (const TCombHoldRecord& r : rows)
        if (fieldBytes(r.CombCode) == code) return &r;
    return nullptr;
}

TEST(CombHoldFloat, UnequalLegsUseTheirOwnAverages) {
    // Long 3 of a2401 at 4000, short 2 of a2405 at 3900 and 1 at 3930.
    const auto rows = DealHoldFloat(inputs(
        {detail("F2", "a2401", '1', 3, 4000, "SP a2401&a2405"), detail("F2", "a2405", '2', 2, 3900, "SP a2401&a2405"),
         detail("F2", "a2405", '2', 1, 3930, "SP a2401&a2405")},
        {{"a2401", 4010}, {"a2405", 3905}}, {{"a2401", 10}, {"a2405", 10}}));
    ASSERT_EQ(rows.size(), 1u);
    const TCombHoldRecord& r = rows[0];
    // The row volume is the smaller of the two legs' lots, which here are 3 and 3.
    EXPECT_EQ(unpacked(r.Volume), 3);
    // The row takes the direction of the first leg in the code, the long a2401.
    EXPECT_EQ(r.EntrustBS, '1');
    EXPECT_EQ(fieldBytes(r.Leg1Code), "a2401");
    ASSERT_TRUE(r.HasCalcFloatProfit);
    // (4010 − 4000) × 3 × 10 + (3910 − 3905) × 3 × 10
    EXPECT_DOUBLE_EQ(r.CalcFloatProfit, 300 + 150);
}

TEST(CombHoldFloat, UnevenLegVolumesTakeTheSmallerAndOwnAverages) {
    // Long 4 at 4000 against short 2 at 3900: each leg's average is its own.
    const auto rows = DealHoldFloat(inputs(
        {detail("F2", "a2401", '1', 4, 4000, "SP a2401&a2405"), detail("F2", "a2405", '2', 2, 3900, "SP a2401&a2405")},
        {{"a2401", 4001}, {"a2405", 3899}}, {{"a2401", 10}, {"a2405", 10}}));
    ASSERT_EQ(rows.size(), 1u);
    // The legs hold 4 and 2 lots, so the smaller count, 2, becomes the row volume.
    EXPECT_EQ(unpacked(rows[0].Volume), 2);
    // (4001 − 4000) × 2 × 10 + (3900 − 3899) × 2 × 10
    EXPECT_DOUBLE_EQ(rows[0].CalcFloatProfit, 40);
}

TEST(CombHoldFloat, ZeroVolumeRowIsSkippedAndTheWalkGoesOn) {
    const auto rows = DealHoldFloat(inputs(
        {detail("F2", "a2401", '1', 0, 4000, "SP a2401&a2405"), detail("F2", "a2405", '2', 0, 3900, "SP a2401&a2405"),
         detail("F2", "m2405", '2', 1, 3000, "SP m2405&m2409"), detail("F2", "m2409", '1', 1, 3100, "SP m2405&m2409")},
        {{"a2401", 1}, {"a2405", 1}, {"m2405", 2990}, {"m2409", 3120}}, {{"m2405", 10}, {"m2409", 10}}));
    // There are two rows: the zero-volume combination still appears without a computed profit, and
    // the m combination after it is still processed.
    ASSERT_EQ(rows.size(), 2u);
    const TCombHoldRecord* empty = row(rows, "SP a2401&a2405");
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->HasCalcFloatProfit);
    // Short m2405 is the first leg in the code, so the row sells the spread.
    const TCombHoldRecord* sold = row(rows, "SP m2405&m2409");
    ASSERT_TRUE(sold);
    EXPECT_EQ(sold->EntrustBS, '2');
    EXPECT_EQ(fieldBytes(sold->Leg1Code), "m2405");
    ASSERT_TRUE(sold->HasCalcFloatProfit);
    // (3000 − 2990) × 10 + (3120 − 3100) × 10
    EXPECT_DOUBLE_EQ(sold->CalcFloatProfit, 100 + 200);
}

TEST(CombHoldFloat, MissingQuoteOrContractAndOtherExchanges) {
    // The F3 details name a combination missing from the list, and p2405 has no combination code,
    // so only the a combination produces a row.
    const std::vector<THoldDetailRecord> details = {
        detail("F2", "a2401", '1', 1, 4000, "SP a2401&a2405"), detail("F2", "a2405", '2', 1, 3900, "SP a2401&a2405"),
        detail("F3", "cu2501", '1', 1, 1, "SP cu2501&cu2502"), detail("F3", "cu2502", '2', 1, 1, "SP cu2501&cu2502"),
        detail("F2", "p2405", '1', 1, 1, ""),  // outside any combination
    };
    // No quote for leg 2: the row stays without a computed profit.
    auto rows = DealHoldFloat(inputs(details, {{"a2401", 4010}}, {{"a2401", 10}, {"a2405", 10}}));
    ASSERT_EQ(rows.size(), 1u);
    // One leg without a quote is enough to leave the whole row without a profit.
    EXPECT_FALSE(rows[0].HasCalcFloatProfit);
    // Leg 2's contract unknown: it contributes nothing.
    rows = DealHoldFloat(inputs(details, {{"a2401", 4010}, {"a2405", 3800}}, {{"a2401", 10}}));
    ASSERT_TRUE(rows[0].HasCalcFloatProfit);
    // Only leg 1 counts: (4010 − 4000) × 1 × 10 = 100.
    EXPECT_DOUBLE_EQ(rows[0].CalcFloatProfit, 100);
}

TEST(CombHoldFloat, DetailsWithoutAMatchingCombinationAreDropped) {
    const auto rows = DealHoldFloat(inputs(
        {detail("F2", "a2401", '1', 1, 4000, "SP a2401&a2409"), detail("F2", "a2409", '2', 1, 3900, "SP a2401&a2409")},
        {}, {}));
    // Quotes and multipliers are empty, but the row is dropped before they matter because
    // a2401&a2409 is not a known combination.
    EXPECT_TRUE(rows.empty());
}

TEST(CombHoldFloat, StoreRebuildsItsCombinationList) {
    TBasicInfo_Impl store;
    store.AddFutucombinContract(test::comb("SP a2401&a2405", "F2"), false);
    store.AddFutuContract(test::contract("a2401", "F2", 10));
    store.AddFutuContract(test::contract("a2405", "F2", 10));
    store.UpdateMarketDataInfo(test::quote("a2401", 4010), false);
    store.UpdateMarketDataInfo(test::quote("a2405", 3900), false);
    store.UpdateHolddetail(detail("F2", "a2401", '1', 1, 4000, "SP a2401&a2405"));
    store.UpdateHolddetail(detail("F2", "a2405", '2', 1, 3900, "SP a2401&a2405"));
    // The store builds the inputs from its own contracts, quotes and details: (4010 − 4000) × 10 +
    // (3900 − 3900) × 10 = 100. It also keeps the rows it returns.
    const auto rows = store.DealHoldFloat();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].CalcFloatProfit, 100);
    EXPECT_EQ(store.CombHolds().size(), 1u);
}

}  // namespace
}  // namespace pravex::data
