// bench-libs: pravex_i18n
// Lookups used per grid cell: the translation lookup of code texts (kind 2)
// and messages (kind 0), hit and miss, active and inactive. The counter
// "allocs" is heap allocations (malloc calls) per lookup (0 expected on the hot path).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>

#include "i18n/LanguagePack.h"
#include "i18n/Translation.h"
#include "support/TempHome.h"

#include "CountingMalloc.h"

namespace {

using namespace pravex::i18n;

// Function-local static, so the English pack is read from the source tree's locales directory
// once, on the first call, and every benchmark then shares it. Each benchmark calls this before
// run(), so loading and its allocations stay out of the timing and the allocation count.
const Translator& english() {
    static const Translator t(kEnglish,
                              LanguagePack::loadFile(pravex::test::sourceDir() + "/locales/" + packFileName(kEnglish)));
    return t;
}

template <typename F>
void run(benchmark::State& state, F&& lookup) {
    // Allocations are counted across the whole loop. kAvgIterations divides the total by the
    // iteration count, so 3 allocations over 1,000,000 lookups report 0.000003.
    const long before = pravex::bench::allocationCount();
    // DoNotOptimize keeps the returned value alive so the compiler cannot drop the lookup.
    for (auto _ : state) benchmark::DoNotOptimize(lookup());
    state.counters["allocs"] =
        benchmark::Counter(double(pravex::bench::allocationCount() - before), benchmark::Counter::kAvgIterations);
}

// Grid cells hold the texts as QStrings already (store fields decoded once).
const QString kStatus = QStringLiteral("部成待撤");
// The leading blank is deliberate: BM_DictHitLeadingBlank times the lookup of a text that starts
// with a space.
const QString kDirection = QStringLiteral(" 卖出");
const QString kUnknown = QStringLiteral("无此文字");
const QString kMessage = QStringLiteral("可用资金不足");

void BM_DictHit(benchmark::State& s) {
    const Translator& t = english();
    // Only this benchmark checks that the pack loaded. SkipWithError before the loop makes the
    // loop run no iterations.
    if (!t.active()) s.SkipWithError("English pack not found");
    run(s, [&] { return t.GetTransInfo(kStatus, kTransDict); });
}
void BM_DictHitLeadingBlank(benchmark::State& s) {
    const Translator& t = english();
    run(s, [&] { return t.GetTransInfo(kDirection, kTransDict); });
}
void BM_DictMiss(benchmark::State& s) {
    const Translator& t = english();
    run(s, [&] { return t.GetTransInfo(kUnknown, kTransDict); });
}
void BM_MessageHit(benchmark::State& s) {
    const Translator& t = english();
    run(s, [&] { return t.GetTransInfo(kMessage, kTransMsg); });
}
// Same text and kind as BM_DictHit but through find, so the two figures differ only in the call
// used.
void BM_FindPointer(benchmark::State& s) {
    const Translator& t = english();
    run(s, [&] { return t.find(kStatus, kTransDict); });
}
void BM_Inactive(benchmark::State& s) {
    // A default-constructed translator without a pack is the inactive case. It is static, so it is
    // built once.
    static const Translator chinese;
    run(s, [&] { return chinese.GetTransInfo(kStatus, kTransDict); });
}
void BM_ProcessWide(benchmark::State& s) {
    // Installs a shared copy of the English translator process-wide each time the benchmark
    // function runs, so the free pravex::GetTransInfo below has a translator to use.
    Translator::install(std::make_shared<const Translator>(english()));
    run(s, [&] { return pravex::GetTransInfo(kStatus, kTransDict); });
}
void BM_ErrorNumber(benchmark::State& s) {
    const Translator& t = english();
    const QString msg = QStringLiteral("可用资金不足[可用资金][100.50]");
    // The message carries bracketed fields after the text and is passed along with the error
    // number.
    run(s, [&] { return t.GetTransInfo(QStringLiteral("330007"), kTransErrNo, msg); });
}
void BM_SelectCaption(benchmark::State& s) {
    const QString site = QStringLiteral("电信主站#Telecom Main");
    // Needs no translator: it picks a caption from a text that holds two names separated by '#'.
    run(s, [&] { return SelectCaptionByLanguage(site, kEnglish); });
}
void BM_FormKey(benchmark::State& s) {
    const Translator& t = english();
    const QString key = QStringLiteral("PravexClient.frmMain.cbbBillType.items[0]");
    const QString def = QStringLiteral("日账单");
    run(s, [&] { return t.GetTransByKey(key, def); });
}
void BM_BillLine(benchmark::State& s) {
    const Translator& t = english();
    const QString line = QStringLiteral("|上海交易所| cu2401 | 买 | 投机 | 开仓 | 5 | 75000.00 | 人民币 |");
    run(s, [&] { return t.TranslateBillText(line); });
}

}  // namespace

BENCHMARK(BM_DictHit);
BENCHMARK(BM_DictHitLeadingBlank);
BENCHMARK(BM_DictMiss);
BENCHMARK(BM_MessageHit);
BENCHMARK(BM_FindPointer);
BENCHMARK(BM_Inactive);
BENCHMARK(BM_ProcessWide);
BENCHMARK(BM_ErrorNumber);
BENCHMARK(BM_SelectCaption);
BENCHMARK(BM_FormKey);
BENCHMARK(BM_BillLine);

BENCHMARK_MAIN();
