/*
 * Checks how the visible window of a board becomes subscription text and how SubscriptionDebouncer
 * holds requests until scrolling settles. VisibleCodes joins the codes of rows top to top+count-1,
 * each followed by a comma, and a combination board also puts its legs into the singles. The
 * debouncer sends through the subscriber only once its delay passes with no new request, skips a
 * set equal to the last one sent, and sends nothing while disconnected.
 */
#include <gtest/gtest.h>

#include "QuoteFixtures.h"
#include "quotes/VisibleSubscription.h"

using namespace pravex;
using namespace pravex::quotes;
using namespace pravex::quotes::test;

namespace {

QuoteBoard BoardOf(int n) {
    QuoteBoard b(kBoardF3);
    for (int i = 0; i < n; ++i) {
        const QString code = QStringLiteral("c%1").arg(i + 1);
        b.setText(b.addRow(code), tag::Code, code);
    }
    return b;
}

TEST(VisibleSubscription, CodesOfTheVisibleWindowOnly) {
    QuoteBoard b = BoardOf(10);
    b.setVisible(4, 3);
    EXPECT_EQ(VisibleCodes(b).singles, "c4,c5,c6,");
    EXPECT_EQ(VisibleCodes(b).combos, "");
    // Top 9 with five rows is cut at row 10, giving two codes; a count of 0 gives empty text.
    b.setVisible(9, 5);  // window past the end
    EXPECT_EQ(VisibleCodes(b).singles, "c9,c10,");
    b.setVisible(1, 0);
    EXPECT_EQ(VisibleCodes(b).singles, "");
}

TEST(VisibleSubscription, CombinationBoardSendsCodesAndLegs) {
    FakeStore store;
    FakeClock clock;
    TRCPriceGrid grid(store, clock);
    grid.LoadCombBoard({{"SP a2605&a2609", "F2"}, {"cu2605&cu2606", "F3"}});
    grid.board(kBoardArbit).setVisible(1, 5);
    const SubscriptionText t = VisibleCodes(grid.board(kBoardArbit));
    EXPECT_EQ(t.combos, "SP a2605&a2609,cu2605&cu2606,");
    // Each combination code is split at & into its legs, with the leading "SP " dropped.
    EXPECT_EQ(t.singles, "a2605,a2609,cu2605,cu2606,");
}

TEST(VisibleSubscription, DebouncerSendsOnceAfterTheBurst) {
    RecordingSubscriber sub;
    FakeClock clock;
    SubscriptionDebouncer d(sub, clock, 150);
    QuoteBoard b = BoardOf(50);
    for (int top = 1; top <= 10; ++top) {  // a scroll burst
        b.setVisible(top, 5);
        d.request(VisibleCodes(b));
        clock.advanceMs(20);
        // Each 20 ms step brings a new request before 150 ms have passed, so nothing leaves during
        // the burst even after 200 ms in all.
        EXPECT_FALSE(d.poll());
    }
    clock.advanceMs(150);
    EXPECT_TRUE(d.poll());
    ASSERT_EQ(sub.singles.size(), 1);
    EXPECT_EQ(sub.singles[0], "c10,c11,c12,c13,c14,");
    d.request(VisibleCodes(b));  // the same set again is not resent
    clock.advanceMs(200);
    EXPECT_FALSE(d.poll());
    EXPECT_EQ(sub.singles.size(), 1);
}

TEST(VisibleSubscription, NothingGoesOutWhileDisconnected) {
    RecordingSubscriber sub;
    sub.connected = false;
    FakeClock clock;
    SubscriptionDebouncer d(sub, clock, 0);
    QuoteBoard b = BoardOf(3);
    b.setVisible(1, 3);
    d.request(VisibleCodes(b));
    EXPECT_FALSE(d.flush());
    EXPECT_TRUE(sub.singles.isEmpty());
    sub.connected = true;
    d.request(VisibleCodes(b));
    EXPECT_TRUE(d.flush());
    EXPECT_EQ(sub.singles, QStringList{"c1,c2,c3,"});
}

}  // namespace
