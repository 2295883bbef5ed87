/*
 * Table tests for the board's double-click fill. A row's cells are bid, ask, last, up limit and
 * down limit, with "-" for a missing value. The column clicked picks the side, and an optional
 * link line adds its buy or sell volume and an offset. The result is clamped between the limits
 * present and rounded to the tick. The tests also cover the plugin message built from the same
 * cells and ReplacedMessage, which turns "-" fields into 0.
 */
#include <gtest/gtest.h>

#include "quotes/QuoteFill.h"

using namespace pravex::quotes;

namespace {

struct FillCase {
    const char* what;
    const char* column;
    QuoteRowCells cells;
    std::optional<LinkLine> link;
    FillSide side;
    const char* price;
    // An empty string means the volume is set and empty; compare with nullptr.
    const char* volume;  // nullptr: unchanged
};

TEST(QuoteFill, DoubleClickTable) {
    // Buy volume "3", sell volume "4", offset 5. For example, ask 3501+5 gives 3506, bid 3499-5
    // gives 3494, and 3798+5=3803 clamps to 3800.
    const LinkLine link{"3", "4", 5};
    const FillCase cases[] = {
        {"ask click buys at the ask", "SellPrice1", {"3499", "3501", "3500", "3800", "3200"}, std::nullopt,
         FillSide::Buy, "3501", ""},
        {"bid click sells at the bid", "BuyAmount1", {"3499", "3501", "3500", "3800", "3200"}, std::nullopt,
         FillSide::Sell, "3499", ""},
        {"other column keeps side and volume", "RealAmount", {"3499", "3501", "3500", "3800", "3200"}, link,
         FillSide::None, "3500", nullptr},
        {"missing bid takes the last price", "BuyPrice1", {"-", "3501", "3500", "-", "-"}, std::nullopt,
         FillSide::Sell, "3500", ""},
        {"missing bid and last leaves the price empty", "BuyPrice1", {"-", "-", "-", "-", "-"}, std::nullopt,
         FillSide::Sell, "", ""},
        {"missing ask and last leaves the price empty", "SellPrice1", {"-", "-", "-", "3800", "3200"}, std::nullopt,
         FillSide::Buy, "", ""},
        {"other column without a last price leaves it empty", "CodeName", {"-", "-", "-", "3800", "3200"}, link,
         FillSide::None, "", nullptr},
        {"link adds the offset to a buy", "SellPrice1", {"3499", "3501", "3500", "3800", "3200"}, link,
         FillSide::Buy, "3506", "3"},
        {"link subtracts the offset from a sell", "BuyPrice1", {"3499", "3501", "3500", "3800", "3200"}, link,
         FillSide::Sell, "3494", "4"},
        {"buy pushed above the up limit stops at it", "SellPrice1", {"3795", "3798", "3797", "3800", "3200"}, link,
         FillSide::Buy, "3800", "3"},
        {"sell pushed below the down limit stops at it", "BuyPrice1", {"3202", "3204", "3203", "3800", "3200"}, link,
         FillSide::Sell, "3200", "4"},
        {"missing up limit is no bound", "SellPrice1", {"3499", "3501", "3500", "-", "3200"}, link, FillSide::Buy,
         "3506", "3"},
        {"missing down limit is no bound", "BuyPrice1", {"3499", "3501", "3500", "3800", "-"}, link,
         FillSide::Sell, "3494", "4"},
        {"buy below the down limit is raised to it", "SellPrice1", {"3100", "3100", "3100", "3800", "3200"}, link,
         FillSide::Buy, "3200", "3"},
        {"missing price never becomes a limit", "SellPrice1", {"-", "-", "-", "3800", "3200"}, link, FillSide::Buy,
         "", "3"},
        {"missing price never becomes a limit on a sell", "BuyAmount1", {"-", "-", "-", "3800", "3200"}, link,
         FillSide::Sell, "", "4"},
    };
    for (const FillCase& c : cases) {
        // A tick of 1, so no case here needs rounding.
        const FillResult r = BoardDoubleClickFill(c.column, c.cells, c.link, 1);
        EXPECT_EQ(r.side, c.side) << c.what;
        EXPECT_EQ(r.price, c.price) << c.what;
        if (c.volume)
            EXPECT_EQ(r.volume.value_or("<unset>"), c.volume) << c.what;
        else
            EXPECT_FALSE(r.volume) << c.what;
    }
}

TEST(QuoteFill, LinkedPriceRoundsToTheTick) {
    const LinkLine link{"1", "1", 0.25};
    const FillResult r = BoardDoubleClickFill("SellPrice1", {"10.2", "10.4", "10.4", "-", "-"}, link, 0.2);
    EXPECT_EQ(r.price, "10.6");  // 10.65 on a 0.2 tick
}

TEST(QuoteFill, PluginMessages) {
    const QuoteRowCells cells{"3499", "3501", "3500", "-", "3200"};
    // Fields are code, side, price, last, up limit and down limit. A bid column gives side 2 at
    // the bid, an ask column side 1 at the ask, and any other column side 1 at the last.
    EXPECT_EQ(BoardPluginMessage("rb2605", "BuyPrice1", cells), "rb2605;2;3499;3500;-;3200;");
    EXPECT_EQ(BoardPluginMessage("rb2605", "SellAmount1", cells), "rb2605;1;3501;3500;-;3200;");
    EXPECT_EQ(BoardPluginMessage("rb2605", "CodeName", cells), "rb2605;1;3500;3500;-;3200;");
    EXPECT_EQ(ReplacedMessage("rb2605;1;-;-;-;3200;"), "rb2605;1;0;0;0;3200;");
    // Only fields that are exactly "-" become 0, so -1.5 is kept.
    EXPECT_EQ(ReplacedMessage("rb2605;1;-1.5;3;"), "rb2605;1;-1.5;3;");
}

}  // namespace
