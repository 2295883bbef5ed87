// bench-libs: pravex_quotes pravex_quotes_ui pravex_session pravex_counter pravex_traderapi pravex_mdapi
// The quote page under the simulated market through TCP: every contract of
// the instrument table subscribed, the simulator pacing about 30,000 quotes
// a second; the GUI thread drains the refresh queue into the store and the
// board in front. Reports the GUI thread's busy fraction, the quotes that
// reached the board per second, the refresh queue's depth (sampled every
// 100 ms) and memory. The push-to-board latency comes from probes: a side
// thread moves one visible contract to its up or down limit in turn (a price
// the random walk cannot reach from the other limit) and the GUI thread
// takes the time when that price has been written into the board's row.
// The second run puts the board tabs on screen (offscreen platform): the
// model repaints once per 16 ms frame, painting included in the busy time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTime>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "BenchFigures.h"
#include "base/Gbk.h"
#include "counter/SimulatedCounter.h"
#include "data/BasicInfoImpl.h"
#include "quotes/QuotePage.h"
#include "quotes/QuoteSessionAdapters.h"
#include "quotes/StoreQuoteSource.h"
#include "quotes/ui/QuoteBoardsWidget.h"
#include "session/CMdMode.h"
#include "session/RecordingPorts.h"
#include "session/TRCThreadManager.h"
#include "support/TempHome.h"

using namespace pravex;
using namespace pravex::quotes;

namespace {

using bench::pct;
using bench::rssMb;

void BM_SimulatedMarketThroughTcp(benchmark::State& state) {
    pravex::test::TempHome home;
    counter::CounterConfig cfg;
    cfg.tradeDate = 20260105;
    cfg.database = QStringLiteral(":memory:");
    const int target = int(state.range(0));
    counter::InstrumentTable table = counter::InstrumentTable::buildDefault(20260105);
    const int n = int(table.all().size());
    cfg.quoteIntervalMs = std::max(1, n * 1000 / target);
    counter::SimulatedCounter sim(cfg, home.path(), nullptr, table);
    QString error;
    if (!sim.start(&error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    data::TBasicInfo_Impl store;
    QStringList codes;
    for (const counter::Instrument& i : table.all()) {
        data::TContractRecord c;
        std::memset(&c, 0, sizeof c);
        setField(c.ExchType, i.exchange);
        setField(c.ContractCode, i.code);
        c.ProductKind = i.code.contains('&') ? '8' : '1';
        c.PriceTick = i.tick;
        store.AddFutuContract(c);
        codes.append(i.code);
    }
    StoreQuoteSource source(store);
    session::RecordingPorts ports;
    ports.quiet = true;
    session::SessionPorts p = ports.ports();
    struct Sub final : IQuoteSubscriber {
        session::CMdMode* md = nullptr;
        bool IsMdConnected() const override { return md && md->IsMdConnected(); }
        void ReqSubMarketData(const QString& s, const QString& c) override { md->ReqSubMarketData(s, c); }
    } sub;
    QuotePage page(source, sub, SystemClock::instance());
    QuoteGridPort port(page, p.grids);
    std::int64_t quotes = 0;
    // The probe: contract, target price and the time it was asked for.
    QString probeCode;
    std::atomic<double> probeTarget{0};
    std::atomic<std::int64_t> probeStartNs{0};
    std::atomic<bool> probePending{false};
    std::vector<double> latencyUs;
    const auto nowNs = [] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    port.setQuoteHook([&](const QString& code) {
        ++quotes;
        if (!probePending.load() || code != probeCode) return;
        const auto q = store.GetMarketDataInfo(toGbk(code), true);
        if (!q || std::fabs(q->LastPrice - probeTarget.load()) > 1e-6) return;
        // Written into the row by now: the hook runs after the board update.
        latencyUs.push_back(double(nowNs() - probeStartNs.load()) / 1000.0);
        probePending = false;
    });
    p.grids = &port;
    session::TRCThreadManager manager(store, p, {[] { return QString(); }, [] { return 20260105; }});
    manager.CreateThreads();
    manager.SetReady(true);
    session::CMdMode md(p, &manager.Queue(), session::CMdMode::Options{});
    sub.md = &md;
    md.SetFrontAddress(sim.mdAddress());
    md.ConnectMD();
    QElapsedTimer wait;
    wait.start();
    while (!md.IsMdConnected() && wait.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::vector<ListEntry> entries;
    for (const QString& c : codes)
        if (!c.contains('&')) entries.push_back({c, c});
    const bool onScreen = state.range(1) != 0;
    std::unique_ptr<ui::QuoteBoardsWidget> boards;
    page.grid().board(kBoardSelect).setVisible(1, 40);
    page.grid().LoadListBoard(kBoardSelect, entries);
    page.SetPage(0);
    if (onScreen) {
        boards = std::make_unique<ui::QuoteBoardsWidget>(page);
        boards->resize(1000, 40 * 20 + 60);
        boards->show();
        boards->reloadBoard(kBoardSelect);
        QCoreApplication::processEvents();
    }
    md.ReqMySubMarketData(codes.join(',') + ',');
    page.SubscribeVisibleQuotes();
    probeCode = page.grid().board(kBoardSelect).codeOfRow(1);
    const counter::Instrument probe = sim.engine().instrument(probeCode);
    sim.setMarketRunning(true);
    std::atomic<bool> probing{true};
    std::thread prober([&] {
        bool up = true;
        while (probing) {
            const auto q = sim.engine().quote(probeCode);
            if (!q) break;
            const double target = probe.roundToTick(up ? q->upLimit : q->downLimit);
            probeTarget = target;
            probeStartNs = nowNs();
            probePending = true;
            sim.movePrice(probeCode, target);
            for (int i = 0; i < 50 && probePending && probing; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(4));
            probePending = false;  // lost or late: the next probe starts afresh
            up = !up;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });

    std::vector<double> depth;
    double busyNs = 0, wallNs = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        QElapsedTimer sample;
        sample.start();
        while (wall.elapsed() < 3000) {
            QElapsedTimer t;
            t.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            // Without widgets the frame's repaint range is taken here.
            if (!onScreen) page.grid().board(kBoardSelect).takeDirty();
            busyNs += double(t.nsecsElapsed());
            if (sample.elapsed() >= 100) {
                depth.push_back(double(manager.Queue().Pending()));
                sample.restart();
            }
            QThread::usleep(200);
        }
        wallNs += double(wall.nsecsElapsed());
    }
    probing = false;
    prober.join();
    sim.setMarketRunning(false);
    state.counters["instruments"] = n;
    state.counters["rows_visible"] = page.grid().board(kBoardSelect).visibleRows();
    state.counters["probes"] = double(latencyUs.size());
    state.counters["latency_p50_us"] = pct(latencyUs, 0.5);
    state.counters["latency_p99_us"] = pct(latencyUs, 0.99);
    state.counters["quotes_per_s"] = double(quotes) / (wallNs / 1e9);
    state.counters["gui_busy"] = busyNs / wallNs;
    state.counters["queue_p50"] = pct(depth, 0.5);
    state.counters["queue_max"] = pct(depth, 1.0);
    state.counters["rss_mb"] = rssMb();
    md.DisconnectMd();
    sim.stop();
}
BENCHMARK(BM_SimulatedMarketThroughTcp)
    ->ArgNames({"quotes_per_s_asked", "on_screen"})
    ->Args({30000, 0})
    ->Args({30000, 1})
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
