/*
 * Checks the text forms of quote numbers: change percent, prices and volumes, parsing shown text
 * back into numbers, and rounding to the price tick.
 */
#include <gtest/gtest.h>

#include "quotes/QuoteText.h"

using namespace pravex::quotes;

// A zero previous price gives 0.00% when the change is also zero and "-" otherwise; a change of 12
// on 3000 is 0.004, shown as 0.40%.
TEST(QuoteText, ChangePercentTable) {
    struct Case {
        double pre, change;
        const char* text;
    } cases[] = {
        {3000, 12, "0.40%"},   {3000, 0, "0.00%"},  {0, 0, "0.00%"},     {0, 5, "-"},
        {3000, -12, "-0.40%"}, {200, 1, "0.50%"},   {3, 1, "33.33%"},    {0.5, 100, "20000.00%"},
    };
    for (const Case& c : cases) EXPECT_EQ(ChangePercentText(c.pre, c.change), QString::fromUtf8(c.text)) << c.pre << " " << c.change;
}

TEST(QuoteText, PricesAndVolumes) {
    EXPECT_EQ(FormatPrice3(3500), "3500");
    EXPECT_EQ(FormatPrice3(3500.2), "3500.2");
    EXPECT_EQ(FormatPrice3(0.1234), "0.123");
    EXPECT_EQ(FormatPrice3(-0.0001), "0");
    EXPECT_EQ(QuotePriceText('1', false, 0), "-");
    EXPECT_EQ(QuotePriceText('1', false, 0.000001), "-");
    EXPECT_EQ(QuotePriceText('1', true, 0), "0");
    EXPECT_EQ(QuotePriceText('8', false, 0), "0");  // combination prices may be 0
    EXPECT_EQ(QuotePriceText('8', false, -2.5), "-2.5");
    EXPECT_EQ(VolumeText(0), "-");
    EXPECT_EQ(VolumeText(1234567), "1234567");
    EXPECT_EQ(GeneralNumber(-1500), "-1500");
    EXPECT_EQ(GeneralNumber(3612.4), "3612.4");
}

TEST(QuoteText, ReadNumber) {
    EXPECT_EQ(ReadNumber("0.40%").value_or(-1), 0.4);
    EXPECT_EQ(ReadNumber("-12").value_or(0), -12);
    EXPECT_FALSE(ReadNumber("-"));
    EXPECT_FALSE(ReadNumber(""));
    EXPECT_FALSE(ReadNumber("abc"));
    // 3500.26 / 0.2 = 17501.3 rounds to 17501 ticks, which is 3500.2; 3500.35 / 0.2 = 17501.75
    // rounds to 17502, which is 3500.4; a zero tick returns the price unchanged.
    EXPECT_NEAR(RoundToTick(3500.26, 0.2), 3500.2, 1e-9);
    EXPECT_NEAR(RoundToTick(3500.35, 0.2), 3500.4, 1e-9);
    EXPECT_DOUBLE_EQ(RoundToTick(3500.3, 0), 3500.3);
}
