#pragma once
// CRefreshThd: the one ordered queue from the vendor threads to the GUI
// thread. Producers (trader and market-data callbacks, the throttle) copy a
// record into an item with AddBuffer and return at once; the GUI thread
// drains the queue in batches and hands every item, in arrival order, to the
// handler.
//
// Wake-up: a drain is scheduled (a queued call to the thread the queue lives
// in) only when no drain is pending; the pending flag is set and cleared
// under the queue lock, so an item pushed while a drain empties the queue
// always gets a drain of its own. A batch is bounded so the GUI thread stays
// responsive; the rest is drained by the next queued call.
#include <QByteArray>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "session/GuiHandOff.h"

namespace pravex::session {

struct RefreshItem {
    std::uint8_t kind = 0;
    bool isLast = true;
    QByteArray record;  // private copy; empty when the producer passed none
};

// Quotes (kind 0) carry in isLast whether they are live pushes (true) or a
// query's snapshot (false), which must not overwrite a newer push.
constexpr bool kLiveQuote = true;
constexpr bool kQuoteSnapshot = false;

class CRefreshThd : public GuiHandOff {
public:
    using Handler = std::function<void(const RefreshItem& item)>;

    // The queue drains on the thread of `parent` (or the constructing thread).
    explicit CRefreshThd(Handler handler, QObject* parent = nullptr);
    ~CRefreshThd() override;

    // Copies the record (bytes by kind, see refreshKindSize) and queues it.
    // `available` bounds what is read from `record` (the rest of the copy is
    // zero); -1 means the record has the kind's full size. False for an
    // ignored kind, a stopped queue or a failure (logged with
    // "CRefreshThd"/"AddBuffer"). Any thread.
    bool AddBuffer(int kind, const void* record, bool isLast, int available = -1);

    // Runs up to `maxItems` queued items on the calling (GUI) thread; returns
    // how many ran. Normally called by the scheduled drain.
    int Drain(int maxItems);

    // Refuses further items and frees the queued ones.
    void Stop();

    std::size_t Pending() const;
    // The most items that waited at once since the queue was made.
    std::size_t PeakPending() const;
    std::uint64_t Drains() const { return drains_; }

    int batchSize = 4096;

private:
    void scheduledDrain();

    Handler handler_;
    mutable std::mutex mutex_;
    std::deque<RefreshItem> items_;
    std::size_t peak_ = 0;
    bool drainPending_ = false;
    bool stopped_ = false;
    std::uint64_t drains_ = 0;
};

}  // namespace pravex::session
