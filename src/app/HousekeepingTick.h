#pragma once
// The 200 ms housekeeping tick of the main window: status bar, idle lock,
// pending-window checks, the upgrade start and, every 600 ticks (120 s), the
// trading session's keep-alive.
#include <functional>

#include "app/IdleLock.h"

namespace pravex::app {

struct HousekeepingHooks {
    std::function<void()> RefreshStatus;        // clock and counters of the status bar
    std::function<void()> OpenLock;             // the lock screen, as the lock menu command
    std::function<void()> PendingWindowChecks;  // windows waiting to be shown
    std::function<void()> StartUpdate;          // a pending upgrade
    std::function<void()> KeepAlive;            // ReqFuncSysLogin of the trading session
};

class HousekeepingTick {
public:
    static constexpr int kIntervalMs = 200;
    static constexpr int kKeepAliveTicks = 600;  // 120 s

    HousekeepingTick(IdleLock& idle, HousekeepingHooks hooks) : idle_(idle), hooks_(std::move(hooks)) {}

    // Runs one tick. A tick that arrives while one runs (a nested event loop)
    // is skipped. A failing step is logged and the others still run, so a
    // broken status bar never stops the keep-alive.
    void OnTick();

    int Tag() const { return tag_; }

private:
    void step(const char* method, const std::function<void()>& hook);

    IdleLock& idle_;
    HousekeepingHooks hooks_;
    int tag_ = 0;
    bool running_ = false;
};

}  // namespace pravex::app
