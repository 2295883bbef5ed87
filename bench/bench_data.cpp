// bench-libs: pravex_data
// The business data store at a busy session's size: 20,000 orders, 50,000
// trades, 30,000 contracts (with quotes) and 2,000 combination contracts.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <cstdio>
#include <memory>
#include <random>
#include <unistd.h>

#include "data/BasicInfoImpl.h"
#include "data/StoreText.h"

using namespace pravex::data;

namespace {

constexpr int kOrders = 20000;
constexpr int kTrades = 50000;
constexpr int kContracts = 30000;
constexpr int kCombinations = 2000;

// Gives "c100007" for i = 7.
QByteArray contractCode(int i) { return "c" + QByteArray::number(100000 + i); }
// Joins legs 2i and 2i+1, so i = 0 gives "SP c100000&c100001". The 2,000 combinations use
// contracts 0..3999 as legs, each exactly once.
QByteArray combCode(int i) { return "SP " + contractCode(2 * i) + '&' + contractCode(2 * i + 1); }
// Zero-pads to 12 digits: 42 becomes "000000000042".
QByteArray tradeId(int i) { return QByteArray::number(i).rightJustified(12, '0'); }

// Reads the resident page count (the second field of statm) and converts pages to KB. With
// 4096-byte pages, 1000 pages give 4000 KB. Returns 0 when the file cannot be read or parsed.
long rssKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

TQuoteRecord legQuote(const QByteArray& code, double last) {
    TQuoteRecord q;
    zeroFill(q);
    putField(q.ContractCode, code);
    q.LastPrice = last;
    q.BidPrice1 = last - 1;
    q.BidVolume1 = 5;
    q.AskPrice1 = last + 1;
    q.AskVolume1 = 7;
    return q;
}

// Contracts (each with a leg quote), then combinations with their quotes, then orders, then
// trades. Trade i belongs to order i % 20000 + 1, so orders 1..10000 get three trades each and
// orders 10001..20000 get two.
void fill(TBasicInfo_Impl& store) {
    for (int i = 0; i < kContracts; ++i) {
        TContractRecord c;
        zeroFill(c);
        putField(c.ExchType, "F2");
        putField(c.ContractCode, contractCode(i));
        c.Multiplier = 10;
        store.AddFutuContract(c);
        store.UpdateMarketDataInfo(legQuote(contractCode(i), 4000 + i % 50), false);
    }
    for (int i = 0; i < kCombinations; ++i) {
        TCombContractRecord c;
        zeroFill(c);
        putField(c.ArbitCode, combCode(i));
        putField(c.ExchType, "F2");
        store.AddFutucombinContract(c, false);
        TQuoteRecord q;
        zeroFill(q);
        putField(q.ArbitCode, combCode(i));
        q.BidPrice1 = -2;
        q.BidVolume1 = 3;
        q.AskPrice1 = 2;
        q.AskVolume1 = 3;
        store.UpdateMarketDataInfo(q, true);
    }
    for (int i = 0; i < kOrders; ++i) {
        OrderUpdate u;
        u.fields.EntrustNo = i + 1;
        u.fields.Status = '2';
        u.fields.EntrustAmount = 10;
        putField(u.fields.ContractCode, contractCode(i % kContracts));
        store.UpdateOrderInfo(OrderSource::Order, u);
    }
    for (int i = 0; i < kTrades; ++i) {
        TTradeRecord t;
        zeroFill(t);
        putField(t.RealNo, tradeId(i));
        t.EntrustNo = i % kOrders + 1;
        putField(t.ContractCode, contractCode(i % kContracts));
        t.RealAmount = 1;
        t.RealPrice = 4000;
        store.AddTradeInfo(TradeSource::Trade, t);
        store.UpdateOrderInfoByTrade(t);
    }
}

TBasicInfo_Impl& filledStore() {
    // Built once, on the first call, and shared by every bench below except BM_FillMemory. Changes
    // made by one bench (order pushes, new quotes) remain for the benches that run after it.
    static std::unique_ptr<TBasicInfo_Impl> store = [] {
        auto s = std::make_unique<TBasicInfo_Impl>();
        fill(*s);
        return s;
    }();
    return *store;
}

void BM_OrderLookup(benchmark::State& state) {
    TBasicInfo_Impl& store = filledStore();
    std::mt19937 rng(1);
    // Order numbers 1..20000, each present after fill. A fixed seed per bench draws the same
    // sequence on every run.
    for (auto _ : state) benchmark::DoNotOptimize(store.GetOrderInfo(std::int32_t(rng() % kOrders) + 1));
}
BENCHMARK(BM_OrderLookup);

void BM_TradeLookup(benchmark::State& state) {
    TBasicInfo_Impl& store = filledStore();
    std::mt19937 rng(2);
    for (auto _ : state) {
        const int i = int(rng() % kTrades);
        // Looks trades up by the same id and order number that fill stored them under.
        benchmark::DoNotOptimize(store.GetTradeInfo(tradeId(i), i % kOrders + 1));
    }
}
BENCHMARK(BM_TradeLookup);

void BM_ContractLookup(benchmark::State& state) {
    TBasicInfo_Impl& store = filledStore();
    std::mt19937 rng(3);
    // Building the code string each iteration is part of the measured time.
    for (auto _ : state) benchmark::DoNotOptimize(store.GetFutuContract(contractCode(int(rng() % kContracts))));
}
BENCHMARK(BM_ContractLookup);

void BM_OrderPush(benchmark::State& state) {
    TBasicInfo_Impl& store = filledStore();
    std::mt19937 rng(4);
    OrderUpdate u;
    u.fields.Status = '3';
    u.fields.EntrustAmount = 10;
    for (auto _ : state) {
        u.fields.EntrustNo = std::int32_t(rng() % kOrders) + 1;
        // Overwrites existing orders only, so the store does not grow however many iterations run.
        benchmark::DoNotOptimize(store.UpdateOrderInfo(OrderSource::Entrust, u));
    }
}
BENCHMARK(BM_OrderPush);

// A leg's quote arrives: store it, then recompute every combination it is a leg of.
void BM_QuoteUpdateWithSpread(benchmark::State& state) {
    TBasicInfo_Impl& store = filledStore();
    std::mt19937 rng(5);
    double spreads = 0;
    for (auto _ : state) {
        // Drawn from the first 4000 contracts, which are exactly the combination legs. Every drawn
        // code is therefore a leg of one combination made by fill.
        const QByteArray code = contractCode(int(rng() % (2 * kCombinations)));
        store.UpdateMarketDataInfo(legQuote(code, 4000 + double(rng() % 50)), false);
        for (const QByteArray& comb : store.CombCodesOfLeg(code)) {
            TQuoteRecord q;
            zeroFill(q);
            putField(q.ArbitCode, comb);
            spreads += store.CalArgHq(q, false);
        }
    }
    // The spreads are summed and passed here, so the CalArgHq results are kept.
    benchmark::DoNotOptimize(spreads);
}
BENCHMARK(BM_QuoteUpdateWithSpread);

// What a reader thread pays for a consistent copy of the whole order list.
void BM_OrderListCopy(benchmark::State& state) {
    TBasicInfo_Impl& store = filledStore();
    // Each iteration produces and discards a full copy of the 20,000-order list.
    for (auto _ : state) benchmark::DoNotOptimize(store.Orders());
}
BENCHMARK(BM_OrderListCopy)->Unit(benchmark::kMillisecond);

// Filling an empty store to the sizes above; reports the resident-memory growth.
void BM_FillMemory(benchmark::State& state) {
    for (auto _ : state) {
        // Resident memory before and after one fill in a fresh store. With a single iteration, the
        // counter describes that one fill.
        const long before = rssKb();
        auto store = std::make_unique<TBasicInfo_Impl>();
        fill(*store);
        const long after = rssKb();
        state.counters["rss_delta_MB"] = double(after - before) / 1024.0;
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FillMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
