/*
 * Checks the order-entry price arithmetic. TickTag turns a decimal tick into a whole count of
 * thousandths, and SnapToTick, FormatOnTick and StepPrice take that count instead of the double.
 * StepPrice first snaps the typed price onto the tick grid and only then moves one tick, so an
 * off-grid price lands on the next grid line rather than one tick past it. StepVolume, ParsePrice
 * and ParseVolume cover volume stepping and the strict text readers.
 */
#include <gtest/gtest.h>

#include "orders/PriceMath.h"

using namespace pravex::orders;

// The tag is the tick in thousandths, raised to a floor of 1, so a tick too small to show a
// thousandth, or a zero tick, still gives a usable step.
TEST(PriceMathTest, TickTagIsThousandthsAtLeastOne) {
    EXPECT_EQ(TickTag(0.5), 500);
    EXPECT_EQ(TickTag(0.2), 200);
    EXPECT_EQ(TickTag(1), 1000);
    EXPECT_EQ(TickTag(0.0001), 1);
    EXPECT_EQ(TickTag(0), 1);
}

TEST(PriceMathTest, SteppingSnapsToTheGridFirst) {
    struct Case {
        const char* price;
        double tick;
        bool up;
        bool negative;
        const char* expect;
    };
    // Example: 3500.3 on a 0.5 tick snaps to 3500.5, so up gives 3501.0 and down gives 3500.0. An
    // empty price counts as 0. Only the negative flag lets a step go below zero; without it, 0
    // stepped down stays 0.0.
    const Case cases[] = {
        {"3500.3", 0.5, true, false, "3501.0"},
        {"3500.3", 0.5, false, false, "3500.0"},
        {"", 0.5, true, false, "0.5"},
        {"0.5", 0.5, false, false, "0.0"},
        {"0.5", 0.5, false, true, "0.0"},
        {"0", 0.5, false, true, "-0.5"},
        {"0", 0.5, false, false, "0.0"},
        {"4000", 1, true, false, "4001"},
        {"3801.1", 0.2, false, false, "3801"},
        {"12.25", 0.5, true, false, "12.5"},  // 24.5 rounds to even: 24 -> 12.0, then up
    };
    for (const Case& c : cases) {
        const PriceStep s = StepPrice(QString::fromUtf8(c.price), TickTag(c.tick), c.up, c.negative);
        EXPECT_EQ(s.result, StepResult::Ok) << c.price;
        // Results are compared as numbers, so expected texts such as 4001 or 3801 match whatever
        // trailing digits the formatted result carries.
        EXPECT_EQ(s.text.toDouble(), QString::fromLatin1(c.expect).toDouble()) << c.price << " tick " << c.tick;
    }
    // Text that does not read as a price is refused rather than stepped, and that includes a sign
    // placed inside the number.
    EXPECT_EQ(StepPrice(QStringLiteral("abc"), 500, true, false).result, StepResult::NotANumber);
    EXPECT_EQ(StepPrice(QStringLiteral("1-2"), 500, true, false).result, StepResult::NotANumber);
}

TEST(PriceMathTest, SnapUsesTheNearestMultiple) {
    EXPECT_DOUBLE_EQ(SnapToTick(3500.3, 500), 3500.5);
    EXPECT_DOUBLE_EQ(SnapToTick(3500.2, 500), 3500.0);
    EXPECT_DOUBLE_EQ(SnapToTick(3801.1, 200), 3801.2);
    EXPECT_EQ(FormatOnTick(3801.2000000001, 200), QStringLiteral("3801.2"));
}

TEST(PriceMathTest, VolumeStepping) {
    // Volume has a floor of 1: empty stepped up gives 1, 1 stepped down stays 1, and 2 stepped
    // down gives 1 even with 5 as the second argument. A fractional volume gives no result.
    EXPECT_EQ(StepVolume(QString(), 1, true), QStringLiteral("1"));
    EXPECT_EQ(StepVolume(QStringLiteral("3"), 1, true), QStringLiteral("4"));
    EXPECT_EQ(StepVolume(QStringLiteral("1"), 1, false), QStringLiteral("1"));
    EXPECT_EQ(StepVolume(QStringLiteral("2"), 5, false), QStringLiteral("1"));
    EXPECT_FALSE(StepVolume(QStringLiteral("2.5"), 1, true));
}

TEST(PriceMathTest, StrictReaders) {
    EXPECT_TRUE(ParsePrice(QStringLiteral("3500.5")));
    EXPECT_TRUE(ParsePrice(QStringLiteral("-1")));
    // Only plain decimal text with an optional leading minus passes, so exponents, hex, grouping
    // commas, doubled points, lone signs, inf and nan are each refused.
    for (const char* bad : {"", "1-2", "1e5", "0x10", "1,000", "3500..5", ".", "-", "inf", "nan"})
        EXPECT_FALSE(ParsePrice(QString::fromLatin1(bad))) << bad;
    // Volumes reject a leading plus but accept surrounding spaces.
    EXPECT_FALSE(ParseVolume(QStringLiteral("+3")));
    EXPECT_EQ(ParseVolume(QStringLiteral(" 12 ")), 12);
}
