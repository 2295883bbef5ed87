#pragma once
// An injectable clock: wall time for dates and exchange clocks, a monotonic
// millisecond count for timers, idle counters and rate limits.
#include <QDateTime>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace pravex {

class IClock {
public:
    virtual ~IClock() = default;
    virtual QDateTime now() const = 0;             // local wall time
    virtual std::int64_t monotonicMs() const = 0;  // never goes back
};

class SystemClock final : public IClock {
public:
    QDateTime now() const override;
    std::int64_t monotonicMs() const override;
    static SystemClock& instance();
};

// A clock that moves only when told to. Safe from any thread.
class FakeClock final : public IClock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 5), QTime(9, 0, 0)));
    QDateTime now() const override;
    std::int64_t monotonicMs() const override { return mono_.load(); }
    void advanceMs(std::int64_t ms);
    void setNow(const QDateTime& t);  // moves wall time only

private:
    mutable std::mutex mutex_;
    QDateTime wall_;
    std::atomic<std::int64_t> mono_{0};
};

}  // namespace pravex
