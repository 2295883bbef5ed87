/*
 * Keeps per-exchange offsets in atomics, so the trading session can set them from any thread while
 * readers turn local time into exchange time as a fraction of a day.
 */
#include "app/ExchangeClock.h"

#include <QDateTime>

namespace pravex::app {

int ExchangeClock::IndexOf(const QString& code) {
    if (code.size() != 2 || code[0] != QLatin1Char('F')) return -1;
    const ushort d = code[1].unicode();
    // E.g. "F3" gives 2; "F0", "F7" and "f1" give -1.
    return (d >= '1' && d <= '6') ? int(d - '1') : -1;
}

void ExchangeClock::SetOffset(const QString& code, std::int32_t offsetMs) {
    const int i = IndexOf(code);
    if (i >= 0) offsets_[std::size_t(i)].store(offsetMs);
}

std::int32_t ExchangeClock::Offset(const QString& code) const {
    const int i = IndexOf(code);
    return i >= 0 ? offsets_[std::size_t(i)].load() : 0;
}

double ExchangeClock::GetExchangeTime(const QString& code) const {
    return ExchangeTimeAt(code, clock_.now().time());
}

double ExchangeClock::ExchangeTimeAt(const QString& code, const QTime& local) const {
    // An invalid local time gives 0.0 instead of a wrapped value.
    if (!local.isValid()) return 0.0;
    const std::int64_t localMs = std::int64_t(local.hour()) * 3'600'000 + std::int64_t(local.minute()) * 60'000 +
                                 std::int64_t(local.second()) * 1'000 + local.msec();
    // C++ % keeps the sign, so a negative sum is moved back into the day: 00:00:30 (30,000 ms)
    // with offset -60,000 gives -30,000, then 86,370,000, about 0.99965.
    std::int64_t ms = (localMs + Offset(code)) % kDayMs;
    if (ms < 0) ms += kDayMs;
    return double(ms) / double(kDayMs);
}

}  // namespace pravex::app
