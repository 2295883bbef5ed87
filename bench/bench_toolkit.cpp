// bench-libs: pravex_toolkit
// Toolkit formatters and dictionaries as the grids call them per cell: the
// allocation-free "...To" forms, the dictionaries, field splitting and record
// splitting. Each benchmark reports "allocs" = heap allocations per call
// (malloc/calloc/realloc are counted; 0 is the goal for the per-cell forms).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>

#include "base/TextScrambler.h"
#include "data/toolkit/BusinessToolKit.h"
#include "data/toolkit/NetUnpack.h"
#include "data/toolkit/ToolKit.h"

#include "CountingMalloc.h"

namespace {

using namespace pravex;

// Runs `f` per iteration and reports allocations per call.
template <typename F>
void run(benchmark::State& state, F&& f) {
    // Counts iterations, both to cycle the lambda's inputs and to divide the allocation total.
    long i = 0;
    const long before = pravex::bench::allocationCount();
    for (auto _ : state) {
        f(i);
        ++i;
    }
    // The counter difference over the loop divided by the iterations gives allocations per call,
    // e.g. 2000 allocations over 1000 iterations reports 2; the i ? i : 1 avoids dividing by zero
    // when no iteration ran.
    state.counters["allocs"] = benchmark::Counter(double(pravex::bench::allocationCount() - before) / double(i ? i : 1));
}

// Eight values, so i & 7 visits each in turn; they span negative, zero, fractional and large
// amounts.
const double kMoney[] = {-1234567.891, 0.0, 98765.4321, 12.5, 1e9 + 0.37, -0.004, 350000.0, 7.125};
// Prices with differing numbers of decimals, cycled the same way by i & 7.
const double kPrices[] = {3512.0, 3512.5, 0.1234, 105.25, 2.675, 68950.0, 0.0005, 4321.2};

// The TextBuf is reused across iterations, and DoNotOptimize on it keeps the write from being
// dropped.
void BM_FormatMoneyTo(benchmark::State& state) {
    TextBuf buf;
    run(state, [&](long i) {
        TToolKit::FormatMoneyTo(buf, kMoney[i & 7]);
        benchmark::DoNotOptimize(buf);
    });
}
BENCHMARK(BM_FormatMoneyTo);

// The QString-returning form, timed beside the To form so both costs and allocation counts can be
// compared.
void BM_FormatMoney_QString(benchmark::State& state) {
    run(state, [&](long i) { benchmark::DoNotOptimize(TToolKit::FormatMoney(kMoney[i & 7])); });
}
BENCHMARK(BM_FormatMoney_QString);

// Same eight prices as the next benchmark; only the decimals argument differs, -1 here and 2
// there.
void BM_FormatPriceTo_MaxDecimals(benchmark::State& state) {
    TextBuf buf;
    run(state, [&](long i) {
        TToolKit::FormatPriceTo(buf, kPrices[i & 7], -1);
        benchmark::DoNotOptimize(buf);
    });
}
BENCHMARK(BM_FormatPriceTo_MaxDecimals);

void BM_FormatPriceTo_TickDecimals(benchmark::State& state) {
    TextBuf buf;
    run(state, [&](long i) {
        TToolKit::FormatPriceTo(buf, kPrices[i & 7], 2);
        benchmark::DoNotOptimize(buf);
    });
}
BENCHMARK(BM_FormatPriceTo_TickDecimals);

// i * 37 grows every iteration, so the digit count of the volume rises over the run.
void BM_FormatVolumeTo(benchmark::State& state) {
    TextBuf buf;
    run(state, [&](long i) {
        TToolKit::FormatVolumeTo(buf, i * 37);
        benchmark::DoNotOptimize(buf);
    });
}
BENCHMARK(BM_FormatVolumeTo);

// i & 15 gives sixteen dates, 20240101 to 20240116.
void BM_FormatDateIntTo(benchmark::State& state) {
    TextBuf buf;
    run(state, [&](long i) {
        TToolKit::FormatDateIntTo(buf, 20240101 + int(i & 15));
        benchmark::DoNotOptimize(buf);
    });
}
BENCHMARK(BM_FormatDateIntTo);

// i & 63 gives 64 consecutive integers starting at 93000.
void BM_FormatTimeIntTo(benchmark::State& state) {
    TextBuf buf;
    run(state, [&](long i) {
        TToolKit::FormatTimeIntTo(buf, 93000 + int(i & 63));
        benchmark::DoNotOptimize(buf);
    });
}
BENCHMARK(BM_FormatTimeIntTo);

// i & 1 alternates the second argument between 0 and 1 while the first value cycles through
// kMoney.
void BM_RiskRatioTextTo(benchmark::State& state) {
    TextBuf buf;
    run(state, [&](long i) {
        TBusinessToolKit::RiskRatioTextTo(buf, i & 1, kMoney[i & 7], 1234567.0);
        benchmark::DoNotOptimize(buf);
    });
}
BENCHMARK(BM_RiskRatioTextTo);

// Sixteen codes, indexed by i & 15; each code goes to all four dictionaries, so allocs is the
// total of four lookups.
void BM_Dictionaries_StatusDirectionOffsetHedge(benchmark::State& state) {
    static const char codes[] = "0123456789BCDGWZ";
    run(state, [&](long i) {
        const char c = codes[i & 15];
        benchmark::DoNotOptimize(TBusinessToolKit::EntrustStatusText(c));
        benchmark::DoNotOptimize(TBusinessToolKit::DirectionText(c));
        benchmark::DoNotOptimize(TBusinessToolKit::OffsetText(c));
        benchmark::DoNotOptimize(TBusinessToolKit::HedgeText(c));
    });
}
BENCHMARK(BM_Dictionaries_StatusDirectionOffsetHedge);

void BM_ExchangeText_CodeToName(benchmark::State& state) {
    const QString codes[] = {QStringLiteral("F1"), QStringLiteral("F3"), QStringLiteral("F5"), QStringLiteral("F6")};
    run(state, [&](long i) { benchmark::DoNotOptimize(TBusinessToolKit::ExchangeText(codes[i & 3], true)); });
}
BENCHMARK(BM_ExchangeText_CodeToName);

// One text has a leading space, so padded and plain input are timed alternately.
void BM_DirectionCode_Reverse(benchmark::State& state) {
    const QString texts[] = {QStringLiteral("买入"), QStringLiteral(" 卖出")};
    run(state, [&](long i) { benchmark::DoNotOptimize(TBusinessToolKit::DirectionCode(texts[i & 1])); });
}
BENCHMARK(BM_DirectionCode_Reverse);

void BM_GetFieldView(benchmark::State& state) {
    const QString line = QStringLiteral("20240105093000123;rb2405;1;2;3512;5;0;09:30:00;;;A1;0;");
    // i % 12 picks fields 0 to 11, which include the two empty fields between consecutive
    // separators.
    run(state, [&](long i) { benchmark::DoNotOptimize(TToolKit::GetFieldView(line, int(i % 12), u";")); });
}
BENCHMARK(BM_GetFieldView);

void BM_NetUnpack_SiteRecord(benchmark::State& state) {
    const QByteArray record = "1,site-a,127.0.0.1,17001,127.0.0.1,17002,LoginSvr,0,1,0,0,1,,,,,,,,1";
    TNetUnpack unpack;
    run(state, [&](long) {
        // The length is set again from the record on every iteration before it is passed to
        // Unpack.
        int len = int(record.size());
        unpack.Unpack(record.constData(), len);
        benchmark::DoNotOptimize(unpack.Count());
    });
}
BENCHMARK(BM_NetUnpack_SiteRecord);

void BM_MoneyToChinese(benchmark::State& state) {
    run(state, [&](long i) { benchmark::DoNotOptimize(TToolKit::MoneyToChinese(kMoney[i & 7])); });
}
BENCHMARK(BM_MoneyToChinese);

void BM_TextScrambler_RoundTrip(benchmark::State& state) {
    const TextScrambler s;
    const QString plain = QStringLiteral("1101");
    // Times encode and decode together; allocs covers both calls.
    run(state, [&](long) { benchmark::DoNotOptimize(s.decode(s.encode(plain))); });
}
BENCHMARK(BM_TextScrambler_RoundTrip);

}  // namespace

BENCHMARK_MAIN();
