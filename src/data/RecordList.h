#pragma once
// An ordered list of fixed-size records guarded by its own lock.
//
// Every append, change and scan takes the lock, so no list is scanned while
// another thread appends to it. Readers receive copies.
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <vector>

#include "data/StoreRecords.h"

namespace pravex::data {

template <class T>
class RecordList {
public:
    void append(const T& rec) {
        std::unique_lock lock(mutex_);
        items_.push_back(rec);
    }

    // The first record matching pred is changed by fn; when none matches, a
    // zero-filled record is appended and changed by fn. Returns true when a
    // record was appended.
    template <class Pred, class Fn>
    bool upsert(Pred&& pred, Fn&& fn) {
        std::unique_lock lock(mutex_);
        for (T& rec : items_) {
            if (pred(rec)) {
                fn(rec, false);
                return false;
            }
        }
        T rec;
        zeroFill(rec);
        fn(rec, true);
        items_.push_back(rec);
        return true;
    }

    template <class Pred>
    std::optional<T> findFirst(Pred&& pred) const {
        std::shared_lock lock(mutex_);
        for (const T& rec : items_)
            if (pred(rec)) return rec;
        return std::nullopt;
    }

    template <class Pred>
    std::optional<T> findLast(Pred&& pred) const {
        std::shared_lock lock(mutex_);
        for (auto it = items_.rbegin(); it != items_.rend(); ++it)
            if (pred(*it)) return *it;
        return std::nullopt;
    }

    // Changes every record under the exclusive lock.
    template <class Fn>
    void modifyAll(Fn&& fn) {
        std::unique_lock lock(mutex_);
        for (T& rec : items_) fn(rec);
    }

    std::optional<T> at(std::size_t index) const {
        std::shared_lock lock(mutex_);
        if (index >= items_.size()) return std::nullopt;
        return items_[index];
    }

    std::vector<T> snapshot() const {
        std::shared_lock lock(mutex_);
        return std::vector<T>(items_.begin(), items_.end());
    }

    template <class Fn>
    void forEach(Fn&& fn) const {
        std::shared_lock lock(mutex_);
        for (const T& rec : items_) fn(rec);
    }

    void replaceAll(std::vector<T> items) {
        std::unique_lock lock(mutex_);
        items_.assign(items.begin(), items.end());
    }

    std::size_t size() const {
        std::shared_lock lock(mutex_);
        return items_.size();
    }

    void clear() {
        std::unique_lock lock(mutex_);
        items_.clear();
    }

private:
    mutable std::shared_mutex mutex_;
    std::deque<T> items_;
};

}  // namespace pravex::data
