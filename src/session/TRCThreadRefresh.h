#pragma once
// TRCThreadRefresh: limits the expensive full refreshes of the order, trade,
// position and fund grids to one per second per kind. Requests only set a
// pending flag; a GUI-thread timer polls while a request is pending and
// serves it once a second has passed since the last one of its kind.
#include <QObject>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>

#include "base/Clock.h"

namespace pravex::session {

class TRCThreadRefresh : public QObject {
public:
    enum Kind { OrdersTrades = 0, PositionsFunds = 1 };
    using Serve = std::function<void(int kind)>;

    TRCThreadRefresh(const IClock& clock, Serve serve, QObject* parent = nullptr);

    // Requests are ignored until the main window is ready.
    void SetReady(bool ready) { ready_ = ready; }
    // GUI thread. kind 0: order/trade refresh, 1: position/fund refresh.
    void RequestRefresh(int kind);
    // One poll: serves every pending kind whose second has passed. The timer
    // calls it; tests call it directly with a fake clock.
    void Poll();
    // Drops pending requests and stops polling.
    void Stop();
    bool IsPending(int kind) const { return kind >= 0 && kind < 2 && pending_[std::size_t(kind)]; }

    static constexpr int kMinIntervalMs = 1000;
    static constexpr int kPollMs = 50;

private:
    const IClock& clock_;
    Serve serve_;
    QTimer timer_;
    bool ready_ = false;
    std::array<bool, 2> pending_{};
    std::array<std::int64_t, 2> lastServed_{};
    std::array<bool, 2> servedOnce_{};
};

}  // namespace pravex::session
