/*
 * Two clocks: the system one reads Qt's local time and the steady clock through one shared static
 * instance; the fake one keeps wall time under a mutex and an atomic monotonic count that only
 * advanceMs moves.
 */
#include "base/Clock.h"

#include <chrono>

namespace pravex {

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

std::int64_t SystemClock::monotonicMs() const {
    using namespace std::chrono;
    // The steady clock does not jump when the wall clock is changed, so its count suits timers.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

SystemClock& SystemClock::instance() {
    static SystemClock clock;
    return clock;
}

FakeClock::FakeClock(QDateTime start) : wall_(std::move(start)) {}

QDateTime FakeClock::now() const {
    std::lock_guard lock(mutex_);
    return wall_;
}

void FakeClock::advanceMs(std::int64_t ms) {
    std::lock_guard lock(mutex_);
    wall_ = wall_.addMSecs(ms);
    mono_ += ms;
}

void FakeClock::setNow(const QDateTime& t) {
    std::lock_guard lock(mutex_);
    wall_ = t;
}

}  // namespace pravex
