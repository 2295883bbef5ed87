#pragma once
// TGenericList: the locked first-in-first-out hand-over queue between the
// session callbacks and the worker threads.
//
// Every operation takes the queue's lock for its whole duration; any number
// of producers and consumers may use one queue. The queue owns its items
// until they are taken: Clear and the destructor free what is left.
//
// Besides the non-blocking Pop, consumers may wait for an item (PopWait).
// Close() wakes every waiter and refuses further items, which is how a
// worker is told to stop.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>

namespace pravex {

template <typename T>
class TGenericList {
public:
    TGenericList() = default;
    TGenericList(const TGenericList&) = delete;
    TGenericList& operator=(const TGenericList&) = delete;
    ~TGenericList() { Clear(); }

    // Appends the item as the newest. A null item or a closed queue refuses
    // (returns false; the item is freed).
    bool Push(std::unique_ptr<T> item) {
        if (!item) return false;
        {
            std::lock_guard lock(mutex_);
            if (closed_) return false;
            items_.push_back(std::move(item));
        }
        ready_.notify_one();
        return true;
    }

    // Takes the oldest item; null when the queue is empty.
    std::unique_ptr<T> Pop() {
        std::lock_guard lock(mutex_);
        return takeOldest();
    }

    // Takes the oldest item, waiting up to `timeout` for one. Null after the
    // time-out, or at once when the queue is closed and empty.
    template <typename Rep, typename Period>
    std::unique_ptr<T> PopWait(std::chrono::duration<Rep, Period> timeout) {
        std::unique_lock lock(mutex_);
        ready_.wait_for(lock, timeout, [this] { return !items_.empty() || closed_; });
        return takeOldest();
    }

    bool IsEmpty() const {
        std::lock_guard lock(mutex_);
        return items_.empty();
    }

    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return items_.size();
    }

    // Frees every item still queued.
    void Clear() {
        std::deque<std::unique_ptr<T>> dropped;
        {
            std::lock_guard lock(mutex_);
            dropped.swap(items_);
        }
        // Items are freed outside the lock: their destructors may be slow.
    }

    // Refuses further items and wakes every waiting consumer. Items already
    // queued can still be taken.
    void Close() {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_all();
    }

    void Reopen() {
        std::lock_guard lock(mutex_);
        closed_ = false;
    }

    bool IsClosed() const {
        std::lock_guard lock(mutex_);
        return closed_;
    }

private:
    std::unique_ptr<T> takeOldest() {
        if (items_.empty()) return nullptr;
        std::unique_ptr<T> item = std::move(items_.front());
        items_.pop_front();
        return item;
    }

    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::unique_ptr<T>> items_;
    bool closed_ = false;
};

}  // namespace pravex
