// The store's quote table: how codes are matched, the snapshot rule, and
// readers on other threads while the one writer stores and adds codes.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "data/QuoteTable.h"
#include "data/StoreText.h"

namespace pravex::data {
namespace {

TQuoteRecord quote(QByteArrayView code, double last, std::int32_t volume = 0) {
    TQuoteRecord q;
    // The whole record is zeroed first, so bytes that are not written are defined. The code is
    // also stored in the record's own ContractCode.
    std::memset(static_cast<void*>(&q), 0, sizeof q);
    putField(q.ContractCode, code);
    q.LastPrice = last;
    q.Volume = volume;
    return q;
}

// Returns -1 for a missing quote, so a failed lookup cannot equal any price these tests store.
double lastOf(const std::optional<TQuoteRecord>& q) { return q ? double(q->LastPrice) : -1; }

TEST(QuoteTable, CodesMatchTrimmedAndWithoutRegardToAsciiCase) {
    struct Case {
        const char* stored;
        const char* asked;
        bool found;
    };
    // "\xB0\x61" is a GBK character whose trail byte is "a": it must not
    // match "\xB0\x41" (upper-casing would make it another character).
    const Case cases[] = {
        {"cu2605", "cu2605", true},
        {"cu2605", "CU2605", true},
        {"CU2605", "cu2605", true},
        {" cu2605 ", "cu2605", true},
        {"cu2605", "\tcu2605\r\n", true},
        {"cu2605", "cu2606", false},
        {"cu2605", "cu260", false},
        {"SP c2605&c2609", "sp C2605&C2609", true},
        {"\xB0\x61x", "\xB0\x61X", true},
        {"\xB0\x61x", "\xB0\x41x", false},
    };
    // Each case uses a fresh table and sees only its own code. The cases show surrounding spaces,
    // tabs and CR/LF being trimmed and ASCII letters compared without regard to case. A prefix
    // such as "cu260" does not match "cu2605".
    for (const Case& c : cases) {
        QuoteTable table;
        ASSERT_TRUE(table.put(QByteArrayView(c.stored), quote(c.stored, 7)));
        EXPECT_EQ(table.get(QByteArrayView(c.asked)).has_value(), c.found) << c.stored << " / " << c.asked;
    }
}

// put refuses empty and whitespace-only codes, and also a code one byte longer than kMaxKey. A
// code of exactly kMaxKey bytes is accepted, so the table ends with one entry.
TEST(QuoteTable, BlankOrTooLongCodesAreNeitherStoredNorFound) {
    QuoteTable table;
    EXPECT_FALSE(table.put(QByteArrayView(""), quote("", 1)));
    EXPECT_FALSE(table.put(QByteArrayView("  \t "), quote("", 1)));
    const QByteArray tooLong(int(QuoteTable::kMaxKey) + 1, 'a');
    EXPECT_FALSE(table.put(tooLong, quote("x", 1)));
    const QByteArray longest(int(QuoteTable::kMaxKey), 'a');
    EXPECT_TRUE(table.put(longest, quote("x", 2)));
    EXPECT_EQ(lastOf(table.get(longest)), 2);
    EXPECT_FALSE(table.get(QByteArrayView("")).has_value());
    EXPECT_EQ(table.size(), 1u);
}

TEST(QuoteTable, ALaterPutReplacesAndAnOlderSnapshotIsDropped) {
    struct Step {
        const char* what;
        bool snapshot;
        double last;
        std::int32_t volume;
        bool kept;
        double shown;  // LastPrice afterwards
    };
    const Step steps[] = {
        {"first snapshot of a new code", true, 10, 50, true, 10},
        {"push", false, 11, 40, true, 11},           // a push is never compared
        {"older snapshot", true, 9, 39, false, 11},
        {"snapshot as new as the push", true, 12, 40, true, 12},
        {"newer snapshot", true, 13, 60, true, 13},
    };
    // The steps share one table and code. The steps treat Volume as the measure of age: a snapshot
    // with 39 after a push with 40 is dropped, while an equal 40 is kept.
    QuoteTable table;
    for (const Step& s : steps) {
        const TQuoteRecord q = quote("m2605", s.last, s.volume);
        const bool kept = s.snapshot ? table.putUnlessOlder(QByteArrayView("m2605"), q) : table.put(QByteArrayView("m2605"), q);
        EXPECT_EQ(kept, s.kept) << s.what;
        EXPECT_EQ(lastOf(table.get(QByteArrayView("m2605"))), s.shown) << s.what;
    }
    EXPECT_EQ(table.size(), 1u);
}

// Every word of a quote is derived from one number, so a copy mixing two
// writes shows. The writer also adds new codes all the time, so the index
// grows under the readers.
TEST(QuoteTable, ReadersNeverSeeHalfOfTwoQuotesWhileCodesAreAdded) {
    constexpr int kHot = 8, kNewCodes = 20000;
    auto code = [](int i) { return QByteArray("c") + QByteArray::number(i); };
    auto fill = [&](int i, std::int64_t n) {
        TQuoteRecord q;
        // Every byte is filled with n & 0x7F, so Reserved3 also carries the write's number
        // alongside the four numeric fields.
        std::memset(static_cast<void*>(&q), int(n & 0x7F), sizeof q);
        putField(q.ContractCode, code(i));
        q.Volume = std::int32_t(n);
        q.LastPrice = double(n);
        q.BidPrice1 = double(n) - 1;
        q.AskPrice1 = double(n) + 1;
        return q;
    };
    // Checks the four numeric fields against Volume and every byte of Reserved3 against its low
    // seven bits. A copy mixing bytes from two writes with different n then fails.
    auto whole = [](const TQuoteRecord& q) {
        const std::int64_t n = q.Volume;
        const double last = q.LastPrice, bid = q.BidPrice1, ask = q.AskPrice1;
        const auto* bytes = reinterpret_cast<const unsigned char*>(&q.Reserved3);
        for (std::size_t i = 0; i < sizeof q.Reserved3; ++i)
            if (bytes[i] != (n & 0x7F)) return false;
        return last == double(n) && bid == double(n) - 1 && ask == double(n) + 1;
    };
    QuoteTable table;
    for (int i = 0; i < kHot; ++i) table.put(code(i), fill(i, 0));
    std::atomic<bool> done{false};
    std::atomic<long> torn{0}, reads{0};
    std::atomic<int> started{0};
    auto reader = [&] {
        bool first = true;
        // The first pass runs even if done is already set. started counts readers that have
        // finished one full pass, so the writer begins only once both readers are reading.
        while (first || !done.load()) {
            for (int i = 0; i < kHot; ++i) {
                const std::optional<TQuoteRecord> q = table.get(code(i));
                // A missing hot code also counts as torn, since all eight were put before the
                // readers started.
                if (!q || !whole(*q)) ++torn;
                ++reads;
            }
            if (first) ++started;
            first = false;
        }
    };
    std::thread r1(reader), r2(reader);
    while (started.load() < 2) std::this_thread::yield();
    // Each round rewrites one hot code and adds the new code kHot + n. The table therefore ends
    // with 8 + 20000 entries.
    for (int n = 1; n <= kNewCodes; ++n) {
        table.put(code(n % kHot), fill(n % kHot, n));
        table.put(code(kHot + n), fill(kHot + n, n));
    }
    done = true;
    r1.join();
    r2.join();
    EXPECT_EQ(torn.load(), 0) << "of " << reads.load() << " reads";
    EXPECT_EQ(table.size(), std::size_t(kHot + kNewCodes));
    // Checks every 997th new code: each was written once with n, so its LastPrice must read back
    // as n.
    for (int n = 1; n <= kNewCodes; n += 997) EXPECT_EQ(lastOf(table.get(code(kHot + n))), double(n));
}

}  // namespace
}  // namespace pravex::data
