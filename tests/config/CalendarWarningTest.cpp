// Warning dates before a contract's last trading day and delivery month.
#include <gtest/gtest.h>

#include <QHash>

#include "config/TradeCalendar.h"

namespace pravex {
namespace {

// dates is the trading-day list, and lastDates maps a contract to its last trading day, with 0
// when the contract is unknown. lastLookup is mutable so that the const lookup can record the code
// it was asked for.
class FakeCalendar : public ITradeCalendarSource {
public:
    std::vector<int> dates;
    QHash<QString, int> lastDates;
    mutable QString lastLookup;
    std::vector<int> tradingDates() const override { return dates; }
    int lastTradeDate(const QString& code) const override {
        lastLookup = code;
        return lastDates.value(code, 0);
    }
};

FakeCalendar sampleCalendar() {
    FakeCalendar c;
    c.dates = {20260128, 20260129, 20260130, 20260202, 20260203, 20260204, 20260205, 20260213, 20260216};
    c.lastDates = {{"CU2602", 20260213}, {"AU2602", 20260204}, {"GAP2602", 20260210}, {"EARLY", 20260128}};
    return c;
}

TEST(CalendarWarning, LastTradeWarnDate) {
    const FakeCalendar c = sampleCalendar();
    struct Case {
        const char* code;
        int n;
        int expected;
    };
    // The result is n trading days back from the last day: CU2602 ends on index 7, so n=5 lands on
    // index 2, 20260130. n=50 stops at the first date. A last date outside the calendar, or an
    // unknown code, gives 0.
    const Case cases[] = {
        {"CU2602", 0, 20260213}, {"CU2602", 1, 20260205}, {"CU2602", 5, 20260130},
        {"CU2602", 50, 20260128}, {"EARLY", 3, 20260128},  {"GAP2602", 1, 0},  // last date not in calendar
        {"UNKNOWN", 1, 0},
    };
    for (const auto& t : cases) EXPECT_EQ(GetLastTradeWarnDate(c, t.code, t.n), t.expected) << t.code << " " << t.n;
}

TEST(CalendarWarning, DeliveryMonthWarnDate) {
    const FakeCalendar c = sampleCalendar();
    // n counts trading days back from 20260202, the first February date, and stops at the first
    // date, as AU2602 with n=8 shows.
    EXPECT_EQ(GetDeliveryMonthWarnDate(c, "CU2602", 0), 20260202);  // first trading day of February
    EXPECT_EQ(GetDeliveryMonthWarnDate(c, "CU2602", 1), 20260130);
    EXPECT_EQ(GetDeliveryMonthWarnDate(c, "AU2602", 8), 20260128);
    EXPECT_EQ(GetDeliveryMonthWarnDate(c, "GAP2602", 0), 20260202);  // the month is there
    EXPECT_EQ(GetDeliveryMonthWarnDate(c, "UNKNOWN", 0), 0);
    FakeCalendar march = c;
    march.lastDates["CU2603"] = 20260316;
    EXPECT_EQ(GetDeliveryMonthWarnDate(march, "CU2603", 0), 0);  // no date of that month
}

TEST(CalendarWarning, CodeIsTrimmedAndUpperCasedAndEmptyCalendarGivesZero) {
    FakeCalendar c = sampleCalendar();
    EXPECT_EQ(GetLastTradeWarnDate(c, "  cu2602 ", 0), 20260213);
    // The code reaches the source trimmed and upper-cased.
    EXPECT_EQ(c.lastLookup, "CU2602");
    c.dates.clear();
    EXPECT_EQ(GetLastTradeWarnDate(c, "CU2602", 0), 0);
    EXPECT_EQ(GetDeliveryMonthWarnDate(c, "CU2602", 0), 0);
}

}  // namespace
}  // namespace pravex
