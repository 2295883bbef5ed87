/*
 * Counts idle housekeeping ticks against a delay in seconds and reports once each time the delay
 * is reached.
 */
#include "app/IdleLock.h"

#include <limits>

namespace pravex::app {

void IdleLock::SetEnabled(bool on) {
    enabled_ = on;
    if (!on) IdleTicks = 0;
}

void IdleLock::SetAutoLockMinutes(int minutes) {
    // Caps minutes so that seconds times kTicksPerSecond in Tick stays within int.
    constexpr int kMaxMinutes = std::numeric_limits<int>::max() / 60 / kTicksPerSecond;
    if (minutes > kMaxMinutes) minutes = kMaxMinutes;  // no overflow for absurd values
    const int seconds = minutes * 60;
    // Seconds are whole minutes, so only zero or negative minutes fall below 57 and become 60; 5
    // minutes gives 300 s, which is 1500 ticks.
    delaySeconds_ = seconds < 57 ? 60 : seconds;
}

bool IdleLock::Tick() {
    // While disabled the count does not advance.
    if (!enabled_) return false;
    ++IdleTicks;
    if (IdleTicks >= kTicksPerSecond * delaySeconds_) {
        IdleTicks = 0;
        return true;
    }
    return false;
}

bool IdleLock::IsInputMessage(int message) {
    return (message >= 0x101 && message <= 0x107) || (message >= 0x201 && message <= 0x209);
}

}  // namespace pravex::app
