#pragma once
// THashTable: a string-keyed table with a fixed number of buckets, each an
// ordered array of nodes under its own lock, plus a master list of the values
// in insertion order (how callers enumerate the table).
//
// Keys are GBK byte strings; unless the table is case-sensitive they are
// upper-cased (ASCII letters only) before hashing and comparing.
//
// Ownership and threads:
//  - Values are held by shared_ptr. Replacing a key's value, Clear and the
//    destructor drop the table's reference only; a reader that got the value
//    from Get or Values keeps it alive, so nothing is freed under a reader.
//  - Lookups and inserts lock only their bucket (and hold the table lock
//    shared); appends to the master list are serialised by the master-list
//    lock (table, bucket, then master lock; never the other way round).
//    Clear holds the table lock exclusively, so it never runs while another
//    thread is inside the table.
//  - Values are meant to be replaced, not changed in place. When a caller
//    must change one in place it uses Modify, and readers that may race with
//    it read through GetCopy; both run under the bucket's lock.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/containers/HashKey.h"

namespace pravex {

template <typename V>
class THashTable {
public:
    explicit THashTable(std::size_t bucketCount, HashFunction hash = {}, bool caseSensitive = false)
        : hash_(hash ? std::move(hash) : HashFunction(defaultHashBucket)), caseSensitive_(caseSensitive) {
        buckets_.reserve(bucketCount);
        for (std::size_t i = 0; i < bucketCount; ++i) buckets_.push_back(std::make_unique<Bucket>());
    }
    THashTable(const THashTable&) = delete;
    THashTable& operator=(const THashTable&) = delete;

    std::size_t BucketCount() const { return buckets_.size(); }
    bool CaseSensitive() const { return caseSensitive_; }
    // Number of distinct keys.
    std::size_t Count() const { return count_.load(); }

    // Stores value under key (replacing an existing value). False for a null
    // value or an unusable key.
    bool Add(std::string_view key, std::shared_ptr<V> value) {
        if (!value) return false;
        const std::string k = normalise(key);
        std::shared_lock tableLock(tableMutex_);
        Bucket* bucket = bucketFor(k);
        if (!bucket) return false;
        std::lock_guard bucketLock(bucket->mutex);
        const auto [pos, found] = search(*bucket, k);
        if (found) {
            Node& node = bucket->nodes[pos];
            std::shared_ptr<V> old;
            {
                std::lock_guard masterLock(masterMutex_);
                old = std::exchange(master_[std::size_t(node.masterIndex)], value);
            }
            node.value = std::move(value);
            return true;  // `old` goes out of scope here; readers holding it keep it
        }
        int index;
        {
            std::lock_guard masterLock(masterMutex_);
            index = int(master_.size());
            master_.push_back(value);
        }
        bucket->nodes.insert(bucket->nodes.begin() + std::ptrdiff_t(pos), Node{index, k, std::move(value)});
        count_.fetch_add(1);
        return true;
    }

    bool Add(std::string_view key, V value) { return Add(key, std::make_shared<V>(std::move(value))); }

    std::shared_ptr<V> Get(std::string_view key) const {
        const std::string k = normalise(key);
        std::shared_lock tableLock(tableMutex_);
        const Bucket* bucket = bucketFor(k);
        if (!bucket) return nullptr;
        std::lock_guard lock(bucket->mutex);
        const auto [pos, found] = search(*bucket, k);
        return found ? bucket->nodes[pos].value : nullptr;
    }

    // A copy of the value taken under the bucket's lock.
    std::optional<V> GetCopy(std::string_view key) const {
        const std::string k = normalise(key);
        std::shared_lock tableLock(tableMutex_);
        const Bucket* bucket = bucketFor(k);
        if (!bucket) return std::nullopt;
        std::lock_guard lock(bucket->mutex);
        const auto [pos, found] = search(*bucket, k);
        if (!found) return std::nullopt;
        return *bucket->nodes[pos].value;
    }

    // Runs f(V&) on the value under the bucket's lock; false when absent.
    template <typename F>
    bool Modify(std::string_view key, F&& f) {
        const std::string k = normalise(key);
        std::shared_lock tableLock(tableMutex_);
        Bucket* bucket = bucketFor(k);
        if (!bucket) return false;
        std::lock_guard lock(bucket->mutex);
        const auto [pos, found] = search(*bucket, k);
        if (!found) return false;
        f(*bucket->nodes[pos].value);
        return true;
    }

    // Position of the key's value in the master list, or -1.
    int IndexOf(std::string_view key) const {
        const std::string k = normalise(key);
        std::shared_lock tableLock(tableMutex_);
        const Bucket* bucket = bucketFor(k);
        if (!bucket) return -1;
        std::lock_guard lock(bucket->mutex);
        const auto [pos, found] = search(*bucket, k);
        return found ? bucket->nodes[pos].masterIndex : -1;
    }

    // The master list: every value in insertion order (a snapshot).
    std::vector<std::shared_ptr<V>> Values() const {
        std::lock_guard lock(masterMutex_);
        return master_;
    }

    std::shared_ptr<V> ValueAt(std::size_t index) const {
        std::lock_guard lock(masterMutex_);
        return index < master_.size() ? master_[index] : nullptr;
    }

    std::size_t MasterCount() const {
        std::lock_guard lock(masterMutex_);
        return master_.size();
    }

    // Drops every value; the next new key gets master index 0.
    void Clear() {
        std::vector<std::shared_ptr<V>> dropped;
        std::unique_lock tableLock(tableMutex_);
        {
            std::lock_guard masterLock(masterMutex_);
            dropped.swap(master_);
        }
        for (auto& b : buckets_) b->nodes.clear();
        count_.store(0);
        tableLock.unlock();  // values are released after the lock
    }

private:
    struct Node {
        int masterIndex;
        std::string key;
        std::shared_ptr<V> value;
    };
    struct Bucket {
        mutable std::mutex mutex;
        std::vector<Node> nodes;  // sorted by key, byte-wise
    };

    std::string normalise(std::string_view key) const {
        return caseSensitive_ ? std::string(key) : upperCaseGbkKey(key);
    }

    Bucket* bucketFor(const std::string& key) const {
        const std::uint64_t index = hash_(key, buckets_.size());
        return index < buckets_.size() ? buckets_[std::size_t(index)].get() : nullptr;
    }

    // Binary search: the found position, or the insertion position.
    static std::pair<std::size_t, bool> search(const Bucket& bucket, const std::string& key) {
        auto it = std::lower_bound(bucket.nodes.begin(), bucket.nodes.end(), key,
                                   [](const Node& n, const std::string& k) { return n.key < k; });
        const std::size_t pos = std::size_t(it - bucket.nodes.begin());
        return {pos, it != bucket.nodes.end() && it->key == key};
    }

    HashFunction hash_;
    bool caseSensitive_;
    std::vector<std::unique_ptr<Bucket>> buckets_;
    mutable std::shared_mutex tableMutex_;
    mutable std::mutex masterMutex_;
    std::vector<std::shared_ptr<V>> master_;
    std::atomic<std::size_t> count_{0};
};

}  // namespace pravex
