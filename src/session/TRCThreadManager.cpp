/*
 * Builds the refresh queue, its handlers and the throttle and wires them together. Queued items
 * reach Handle only while running_ is set, and the throttle's served kinds go to ServeRefresh.
 */
#include "session/TRCThreadManager.h"

namespace pravex::session {

TRCThreadManager::TRCThreadManager(data::TBasicInfo_Impl& store, SessionPorts ports, TRefreshHandlers::Context context,
                                   const IClock& clock)
    : handlers_(std::make_unique<TRefreshHandlers>(store, ports, std::move(context))) {
    queue_ = std::make_unique<CRefreshThd>([this](const RefreshItem& item) {
        // Items that arrive before CreateThreads or after FreeThreads are dropped without being
        // handled.
        if (running_) handlers_->Handle(item);
    });
    throttle_ = std::make_unique<TRCThreadRefresh>(clock, [this](int kind) { handlers_->ServeRefresh(kind); });
    handlers_->SetQueue(queue_.get());
    handlers_->SetThrottle(throttle_.get());
}

TRCThreadManager::~TRCThreadManager() { FreeThreads(); }

void TRCThreadManager::CreateThreads() { running_ = true; }

void TRCThreadManager::FreeThreads() {
    // Cleared first so that nothing still queued reaches the handlers while the queue stops.
    running_ = false;
    throttle_->Stop();
    queue_->Stop();
}

}  // namespace pravex::session
