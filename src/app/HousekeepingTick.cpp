/*
 * Runs the main window's periodic steps in a fixed order, each wrapped in the log guard so one
 * failing step does not stop the rest.
 */
#include "app/HousekeepingTick.h"

#include "logsys/AppLog.h"

namespace pravex::app {

void HousekeepingTick::step(const char* method, const std::function<void()>& hook) {
    if (hook) logsys::guarded("TfrmMain", method, hook);
}

void HousekeepingTick::OnTick() {
    if (running_) return;
    running_ = true;
    // The destructor clears running_ on every exit path, so later ticks are never locked out.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{running_};

    step("tmrSysTimer", hooks_.RefreshStatus);
    // The idle count advances on each tick whether or not an OpenLock hook is set.
    if (idle_.Tick()) step("tmrSysTimer", hooks_.OpenLock);
    step("tmrSysTimer", hooks_.PendingWindowChecks);
    step("StartUpdate", hooks_.StartUpdate);
    // tag_ reaches 600 on the 600th tick, runs the keep-alive and restarts at 0.
    if (++tag_ >= kKeepAliveTicks) {
        tag_ = 0;
        step("tmrSysTimer", hooks_.KeepAlive);
    }
}

}  // namespace pravex::app
