/*
 * Drives a QuotePage over 300 contracts, c1 to c300, on exchange board 3 with a fake store, a
 * recording subscriber and a fake clock. The tests check how the board in front, its visible rows
 * and the debounce decide what is subscribed and redrawn. Clicks feed the depth panel, and double
 * clicks turn a quote into order-fill text through a price-link lookup. Self-select list files
 * written to a temp folder load into the select and arbitrage boards.
 */
#include <gtest/gtest.h>

#include "QuoteFixtures.h"
#include "support/TempHome.h"
#include "quotes/QuotePage.h"
#include "quotes/SelfSelectList.h"

using namespace pravex;
using namespace pravex::quotes;
using namespace pravex::quotes::test;

namespace {

class QuotePageTest : public ::testing::Test {
protected:
    QuotePageTest() : page(store, sub, clock) {
        for (int i = 0; i < 300; ++i)
            store.contracts.push_back(MakeContract("F3", QStringLiteral("c%1").arg(i + 1), "n"));
        // The page member is constructed before this body runs, so the board is filled only after
        // the contracts exist.
        page.grid().FillExchangeBoard(3);
    }
    FakeStore store;
    RecordingSubscriber sub;
    FakeClock clock;
    QuotePage page;
};

TEST_F(QuotePageTest, ScrollFollowsVisibleRowsAfterDebounce) {
    page.SetPage(3);
    page.SetVisibleRows(3, 1, 4);
    clock.advanceMs(1000);
    EXPECT_TRUE(page.subscription().poll());
    EXPECT_EQ(sub.singles.last(), "c1,c2,c3,c4,");
    // Ninety-nine scroll steps with no clock advance stay inside the debounce, so only the last
    // window is sent: top 100 with four rows, c100 to c103. The count of 2 shows that the windows
    // in between never went out.
    for (int top = 2; top <= 100; ++top) page.SetVisibleRows(3, top, 4);
    EXPECT_FALSE(page.subscription().poll());
    clock.advanceMs(1000);
    EXPECT_TRUE(page.subscription().poll());
    EXPECT_EQ(sub.singles.size(), 2);
    EXPECT_EQ(sub.singles.last(), "c100,c101,c102,c103,");
    // A board that is not in front does not change the subscription.
    page.SetVisibleRows(1, 5, 5);
    clock.advanceMs(1000);
    EXPECT_FALSE(page.subscription().poll());
}

TEST_F(QuotePageTest, QuotesGoToTheBoardInFrontAndScrolledInRowsCatchUp) {
    page.SetPage(3);
    page.SetVisibleRows(3, 1, 10);
    data::TQuoteRecord q = MakeQuote("F3", "c50");
    q.LastPrice = 10;
    q.Volume = 1;
    store.quotes.insert("c50", q);
    page.OnQuoteUpdated("c50");  // row 50 is out of view
    EXPECT_EQ(page.grid().board(3).text(50, tag::CurrentPrice), "-");
    page.SetVisibleRows(3, 45, 10);
    EXPECT_EQ(page.grid().board(3).text(50, tag::CurrentPrice), "10");
}

TEST_F(QuotePageTest, ClickFeedsDepthAndDoubleClickNeedsPriceLink) {
    page.SetPage(3);
    page.SetVisibleRows(3, 1, 10);
    data::TQuoteRecord q = MakeQuote("F3", "c2");
    q.AskPrice1 = 101;
    q.AskVolume1 = 3;
    q.LastPrice = 100;
    q.Volume = 5;
    store.quotes.insert("c2", q);
    page.OnQuoteUpdated("c2");
    page.setDepthOpen(true);
    page.Click(3, 2);
    EXPECT_EQ(page.depth().code(), "c2");
    EXPECT_EQ(page.depth().text(4, 1), "101");
    page.setLinkLookup([](const QString&, bool) { return LinkLine{"7", "8", 2}; });
    QString code;
    const auto fill = page.DoubleClick(3, 2, "SellPrice1", &code);
    ASSERT_TRUE(fill);
    EXPECT_EQ(code, "c2");
    // The ask of 101 plus the lookup's third value of 2, at tick 1, gives 103.
    EXPECT_EQ(fill->price, "103");
    EXPECT_EQ(fill->volume.value_or(""), "7");
    EXPECT_FALSE(page.DoubleClick(3, 0, "SellPrice1"));  // header row
    page.setUsePriceLink(false);
    EXPECT_FALSE(page.DoubleClick(3, 2, "SellPrice1"));
    EXPECT_FALSE(page.DepthDoubleClick(4));
}

TEST_F(QuotePageTest, ListsLoadFromTheAccountFolder) {
    pravex::test::TempHome home;
    ASSERT_TRUE(WriteListFile(ListFilePath(home.path(), ListMode::Normal), {"c7|seven|F3", "c9|nine"}));
    ASSERT_TRUE(WriteListFile(ListFilePath(home.path(), ListMode::Combination), {"c1&c2|F3"}));
    page.SetPage(0);
    page.grid().board(kBoardSelect).setVisible(1, 10);
    // Mode 0 reads the normal list into the select board; mode 1 reads the combination list into
    // the arbitrage board.
    page.LoadSelfSelectList(home.path(), 0);
    EXPECT_EQ(page.grid().board(kBoardSelect).codes(), QStringList({"c7", "c9"}));
    EXPECT_EQ(sub.singles.last(), "c7,c9,");
    page.LoadSelfSelectList(home.path(), 1);
    EXPECT_EQ(page.grid().board(kBoardArbit).text(1, ctag::SecondCode), "c2");
}

}  // namespace
