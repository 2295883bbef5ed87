/*
 * Tests the depth frame's logic without widgets. Rows 0 to 4 hold asks from level 5 down to level
 * 1, rows 5 to 9 bids from level 1 to 5, and rows 10 to 12 the last, open and pre-settlement
 * prices. The tests cover setting a contract code with or without a quote, ignoring other
 * contracts' quotes, colouring the last price against pre-settlement, and double-click fills.
 * Fills with a link offset are clamped to the quote's limits, rounded to the tick, and left empty
 * when the price is missing.
 */
#include <gtest/gtest.h>

#include "QuoteFixtures.h"
#include "quotes/TLevelPriceFrame.h"

using namespace pravex;
using namespace pravex::quotes;
using namespace pravex::quotes::test;

namespace {

// Level l asks at 3500+l with volume 10+l and bids at 3501-l with volume 20+l. Level 1 follows the
// same rule, and level 5 gives ask 3505 x 15 and bid 3496 x 25.
data::TQuoteRecord DepthQuote() {
    data::TQuoteRecord q = MakeQuote("F3", "rb2605");
    q.AskPrice1 = 3501;
    q.AskVolume1 = 11;
    q.BidPrice1 = 3500;
    q.BidVolume1 = 21;
    for (int l = 2; l <= 5; ++l) {
        q.Levels2to5[l - 2].AskPrice = 3500 + l;
        q.Levels2to5[l - 2].AskVolume = 10 + l;
        q.Levels2to5[l - 2].BidPrice = 3501 - l;
        q.Levels2to5[l - 2].BidVolume = 20 + l;
    }
    q.LastPrice = 3500.5;
    q.OpenPrice = 3490;
    q.PreSettlementPrice = 3500.5;
    q.UpLimitPrice = 3700;
    q.DownLimitPrice = 3300;
    return q;
}

TEST(DepthFrame, RowMapping) {
    TLevelPriceFrame f;
    EXPECT_EQ(f.text(0, 0), QStringLiteral("卖5"));
    EXPECT_EQ(f.text(4, 0), QStringLiteral("卖1"));
    EXPECT_EQ(f.text(5, 0), QStringLiteral("买1"));
    EXPECT_EQ(f.text(9, 0), QStringLiteral("买5"));
    EXPECT_EQ(f.text(10, 0), QStringLiteral("最新"));
    // Returns true: a new code with a quote fills the levels.
    ASSERT_TRUE(f.SetLevelCode("rb2605", DepthQuote(), true));
    for (int l = 1; l <= 5; ++l) {
        EXPECT_EQ(f.text(TLevelPriceFrame::AskRow(l), 1), QString::number(3500 + l)) << l;
        EXPECT_EQ(f.text(TLevelPriceFrame::AskRow(l), 2), QString::number(10 + l)) << l;
        EXPECT_EQ(f.text(TLevelPriceFrame::BidRow(l), 1), QString::number(3501 - l)) << l;
        EXPECT_EQ(f.text(TLevelPriceFrame::BidRow(l), 2), QString::number(20 + l)) << l;
    }
    EXPECT_EQ(f.text(4, 1), "3501");
    EXPECT_EQ(f.text(0, 1), "3505");
    EXPECT_EQ(f.text(10, 1), "3500.5");
    EXPECT_EQ(f.text(11, 1), "3490");
    EXPECT_EQ(f.text(12, 1), "3500.5");
    EXPECT_EQ(f.upLimit(), 3700);
    // A last price equal to pre-settlement (3500.5) is white.
    EXPECT_EQ(f.CellColor(10, 1), FontColor::White);
}

TEST(DepthFrame, OtherContractsIgnoredAndSameCodeKeepsLevels) {
    TLevelPriceFrame f;
    f.SetLevelCode("rb2605", std::nullopt, true);
    // With no quote, every level shows "-".
    EXPECT_EQ(f.text(4, 1), "-");  // no quote: reset
    data::TQuoteRecord other = DepthQuote();
    setField(other.ContractCode, QStringLiteral("cu2605"));
    // A quote for cu2605 is ignored while rb2605 is the frame's code.
    f.ShowQuote(other);
    EXPECT_EQ(f.text(4, 1), "-");
    f.ShowQuote(DepthQuote());
    // The same code again returns false and keeps the levels shown. A new code returns true and
    // resets them.
    EXPECT_FALSE(f.SetLevelCode("rb2605", std::nullopt, true));
    EXPECT_EQ(f.text(4, 1), "3501");
    EXPECT_TRUE(f.SetLevelCode("cu2605", std::nullopt, true));
    EXPECT_EQ(f.text(4, 1), "-");
}

TEST(DepthFrame, LastPriceColour) {
    TLevelPriceFrame f;
    f.SetLevelCode("rb2605", std::nullopt, true);
    // Yellow while no quote has been shown.
    EXPECT_EQ(f.CellColor(10, 1), FontColor::Yellow);
    f.ShowFirstLevel("rb2605", "1", "1", "1", "1", "3600");
    f.CopyLevelsFromGrid(TRCPriceGrid(FakeStore(), FakeClock()), kBoardF3, 1);  // no such row: unchanged
    data::TQuoteRecord q = DepthQuote();
    q.LastPrice = 3600;
    f.ShowQuote(q);
    // 3600 above pre-settlement 3500.5 is red; 3400 below it is lime in both the price and the
    // volume column.
    EXPECT_EQ(f.CellColor(10, 1), FontColor::Red);
    q.LastPrice = 3400;
    f.ShowQuote(q);
    EXPECT_EQ(f.CellColor(10, 2), FontColor::Lime);
    EXPECT_EQ(f.CellColor(4, 1), FontColor::Yellow);
}

TEST(DepthFrame, DoubleClickFillTable) {
    TLevelPriceFrame f;
    // Tick 1, so the clamped prices below need no rounding.
    f.SetLevelCode("rb2605", DepthQuote(), true, 1);
    const LinkLine link{"2", "3", 300};
    struct {
        int row;
        std::optional<LinkLine> link;
        FillSide side;
        const char* price;
    } cases[] = {
        {4, std::nullopt, FillSide::Buy, "3501"},
        {0, std::nullopt, FillSide::Buy, "3505"},
        {5, std::nullopt, FillSide::Sell, "3500"},
        {4, link, FillSide::Buy, "3700"},   // clamped to the up limit
        {9, link, FillSide::Sell, "3300"},  // clamped to the down limit
        {10, std::nullopt, FillSide::None, "0"},
    };
    for (const auto& c : cases) {
        const FillResult r = f.DoubleClickFill(c.row, c.link);
        EXPECT_EQ(r.side, c.side) << c.row;
        if (c.side != FillSide::None) {
            EXPECT_EQ(r.price, c.price) << c.row;
        }
    }
    // A buy takes the link's first field as volume.
    EXPECT_EQ(f.DoubleClickFill(4, link).volume.value_or(""), "2");
}

TEST(DepthFrame, LevelPricesRoundToTickAndMissingPricesStayEmpty) {
    TLevelPriceFrame f;
    data::TQuoteRecord q = DepthQuote();
    q.AskPrice1 = 3501.3;
    q.UpLimitPrice = 0;  // no limit in the quote
    q.Levels2to5[0].AskPrice = 0;
    q.LastPrice = 0;
    f.SetLevelCode("rb2605", q, true, 0.5);
    // 3501.3 on a 0.5 tick shows as 3501.5.
    EXPECT_EQ(f.DoubleClickFill(4, std::nullopt).price, "3501.5");
    // A buy with a link and no up limit is not bounded (and never 0).
    EXPECT_EQ(f.DoubleClickFill(4, LinkLine{"1", "1", 1}).price, "3502.5");
    // Level 2 and the last price missing: no price, no offset, an empty box
    // (never "0", a market order).
    const FillResult r = f.DoubleClickFill(TLevelPriceFrame::AskRow(2), LinkLine{"1", "1", 1});
    EXPECT_EQ(r.price, "");
    // Fields are code, side, price, last, up limit and down limit, the order BoardPluginMessage
    // uses. Here the last is empty and the missing up limit is 0.
    EXPECT_EQ(f.GenericOrderMessage(5), "rb2605;2;3500;;0;3300;");
}

}  // namespace
