#pragma once
// Per-exchange clocks: the offset of each exchange's clock from the local
// clock, measured by the trading session, and the exchange time of day.
#include <QString>
#include <array>
#include <atomic>
#include <cstdint>

#include "base/Clock.h"

namespace pravex::app {

class ExchangeClock {
public:
    static constexpr std::int64_t kDayMs = 86'400'000;

    explicit ExchangeClock(const IClock& clock) : clock_(clock) {}

    // "F1".."F6" -> 0..5, anything else -> -1.
    static int IndexOf(const QString& exchangeCode);

    // Written by the trading session's exchange-time answer (any thread).
    // Unknown codes are ignored.
    void SetOffset(const QString& exchangeCode, std::int32_t offsetMs);
    std::int32_t Offset(const QString& exchangeCode) const;

    // The exchange's time of day as a fraction of a day in [0, 1): local time
    // of day plus the exchange's offset (0 for an unknown code), wrapped into
    // one day.
    double GetExchangeTime(const QString& exchangeCode) const;
    // The same for a given local time (what GetExchangeTime computes from).
    double ExchangeTimeAt(const QString& exchangeCode, const QTime& localTime) const;

private:
    const IClock& clock_;
    std::array<std::atomic<std::int32_t>, 6> offsets_{};
};

}  // namespace pravex::app
