/*
 * Tests the option chain board built from a sample index: where quotes land, font colours and
 * moneyness shades, the band of strikes around the underlying, the current row and side, timed
 * flashing of changed cells, and what a double click fills in. Each case loads a fresh board
 * through BuildChain, pushes quotes with ApplyQuote or SetUnderlyingQuote, and reads back text,
 * Colors or DoubleClick by row and column. For the sugar chain, row 0 holds strike 5900, rows 1
 * and 2 both hold strike 6000 (the second with the SR602P6000A put), and row 3 holds strike 6100.
 */
#include <gtest/gtest.h>

#include "ChainFixture.h"
#include "options/ChainBoard.h"

namespace pravex::options::test {
namespace {

using quotes::FillSide;
using quotes::FontColor;

// The optional is the underlying's previous settlement. 6000 puts the band on rows 1 and 2,
// nullopt bands every row, and 0.0 leaves the board with no band.
ChainBoard sugarBoard(std::optional<double> pre = 6000.0) {
    ChainBoard board;
    board.Load(BuildChain(sampleIndex(), QStringLiteral("SR602"), QString(), OptionKind::Regular, pre));
    return board;
}

TEST(ChainBoard, QuotesLandInTheirRowAndSide) {
    ChainBoard board = sugarBoard();
    EXPECT_EQ(board.text(1, col::CLastPrice), QStringLiteral("-"));
    EXPECT_EQ(board.text(1, col::ExecutePrice), QStringLiteral("6000"));
    // The put of row 2 is the SR602P6000A code. The direction column shows last minus previous
    // settlement: 120.5 − 110 = 10.5.
    ASSERT_TRUE(board.ApplyQuote(quote("SR602P6000A", 120.5, 120, 121, 110, 165, 55), false, 0));
    EXPECT_EQ(board.text(2, col::PLastPrice), QStringLiteral("120.5"));
    EXPECT_EQ(board.text(2, col::PBuyPrice), QStringLiteral("120"));
    EXPECT_EQ(board.text(2, col::PBuyAmount), QStringLiteral("5"));
    EXPECT_EQ(board.text(2, col::PSellPrice), QStringLiteral("121"));
    EXPECT_EQ(board.text(2, col::PSellAmount), QStringLiteral("7"));
    EXPECT_EQ(board.text(2, col::PDirection), QStringLiteral("10.5"));
    EXPECT_EQ(board.text(2, col::PHoldAmount), QStringLiteral("34"));
    EXPECT_EQ(board.text(2, col::PBusinessAmount), QStringLiteral("12"));
    EXPECT_EQ(board.text(2, col::PPreSquarePrice), QStringLiteral("110"));
    EXPECT_EQ(board.text(2, col::PUpPrice), QStringLiteral("165"));
    EXPECT_EQ(board.text(2, col::PDownPrice), QStringLiteral("55"));
    EXPECT_EQ(board.text(2, col::PCode), QStringLiteral("SR602P6000A"));
    // The call side of the row and the row of the regular pair stay as they were.
    EXPECT_EQ(board.text(2, col::CLastPrice), QStringLiteral("-"));
    EXPECT_EQ(board.text(1, col::PLastPrice), QStringLiteral("-"));
    // Both quotes are refused. No row holds strike 6500, and the bare underlying code is not an
    // option of the chain.
    EXPECT_FALSE(board.ApplyQuote(quote("SR602P6500", 1, 1, 1, 1), false, 0));
    EXPECT_FALSE(board.ApplyQuote(quote("SR602", 6010, 6009, 6011, 6000), false, 0));
}

TEST(ChainBoard, FontColoursFollowThePreviousSettlementOfTheSide) {
    // Price and change fonts compare the call's last price with its own previous settlement. With
    // no previous settlement (0) the price stays red while the change turns yellow.
    const struct {
        const char* what;
        double last, pre;
        FontColor price, change;
    } cases[] = {
        {"above", 130, 110, FontColor::Red, FontColor::Red},
        {"equal", 110, 110, FontColor::White, FontColor::White},
        {"below", 90, 110, FontColor::Lime, FontColor::Lime},
        {"no previous settlement", 90, 0, FontColor::Red, FontColor::Yellow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChainBoard board = sugarBoard();
        board.ApplyQuote(quote("SR602C6000", c.last, 0, 0, c.pre), false, 0);
        // The put of the row has its own previous settlement.
        board.ApplyQuote(quote("SR602P6000", 1000, 0, 0, 2000), false, 0);
        EXPECT_EQ(board.Colors(1, col::CLastPrice, 0, 0).font, c.price);
        EXPECT_EQ(board.Colors(1, col::CDirection, 0, 0).font, c.change);
        EXPECT_EQ(board.Colors(1, col::CBuyPrice, 0, 0).font, FontColor::Yellow);  // "-"
        // The put's last of 1000 is below its own settlement of 2000, so it is lime whatever the
        // call case sets.
        EXPECT_EQ(board.Colors(1, col::PLastPrice, 0, 0).font, FontColor::Lime);
        EXPECT_EQ(board.Colors(1, col::CHoldAmount, 0, 0).font, FontColor::Styled);
    }
}

TEST(ChainBoard, MoneynessShadesAroundTheBand) {
    // Band on rows 1 and 2 (strike 6000 twice).
    const struct {
        const char* what;
        std::optional<double> pre;
        int row, column;
        Shade shade;
    } cases[] = {
        {"call below the band strike", 6000.0, 0, col::CLastPrice, Shade::InTheMoney},
        {"call above the band strike", 6000.0, 3, col::CSellPrice, Shade::OutOfMoney},
        {"call in the band", 6000.0, 2, col::CBusinessAmount, Shade::AtTheMoney},
        {"put below the band strike", 6000.0, 0, col::PLastPrice, Shade::OutOfMoney},
        {"put above the band strike", 6000.0, 3, col::PBuyAmount, Shade::InTheMoney},
        {"strike column", 6000.0, 3, col::ExecutePrice, Shade::Strike},
        {"no quote: every row in the band", std::nullopt, 3, col::CLastPrice, Shade::AtTheMoney},
        {"no band for a previous settlement of 0", 0.0, 0, col::CLastPrice, Shade::Grid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChainBoard board = sugarBoard(c.pre);
        // Clicking moves the current row to row 1, so rows 0, 2 and 3 show their moneyness shade
        // rather than the current-row shade.
        board.Click(1, col::CLastPrice);  // the current row's own shade is tested apart
        EXPECT_EQ(board.Colors(c.row, c.column, 0, 0).shade, c.shade);
    }
}

// A chain opened before its underlying's quote came bands every strike; the
// quote, when it comes, narrows the band to the nearest strikes.
TEST(ChainBoard, BandFollowsTheUnderlyingsQuote) {
    // With no underlying quote the band spans every row, 0 to 3.
    ChainBoard board = sugarBoard(std::nullopt);
    EXPECT_EQ(board.chain().atmFirst, 0);
    EXPECT_EQ(board.chain().atmLast, 3);
    // A previous settlement of 6050 sits between 6000 and 6100, which are 50 away on either side.
    // So the band covers rows 1 to 3, and the call returns true because the band moved.
    EXPECT_TRUE(board.SetUnderlyingQuote(quote("SR602", 6010, 6009, 6011, 6050)));
    EXPECT_EQ(board.chain().atmFirst, 1);
    EXPECT_EQ(board.chain().atmLast, 3);
    // Only the last price changed while the previous settlement stayed 6050. The band is unchanged
    // and the call returns false.
    EXPECT_FALSE(board.SetUnderlyingQuote(quote("SR602", 6020, 6019, 6021, 6050)));
    // An all-zero quote clears the band, and the change is reported as true.
    EXPECT_TRUE(board.SetUnderlyingQuote(quote("SR602", 0, 0, 0, 0)));
    EXPECT_FALSE(board.chain().hasBand());
}

TEST(ChainBoard, CurrentRowAndSideAndLocating) {
    // Settlement 6050 puts the band on rows 1 to 3, as in the test above. The board opens on row
    // 0, call side.
    ChainBoard board = sugarBoard(6050.0);
    EXPECT_EQ(board.SelectedCode(), QStringLiteral("SR602C5900"));
    EXPECT_EQ(board.Colors(0, col::CLastPrice, 0, 0).shade, Shade::Current);
    EXPECT_EQ(board.Colors(0, col::ExecutePrice, 0, 0).shade, Shade::Current);
    EXPECT_NE(board.Colors(0, col::PLastPrice, 0, 0).shade, Shade::Current);
    // Clicking a put column switches the selection to the put side. SelectedCode then names that
    // row's put.
    EXPECT_TRUE(board.Click(3, col::PSellPrice));
    EXPECT_EQ(board.SelectedCode(), QStringLiteral("SR602P6100"));
    // This click stays on the put side and returns false, yet the current row becomes 2, as the
    // locate check that follows shows.
    EXPECT_FALSE(board.Click(2, col::PLastPrice));
    // Inside the band (rows 1 to 3) the current row stays; the view goes to the band's top.
    EXPECT_EQ(board.LocateAtTheMoney(), 1);
    EXPECT_EQ(board.currentRow(), 2);
    board.Click(0, col::CLastPrice);
    // From row 0, outside the band, locating moves the current row to the band's top, row 1.
    EXPECT_EQ(board.LocateAtTheMoney(), 1);
    EXPECT_EQ(board.currentRow(), 1);
    // Locating a code selects both its row and its side. SR602P6000A is the put of row 2.
    EXPECT_TRUE(board.LocateCode(QStringLiteral("SR602P6000A")));
    EXPECT_EQ(board.currentRow(), 2);
    EXPECT_TRUE(board.putSide());
    EXPECT_FALSE(board.LocateCode(QStringLiteral("SR602P6500")));
    // A board with no band has nothing to locate and returns -1.
    EXPECT_EQ(sugarBoard(0.0).LocateAtTheMoney(), -1);
}

TEST(ChainBoard, ChangedCellsFlashForTheirTimeOnly) {
    ChainBoard board = sugarBoard();
    // Cells of row 3 are stamped at 1000. The second quote changes only the bid, so only the buy
    // price is restamped at 1300.
    board.ApplyQuote(quote("SR602C6100", 50, 49, 51, 40), true, 1000);
    board.ApplyQuote(quote("SR602C6100", 50, 48, 51, 40), true, 1300);
    // Colors takes the current time and the flash length. At 1400 with 500, the bid stamp is 100
    // old and the last-price stamp is 400 old, so both still flash.
    EXPECT_EQ(board.Colors(3, col::CBuyPrice, 1400, 500).shade, Shade::Flash);
    EXPECT_EQ(board.Colors(3, col::CLastPrice, 1400, 500).shade, Shade::Flash);
    // At 1600 the last-price stamp is 600 old, past the 500 length. The cell falls back to the
    // out-of-the-money shade of a 6100 call.
    EXPECT_EQ(board.Colors(3, col::CLastPrice, 1600, 500).shade, Shade::OutOfMoney);
    // An expired stamp is cleared, and flashing off shows nothing.
    EXPECT_EQ(board.Colors(3, col::CLastPrice, 1400, 500).shade, Shade::OutOfMoney);
    EXPECT_EQ(board.Colors(3, col::CBuyPrice, 1400, 0).shade, Shade::OutOfMoney);

    // Every row of a long chain has its stamps.
    std::vector<OptionContract> many;
    for (int s = 0; s < 1500; ++s) many.push_back(opt(qPrintable(QStringLiteral("m2605-C-%1").arg(s)), "m2605", '1', s));
    OptionIndex index;
    index.Build(many);
    ChainBoard big;
    big.Load(BuildChain(index, QStringLiteral("m2605"), QString(), OptionKind::Regular, 700.0));
    ASSERT_EQ(big.rowCount(), 1500);
    ASSERT_TRUE(big.ApplyQuote(quote("m2605-C-1499", 3, 2, 4, 1), true, 50));
    EXPECT_EQ(big.Colors(1499, col::CLastPrice, 60, 500).shade, Shade::Flash);
    // Row 1500 lies past the last row, so it gets the plain grid shade.
    EXPECT_EQ(big.Colors(1500, col::CLastPrice, 60, 500).shade, Shade::Grid);
}

TEST(ChainBoard, DoubleClickTable) {
    // The cases below trace the link line's effect. A linked buy adds its 10 to the ask (145 + 10
    // = 155), capped at an up limit of 150 when one is set. A linked sell subtracts it from the
    // bid (55 − 10 = 45), raised to the down limit of 50. Buys take volume "3" and sells take "4".
    const quotes::LinkLine link{"3", "4", 10};
    const struct {
        const char* what;
        const char* code;  // the quote of the row's option
        double last, bid, ask, up, down;
        int column;
        std::optional<quotes::LinkLine> link;
        const char* expectCode;
        FillSide side;
        const char* price;
        // An empty string means the volume is set to empty. A nullptr means the fill leaves the
        // volume untouched.
        const char* volume;  // nullptr: unchanged
    } cases[] = {
        {"call ask buys at the ask", "SR602C6000", 100, 99, 101, 150, 50, col::CSellPrice, std::nullopt, "SR602C6000",
         FillSide::Buy, "101", ""},
        {"linked buy is kept under the up limit", "SR602C6000", 100, 99, 145, 150, 50, col::CSellAmount, link,
         "SR602C6000", FillSide::Buy, "150", "3"},
        {"linked buy without an up limit is not bound", "SR602C6000", 100, 99, 145, 0, 50, col::CSellPrice, link,
         "SR602C6000", FillSide::Buy, "155", "3"},
        {"linked sell is kept over the down limit", "SR602C6000", 100, 55, 101, 150, 50, col::CBuyPrice, link,
         "SR602C6000", FillSide::Sell, "50", "4"},
        {"put bid sells at the put's bid", "SR602P6000", 80, 79, 81, 120, 40, col::PBuyAmount, std::nullopt,
         "SR602P6000", FillSide::Sell, "79", ""},
        {"a missing ask takes the last price", "SR602C6000", 100, 99, 0, 150, 50, col::CSellPrice, std::nullopt,
         "SR602C6000", FillSide::Buy, "100", ""},
        {"nothing known leaves the price empty", "SR602C6000", 0, 0, 0, 150, 50, col::CSellPrice, link, "SR602C6000",
         FillSide::Buy, "", "3"},
        {"strike column takes the call's last", "SR602C6000", 100, 99, 101, 150, 50, col::ExecutePrice, link,
         "SR602C6000", FillSide::None, "100", nullptr},
        {"volume column takes the put's last", "SR602P6000", 80, 79, 81, 120, 40, col::PBusinessAmount, link,
         "SR602P6000", FillSide::None, "80", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChainBoard board = sugarBoard();
        // The quote is applied at row 1 with a previous settlement of 90. Each case double-clicks
        // row 1 and passes 1 as the last argument.
        board.ApplyQuote(quote(c.code, c.last, c.bid, c.ask, 90, c.up, c.down), false, 0);
        const std::optional<ChainDoubleClick> d = board.DoubleClick(1, c.column, c.link, 1);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->code, QString::fromLatin1(c.expectCode));
        EXPECT_EQ(d->fill.side, c.side);
        EXPECT_EQ(d->fill.price, QString::fromLatin1(c.price));
        if (c.volume)
            EXPECT_EQ(d->fill.volume, std::optional<QString>(QString::fromLatin1(c.volume)));
        else
            EXPECT_FALSE(d->fill.volume.has_value());
    }
    // In the corn chain, row 0's strike has a call but no put, and row 5 lies past the end of the
    // chain.
    ChainBoard corn;
    corn.Load(BuildChain(sampleIndex(), QStringLiteral("c2602"), QString(), OptionKind::Regular, 2300.0));
    EXPECT_FALSE(corn.DoubleClick(0, col::PSellPrice, link, 1));  // the strike has no put
    EXPECT_FALSE(corn.DoubleClick(0, col::PCode, link, 1));
    EXPECT_FALSE(corn.DoubleClick(5, col::CSellPrice, link, 1));
    const std::optional<ChainDoubleClick> d = corn.DoubleClick(0, col::CBuyPrice, link, 1);
    ASSERT_TRUE(d);
    // The plugin message joins the code and quote fields with semicolons, and puts a dash wherever
    // no quote has arrived.
    EXPECT_EQ(d->pluginMessage, QStringLiteral("c2602-C-2300;2;-;-;-;-;"));
}

}  // namespace
}  // namespace pravex::options::test
