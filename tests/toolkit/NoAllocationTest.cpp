// The per-cell formatters and dictionaries must not touch the heap: the test
// executable counts every malloc, calloc and realloc (Qt's containers and
// operator new both end there). Sanitizer builds own malloc, so the check is
// skipped there.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>

#include "data/toolkit/BusinessToolKit.h"
#include "data/toolkit/ToolKit.h"

#if defined(__has_feature)  // clang names its sanitizers this way
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// Clang reports sanitizers through __has_feature. GCC instead defines the __SANITIZE_* macros
// tested below.
#define PRAVEX_SANITIZER_OWNS_MALLOC 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(PRAVEX_SANITIZER_OWNS_MALLOC)
// Under any of these sanitizers, counting is off and the malloc overrides below are not compiled.
#define PRAVEX_COUNT_ALLOCATIONS 0
#else
#define PRAVEX_COUNT_ALLOCATIONS 1
#endif

namespace {
// Each override bumps this counter with relaxed order. Only the difference between two loads is
// ever used.
std::atomic<long> g_allocations{0};
}

#if PRAVEX_COUNT_ALLOCATIONS
extern "C" {
// These are glibc's own allocator entry points. Forwarding to them, rather than to malloc, keeps
// the overrides from calling themselves.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);

// Each override counts one call and then forwards. free is not replaced, since only allocations
// are counted.
void* malloc(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
}
#endif

using pravex::TBusinessToolKit;
using pravex::TextBuf;
using pravex::TToolKit;

namespace {

// Runs f 100 times with i from 0 to 99 and returns how many allocation calls happened in that
// span. A result of 0 means not one call allocated.
template <typename F>
long allocationsOf(F&& f) {
    const long before = g_allocations.load();
    for (int i = 0; i < 100; ++i) f(i);
    return g_allocations.load() - before;
}

}  // namespace

TEST(NoAllocation, HotPathFormattersAndDictionaries) {
    if (!PRAVEX_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under a sanitizer";
    // buf is reused across all calls, so any growth of its storage would be counted too.
    TextBuf buf;
    // sink sums the output sizes and is checked at the end, so every result is used rather than
    // thrown away.
    long sink = 0;
    EXPECT_EQ(allocationsOf([&](int i) {
                  TToolKit::FormatMoneyTo(buf, -1234567.891 * i);
                  sink += long(buf.size());
              }),
              0);
    EXPECT_EQ(allocationsOf([&](int i) {
                  TToolKit::FormatPriceTo(buf, 3512.2 + i, -1);
                  sink += long(buf.size());
              }),
              0);
    EXPECT_EQ(allocationsOf([&](int i) {
                  TToolKit::FormatPriceTo(buf, 0.25 * i, 2);
                  sink += long(buf.size());
              }),
              0);
    EXPECT_EQ(allocationsOf([&](int i) {
                  TToolKit::FormatVolumeTo(buf, i * 7);
                  sink += long(buf.size());
              }),
              0);
    EXPECT_EQ(allocationsOf([&](int i) {
                  TToolKit::FormatDateIntTo(buf, 20240100 + i);
                  sink += long(buf.size());
              }),
              0);
    EXPECT_EQ(allocationsOf([&](int i) {
                  TToolKit::FormatTimeIntTo(buf, 93000 + i);
                  sink += long(buf.size());
              }),
              0);
    EXPECT_EQ(allocationsOf([&](int i) {
                  TBusinessToolKit::RiskRatioTextTo(buf, i % 2, 50.0 + i, 200.0);
                  sink += long(buf.size());
              }),
              0);

    // The 16 code characters are cycled by i % 16. Each dictionary lookup must return its text
    // without allocating.
    const char codes[] = "0123456789BCDGWZ";
    EXPECT_EQ(allocationsOf([&](int i) {
                  const char c = codes[i % 16];
                  sink += TBusinessToolKit::EntrustStatusText(c).size();
                  sink += TBusinessToolKit::DirectionText(c).size();
                  sink += TBusinessToolKit::OffsetText(c).size();
                  sink += TBusinessToolKit::HedgeText(c).size();
              }),
              0);
    const QString f3 = QStringLiteral("F3");
    EXPECT_EQ(allocationsOf([&](int) { sink += TBusinessToolKit::ExchangeText(f3, true).size(); }), 0);
    const QString line = QStringLiteral("a;b;c;d;e");
    // i % 6 reaches index 5, one past the five fields, so the out-of-range lookup is checked as
    // well.
    EXPECT_EQ(allocationsOf([&](int i) { sink += TToolKit::GetFieldView(line, i % 6, u";").size(); }), 0);
    EXPECT_GT(sink, 0);
    // The counter is live: the QString forms do allocate.
    EXPECT_GT(allocationsOf([&](int i) { sink += TToolKit::FormatMoney(i).size(); }), 0);
}
