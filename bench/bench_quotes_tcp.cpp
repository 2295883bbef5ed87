// bench-libs: pravex_quotes pravex_session pravex_counter pravex_traderapi pravex_mdapi
// The quote page under the simulated market through TCP: every contract of
// the instrument table subscribed, the simulator pacing about 30,000 quotes
// a second; the GUI thread drains the refresh queue into the store and the
// board in front. Reports the GUI thread's busy fraction, the quotes that
// reached the board per second, the refresh queue's depth (sampled every
// 100 ms) and memory. (The simulator stamps quotes with its own market
// clock, so the push-to-board latency is measured in bench_quotes.)
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTime>
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/Gbk.h"
#include "counter/SimulatedCounter.h"
#include "data/BasicInfoImpl.h"
#include "quotes/QuotePage.h"
#include "quotes/QuoteSessionAdapters.h"
#include "quotes/StoreQuoteSource.h"
#include "session/CMdMode.h"
#include "session/RecordingPorts.h"
#include "session/TRCThreadManager.h"
#include "support/TempHome.h"

using namespace pravex;
using namespace pravex::quotes;

namespace {

double rssMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

double pct(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(double(v.size()) * p))];
}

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
    port.setQuoteHook([&](const QString&) { ++quotes; });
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
    page.grid().board(kBoardSelect).setVisible(1, 40);
    page.grid().LoadListBoard(kBoardSelect, entries);
    page.SetPage(0);
    md.ReqMySubMarketData(codes.join(',') + ',');
    page.SubscribeVisibleQuotes();
    sim.setMarketRunning(true);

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
            page.grid().board(kBoardSelect).takeDirty();  // the frame's repaint range
            busyNs += double(t.nsecsElapsed());
            if (sample.elapsed() >= 100) {
                depth.push_back(double(manager.Queue().Pending()));
                sample.restart();
            }
            QThread::usleep(200);
        }
        wallNs += double(wall.nsecsElapsed());
    }
    sim.setMarketRunning(false);
    state.counters["instruments"] = n;
    state.counters["quotes_per_s"] = double(quotes) / (wallNs / 1e9);
    state.counters["gui_busy"] = busyNs / wallNs;
    state.counters["queue_p50"] = pct(depth, 0.5);
    state.counters["queue_max"] = pct(depth, 1.0);
    state.counters["rss_mb"] = rssMb();
    md.DisconnectMd();
    sim.stop();
}
BENCHMARK(BM_SimulatedMarketThroughTcp)->Arg(30000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
