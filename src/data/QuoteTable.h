#pragma once
// The store's quotes: one fixed slot per code, found through a flat
// open-addressing index of the normalised code bytes (blanks trimmed, ASCII
// letters upper-cased, GBK characters kept), so storing a quote builds no key
// object, allocates nothing and copies the record once.
//
// Threads: one writer thread, the GUI thread that applies the refresh queue,
// puts quotes. An existing code's slot is written without a lock: the writer
// raises the slot's sequence number to odd, writes, and raises it to even
// again; a reader that saw an odd number, or a different one after its copy,
// copies again, so it never returns half of two quotes. A code seen for the
// first time (once per contract) is added, and its first quote written, under
// the exclusive lock. Readers on any thread hold the shared lock while they
// look up and copy, so the index may grow under them safely. Records are
// never removed.
#include <QByteArrayView>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "data/StoreRecords.h"

namespace pravex::data {

class QuoteTable {
public:
    // Longest normalised code kept; combination codes are at most 128 bytes.
    static constexpr std::size_t kMaxKey = 160;

    QuoteTable();
    ~QuoteTable();
    QuoteTable(const QuoteTable&) = delete;
    QuoteTable& operator=(const QuoteTable&) = delete;

    // Stores the quote under the code; false when the code is blank or too
    // long. Writer thread.
    bool put(QByteArrayView code, const TQuoteRecord& quote);
    // The same, unless a quote is stored under the code that counts more
    // traded lots (the new one is then older, and false is returned).
    bool putUnlessOlder(QByteArrayView code, const TQuoteRecord& quote);

    // A copy of the code's quote. Any thread.
    std::optional<TQuoteRecord> get(QByteArrayView code) const;
    std::size_t size() const;

    // The code as it is looked up: trimmed of blanks, ASCII letters
    // upper-cased (a GBK trail byte is never changed). Writes at most kMaxKey
    // bytes to out and returns the length; 0 for a blank or too long code.
    static std::size_t normalise(QByteArrayView code, char* out);

private:
    static constexpr std::size_t kWords = (sizeof(TQuoteRecord) + 7) / 8;
    static constexpr std::size_t kChunkShift = 8;  // 256 slots per chunk
    struct Slot {
        std::atomic<std::uint32_t> seq{0};
        std::atomic<std::uint64_t> words[kWords];
    };
    struct IndexEntry {
        std::uint32_t hash = 0;
        std::int32_t slot = -1;  // -1: empty
    };

    bool store(QByteArrayView code, const TQuoteRecord& quote, bool unlessOlder);
    int find(const char* key, std::size_t length, std::uint32_t hash) const;
    int add(const char* key, std::size_t length, std::uint32_t hash);
    void grow();
    Slot& slot(int index) const { return chunks_[std::size_t(index) >> kChunkShift][std::size_t(index) & ((1u << kChunkShift) - 1)]; }
    static void write(Slot& slot, const TQuoteRecord& quote);
    static void read(const Slot& slot, TQuoteRecord& out);
    static std::int32_t storedVolume(const Slot& slot);

    mutable std::shared_mutex mutex_;
    std::vector<IndexEntry> index_;          // power-of-two size, at most half full
    std::vector<std::string> keys_;          // by slot
    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::atomic<std::size_t> count_{0};
};

}  // namespace pravex::data
