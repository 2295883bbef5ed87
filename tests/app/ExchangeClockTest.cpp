/*
 * ExchangeClock adds a per-exchange offset in milliseconds to a local time. It returns the result
 * as a fraction of a day in [0, 1), wrapping across midnight.
 */
#include <gtest/gtest.h>

#include "app/ExchangeClock.h"
#include "base/Clock.h"

namespace pravex::app {
namespace {

// Milliseconds in a day; dividing by it turns a time of day into a day fraction.
constexpr double kDay = 86'400'000.0;

TEST(ExchangeClock, OffsetsAndWrapTable) {
    FakeClock clock;
    ExchangeClock exchanges(clock);
    exchanges.SetOffset("F3", 1500);
    exchanges.SetOffset("F1", -1000);
    exchanges.SetOffset("F6", 2000);
    exchanges.SetOffset("F7", 999);  // ignored
    struct Case {
        const char* code;
        QTime local;
        double expected;
    } cases[] = {
        {"F3", QTime(10, 0, 0, 0), 36'001'500 / kDay},
        {"XX", QTime(10, 0, 0, 0), 36'000'000 / kDay},     // unknown: plain local time
        {"F7", QTime(10, 0, 0, 0), 36'000'000 / kDay},
        {"f3", QTime(10, 0, 0, 0), 36'000'000 / kDay},     // codes are exact
        {"F2", QTime(10, 0, 0, 0), 36'000'000 / kDay},     // not measured yet
        {"F6", QTime(23, 59, 59, 0), 1'000 / kDay},        // past midnight wraps
        {"F1", QTime(0, 0, 0, 500), (kDay - 500) / kDay},  // before midnight wraps back
        {"F3", QTime(0, 0, 0, 0), 1'500 / kDay},
    };
    // Worked wrap: 23:59:59 plus 2000 ms is 86,401,000 ms, and taking off one day leaves 1,000.
    // For 00:00:00.500 minus 1000 ms the result is -500, so a day is added.
    for (const Case& c : cases) {
        const double t = exchanges.ExchangeTimeAt(QString::fromLatin1(c.code), c.local);
        EXPECT_DOUBLE_EQ(t, c.expected) << c.code << " " << c.local.toString().toStdString();
        EXPECT_GE(t, 0.0);
        EXPECT_LT(t, 1.0);
    }
}

// GetExchangeTime reads the injected clock, so moving the clock by 250 ms moves the exchange time
// by 250 ms; Offset reports 0 for an exchange never set.
TEST(ExchangeClock, ReadsTheInjectedClock) {
    FakeClock clock(QDateTime(QDate(2026, 1, 5), QTime(10, 0, 0)));
    ExchangeClock exchanges(clock);
    exchanges.SetOffset("F3", 1500);
    EXPECT_DOUBLE_EQ(exchanges.GetExchangeTime("F3"), 36'001'500 / kDay);
    clock.advanceMs(250);
    clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(10, 0, 0, 250)));
    EXPECT_DOUBLE_EQ(exchanges.GetExchangeTime("F3"), 36'001'750 / kDay);
    EXPECT_EQ(exchanges.Offset("F3"), 1500);
    EXPECT_EQ(exchanges.Offset("F9"), 0);
}

}  // namespace
}  // namespace pravex::app
