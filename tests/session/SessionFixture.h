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

// A handed-over item with its own copy of the record (the queue's bytes are
// valid only while the handler runs).
struct LoggedItem {
    std::uint8_t kind = 0;
    bool isLast = true;
    QByteArray record;
};

struct ItemLog {
    std::vector<LoggedItem> items;
    CRefreshThd::Handler handler() {
        return [this](const RefreshItem& item) { items.push_back({item.kind, item.isLast, item.record.toByteArray()}); };
    }
};

}  // namespace pravex::session::test
