// bench-libs: pravex_quotes
// The quote boards: quotes per second into a 1,000-row board with and
// without flashing, the push-to-board latency (store write, notification,
// row update and the frame's repaint range), and a scroll's resubscription.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/Gbk.h"
#include "data/BasicInfoImpl.h"
#include "quotes/QuotePage.h"
#include "quotes/StoreQuoteSource.h"

using namespace pravex;
using namespace pravex::quotes;

namespace {

constexpr int kRows = 1000;
constexpr int kVisible = 40;

struct NullSubscriber final : IQuoteSubscriber {
    int calls = 0;
    bool IsMdConnected() const override { return true; }
    void ReqSubMarketData(const QString&, const QString&) override { ++calls; }
};

QString CodeOf(int i) { return QStringLiteral("x%1").arg(2600 + i); }

struct Market {
    data::TBasicInfo_Impl store;
    StoreQuoteSource source{store};
    NullSubscriber sub;
    FakeClock clock;
    QuotePage page{source, sub, clock};
    std::vector<data::TQuoteRecord> quotes;

    explicit Market(bool flash) {
        for (int i = 0; i < kRows; ++i) {
            data::TContractRecord c;
            std::memset(&c, 0, sizeof c);
            setField(c.ExchType, QStringLiteral("F3"));
            setField(c.ContractCode, CodeOf(i));
            setField(c.ContractName, QStringLiteral("合约%1").arg(i));
            c.ProductKind = '1';
            c.PriceTick = 1;
            store.AddFutuContract(c);
        }
        page.grid().FillExchangeBoard(3);
        page.grid().setFlash({flash, 500, true});
        page.SetPage(3);
        page.SetVisibleRows(3, 1, kVisible);
        for (int i = 0; i < kRows; ++i) {
            data::TQuoteRecord q;
            std::memset(&q, 0, sizeof q);
            setField(q.ExchType, QStringLiteral("F3"));
            setField(q.ContractCode, CodeOf(i));
            q.PreSettlementPrice = 3000;
            q.UpLimitPrice = 3300;
            q.DownLimitPrice = 2700;
            quotes.push_back(q);
        }
    }
    // A new tick for quote i (prices, volumes and change move).
    data::TQuoteRecord& tick(int i, std::int64_t n) {
        data::TQuoteRecord& q = quotes[std::size_t(i)];
        q.LastPrice = 3000 + double(n % 50);
        q.BidPrice1 = q.LastPrice - 1;
        q.AskPrice1 = q.LastPrice + 1;
        q.BidVolume1 = int(n % 17) + 1;
        q.AskVolume1 = int(n % 13) + 1;
        q.Volume = int(n) + 1;
        q.OpenInterest = 10000 + int(n % 100);
        q.PriceChange = q.LastPrice - 3000;
        return q;
    }
};

// Every quote of the board, the visible ones included (4 % of the rows).
void BM_BoardQuotes(benchmark::State& state) {
    Market m(state.range(0) != 0);
    std::int64_t n = 0;
    for (auto _ : state) {
        const int i = int(n % kRows);
        m.page.grid().UpdateAdvPriceGrid(3, m.tick(i, n));
        if ((n & 511) == 0) m.page.grid().board(3).takeDirty();
        m.clock.advanceMs(1);
        ++n;
    }
    state.SetItemsProcessed(n);
    state.SetLabel(state.range(0) ? "flash on" : "flash off");
}
BENCHMARK(BM_BoardQuotes)->Arg(0)->Arg(1);

// Only quotes of visible rows: the cost of a row that is written.
void BM_VisibleRowQuotes(benchmark::State& state) {
    Market m(state.range(0) != 0);
    std::int64_t n = 0;
    for (auto _ : state) {
        m.page.grid().UpdateAdvPriceGrid(3, m.tick(int(n % kVisible), n));
        if ((n & 511) == 0) m.page.grid().board(3).takeDirty();
        m.clock.advanceMs(1);
        ++n;
    }
    state.SetItemsProcessed(n);
    state.SetLabel(state.range(0) ? "flash on" : "flash off");
}
BENCHMARK(BM_VisibleRowQuotes)->Arg(0)->Arg(1);

// Store write + kind-0 notification + row update + repaint range, per quote;
// p50/p99 over 20,000 quotes of visible rows.
void BM_PushToBoardLatency(benchmark::State& state) {
    Market m(true);
    std::vector<double> ns;
    ns.reserve(20000);
    std::int64_t n = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        ns.clear();
        for (int k = 0; k < 20000; ++k, ++n) {
            const int i = int(n % kVisible);
            t.start();
            m.store.UpdateMarketDataInfo(m.tick(i, n), false);
            m.page.OnQuoteUpdated(CodeOf(i));
            benchmark::DoNotOptimize(m.page.grid().board(3).takeDirty());
            ns.push_back(double(t.nsecsElapsed()));
        }
    }
    std::sort(ns.begin(), ns.end());
    state.counters["p50_us"] = ns[ns.size() / 2] / 1000.0;
    state.counters["p99_us"] = ns[ns.size() * 99 / 100] / 1000.0;
    state.SetItemsProcessed(n);
}
BENCHMARK(BM_PushToBoardLatency)->Iterations(5)->Unit(benchmark::kMillisecond);

// One scroll step: new visible window, rows caught up from the store, the
// subscription text rebuilt and sent.
void BM_ScrollResubscribe(benchmark::State& state) {
    Market m(false);
    for (int i = 0; i < kRows; ++i) m.store.UpdateMarketDataInfo(m.tick(i, i), false);
    int top = 1;
    for (auto _ : state) {
        top = top % (kRows - kVisible) + 1;
        m.page.SetVisibleRows(3, top, kVisible);
        m.page.SubscribeVisibleQuotes();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScrollResubscribe)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
