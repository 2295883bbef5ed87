// The short chaos run: the real main window on the local-simulation site
// while both links drop five times and sixty orders are placed, filled,
// partly filled and cancelled; resting orders fill while the links are down.
// The terminal's books must end equal to the counter's, with no order twice.
// bench_chaos runs the long version.
#include <gtest/gtest.h>

#include "support/mainwindow/ChaosRun.h"
#include "support/mainwindow/MainWindowHarness.h"

namespace pravex::test {

TEST(Chaos, BooksSurviveLinkDropsWithoutDuplicates) {
    MainWindowHarness h;
    h.open();
    h.main->ShowModalQuestionMessage = [](const QString&, const QString&) {};
    ASSERT_TRUE(h.logIn());
    ChaosOptions o;
    o.orders = 60;
    o.drops = 5;
    const ChaosReport r = runChaos(h, o);
    EXPECT_TRUE(r.completed) << r.summary().toStdString();
    EXPECT_EQ(r.drops, 5);
    EXPECT_TRUE(r.differences.isEmpty()) << r.summary().toStdString();
    EXPECT_EQ(r.duplicates, 0);
    EXPECT_GT(r.filled, 0) << r.summary().toStdString();
    EXPECT_GT(r.cancelled, 0) << r.summary().toStdString();
    EXPECT_GT(r.partlyFilled, 0) << r.summary().toStdString();
    h.close();
}

}  // namespace pravex::test
