/*
 * Serves at most one full refresh per kind and second. RequestRefresh only marks the kind pending
 * and starts the 50 ms timer; each Poll serves the pending kinds whose interval has passed.
 */
#include "session/TRCThreadRefresh.h"

#include "logsys/AppLog.h"

namespace pravex::session {

TRCThreadRefresh::TRCThreadRefresh(const IClock& clock, Serve serve, QObject* parent)
    : QObject(parent), clock_(clock), serve_(std::move(serve)) {
    timer_.setInterval(kPollMs);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { logsys::guarded("TRCThreadRefresh", "Execute", [&] { Poll(); }); });
}

void TRCThreadRefresh::RequestRefresh(int kind) {
    // Kinds other than 0 and 1, and every request made before SetReady, are ignored.
    if (!ready_ || kind < 0 || kind > 1) return;
    pending_[std::size_t(kind)] = true;
    if (!timer_.isActive()) timer_.start();
}

void TRCThreadRefresh::Stop() {
    ready_ = false;
    pending_ = {};
    timer_.stop();
}

void TRCThreadRefresh::Poll() {
    const std::int64_t now = clock_.monotonicMs();
    // Positions and funds first, as the refresh order of the trading pages expects.
    for (int kind : {int(PositionsFunds), int(OrdersTrades)}) {
        const auto k = std::size_t(kind);
        if (!pending_[k]) continue;
        // The interval must be strictly longer than 1000 ms: after a serve at 5000, a poll at 6000
        // waits and one at 6050 serves.
        if (servedOnce_[k] && now - lastServed_[k] <= kMinIntervalMs) continue;
        pending_[k] = false;
        lastServed_[k] = now;
        servedOnce_[k] = true;
        if (serve_) serve_(kind);
    }
    // The timer runs only while something is pending.
    if (!pending_[0] && !pending_[1]) timer_.stop();
}

}  // namespace pravex::session
