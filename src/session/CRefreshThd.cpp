#include "session/CRefreshThd.h"

#include <QMetaObject>
#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

#include "logsys/AppLog.h"
#include "vendor/FunctionTable.h"

namespace pravex::session {

CRefreshThd::CRefreshThd(Handler handler, QObject* parent) : GuiHandOff(parent), handler_(std::move(handler)) {}

CRefreshThd::~CRefreshThd() { Stop(); }

bool CRefreshThd::AddBuffer(int kind, const void* record, bool isLast, int available) {
    return logsys::guarded("CRefreshThd", "AddBuffer", [&]() -> bool {
        const int size = refreshKindSize(kind);
        if (size < 0) return false;
        RefreshItem item;
        item.kind = std::uint8_t(kind);
        item.isLast = isLast;
        if (record && size > 0) {
            if (available < 0 || available >= size) {
                item.record = QByteArray(static_cast<const char*>(record), size);
            } else {
                item.record = QByteArray(size, '\0');
                std::memcpy(item.record.data(), record, std::size_t(available));
            }
        }
        bool schedule = false;
        {
            std::lock_guard lock(mutex_);
            if (stopped_) return false;
            items_.push_back(std::move(item));
            peak_ = std::max(peak_, items_.size());
            if (!drainPending_) {
                drainPending_ = true;
                schedule = true;
            }
        }
        if (schedule) post("CRefreshThd", "Execute", [this] { scheduledDrain(); });
        return true;
    });
}

void CRefreshThd::scheduledDrain() {
    logsys::guarded("CRefreshThd", "Execute", [&] {
        ++drains_;
        Drain(batchSize);
        bool again = false;
        {
            std::lock_guard lock(mutex_);
            if (items_.empty() || stopped_)
                drainPending_ = false;
            else
                again = true;  // the flag stays set: this call owns the next drain
        }
        if (again) post("CRefreshThd", "Execute", [this] { scheduledDrain(); });
    });
}

int CRefreshThd::Drain(int maxItems) {
    std::vector<RefreshItem> batch;
    {
        std::lock_guard lock(mutex_);
        const std::size_t n = std::min<std::size_t>(items_.size(), std::size_t(std::max(maxItems, 0)));
        batch.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            batch.push_back(std::move(items_.front()));
            items_.pop_front();
        }
    }
    for (const RefreshItem& item : batch) {
        // One item's failure must not stop the others; the copy is freed in every case.
        try {
            if (handler_) handler_(item);
        } catch (const std::exception& e) {
            logsys::logException(e, "CRefreshThd", "Execute1");
        } catch (...) {
            logsys::logUnknownException("CRefreshThd", "Execute1");
        }
    }
    return int(batch.size());
}

void CRefreshThd::Stop() {
    std::deque<RefreshItem> dropped;
    std::lock_guard lock(mutex_);
    stopped_ = true;
    dropped.swap(items_);
}

std::size_t CRefreshThd::Pending() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

std::size_t CRefreshThd::PeakPending() const {
    std::lock_guard lock(mutex_);
    return peak_;
}

}  // namespace pravex::session
