#include "session/CRefreshThd.h"

#include <QMetaObject>
#include <algorithm>
#include <cstring>
#include <utility>
#include <exception>

#include "logsys/AppLog.h"
#include "vendor/FunctionTable.h"

namespace pravex::session {

struct CRefreshThd::Block {
    Block* next = nullptr;
    std::uint32_t used = 0;  // bytes of items written
    alignas(8) char bytes[kBlockBytes];
};

namespace {

// Each item: this head, then the record padded to 8 bytes.
struct ItemHead {
    std::uint8_t kind;
    std::uint8_t isLast;
    std::uint16_t reserved;
    std::uint32_t size;
};
static_assert(sizeof(ItemHead) == 8);

constexpr std::uint32_t padded(std::uint32_t n) { return (n + 7u) & ~7u; }

// Emptied blocks kept for the next burst (4 MiB); the rest are freed.
constexpr std::size_t kKeepFree = 64;

}  // namespace

CRefreshThd::CRefreshThd(Handler handler, QObject* parent) : GuiHandOff(parent), handler_(std::move(handler)) {}

CRefreshThd::~CRefreshThd() {
    Stop();
    freeChain(cur_);
    freeChain(retired_);
    freeChain(free_);
}

void CRefreshThd::freeChain(Block* chain) {
    while (chain) {
        Block* next = chain->next;
        delete chain;
        chain = next;
    }
}

CRefreshThd::Block* CRefreshThd::newBlock() {
    Block* b = new Block;
    // Touch every page now, while no lock is held.
    for (std::uint32_t at = 0; at < kBlockBytes; at += 4096) b->bytes[at] = 0;
    return b;  // counted in blocks_ once linked or kept
}

CRefreshThd::Block* CRefreshThd::takeBlock() {
    Block* b = free_;
    free_ = b->next;
    --freeCount_;
    b->next = nullptr;
    b->used = 0;
    return b;
}

void CRefreshThd::releaseBlocks(Block* chain) {
    while (chain) {
        Block* next = chain->next;
        if (freeCount_ < kKeepFree && !stopped_.load(std::memory_order_relaxed)) {
            chain->next = free_;
            free_ = chain;
            ++freeCount_;
        } else {
            delete chain;
            --blocks_;
        }
        chain = next;
    }
}

bool CRefreshThd::AddBuffer(int kind, const void* record, bool isLast, int available) {
    return logsys::guarded("CRefreshThd", "AddBuffer", [&]() -> bool {
        const int size = refreshKindSize(kind);
        if (size < 0) return false;
        const std::uint32_t bytes = record ? std::uint32_t(size) : 0u;
        const std::uint32_t need = std::uint32_t(sizeof(ItemHead)) + padded(bytes);
        bool schedule = false;
        Block* fresh = nullptr;  // made outside the lock when no kept block is left
        for (;;) {
            std::unique_lock lock(mutex_);
            if (stopped_.load(std::memory_order_relaxed)) {
                lock.unlock();
                delete fresh;
                return false;
            }
            if (!tail_ || tail_->used + need > kBlockBytes) {
                Block* b = nullptr;
                if (free_) {
                    b = takeBlock();
                } else if (fresh) {
                    b = std::exchange(fresh, nullptr);
                    ++blocks_;
                }
                if (!b) {
                    // A new block's pages are faulted in here, not under the
                    // lock, where they held up the other producers and the drain.
                    lock.unlock();
                    fresh = newBlock();
                    continue;
                }
                if (tail_) tail_->next = b;
                else head_ = b;
                tail_ = b;
            }
            char* at = tail_->bytes + tail_->used;
            const ItemHead head{std::uint8_t(kind), std::uint8_t(isLast ? 1 : 0), 0, bytes};
            std::memcpy(at, &head, sizeof head);
            if (bytes > 0) {
                const std::uint32_t copied =
                    available < 0 ? bytes : std::min<std::uint32_t>(bytes, std::uint32_t(available));
                std::memcpy(at + sizeof head, record, copied);
                std::memset(at + sizeof head + copied, 0, padded(bytes) - copied);
            }
            tail_->used += need;
            ++waiting_;
            peak_ = std::max(peak_, waiting_ + draining_.load(std::memory_order_relaxed));
            if (!drainPending_) {
                drainPending_ = true;
                schedule = true;
            }
            // Another producer linked a block while this one made its own:
            // kept for the next.
            if (fresh) {
                ++blocks_;
                releaseBlocks(std::exchange(fresh, nullptr));
            }
            break;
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
            if ((waiting_ == 0 && draining_.load(std::memory_order_relaxed) == 0) ||
                stopped_.load(std::memory_order_relaxed))
                drainPending_ = false;
            else
                again = true;  // the flag stays set: this call owns the next drain
        }
        if (again) post("CRefreshThd", "Execute", [this] { scheduledDrain(); });
    });
}

int CRefreshThd::Drain(int maxItems) {
    ++depth_;
    int ran = 0;
    while (ran < maxItems && !stopped_.load(std::memory_order_relaxed)) {
        if (!cur_ || offset_ >= cur_->used) {
            // The block is used up: it is retired (a handler further out may
            // still read its item) and the next one, or the producers' whole
            // chain, is taken.
            if (cur_) {
                Block* done = cur_;
                cur_ = cur_->next;
                done->next = retired_;
                retired_ = done;
            }
            offset_ = 0;
            if (!cur_) {
                std::lock_guard lock(mutex_);
                cur_ = head_;
                head_ = tail_ = nullptr;
                draining_.fetch_add(waiting_, std::memory_order_relaxed);
                waiting_ = 0;
            }
            if (!cur_) break;
            continue;
        }
        ItemHead head;
        std::memcpy(&head, cur_->bytes + offset_, sizeof head);
        RefreshItem item;
        item.kind = head.kind;
        item.isLast = head.isLast != 0;
        if (head.size > 0) item.record = QByteArrayView(cur_->bytes + offset_ + sizeof head, qsizetype(head.size));
        offset_ += std::uint32_t(sizeof head) + padded(head.size);
        // Only this thread writes the count: no locked read-modify-write.
        draining_.store(draining_.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
        ++ran;
        // One item's failure must not stop the others.
        try {
            if (handler_) handler_(item);
        } catch (const std::exception& e) {
            logsys::logException(e, "CRefreshThd", "Execute1");
        } catch (...) {
            logsys::logUnknownException("CRefreshThd", "Execute1");
        }
    }
    if (--depth_ == 0) {
        Block* dropped = nullptr;
        if (stopped_.load(std::memory_order_relaxed)) {
            dropped = cur_;
            cur_ = nullptr;
            offset_ = 0;
            draining_.store(0, std::memory_order_relaxed);
        }
        std::lock_guard lock(mutex_);
        releaseBlocks(retired_);
        retired_ = nullptr;
        releaseBlocks(dropped);
    }
    return ran;
}

void CRefreshThd::Stop() {
    std::lock_guard lock(mutex_);
    stopped_.store(true, std::memory_order_relaxed);
    releaseBlocks(head_);
    head_ = tail_ = nullptr;
    waiting_ = 0;
    releaseBlocks(free_);
    free_ = nullptr;
    freeCount_ = 0;
}

std::size_t CRefreshThd::Pending() const {
    std::lock_guard lock(mutex_);
    return waiting_ + draining_.load(std::memory_order_relaxed);
}

std::size_t CRefreshThd::PeakPending() const {
    std::lock_guard lock(mutex_);
    return peak_;
}

std::size_t CRefreshThd::BlocksHeld() const {
    std::lock_guard lock(mutex_);
    return blocks_;
}

}  // namespace pravex::session
