#pragma once
// Helpers shared by the session tests: an event-loop wait and a queue that
// records what the callbacks handed it.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <mutex>
#include <vector>

#include "session/CRefreshThd.h"

namespace pravex::session::test {

// Runs the test thread's event loop until `done` holds or the time is up.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// Lets every queued call run.
inline void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

struct ItemLog {
    std::vector<RefreshItem> items;
    CRefreshThd::Handler handler() {
        return [this](const RefreshItem& item) { items.push_back(item); };
    }
};

}  // namespace pravex::session::test
