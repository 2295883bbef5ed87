// bench-libs: pravex_session pravex_counter pravex_traderapi pravex_mdapi
// The refresh queue between the vendor threads and the GUI thread:
// callback-to-enqueue latency under paced pushes from two threads, the GUI
// thread's drain rate with store updates, and a simulator quote's way to
// the store over loopback, and the whole quote path from two producer
// threads' callbacks to the store.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <thread>
#include <vector>

#include "base/Gbk.h"
#include "counter/SimulatedCounter.h"
#include "data/BasicInfoImpl.h"
#include "session/CMdMode.h"
#include "session/CRefreshThd.h"
#include "session/CTraderMode.h"
#include "session/RecordingPorts.h"
#include "session/TRefreshHandlers.h"
#include "support/TempHome.h"
#include "vendor/records/KestrinRecords.h"

using namespace pravex;
using namespace pravex::session;

namespace {

double percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

// Two producer threads push order pushes through the trading session's
// callback at 10 000 per second each; the GUI thread drains into the store.
void BM_CallbackToEnqueue(benchmark::State& state) {
    pravex::test::TempHome home;
    data::TBasicInfo_Impl store;
    RecordingPorts ports;
    ports.quiet = true;
    TRefreshHandlers handlers(store, ports.ports(), {[] { return QStringLiteral("10001"); }, [] { return 20260105; }});
    CRefreshThd queue([&](const RefreshItem& item) { handlers.Handle(item); });
    CTraderMode::Options o;
    o.factory = [](const QByteArray&, int) -> IKestrinTraderApi* { return nullptr; };
    CTraderMode trader(ports.ports(), &store, &queue, o);

    constexpr int kPerThreadPerSecond = 10000;
    constexpr int kSeconds = 1;
    std::vector<double> all;
    for (auto _ : state) {
        std::atomic<int> running{2};
        std::vector<double> lat[2];
        auto produce = [&](int t) {
            CQhEntrustPushField push{};
            setField(push.FundAccount, QStringLiteral("10001"));
            setField(push.ContractCode, QStringLiteral("c2605"));
            push.Status = '2';
            const auto start = std::chrono::steady_clock::now();
            for (int n = 0; n < kPerThreadPerSecond * kSeconds; ++n) {
                std::this_thread::sleep_until(start + std::chrono::microseconds(n * 1'000'000 / kPerThreadPerSecond));
                push.EntrustNo = t * 1'000'000 + n % 2000;
                const auto t0 = std::chrono::steady_clock::now();
                trader.OnRtnFuncQhEntrustPush(&push);
                const auto t1 = std::chrono::steady_clock::now();
                lat[t].push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            }
            --running;
        };
        std::thread a(produce, 0), b(produce, 1);
        while (running > 0 || queue.Pending() > 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        a.join();
        b.join();
        all.insert(all.end(), lat[0].begin(), lat[0].end());
        all.insert(all.end(), lat[1].begin(), lat[1].end());
    }
    state.counters["p50_us"] = percentile(all, 0.50);
    state.counters["p99_us"] = percentile(all, 0.99);
    state.counters["pushes"] = double(all.size());
}
BENCHMARK(BM_CallbackToEnqueue)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The GUI thread's drain of queued single quotes into the store (1 000
// contracts), one batch per call as the scheduled drain runs it.
void BM_DrainQuotesIntoStore(benchmark::State& state) {
    pravex::test::TempHome home;
    data::TBasicInfo_Impl store;
    RecordingPorts ports;
    ports.quiet = true;
    TRefreshHandlers handlers(store, ports.ports(), {[] { return QStringLiteral("10001"); }, [] { return 20260105; }});
    CRefreshThd queue([&](const RefreshItem& item) { handlers.Handle(item); });
    std::vector<CKestrinSingleHqField> quotes(1000);
    for (int i = 0; i < 1000; ++i) {
        std::memset(&quotes[std::size_t(i)], 0, sizeof(CKestrinSingleHqField));
        setField(quotes[std::size_t(i)].ContractCode, QStringLiteral("zz%1").arg(i, 4, 10, QChar('0')));
        setField(quotes[std::size_t(i)].ExchType, QStringLiteral("F2"));
        quotes[std::size_t(i)].LastPrice = 2500 + i;
    }
    const int batch = int(state.range(0));
    std::int64_t items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int n = 0; n < batch; ++n) queue.AddBuffer(0, &quotes[std::size_t(n % 1000)], true);
        state.ResumeTiming();
        int done = 0;
        while (done < batch) done += queue.Drain(4096);
        items += done;
    }
    QCoreApplication::processEvents();  // the scheduled drains find nothing left
    state.SetItemsProcessed(items);
}
BENCHMARK(BM_DrainQuotesIntoStore)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same without the store: the queue's own cost per item (copy + hand-over).
void BM_QueueOnly(benchmark::State& state) {
    std::int64_t handled = 0;
    CRefreshThd queue([&](const RefreshItem&) { ++handled; });
    CKestrinSingleHqField q{};
    for (auto _ : state) {
        state.PauseTiming();
        for (int n = 0; n < 100000; ++n) queue.AddBuffer(0, &q, true);
        state.ResumeTiming();
        int done = 0;
        while (done < 100000) done += queue.Drain(4096);
    }
    QCoreApplication::processEvents();
    state.SetItemsProcessed(handled);
}
BENCHMARK(BM_QueueOnly)->Unit(benchmark::kMillisecond);

// Resident memory of the process in kB: now, and the peak since the last reset.
long statusKb(const char* field) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0) kb = std::atol(line + n + 1);
    std::fclose(f);
    return kb;
}
void resetPeakRss() {
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}
double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The whole refresh path of quotes: two producer threads call the market-data
// session's real callback (CMdMode::OnRtnSingleHq) as fast as they can, over
// 10,000 contracts; the GUI thread runs the queue's scheduled drains into the
// store. The clock stops when every quote has been handled. No plug-in is
// loaded (the plug-in ports say none is active, as the host does then).
void BM_QuotePipeline(benchmark::State& state) {
    pravex::test::TempHome home;
    constexpr int kContracts = 10000;
    const int perThread = int(state.range(0));
    std::vector<CKestrinSingleHqField> quotes(kContracts);
    for (int i = 0; i < kContracts; ++i) {
        CKestrinSingleHqField& q = quotes[std::size_t(i)];
        std::memset(&q, 0, sizeof q);
        setField(q.ContractCode, QStringLiteral("zz%1").arg(i, 5, 10, QChar('0')));
        setField(q.ExchType, QStringLiteral("F2"));
        q.LastPrice = 2500 + i % 100;
        q.Volume = 1;
    }
    double quotesPerSecond = 0, cpuSeconds = 0, guiCpuSeconds = 0, wallSeconds = 0;
    std::size_t peakDepth = 0;
    long peakRssKb = 0;
    for (auto _ : state) {
        data::TBasicInfo_Impl store;
        RecordingPorts ports;
        ports.quiet = true;
        ports.pluginsActive = false;  // no plug-in loaded
        TRefreshHandlers handlers(store, ports.ports(), {[] { return QString(); }, [] { return 20260105; }});
        std::int64_t handled = 0;
        CRefreshThd queue([&](const RefreshItem& item) {
            handlers.Handle(item);
            ++handled;
        });
        CMdMode md(ports.ports(), &queue, CMdMode::Options{});
        resetPeakRss();
        const long rssBefore = statusKb("VmRSS:");
        const double cpu0 = processCpuSeconds();
        const double gui0 = threadCpuSeconds();
        QElapsedTimer t;
        t.start();
        std::atomic<int> running{2};
        auto produce = [&](int thread) {
            CKestrinSingleHqField q;
            for (int n = 0; n < perThread; ++n) {
                // Each thread has its half of the market; prices move every round.
                q = quotes[std::size_t(thread * (kContracts / 2) + n % (kContracts / 2))];
                q.LastPrice += n / (kContracts / 2);
                md.OnRtnSingleHq(&q);
            }
            --running;
        };
        std::thread a(produce, 0), b(produce, 1);
        const std::int64_t total = 2 * std::int64_t(perThread);
        while (handled < total) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        a.join();
        b.join();
        wallSeconds = double(t.nsecsElapsed()) / 1e9;
        state.SetIterationTime(wallSeconds);
        cpuSeconds = processCpuSeconds() - cpu0;
        guiCpuSeconds = threadCpuSeconds() - gui0;
        quotesPerSecond = double(total) / wallSeconds;
        peakDepth = queue.PeakPending();
        peakRssKb = statusKb("VmHWM:") - rssBefore;
    }
    state.counters["quotes_per_s"] = quotesPerSecond;
    state.counters["process_cpu_s"] = cpuSeconds;
    state.counters["gui_cpu_s"] = guiCpuSeconds;
    state.counters["peak_depth"] = double(peakDepth);
    state.counters["peak_rss_growth_MB"] = double(peakRssKb) / 1024.0;
}
BENCHMARK(BM_QuotePipeline)->Arg(1000000)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// A quote moved in the simulator until it is in the store: counter, market-
// data front, loopback, client library, CMdMode callback, queue, GUI drain.
void BM_SimulatorQuoteToStore(benchmark::State& state) {
    pravex::test::TempHome home;
    counter::CounterConfig cfg;
    cfg.tradeDate = 20260105;
    cfg.quoteIntervalMs = 0;
    cfg.database = QStringLiteral(":memory:");
    counter::SimulatedCounter sim(cfg, home.path());
    QString error;
    if (!sim.start(&error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    data::TBasicInfo_Impl store;
    RecordingPorts ports;
    ports.quiet = true;
    TRefreshHandlers handlers(store, ports.ports(), {[] { return QString(); }, [] { return 20260105; }});
    CRefreshThd queue([&](const RefreshItem& item) { handlers.Handle(item); });
    CMdMode md(ports.ports(), &queue, CMdMode::Options{});
    md.SetFrontAddress(sim.mdAddress());
    md.ConnectMD();
    QElapsedTimer wait;
    wait.start();
    while (!md.IsMdConnected() && wait.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const auto inst = *sim.engine().instruments().find(QStringLiteral("c2602"));
    md.ReqSubMarketData(inst.code + ",", "");
    std::vector<double> us;
    int step = 0;
    for (auto _ : state) {
        const double price = inst.preSettle + double((++step % 20) + 1) * inst.tick;
        QElapsedTimer t;
        t.start();
        sim.movePrice(inst.code, price);
        for (;;) {
            QCoreApplication::processEvents();
            auto q = store.GetMarketDataInfo(inst.code.toLatin1(), false);
            if (q && q->LastPrice == price) break;
            if (t.elapsed() > 2000) {
                state.SkipWithError("quote did not arrive");
                return;
            }
        }
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    state.counters["p50_us"] = percentile(us, 0.50);
    state.counters["p99_us"] = percentile(us, 0.99);
    md.DisconnectMd();
    sim.stop();
}
BENCHMARK(BM_SimulatorQuoteToStore)->Iterations(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
