// bench-libs: pravex_profit pravex_profit_ui pravex_alarms pravex_grid Qt6::Widgets
// One quote push through the profit bar and the alarms, as the GUI thread
// runs it: the calculator revalues the positions of the pushed contract and
// recomputes the totals, the bar (offscreen) shows the figures, the fund
// summary text is built and the alarm manager checks it against five armed
// alarms. 50 and 500 positions over 50 contracts; every push moves the price,
// so every push recomputes. "allocs" is malloc calls per push.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <atomic>
#include <cstddef>
#include <string>

#include "alarms/TAlarmMng.h"
#include "base/Clock.h"
#include "base/Gbk.h"
#include "data/BasicInfoImpl.h"
#include "grid/GridSet.h"
#include "profit/ProfitCalculator.h"
#include "profit/ui/ufrmRealPL.h"

#include "CountingMalloc.h"

namespace {

using namespace pravex;

constexpr int kContracts = 50;

QByteArray codeOf(int i) { return QByteArray("c") + QByteArray::number(2500 + i); }

const std::vector<QByteArray>& codes() {
    static const std::vector<QByteArray> all = [] {
        std::vector<QByteArray> v;
        for (int i = 0; i < kContracts; ++i) v.push_back(codeOf(i));
        return v;
    }();
    return all;
}

std::vector<data::THoldRecord> positions(int n) {
    std::vector<data::THoldRecord> holds;
    for (int i = 0; i < n; ++i) {
        data::THoldRecord h{};
        setFieldBytes(h.ContractCode, codeOf(i % kContracts));
        h.EntrustBS = (i / kContracts) % 2 ? '2' : '1';
        h.HedgeType = char('1' + (i / (2 * kContracts)) % 4);
        h.TotalHold = 1 + i % 7;
        h.AvgPrice = 3500;
        h.Multiplier = 10;
        h.PriceTick = 1;
        h.ProductKind = '1';
        holds.push_back(h);
    }
    return holds;
}

void QuotePushThroughBarAndAlarms(benchmark::State& state) {
    profit::ProfitCalculator calc;
    calc.SetPositions(positions(int(state.range(0))));
    data::TFundRecord fund{};
    fund.MoneyType[0] = '0';
    fund.CurrentBalance = fund.PreBalance = fund.MarketEquity = 5000000;
    fund.HoldBail = 1000000;
    fund.ExchBail = 800000;
    calc.ShowFundRecord(fund);
    profit::ui::TfrmRealPL bar;
    bar.resize(1400, 40);
    alarms::TAlarmMng mng(SystemClock::instance());
    alarms::AlarmSettings s;
    s.enable = true;
    for (int t = 0; t < 4; ++t) s.items.push_back({QStringLiteral("a%1").arg(t), t, alarms::Less, -1e12, 0});
    s.items.push_back({QStringLiteral("b"), alarms::FloatingPL, alarms::Greater, 1e12, 0});
    mng.SetSettings(s);
    std::string summary;
    int i = 0;
    const long before = pravex::bench::allocationCount();
    for (auto _ : state) {
        const QByteArray& code = codes()[std::size_t(i % kContracts)];
        const double price = 3400 + (i % 200);
        ++i;
        if (calc.RecalcForQuote(code, price, 0, 3500)) {
            bar.ShowFigures(calc);
            calc.SummaryTextTo(summary);
            mng.CheckFundText(QString::fromLatin1(summary.data(), qsizetype(summary.size())));
        }
    }
    state.counters["allocs"] = benchmark::Counter(double(pravex::bench::allocationCount() - before) / double(state.iterations()));
}
BENCHMARK(QuotePushThroughBarAndAlarms)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// The calculator alone (no widget, no summary, no alarms).
void QuotePushCalculatorOnly(benchmark::State& state) {
    profit::ProfitCalculator calc;
    calc.SetPositions(positions(int(state.range(0))));
    int i = 0;
    const long before = pravex::bench::allocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(calc.RecalcForQuote(codes()[std::size_t(i % kContracts)], 3400 + (i % 200), 0, 3500));
        ++i;
    }
    state.counters["allocs"] = benchmark::Counter(double(pravex::bench::allocationCount() - before) / double(state.iterations()));
}
BENCHMARK(QuotePushCalculatorOnly)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// The position grids' rows of the pushed contract after the calculator
// revalued it (both position grids, as the main window keeps them).
void QuotePushThroughPositionRows(benchmark::State& state) {
    data::TBasicInfo_Impl store;
    for (const QByteArray& code : codes()) {
        data::TContractRecord c{};
        setFieldBytes(c.ContractCode, code);
        c.Multiplier = 10;
        c.PriceTick = 1;
        store.AddFutuContract(c);
    }
    for (const data::THoldRecord& h : positions(int(state.range(0)))) store.AddHoldInfo(h);
    profit::ProfitCalculator calc;
    calc.SetPositions(store.GetHoldList());
    grid::TGridSet grids(store, QString());
    grids.renderer().SetProfits(&calc);
    grids.RefreshGrid(session::Grid::Positions);
    std::vector<QString> names;
    for (const QByteArray& code : codes()) names.push_back(fromGbk(code));
    int i = 0;
    const long before = pravex::bench::allocationCount();
    for (auto _ : state) {
        const std::size_t k = std::size_t(i % kContracts);
        const double price = 3400 + (i % 200);
        ++i;
        if (calc.RecalcForQuote(codes()[k], price, 0, 3500)) grids.UpdateHoldProfits(names[k]);
    }
    state.counters["allocs"] = benchmark::Counter(double(pravex::bench::allocationCount() - before) / double(state.iterations()));
}
BENCHMARK(QuotePushThroughPositionRows)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
