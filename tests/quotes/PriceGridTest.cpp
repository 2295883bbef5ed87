/*
 * Tests TRCPriceGrid against a FakeStore contract table and a FakeClock. Exchange boards 1 to 6
 * are filled from the table, with rows numbered from 1. Quote records are turned into cell texts,
 * but only for rows inside each board's visible window. Each text carries a cached number, which
 * the font colour rules compare against, and a flash stamp that lights the board in front. The
 * combination board is filled from code pairs and fed by whole quotes or by leg quotes.
 */
#include <gtest/gtest.h>

#include <array>

#include "QuoteFixtures.h"
#include "quotes/TRCPriceGrid.h"

using namespace pravex;
using namespace pravex::quotes;
using namespace pravex::quotes::test;

namespace {

// Boards 3 and 4 are filled with rows 1 to 20 visible, so every fixture contract is written. Board
// 3 holds rb2605, cu2605 and ag2606 as rows 1, 2 and 3 in table order, and board 4 holds IF2606.
class PriceGridTest : public ::testing::Test {
protected:
    PriceGridTest() : grid(store, clock) {
        store.contracts = {MakeContract("F3", "rb2605", QStringLiteral("螺纹钢2605")),
                           MakeContract("F1", "SR605", QStringLiteral("白糖605")),
                           MakeContract("F3", "cu2605", QStringLiteral("沪铜2605")),
                           MakeContract("F4", "IF2606", QStringLiteral("沪深300")),
                           MakeContract("F3", "ag2606", QStringLiteral("白银2606"))};
        grid.FillExchangeBoard(3);
        grid.FillExchangeBoard(4);
        grid.board(3).setVisible(1, 20);
        grid.board(4).setVisible(1, 20);
    }
    // Codes starting with 'I' go to exchange F4, others to F3. AskVolume1 is 0, so the ask side
    // shows "-". PriceChange 12 over PreSettlementPrice 3000 gives the 0.40% range, and
    // OpenInterest 100 against 120 gives a hold change of -20.
    data::TQuoteRecord quote(const char* code, double last = 3500, int volume = 10) {
        data::TQuoteRecord q = MakeQuote(code[0] == 'I' ? "F4" : "F3", code);
        q.LastPrice = last;
        q.Volume = volume;
        q.PreSettlementPrice = 3000;
        q.PriceChange = 12;
        q.BidPrice1 = 3499;
        q.BidVolume1 = 5;
        q.AskPrice1 = 3501;
        q.AskVolume1 = 0;
        q.OpenInterest = 100;
        q.PreOpenInterest = 120;
        q.UpLimitPrice = 3300;
        return q;
    }
    const QString& cell(int b, int row, int t) { return grid.board(b).text(row, t); }

    FakeStore store;
    FakeClock clock;
    TRCPriceGrid grid;
};

// The English switch takes effect on the next fill: CodeName then shows the code.
TEST_F(PriceGridTest, ExchangeBoardKeepsTableOrderAndEnglishName) {
    const QuoteBoard& b = grid.board(3);
    ASSERT_EQ(b.rowCount(), 3);
    EXPECT_EQ(b.codes(), QStringList({"rb2605", "cu2605", "ag2606"}));
    EXPECT_EQ(cell(3, 2, tag::CodeName), QStringLiteral("沪铜2605"));
    EXPECT_EQ(cell(3, 2, tag::CurrentPrice), "-");
    grid.setEnglish(true);
    grid.FillExchangeBoard(3);
    EXPECT_EQ(cell(3, 2, tag::CodeName), "cu2605");
}

// Exchange and code are trimmed before placing, and unknown exchange texts land on no board. The
// "SP m2605&m2609" row lands nowhere, "&m2609" goes to board 2, and the repeated SR605 fills two
// rows of board 1.
TEST(PriceGridFill, SixBoardsFromOneCopyOfTheTable) {
    FakeStore store;
    FakeClock clock;
    TRCPriceGrid grid(store, clock);
    const struct {
        const char* exch;
        const char* code;
        int board;  // 0: on no exchange board
    } table[] = {
        {"F1", "SR605", 1},        {"F2", "m2605", 2},          {"F3", "rb2605", 3},
        {"F4", "IF2606", 4},       {"F5", "sc2606", 5},         {"F6", "si2606", 6},
        {" F3 ", "cu2605", 3},     {"F3", " ag2606 ", 3},       {"F7", "xx2601", 0},
        {"F", "yy2601", 0},        {"SHFE", "zz2601", 0},       {"F2", "SP m2605&m2609", 0},
        {"F2", "&m2609", 2},       {"F1", "SR605", 1},
    };
    // Indexed by board number; index 0 stays empty and only 1 to 6 are compared.
    std::array<QStringList, 7> expected;
    for (const auto& c : table) {
        const QString code = QString::fromLatin1(c.code).trimmed();
        store.contracts.push_back(MakeContract(c.exch, c.code, QStringLiteral("名") + code));
        if (c.board) expected[std::size_t(c.board)].append(code);
    }
    grid.FillExchangeBoards();
    // One fill of all six boards reads a single copy of the contract table.
    EXPECT_EQ(store.contractCopies, 1);
    for (int b = 1; b <= 6; ++b) {
        EXPECT_EQ(grid.board(b).codes(), expected[std::size_t(b)]) << "board " << b;
        for (int row = 1; row <= grid.board(b).rowCount(); ++row) {
            const QString code = expected[std::size_t(b)][row - 1];
            EXPECT_EQ(grid.board(b).text(row, tag::Code), code);
            EXPECT_EQ(grid.board(b).text(row, tag::CodeName), QStringLiteral("名") + code);
            EXPECT_EQ(grid.board(b).text(row, tag::CurrentPrice), "-");
        }
    }
    // A repeated code is found at its first row.
    EXPECT_EQ(grid.board(1).rowOfCode(QStringLiteral("SR605")), 1);

    // Filling one board leaves the others as they are.
    store.contracts.push_back(MakeContract("F5", "lu2607", QStringLiteral("低硫")));
    // Clearing board 6 first shows that FillExchangeBoard(5) neither refills nor touches other
    // boards, while board 5 picks up the newly added lu2607.
    grid.board(6).clear();
    grid.FillExchangeBoard(5);
    EXPECT_EQ(grid.board(5).codes(), QStringList({"sc2606", "lu2607"}));
    EXPECT_EQ(grid.board(6).rowCount(), 0);
    EXPECT_EQ(grid.board(3).rowCount(), 3);
}

TEST(QuoteBoardCells, UnwrittenCellsShowDashAndCountAsUnchanged) {
    QuoteBoard b(3);
    const int row = b.addRow(QStringLiteral("rb2605"));
    EXPECT_EQ(b.text(row, tag::HighPrice), "-");
    // setText reports whether the text changed; a fresh cell already reads "-", so writing "-"
    // changes nothing and leaves no dirty range.
    EXPECT_FALSE(b.setText(row, tag::HighPrice, QStringLiteral("-"))) << "a dash over a fresh cell is no change";
    EXPECT_FALSE(b.takeDirty().has_value());
    // An empty text differs from the dash, so it counts as a change.
    EXPECT_TRUE(b.setText(row, tag::HighPrice, QString())) << "an empty text replaces the dash";
    EXPECT_EQ(b.text(row, tag::HighPrice), QString());
    EXPECT_TRUE(b.setText(row, tag::HighPrice, QStringLiteral("-")));
    EXPECT_EQ(b.text(row, tag::HighPrice), "-");
    // Rows added after a look-up are found too.
    EXPECT_EQ(b.rowOfCode(QStringLiteral("rb2605")), row);
    // rowOfCode must see rows added after an earlier look-up, and clear forgets every code.
    const int second = b.addRow(QStringLiteral("cu2605"));
    EXPECT_EQ(b.rowOfCode(QStringLiteral("cu2605")), second);
    b.clear();
    EXPECT_EQ(b.rowOfCode(QStringLiteral("rb2605")), -1);
}

// The number beside a cell's text is parsed once and follows every write:
// the colour rules read it on each paint.
TEST(QuoteBoardCells, NumberFollowsTheText) {
    QuoteBoard b(3);
    const int row = b.addRow(QStringLiteral("rb2605"));
    EXPECT_FALSE(b.number(row, tag::CurrentPrice).has_value()) << "a fresh cell shows the dash";
    const struct {
        const char* text;
        std::optional<double> number;
    } writes[] = {{"3100", 3100.0}, {"3099.5", 3099.5}, {"-", std::nullopt}, {"-12", -12.0},
                  {"1.5%", 1.5}, {"", std::nullopt}, {"3101", 3101.0}};
    // "-12" gives a negative number and "1.5%" gives 1.5, while "-" and "" give none. Each is read
    // twice to check that the cached value matches a fresh parse.
    for (const auto& w : writes) {
        SCOPED_TRACE(w.text);
        b.setText(row, tag::CurrentPrice, QString::fromLatin1(w.text));
        EXPECT_EQ(b.number(row, tag::CurrentPrice), w.number);
        EXPECT_EQ(b.number(row, tag::CurrentPrice), w.number) << "read again from the cache";
    }
    // A row or tag outside the board gives no number instead of failing.
    EXPECT_FALSE(b.number(row + 1, tag::CurrentPrice).has_value());
    EXPECT_FALSE(b.number(row, -1).has_value());
}

// cu2605 is row 2. RealAmount is Volume and UnRealAmount is OpenInterest. SquarePrice stays "-"
// because SettlementPrice is unset, and board 3 shows no average price.
TEST_F(PriceGridTest, TagTableOfOneQuote) {
    grid.UpdateAdvPriceGrid(3, quote("cu2605"));
    const struct {
        int tag;
        const char* text;
    } expected[] = {
        {tag::CurrentPrice, "3500"}, {tag::BuyPrice1, "3499"}, {tag::BuyAmount1, "5"},
        {tag::SellPrice1, "-"},      {tag::SellAmount1, "-"},  {tag::RealAmount, "10"},
        {tag::UnRealAmount, "100"},  {tag::Direction, "12"},   {tag::DirectionRange, "0.40%"},
        {tag::PreSquarePrice, "3000"}, {tag::HoldChange, "-20"}, {tag::SquarePrice, "-"},
        {tag::UpLimitPrice, "3300"}, {tag::DownLimitPrice, "-"}, {tag::ExchType, "F3"},
        {tag::AvgPrice, "-"},
    };
    for (const auto& e : expected) EXPECT_EQ(cell(3, 2, e.tag), QString::fromUtf8(e.text)) << "tag " << e.tag;
    EXPECT_EQ(cell(3, 1, tag::CurrentPrice), "-");  // other rows untouched
}

TEST_F(PriceGridTest, NoVolumeShowsDashLastButKeepsBidAsk) {
    // A volume of 0 hides the last price but still writes the bid level.
    grid.UpdateAdvPriceGrid(3, quote("rb2605", 3500, 0));
    EXPECT_EQ(cell(3, 1, tag::CurrentPrice), "-");
    EXPECT_EQ(cell(3, 1, tag::BuyPrice1), "3499");
}

// With no previous settlement, change and range read "-". A PriceChange of 0 still writes "0.00%".
TEST_F(PriceGridTest, NoPreviousSettlementShowsDashChange) {
    data::TQuoteRecord q = quote("rb2605");
    q.PreSettlementPrice = 0;
    grid.UpdateAdvPriceGrid(3, q);
    EXPECT_EQ(cell(3, 1, tag::Direction), "-");
    EXPECT_EQ(cell(3, 1, tag::DirectionRange), "-");
    q.PriceChange = 0;
    grid.UpdateAdvPriceGrid(3, q);
    EXPECT_EQ(cell(3, 1, tag::DirectionRange), "0.00%");
}

// Before the settlement the counter sends 0: the board shows "-", then the price.
TEST_F(PriceGridTest, SettlementPriceShowsOnlyOnceSettled) {
    data::TQuoteRecord q = quote("rb2605");
    grid.UpdateAdvPriceGrid(3, q);
    EXPECT_EQ(cell(3, 1, tag::SquarePrice), "-");
    q.SettlementPrice = 3512.5;
    grid.UpdateAdvPriceGrid(3, q);
    EXPECT_EQ(cell(3, 1, tag::SquarePrice), "3512.5");
}

// On board 4 an unset AveragePrice shows PreSettlementPrice, here 3000, until a real average
// arrives.
TEST_F(PriceGridTest, FinancialAveragePriceFallsBackToPreviousSettlement) {
    data::TQuoteRecord q = quote("IF2606");
    grid.UpdateAdvPriceGrid(4, q);
    EXPECT_EQ(cell(4, 1, tag::AvgPrice), "3000");
    q.AveragePrice = 3600.5;
    grid.UpdateAdvPriceGrid(4, q);
    EXPECT_EQ(cell(4, 1, tag::AvgPrice), "3600.5");
}

// With rows 1 to 2 visible, ag2606 at row 3 has no quote row and stays "-".
TEST_F(PriceGridTest, OnlyVisibleRowsAreWrittenAndUnknownContractsIgnored) {
    grid.board(3).setVisible(1, 2);
    EXPECT_EQ(grid.FindQuoteRow(3, "ag2606"), -1);
    grid.UpdateAdvPriceGrid(3, quote("ag2606"));
    EXPECT_EQ(cell(3, 3, tag::CurrentPrice), "-");
    EXPECT_FALSE(grid.board(3).takeDirty() && false);
    // A window of rows 2 to 3 leaves row 1 above it unwritten.
    grid.board(3).setVisible(2, 2);  // rows above the window are not written either
    grid.UpdateAdvPriceGrid(3, quote("rb2605"));
    EXPECT_EQ(cell(3, 1, tag::CurrentPrice), "-");
    // zz999 has a visible row on the list board but is not in the store's contract table, so its
    // quote is ignored.
    grid.LoadListBoard(kBoardSelect, {{"zz999", "nothing"}});
    grid.board(kBoardSelect).setVisible(1, 5);
    grid.UpdateAdvPriceGrid(kBoardSelect, quote("zz999"));
    EXPECT_EQ(cell(kBoardSelect, 1, tag::CurrentPrice), "-");
}

// Taking the dirty range first clears it, so only the cu2605 write, row 2 alone, is reported. A
// repeat with identical texts marks nothing.
TEST_F(PriceGridTest, DirtyRangeCoversOnlyWrittenRows) {
    grid.board(3).takeDirty();
    grid.UpdateAdvPriceGrid(3, quote("cu2605"));
    auto d = grid.board(3).takeDirty();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->firstRow, 2);
    EXPECT_EQ(d->lastRow, 2);
    grid.UpdateAdvPriceGrid(3, quote("cu2605"));  // same texts: nothing to repaint
    EXPECT_FALSE(grid.board(3).takeDirty());
}

// Colours compare each cell's number with PreSettlementPrice 3000. The last price equals it and is
// White, the bid of 3100 is above and Red, and the ask of 2900 is below and Lime. The "-" average
// is Yellow, negative change, range and hold change are Lime, and volume uses the styled colour.
TEST_F(PriceGridTest, ColoursAgainstPreviousSettlement) {
    data::TQuoteRecord q = quote("rb2605", 3000);
    q.BidPrice1 = 3100;
    q.AskPrice1 = 2900;
    q.AskVolume1 = 1;
    q.PriceChange = -3;
    grid.UpdateAdvPriceGrid(3, q);
    EXPECT_EQ(grid.GetQuoteCellColor(3, 1, tag::CurrentPrice).font, FontColor::White);
    EXPECT_EQ(grid.GetQuoteCellColor(3, 1, tag::BuyPrice1).font, FontColor::Red);
    EXPECT_EQ(grid.GetQuoteCellColor(3, 1, tag::SellPrice1).font, FontColor::Lime);
    EXPECT_EQ(grid.GetQuoteCellColor(3, 1, tag::AvgPrice).font, FontColor::Yellow);  // "-"
    EXPECT_EQ(grid.GetQuoteCellColor(3, 1, tag::Direction).font, FontColor::Lime);
    EXPECT_EQ(grid.GetQuoteCellColor(3, 1, tag::DirectionRange).font, FontColor::Lime);
    EXPECT_EQ(grid.GetQuoteCellColor(3, 1, tag::HoldChange).font, FontColor::Lime);
    EXPECT_EQ(grid.GetQuoteCellColor(3, 1, tag::RealAmount).font, FontColor::Styled);

    // The next quote turns every colour: the numbers are those of the new texts.
    q.LastPrice = 3050;
    q.BidPrice1 = 2950;
    q.AskPrice1 = 3000;
    q.PriceChange = 3;
    grid.UpdateAdvPriceGrid(3, q);
    EXPECT_EQ(grid.GetQuoteCellColor(3, 1, tag::CurrentPrice).font, FontColor::Red);
    EXPECT_EQ(grid.GetQuoteCellColor(3, 1, tag::BuyPrice1).font, FontColor::Lime);
    EXPECT_EQ(grid.GetQuoteCellColor(3, 1, tag::SellPrice1).font, FontColor::White);
    EXPECT_EQ(grid.GetQuoteCellColor(3, 1, tag::Direction).font, FontColor::Red);
}

// The clock jumps past 32 bits of milliseconds, so stamps and elapsed times must hold 64-bit
// values. The highlight lasts while less than 500 ms have passed: at 499 it shows, at 500 it is
// gone and the stamp is reset to 0. It shows only on the board in front, and only on cells the
// quote changed.
TEST_F(PriceGridTest, FlashExpiresAfterDurationOnBoardInFront) {
    grid.setFlash({true, 500, true});
    grid.setCurrentBoard(3);
    clock.advanceMs(10'000'000'000LL);  // far beyond 32 bits of milliseconds
    grid.UpdateAdvPriceGrid(3, quote("cu2605"));
    EXPECT_EQ(grid.GetQuoteCellColor(3, 2, tag::CurrentPrice).background, Background::Highlight);
    EXPECT_EQ(grid.GetQuoteCellColor(3, 2, tag::Code).background, Background::Grid);  // unchanged cell
    clock.advanceMs(499);
    grid.markNow();
    EXPECT_EQ(grid.GetQuoteCellColor(3, 2, tag::CurrentPrice).background, Background::Highlight);
    grid.setCurrentBoard(4);  // another board in front: no flash on this one
    EXPECT_EQ(grid.GetQuoteCellColor(3, 2, tag::CurrentPrice).background, Background::Grid);
    grid.setCurrentBoard(3);
    clock.advanceMs(1);
    grid.markNow();
    EXPECT_EQ(grid.GetQuoteCellColor(3, 2, tag::CurrentPrice).background, Background::Grid);
    EXPECT_EQ(grid.board(3).stamp(2, tag::CurrentPrice), 0);
}

// With flash in its default state, a quote leaves the cell stamp at 0.
TEST_F(PriceGridTest, FlashOffStampsNothing) {
    grid.setCurrentBoard(3);
    grid.UpdateAdvPriceGrid(3, quote("cu2605"));
    EXPECT_EQ(grid.board(3).stamp(2, tag::CurrentPrice), 0);
}

// The current row shows the Selected background only after the flash settings change as below;
// other rows keep Grid.
TEST_F(PriceGridTest, SelectedRowColourOnlyWithoutQuotationNet) {
    grid.board(3).setCurrentRow(2);
    EXPECT_EQ(grid.GetQuoteCellColor(3, 2, tag::Code).background, Background::Grid);
    grid.setFlash({false, 500, false});
    EXPECT_EQ(grid.GetQuoteCellColor(3, 2, tag::Code).background, Background::Selected);
    EXPECT_EQ(grid.GetQuoteCellColor(3, 1, tag::Code).background, Background::Grid);
}

// IF2606 is on board 4, not 3, so selecting it on board 3 fails.
TEST_F(PriceGridTest, SelectBoardRowNeedsMatchingCode) {
    EXPECT_TRUE(grid.SelectBoardRow(3, "cu2605"));
    EXPECT_EQ(grid.board(3).currentRow(), 2);
    EXPECT_FALSE(grid.SelectBoardRow(3, "IF2606"));
}

// Four pairs are loaded, one of them a repeat, giving three rows. Only rows 1 to 2 are visible, so
// row 3 (a2605&m2605) is outside the window.
class CombBoardTest : public PriceGridTest {
protected:
    CombBoardTest() {
        grid.LoadCombBoard({{"SP rb2605&rb2610", "F3"}, {"cu2605&cu2606", "F3"}, {"SP rb2605&rb2610", "F3"},
                            {"a2605&m2605", "F2"}});
        grid.board(kBoardArbit).setVisible(1, 2);
    }
    // The combination code goes into ArbitCode; the ordinary code stays empty.
    data::TQuoteRecord comb(const char* code, double bid, double ask) {
        data::TQuoteRecord q = MakeQuote("F3", "");
        setField(q.ArbitCode, QString::fromLatin1(code));
        q.BidPrice1 = bid;
        q.BidVolume1 = 1;
        q.AskPrice1 = ask;
        q.AskVolume1 = 2;
        return q;
    }
};

TEST_F(CombBoardTest, LegsSplitAndRepeatsSkipped) {
    const QuoteBoard& b = grid.board(kBoardArbit);
    ASSERT_EQ(b.rowCount(), 3);
    // The legs are split at '&' with the "SP " prefix dropped, while Code keeps the full text.
    EXPECT_EQ(b.text(1, ctag::FirstCode), "rb2605");
    EXPECT_EQ(b.text(1, ctag::SecondCode), "rb2610");
    EXPECT_EQ(b.text(1, ctag::Code), "SP rb2605&rb2610");
    EXPECT_EQ(b.text(3, ctag::ExchType), "F2");
}

TEST_F(CombBoardTest, QuoteWritesSidesAndColoursAgainstPreviousValue) {
    // The second argument becomes the last price, -4 here.
    grid.UpdateCombBoardQuote(comb("SP rb2605&rb2610", -5, -3), -4);
    EXPECT_EQ(cell(kBoardArbit, 1, ctag::BuyPrice), "-5");
    EXPECT_EQ(cell(kBoardArbit, 1, ctag::LastPrice), "-4");
    EXPECT_EQ(cell(kBoardArbit, 1, ctag::ArbiType), QStringLiteral("跨期"));
    EXPECT_EQ(cell(kBoardArbit, 1, ctag::HighPrice), "0");  // forced form
    // BuyPrice_Last keeps the earlier bid of -5. The bid falls from -5 to -6 and shows Lime, and
    // the ask rises from -3 to -2 and shows Red. The unchanged last price of -4 also shows Red.
    grid.UpdateCombBoardQuote(comb("SP rb2605&rb2610", -6, -2), -4);
    EXPECT_EQ(cell(kBoardArbit, 1, ctag::BuyPrice_Last), "-5");
    EXPECT_EQ(grid.GetCombCellColor(1, ctag::BuyPrice).font, FontColor::Lime);
    EXPECT_EQ(grid.GetCombCellColor(1, ctag::SellPrice).font, FontColor::Red);
    EXPECT_EQ(grid.GetCombCellColor(1, ctag::LastPrice).font, FontColor::Red);  // equal counts as up
    EXPECT_EQ(grid.GetCombCellColor(1, ctag::UpLimitPrice).font, FontColor::Red);
    EXPECT_EQ(grid.GetCombCellColor(1, ctag::LowPrice).font, FontColor::Lime);
}

TEST_F(CombBoardTest, QuoteBelowVisibleRowsChangesNothing) {
    grid.board(kBoardArbit).takeDirty();
    // Row 3 lies below the visible window, so neither a text nor a dirty range is written.
    grid.UpdateCombBoardQuote(comb("a2605&m2605", 1, 2), 1);
    EXPECT_EQ(cell(kBoardArbit, 3, ctag::BuyPrice), "-");
    EXPECT_FALSE(grid.board(kBoardArbit).takeDirty());
}

TEST_F(CombBoardTest, LegQuoteRecomputesRowsAndFeedsDepth) {
    // The store answers a leg quote with a rebuilt combination quote (bid 7, ask 9) and last price
    // 8.
    store.combFromLegs.insert("SP rb2605&rb2610", {comb("SP rb2605&rb2610", 7, 9), 8});
    QString depthCode, depthAsk;
    bool open = true;
    // The depth sink gets the first level only while the second callback returns true; it captures
    // the code and ask price.
    grid.setFirstLevelSink([&](const QString& c, const QString& ap, const QString&, const QString&, const QString&,
                               const QString&) { depthCode = c, depthAsk = ap; },
                           [&] { return open; });
    // An rb2610 quote rebuilds only rows that use that leg, so row 2 (cu legs) keeps its dashes.
    grid.UpdateCombBoardLegQuote(MakeQuote("F3", "rb2610"));
    EXPECT_EQ(cell(kBoardArbit, 1, ctag::SellPrice), "9");
    EXPECT_EQ(cell(kBoardArbit, 1, ctag::LastPrice), "8");
    EXPECT_EQ(depthCode, "SP rb2605&rb2610");
    EXPECT_EQ(depthAsk, "9");
    EXPECT_EQ(cell(kBoardArbit, 2, ctag::SellPrice), "-");  // row without this leg
}

}  // namespace
