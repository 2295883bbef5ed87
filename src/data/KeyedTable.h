#pragma once
// A keyed table of fixed-size records with a master list in insertion order.
//
// Keys are compared without regard to ASCII case. Writers change records in
// place under the exclusive lock; readers only ever receive copies taken under
// the shared lock, so clearing the table never frees a record a reader is
// still looking at.
#include <QByteArray>
#include <QByteArrayView>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <vector>

#include "data/StoreRecords.h"

#include "data/StoreText.h"

namespace pravex::data {

struct TableKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

template <class T>
class KeyedTable {
public:
    // Runs fn(record, created) on the record of key under the exclusive lock,
    // creating a zero-filled one first when absent. Returns the master-list
    // index; when fn returns false for a new record, the record is not kept
    // and -1 is returned.
    template <class Fn>
    int upsert(QByteArrayView key, Fn&& fn) {
        const std::string k = tableKey(key);
        std::unique_lock lock(mutex_);
        auto it = index_.find(k);
        if (it != index_.end()) {
            fn(master_[std::size_t(it->second)], false);
            return it->second;
        }
        T rec;
        zeroFill(rec);
        if (!fn(rec, true)) return -1;
        const int idx = int(master_.size());
        master_.push_back(rec);
        index_.emplace(k, idx);
        return idx;
    }

    // Changes an existing record only; false when the key is unknown.
    template <class Fn>
    bool modify(QByteArrayView key, Fn&& fn) {
        const std::string k = tableKey(key);
        std::unique_lock lock(mutex_);
        auto it = index_.find(k);
        if (it == index_.end()) return false;
        fn(master_[std::size_t(it->second)]);
        return true;
    }

    std::optional<T> get(QByteArrayView key) const {
        const std::string k = tableKey(key);
        std::shared_lock lock(mutex_);
        auto it = index_.find(k);
        if (it == index_.end()) return std::nullopt;
        return master_[std::size_t(it->second)];
    }

    bool contains(QByteArrayView key) const {
        const std::string k = tableKey(key);
        std::shared_lock lock(mutex_);
        return index_.find(k) != index_.end();
    }

    int indexOf(QByteArrayView key) const {
        const std::string k = tableKey(key);
        std::shared_lock lock(mutex_);
        auto it = index_.find(k);
        return it == index_.end() ? -1 : it->second;
    }

    std::optional<T> at(int index) const {
        std::shared_lock lock(mutex_);
        if (index < 0 || std::size_t(index) >= master_.size()) return std::nullopt;
        return master_[std::size_t(index)];
    }

    // Copies of every record in insertion order.
    std::vector<T> snapshot() const {
        std::shared_lock lock(mutex_);
        return std::vector<T>(master_.begin(), master_.end());
    }

    // Visits every record under the shared lock; fn must not call back into the table.
    template <class Fn>
    void forEach(Fn&& fn) const {
        std::shared_lock lock(mutex_);
        for (const T& rec : master_) fn(rec);
    }

    std::size_t size() const {
        std::shared_lock lock(mutex_);
        return master_.size();
    }

    void clear() {
        std::unique_lock lock(mutex_);
        index_.clear();
        master_.clear();
    }

private:
    mutable std::shared_mutex mutex_;
    std::unordered_map<std::string, int, TableKeyHash, std::equal_to<>> index_;
    std::deque<T> master_;
};

}  // namespace pravex::data
