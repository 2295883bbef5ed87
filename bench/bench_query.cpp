// bench-libs: pravex_query pravex_query_ui
// The margin window's fill over a whole market: the rows the filter keeps
// out of 30,000 contracts and their hand-over to the window's grid model.
#include <benchmark/benchmark.h>

#include <cstring>

#include "base/Gbk.h"
#include "query/BailFilter.h"
#include "query/FareFilter.h"
#include "query/ui/QueryGrid.h"

using namespace pravex;

namespace {

// Contracts go round-robin over six exchanges with five-digit codes; every third one (i % 3 == 0)
// is kind '2', and margin ratios run 0.08 to 0.12 by i % 5. E.g. i = 12 gives F1, "p00012", kind
// '2', ratio 0.10.
std::vector<data::TContractRecord> market(int n) {
    const char* exchanges[] = {"F1", "F2", "F3", "F4", "F5", "F6"};
    std::vector<data::TContractRecord> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        data::TContractRecord& c = out[std::size_t(i)];
        // Zeroed, so every unset text field is empty and every unset number is zero.
        std::memset(&c, 0, sizeof c);
        setField(c.ExchType, QString::fromLatin1(exchanges[i % 6]));
        setField(c.ContractCode, QStringLiteral("p%1").arg(i, 5, 10, QLatin1Char('0')));
        setField(c.ContractName, QStringLiteral("合约%1").arg(i));
        setField(c.ProductCode, QStringLiteral("p"));
        c.ProductKind = i % 3 ? '1' : '2';
        c.Multiplier = 10;
        c.PriceTick = 0.5;
        c.MinVolume = 1;
        c.MaxVolume = 1000;
        c.BuyMarginRatio = c.SellMarginRatio = 0.08 + (i % 5) * 0.01;
        c.Commission = {0.0001, 1.5, 0.0001, 1.5, 0.0003, 3, 0, 0};
    }
    return out;
}

// "*": every contract becomes a row of the grid.
void BM_MarginWindowFillAll(benchmark::State& state) {
    const auto contracts = market(int(state.range(0)));
    // Eleven columns, built once; each iteration replaces its rows.
    auto model = query::ui::MakeQueryModel(QStringLiteral("AdvGridQueryBail"),
                                           {{"ExchType", "交易所", 60}, {"ContractCode", "合约代码", 90},
                                            {"ContractName", "合约名称", 110}, {"Multiplier", "合约乘数", 64},
                                            {"PriceTick", "最小价差", 64}, {"MinVolume", "最小下单手数", 80},
                                            {"MaxVolume", "最大下单手数", 80}, {"BuyRatio", "买-保证金比例", 64},
                                            {"BuyAmount", "买-保证金金额", 80}, {"SellRatio", "卖-保证金比例", 80},
                                            {"SellAmount", "卖-保证金金额", 80}});
    const query::BailFilter all{QStringLiteral("F1"), QStringLiteral("*"), query::BailCriterion::Code, false};
    for (auto _ : state) {
        // Both the filter's scan and the model's row replacement fall inside the timed iteration.
        query::ui::SetQueryRows(*model, query::BailRows(contracts, all));
        benchmark::DoNotOptimize(model->rowCount());
    }
    // Items are contracts scanned, range(0) per iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MarginWindowFillAll)->Arg(30000)->Unit(benchmark::kMillisecond);

// A code typed into the value box: the scan over the market, few rows.
void BM_MarginWindowFilterByCode(benchmark::State& state) {
    const auto contracts = market(int(state.range(0)));
    // Codes carry five digits, so "p0012" is no full contract code.
    const query::BailFilter byCode{QStringLiteral("F1"), QStringLiteral("p0012"), query::BailCriterion::Code, false};
    for (auto _ : state) benchmark::DoNotOptimize(query::BailRows(contracts, byCode).size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MarginWindowFilterByCode)->Arg(30000)->Unit(benchmark::kMillisecond);

// The fee window's default: one exchange of the market.
void BM_FeeWindowFillExchange(benchmark::State& state) {
    const auto contracts = market(int(state.range(0)));
    // F3 holds every contract with i % 6 == 2, i.e. 5,000 of the 30,000.
    const query::FareFilter f{QStringLiteral("F3"), 0, QString()};
    for (auto _ : state) benchmark::DoNotOptimize(query::FareRows(contracts, f).size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FeeWindowFillExchange)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
