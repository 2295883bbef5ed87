#pragma once
// CRefreshThd: the one ordered queue from the vendor threads to the GUI
// thread. Producers (trader and market-data callbacks, the throttle) copy a
// record into the queue with AddBuffer and return at once; the GUI thread
// drains the queue in batches and hands every item, in arrival order, to the
// handler.
//
// Storage: items are written one after another into fixed-size blocks; a
// producer copies its record into the last block under the queue lock, and
// the GUI thread takes every filled block at once (one lock per swap, not per
// item), so no item costs an allocation. Emptied blocks are kept for reuse,
// up to a bound; a burst that outruns the drain grows the chain by blocks.
// Every item is handed over: nothing is dropped while the queue runs.
//
// Wake-up: a drain is scheduled (a queued call to the thread the queue lives
// in) only when no drain is pending; the pending flag is set and cleared
// under the queue lock, so an item pushed while a drain empties the queue
// always gets a drain of its own. A batch is bounded so the GUI thread stays
// responsive; the rest is drained by the next queued call. A drain called
// from inside a handler goes on with the items after the handler's own, and
// the handler's record stays valid until it returns.
#include <QByteArrayView>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "session/GuiHandOff.h"

namespace pravex::session {

struct RefreshItem {
    std::uint8_t kind = 0;
    bool isLast = true;
    // The item's copy of the record, empty when the producer passed none.
    // Valid only while the handler runs: a handler copies what it keeps.
    QByteArrayView record;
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

    // Refuses further items and frees the queued ones (those of a drain under
    // way when the drain returns). Any thread.
    void Stop();

    // Items queued and not yet handed to the handler. Any thread.
    std::size_t Pending() const;
    // The most items that waited at once since the queue was made.
    std::size_t PeakPending() const;
    std::uint64_t Drains() const { return drains_; }
    // Blocks of storage held (in the chain, being drained or kept for reuse).
    std::size_t BlocksHeld() const;

    int batchSize = 4096;

    // Bytes of one storage block; the largest record fits many times.
    static constexpr std::uint32_t kBlockBytes = 64 * 1024;

private:
    struct Block;
    void scheduledDrain();
    Block* takeBlock();                      // a kept one; queue lock held
    static Block* newBlock();                // queue lock not held
    void releaseBlocks(Block* chain);        // queue lock held
    static void freeChain(Block* chain);

    Handler handler_;
    mutable std::mutex mutex_;
    // Filled by the producers (queue lock).
    Block* head_ = nullptr;
    Block* tail_ = nullptr;
    std::size_t waiting_ = 0;
    Block* free_ = nullptr;
    std::size_t freeCount_ = 0;
    std::size_t blocks_ = 0;
    std::size_t peak_ = 0;
    bool drainPending_ = false;
    std::atomic<bool> stopped_{false};
    // Being drained (GUI thread only, except the count). On a cache line of
    // their own: the drain writes them for every item, the producers write
    // the fields above for every item.
    alignas(64) Block* cur_ = nullptr;
    std::uint32_t offset_ = 0;
    Block* retired_ = nullptr;               // emptied while a drain was nested
    int depth_ = 0;
    std::atomic<std::size_t> draining_{0};
    std::uint64_t drains_ = 0;
};

}  // namespace pravex::session
