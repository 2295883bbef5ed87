/*
 * Looks up a contract's last trading date and finds its position in the ascending calendar, or the
 * position of the first date in its month. dateAt then steps back n entries from there.
 */
#include "config/TradeCalendar.h"

#include <algorithm>

namespace pravex {
namespace {

int dateAt(const std::vector<int>& dates, std::ptrdiff_t p, int n) {
    // A negative n counts as 0, and the index stops at 0: with the target at position 2 and n = 5,
    // the first date is returned.
    const std::ptrdiff_t i = std::max<std::ptrdiff_t>(p - std::max(n, 0), 0);
    return dates[std::size_t(i)];
}

}  // namespace

int GetLastTradeWarnDate(const ITradeCalendarSource& store, const QString& code, int n) {
    const std::vector<int> dates = store.tradingDates();
    if (dates.empty()) return 0;
    // Codes are normalised here, so " if2406 " is looked up as "IF2406".
    const int last = store.lastTradeDate(code.trimmed().toUpper());
    if (last <= 0) return 0;
    const auto it = std::find(dates.begin(), dates.end(), last);
    if (it == dates.end()) return 0;
    return dateAt(dates, it - dates.begin(), n);
}

int GetDeliveryMonthWarnDate(const ITradeCalendarSource& store, const QString& code, int n) {
    const std::vector<int> dates = store.tradingDates();
    if (dates.empty()) return 0;
    const int last = store.lastTradeDate(code.trimmed().toUpper());
    if (last <= 0) return 0;
    // yyyymmdd / 100 gives yyyymm: 20240621 becomes 202406, which is matched against each calendar
    // date's own yyyymm. The first match is the earliest date in that month only because the
    // calendar is ascending.
    const int month = last / 100;
    const auto it = std::find_if(dates.begin(), dates.end(), [month](int d) { return d / 100 == month; });
    if (it == dates.end()) return 0;
    return dateAt(dates, it - dates.begin(), n);
}

}  // namespace pravex
