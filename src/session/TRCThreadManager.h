#pragma once
// TRCThreadManager: owns the refresh queue, its GUI-thread handlers and the
// refresh throttle, wired together. The main window creates it during its
// own creation (CreateThreads) and frees it when it is destroyed
// (FreeThreads): queued items are then freed without being handled.
#include <memory>

#include "base/Clock.h"
#include "session/CRefreshThd.h"
#include "session/SessionPorts.h"
#include "session/TRCThreadRefresh.h"
#include "session/TRefreshHandlers.h"

namespace pravex::session {

class TRCThreadManager {
public:
    TRCThreadManager(data::TBasicInfo_Impl& store, SessionPorts ports, TRefreshHandlers::Context context,
                     const IClock& clock = SystemClock::instance());
    ~TRCThreadManager();

    // Starts accepting items; throttled refreshes wait for SetReady.
    void CreateThreads();
    // Refuses further items, frees the queued ones, stops the throttle.
    void FreeThreads();
    // The main window is ready: throttled refreshes are served from now on.
    void SetReady(bool ready) { throttle_->SetReady(ready); }

    CRefreshThd& Queue() { return *queue_; }
    TRCThreadRefresh& Throttle() { return *throttle_; }
    TRefreshHandlers& Handlers() { return *handlers_; }

private:
    std::unique_ptr<TRefreshHandlers> handlers_;
    std::unique_ptr<CRefreshThd> queue_;
    std::unique_ptr<TRCThreadRefresh> throttle_;
    bool running_ = false;
};

}  // namespace pravex::session
