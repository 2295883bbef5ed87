// bench-libs: pravex_grid
// Business grids without widgets: filling the order grids from the store,
// sorting them by a header click, and applying order pushes in place.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "data/BasicInfoImpl.h"
#include "data/StoreText.h"
#include "grid/GridSet.h"

using namespace pravex;
using namespace pravex::grid;

namespace {

// Orders cycle through these eight codes by i % 8.
const char* const kCodes[] = {"rb2501", "au2506", "cu2506", "IF2503", "m2505", "SR505", "ag2506", "sc2506"};

// Order numbers run 1..n with contract kCodes[i % 8]. Odd and even i alternate the '1' and '2'
// sides. Amounts cycle 1..7. The price is 3000 + (i·37) % 1000; i = 30 gives 3110. The time is
// 90000 + i % 5959, so both sort columns hold varied values.
void addOrders(data::TBasicInfo_Impl& store, int n) {
    for (int i = 1; i <= n; ++i) {
        data::OrderUpdate u;
        u.fields.EntrustNo = i;
        data::putField(u.fields.ContractCode, kCodes[i % 8]);
        data::putField(u.fields.ExchType, "F3");
        u.fields.Status = '2';
        u.fields.EntrustBS = i % 2 ? '1' : '2';
        u.fields.EntrustKP = '1';
        u.fields.Hedge = '0';
        u.fields.EntrustAmount = 1 + i % 7;
        u.fields.EntrustPrice = 3000 + (i * 37) % 1000;
        u.fields.EntrustTime = 90000 + i % 5959;
        store.UpdateOrderInfo(data::OrderSource::Order, u);
    }
}

struct Setup {
    // Members are initialised in declaration order, so `dir` and `store` exist before `grids` is
    // built from them.
    QTemporaryDir dir;
    data::TBasicInfo_Impl store;
    TGridSet grids{store, dir.path()};
    explicit Setup(int n) {
        addOrders(store, n);
        grids.renderer().pageCount = 100;
    }
};

void BM_FillOrderGrid(benchmark::State& state) {
    Setup s(int(state.range(0)));
    for (auto _ : state) {
        // Refills the same model on every iteration, not a new one.
        s.grids.renderer().FillEntrustGrid2(s.grids.Entrust());
        benchmark::DoNotOptimize(s.grids.Entrust().rowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FillOrderGrid)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FillOrderQueryGrid(benchmark::State& state) {
    Setup s(int(state.range(0)));
    for (auto _ : state) {
        s.grids.renderer().FillQueryEntrustGridCheck(s.grids.QueryEntrust());
        benchmark::DoNotOptimize(s.grids.QueryEntrust().rowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FillOrderQueryGrid)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Alternating ascending and descending sorts of the price column (numbers)
// and the contract column (texts).
void sortBench(benchmark::State& state, const char* column) {
    Setup s(int(state.range(0)));
    TGridModel& g = s.grids.QueryEntrust();
    // Filled once; only the sorts below are timed.
    s.grids.renderer().FillQueryEntrustGridCheck(g);
    const int col = g.layout().logicalByName(QLatin1String(column));
    bool asc = true;
    for (auto _ : state) {
        // Alternating the direction means each sort reverses the previous order rather than
        // meeting rows it already sorted.
        g.sort(col, asc ? Qt::AscendingOrder : Qt::DescendingOrder);
        asc = !asc;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_SortByPrice(benchmark::State& state) { sortBench(state, "EntrustPrice"); }
void BM_SortByContract(benchmark::State& state) { sortBench(state, "ContractCode"); }
BENCHMARK(BM_SortByPrice)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByContract)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// 10,000 pushes, one per order, on a 10,000-row order query grid.
void BM_UpdateGridByRealBack(benchmark::State& state) {
    Setup s(10000);
    TGridModel& g = s.grids.QueryEntrust();
    s.grids.renderer().FillQueryEntrustGridCheck(g);
    const QString traded[2] = {QStringLiteral("1"), QStringLiteral("2")};
    int round = 0;
    for (auto _ : state) {
        // Odd rounds push traded text "2" with status '7', even rounds "1" with '8'. Every push
        // therefore changes the row it hits.
        const char status = round % 2 ? '7' : '8';
        for (int no = 1; no <= 10000; ++no)
            s.grids.renderer().UpdateGridByRealBack(g, no, QStringLiteral("EX1"), traded[round % 2], status);
        ++round;
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_UpdateGridByRealBack)->Unit(benchmark::kMillisecond);

// The same through the refresh hand-over: store read and both order grids.
void BM_RefreshOrderRow(benchmark::State& state) {
    Setup s(10000);
    // One full refresh first so that all 10,000 rows exist. The loop then times RefreshOrderRow
    // for each order number.
    s.grids.RefreshGrid(session::Grid::Orders);
    for (auto _ : state)
        for (int no = 1; no <= 10000; ++no) s.grids.RefreshOrderRow(no);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_RefreshOrderRow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
