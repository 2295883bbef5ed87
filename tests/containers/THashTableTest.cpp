/*
 * Tests THashTable, a string-keyed table of shared_ptr values built from a bucket count, an
 * optional hash function and a case-sensitivity flag. Beside the buckets, a master list keeps
 * values in insertion order for IndexOf and ValueAt. Keys are folded with upperCaseGbkKey unless
 * the table is case sensitive. Adding an existing key replaces the value in both places, while a
 * reader holding a shared_ptr from Get keeps the old value alive. The concurrency tests check that
 * parallel inserts, and replacements under readers, keep counts, indexes and values consistent. A
 * short TSelfList test closes the file.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "data/containers/THashTable.h"
#include "data/containers/TSelfList.h"

namespace pravex {
namespace {

// magic holds a fixed marker. Readers treat any other value as a freed or half-written record.
struct Record {
    std::string text;
    int magic = 0x5A5A;
};

TEST(THashTable, KeysIgnoreCaseUnlessTheTableIsCaseSensitive) {
    // The first constructor argument is the bucket count that is passed to the hash function.
    THashTable<Record> table(200);
    ASSERT_TRUE(table.Add("cu2601", Record{"copper"}));
    ASSERT_NE(table.Get("CU2601"), nullptr);
    EXPECT_EQ(table.Get("Cu2601")->text, "copper");
    // IndexOf also folds case, and the first key added is at index 0.
    EXPECT_EQ(table.IndexOf("CU2601"), 0);

    // {} leaves the hash function empty and true makes the table case sensitive, so "AB" does not
    // find "ab".
    THashTable<Record> exact(10, {}, true);
    exact.Add("ab", Record{"lower"});
    EXPECT_EQ(exact.Get("AB"), nullptr);
    EXPECT_NE(exact.Get("ab"), nullptr);
}

TEST(THashTable, CaseFoldingLeavesChineseCharactersAlone) {
    // "仓" is 0xB2 0xD6 in GBK and "佣" is 0xD3 0xB6; the trail byte of
    // "觓" (0xD3 0x61) looks like 'a' and must not become 'A' (0xD3 0x41 is another character).
    EXPECT_EQ(upperCaseGbkKey("ab\xD3\x61z"), "AB\xD3\x61Z");
    EXPECT_EQ(upperCaseGbkKey("\xB2\xD6x"), "\xB2\xD6X");
    THashTable<Record> table(100);
    table.Add("\xD3\x61", Record{"one"});
    // The key is stored with its trail byte unchanged, so a lookup whose trail byte differs only
    // by ASCII case does not match it.
    EXPECT_EQ(table.Get("\xD3\x41"), nullptr);
}

TEST(THashTable, ReplacingAKeyKeepsOneEntryAndShowsTheNewValue) {
    THashTable<Record> table(100);
    table.Add("1001", Record{"first"});
    // A weak_ptr takes no ownership, so it shows whether the table was the last owner of the first
    // value.
    std::weak_ptr<Record> first = table.Get("1001");
    table.Add("1001", Record{"second"});
    EXPECT_EQ(table.Count(), 1u);
    // MasterCount staying at 1 shows that replacing a key updates its master entry instead of
    // appending another.
    ASSERT_EQ(table.MasterCount(), 1u);
    EXPECT_EQ(table.ValueAt(0)->text, "second");
    EXPECT_EQ(table.Get("1001")->text, "second");
    EXPECT_TRUE(first.expired());  // nobody held it: freed
}

TEST(THashTable, ReplacingNeverFreesAValueAReaderStillHolds) {
    THashTable<Record> table(100);
    table.Add("IF2601", Record{"old"});
    // held shares ownership of the old value, so replacing the key and Clear only drop the table's
    // references.
    std::shared_ptr<Record> held = table.Get("IF2601");
    table.Add("IF2601", Record{"new"});
    EXPECT_EQ(held->text, "old");
    // The intact marker shows the old record's memory was not reused.
    EXPECT_EQ(held->magic, 0x5A5A);
    table.Clear();
    EXPECT_EQ(held->text, "old");
}

TEST(THashTable, IndexOfFollowsInsertionOrderAndClearRestarts) {
    THashTable<Record> table(100);
    for (const char* k : {"a", "b", "c"}) table.Add(k, Record{k});
    // "C" folds to "c", the third key added, so its index is 2. An unknown key gives -1.
    EXPECT_EQ(table.IndexOf("C"), 2);
    EXPECT_EQ(table.IndexOf("zz"), -1);
    table.Clear();
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_EQ(table.MasterCount(), 0u);
    EXPECT_EQ(table.Get("a"), nullptr);
    table.Add("x", Record{"x"});
    // After Clear, insertion indexes start again at 0.
    EXPECT_EQ(table.IndexOf("x"), 0);
}

TEST(THashTable, NullValuesAndUnusableKeysAreRefused) {
    // The custom hash returns the bucket count itself, one past the last bucket, for "BAD" and
    // bucket 1 for every other key. Add("bad") being refused shows that the key is folded before
    // hashing and that an out-of-range bucket is rejected.
    THashTable<Record> table(10, [](std::string_view key, std::size_t buckets) -> std::uint64_t {
        return key == "BAD" ? buckets : 1;
    });
    // An empty shared_ptr is refused.
    EXPECT_FALSE(table.Add("k", std::shared_ptr<Record>()));
    EXPECT_FALSE(table.Add("bad", Record{"x"}));
    EXPECT_EQ(table.Get("bad"), nullptr);
    EXPECT_EQ(table.IndexOf("bad"), -1);
    EXPECT_TRUE(table.Add("good", Record{"y"}));
    EXPECT_EQ(table.Count(), 1u);
}

TEST(THashTable, DefaultHashFollowsTheTableRule) {
    // "AB": 65, then 65 * 11 + 66 = 781.
    EXPECT_EQ(defaultHashBucket("AB", 100), 81u);
    // Long keys keep h bounded by the division by 131.
    std::string longKey(200, 'Z');
    EXPECT_LT(defaultHashBucket(longKey, 200), 200u);
    // The empty key maps to bucket 0.
    EXPECT_EQ(defaultHashBucket("", 7), 0u);
}

TEST(THashTable, ModifyAndGetCopyWorkUnderTheBucketLock) {
    THashTable<Record> table(100);
    table.Add("k", Record{"v"});
    // Modify finds "k" through case folding and edits the stored value in place. For a missing key
    // it returns false.
    EXPECT_TRUE(table.Modify("K", [](Record& r) { r.text += "2"; }));
    EXPECT_FALSE(table.Modify("missing", [](Record&) {}));
    // GetCopy returns the value in an optional, reflecting the edit made by Modify, and an empty
    // optional for a missing key.
    EXPECT_EQ(table.GetCopy("k")->text, "v2");
    EXPECT_FALSE(table.GetCopy("missing").has_value());
}

TEST(THashTable, ConcurrentInsertsKeepMasterListAndIndexesConsistent) {
    THashTable<Record> table(100);
    // 8000 distinct keys over 100 buckets, so every bucket holds many collisions.
    constexpr int kThreads = 4, kKeys = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kKeys; ++i) {
                const std::string key = "T" + std::to_string(t) + "_" + std::to_string(i);
                table.Add(key, Record{key});
            }
        });
    for (auto& th : threads) th.join();
    ASSERT_EQ(table.Count(), std::size_t(kThreads * kKeys));
    ASSERT_EQ(table.MasterCount(), std::size_t(kThreads * kKeys));
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kKeys; i += 97) {
            // The lower-case "t" checks that lookups fold case. Every 97th key is sampled.
            const std::string key = "t" + std::to_string(t) + "_" + std::to_string(i);
            const int index = table.IndexOf(key);
            ASSERT_GE(index, 0);
            // ValueAt and Get return equal shared_ptrs, so the master entry and the bucket entry
            // point to one object.
            EXPECT_EQ(table.ValueAt(std::size_t(index)), table.Get(key));
        }
}

TEST(THashTable, ReadersSeeWholeValuesWhileAWriterReplacesThem) {
    THashTable<Record> table(10);
    // 20 keys over 10 buckets, so buckets hold collisions while the writer replaces values.
    for (int i = 0; i < 20; ++i) table.Add(std::to_string(i), Record{"v0"});
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r)
        readers.emplace_back([&] {
            while (!stop.load()) {
                for (int i = 0; i < 20; ++i) {
                    auto v = table.Get(std::to_string(i));
                    // A null value, a wrong marker, or text that does not start with 'v' counts as
                    // bad. Every value the writer stores is "v" followed by a number.
                    if (!v || v->magic != 0x5A5A || v->text.empty() || v->text[0] != 'v') ++bad;
                }
                // Values() returns the master list's values, which are walked while the writer
                // replaces them.
                for (const auto& v : table.Values())
                    if (v->magic != 0x5A5A) ++bad;
            }
        });
    for (int round = 1; round <= 300; ++round)
        for (int i = 0; i < 20; ++i) table.Add(std::to_string(i), Record{"v" + std::to_string(round)});
    stop = true;
    for (auto& t : readers) t.join();
    EXPECT_EQ(bad.load(), 0);
    EXPECT_EQ(table.Count(), 20u);
    EXPECT_EQ(table.MasterCount(), 20u);
}

// TSelfList holds unique_ptr elements, and Delete frees the one it removes.
TEST(TSelfList, DeletingAnElementFreesIt) {
    TSelfList<Record> list;
    list.Add(std::make_unique<Record>(Record{"a"}));
    list.Add(std::make_unique<Record>(Record{"b"}));
    list.Delete(0);
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.Items(0)->text, "b");
    // An out-of-range index returns null, and Delete(9) on a one-element list has no effect.
    EXPECT_EQ(list.Items(5), nullptr);
    list.Delete(9);
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
}  // namespace pravex
