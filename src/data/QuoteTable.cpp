/*
 * Keeps one quote per normalised code in fixed slots that a single writer overwrites without
 * locking and any thread copies consistently. A code is trimmed, upper-cased and hashed, then
 * found by linear probing in a power-of-two index whose entries give the slot number for keys_ and
 * the 256-slot chunks. New codes and index growth happen only under the exclusive lock, which
 * readers share while they look up.
 */
#include "data/QuoteTable.h"

#include <cstddef>
#include <cstring>
#include <mutex>
#include <string_view>

namespace pravex::data {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::uint32_t hashOf(const char* key, std::size_t length) {
    const std::size_t h = std::hash<std::string_view>{}(std::string_view(key, length));
    // Folds the 64-bit hash into 32 bits so its high half still affects the probe start.
    return std::uint32_t(h ^ (std::uint64_t(h) >> 32));
}

constexpr std::size_t kVolumeOffset = offsetof(TQuoteRecord, Volume);

}  // namespace

QuoteTable::QuoteTable() : index_(1024) {}

QuoteTable::~QuoteTable() = default;

std::size_t QuoteTable::normalise(QByteArrayView code, char* out) {
    const char* p = code.data();
    std::size_t begin = 0, end = std::size_t(code.size());
    while (begin < end && blank(p[begin])) ++begin;
    while (end > begin && blank(p[end - 1])) --end;
    const std::size_t n = end - begin;
    // A code that is blank, or longer than kMaxKey after trimming, returns 0.
    if (n == 0 || n > kMaxKey) return 0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[begin + i]);
        out[i] = char(c);
        // Bytes 0x81–0xFE start a GBK character, and its trail byte is copied unchanged even when
        // it falls in a–z. Example: "  cu2405\t" becomes "CU2405", length 6.
        if (c >= 0x81 && c <= 0xFE && i + 1 < n) {
            ++i;  // lead byte: the trail byte is copied as it is
            out[i] = p[begin + i];
        } else if (c >= 'a' && c <= 'z') {
            out[i] = char(c - 'a' + 'A');
        }
    }
    return n;
}

int QuoteTable::find(const char* key, std::size_t length, std::uint32_t hash) const {
    const std::size_t mask = index_.size() - 1;
    // Linear probe; it stops because add keeps the index at most half full, so an empty entry
    // always exists.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const IndexEntry& e = index_[i];
        if (e.slot < 0) return -1;
        if (e.hash == hash) {
            const std::string& k = keys_[std::size_t(e.slot)];
            if (k.size() == length && std::memcmp(k.data(), key, length) == 0) return e.slot;
        }
    }
}

void QuoteTable::grow() {
    // Reinserts by stored hash, so no key is rehashed; this runs under add's exclusive lock.
    std::vector<IndexEntry> bigger(index_.size() * 2);
    const std::size_t mask = bigger.size() - 1;
    for (const IndexEntry& e : index_) {
        if (e.slot < 0) continue;
        std::size_t i = e.hash & mask;
        while (bigger[i].slot >= 0) i = (i + 1) & mask;
        bigger[i] = e;
    }
    index_.swap(bigger);
}

int QuoteTable::add(const char* key, std::size_t length, std::uint32_t hash) {
    const int n = int(keys_.size());
    // A new chunk starts at each multiple of 256 (n = 256 opens chunk 1); chunks never move, so
    // slot references stay valid.
    if ((std::size_t(n) >> kChunkShift) >= chunks_.size()) chunks_.push_back(std::make_unique<Slot[]>(std::size_t(1) << kChunkShift));
    keys_.emplace_back(key, length);
    // At size 1024, adding slot 512 gives 1026 > 1024 and doubles the index to 2048.
    if (std::size_t(n + 1) * 2 > index_.size()) grow();
    const std::size_t mask = index_.size() - 1;
    std::size_t i = hash & mask;
    while (index_[i].slot >= 0) i = (i + 1) & mask;
    index_[i] = IndexEntry{hash, n};
    count_.store(keys_.size(), std::memory_order_relaxed);
    return n;
}

void QuoteTable::write(Slot& s, const TQuoteRecord& quote) {
    // Zeroed so the padding past the record's size stays zero.
    std::uint64_t w[kWords] = {};
    std::memcpy(w, &quote, sizeof quote);
    const std::uint32_t seq = s.seq.load(std::memory_order_relaxed);
    // Odd marks a write in progress; the release fence keeps the words from showing before it.
    s.seq.store(seq + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    for (std::size_t i = 0; i < kWords; ++i) s.words[i].store(w[i], std::memory_order_relaxed);
    s.seq.store(seq + 2, std::memory_order_release);
}

void QuoteTable::read(const Slot& s, TQuoteRecord& out) {
    std::uint64_t w[kWords];
    for (;;) {
        const std::uint32_t before = s.seq.load(std::memory_order_acquire);
        if (before & 1u) continue;  // the writer is inside
        for (std::size_t i = 0; i < kWords; ++i) w[i] = s.words[i].load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        // An unchanged even sequence after the fence proves no write overlapped the copy.
        if (s.seq.load(std::memory_order_relaxed) == before) break;
    }
    std::memcpy(&out, w, sizeof out);
}

std::int32_t QuoteTable::storedVolume(const Slot& s) {
    // Only the writer asks, and it cannot race itself.
    const std::uint64_t w = s.words[kVolumeOffset / 8].load(std::memory_order_relaxed);
    const std::uint64_t next = s.words[kVolumeOffset / 8 + 1].load(std::memory_order_relaxed);
    unsigned char bytes[16];
    std::memcpy(bytes, &w, 8);
    std::memcpy(bytes + 8, &next, 8);
    std::int32_t v = 0;
    // The packed Volume can span two words, so both are joined; an offset of 13 would read bytes
    // 5–8.
    std::memcpy(&v, bytes + kVolumeOffset % 8, sizeof v);
    return v;
}

bool QuoteTable::store(QByteArrayView code, const TQuoteRecord& quote, bool unlessOlder) {
    char key[kMaxKey];
    const std::size_t n = normalise(code, key);
    if (n == 0) return false;
    const std::uint32_t h = hashOf(key, n);
    // The index changes only on this thread, so it is read here without the lock.
    const int found = find(key, n, h);
    if (found >= 0) {
        Slot& s = slot(found);
        std::int32_t volume = 0;
        std::memcpy(&volume, reinterpret_cast<const char*>(&quote) + kVolumeOffset, sizeof volume);
        // An equal stored volume still lets the new quote through.
        if (unlessOlder && storedVolume(s) > volume) return false;
        write(s, quote);
        return true;
    }
    std::unique_lock lock(mutex_);
    write(slot(add(key, n, h)), quote);  // readers find the code only with its first quote in place
    return true;
}

bool QuoteTable::put(QByteArrayView code, const TQuoteRecord& quote) { return store(code, quote, false); }

bool QuoteTable::putUnlessOlder(QByteArrayView code, const TQuoteRecord& quote) { return store(code, quote, true); }

std::optional<TQuoteRecord> QuoteTable::get(QByteArrayView code) const {
    char key[kMaxKey];
    const std::size_t n = normalise(code, key);
    if (n == 0) return std::nullopt;
    const std::uint32_t h = hashOf(key, n);
    // The shared lock keeps grow and chunk allocation out while find and read run.
    std::shared_lock lock(mutex_);
    const int found = find(key, n, h);
    if (found < 0) return std::nullopt;
    TQuoteRecord out;
    read(slot(found), out);
    return out;
}

std::size_t QuoteTable::size() const { return count_.load(std::memory_order_relaxed); }

}  // namespace pravex::data
