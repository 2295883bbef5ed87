// bench-libs: pravex_containers
// Shared containers: hand-over queue throughput (one and several producers
// into one consumer), hash-table lookups and inserts at store sizes, and the
// worker's hand-over latency.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/containers/TBaseProessThread.h"
#include "data/containers/TGenericList.h"
#include "data/containers/THashTable.h"

namespace {

using namespace pravex;

struct Item {
    // Each push allocates one such 808-byte object with make_unique, so every figure includes a
    // heap allocation of that size.
    char record[808];  // an order push, the largest frequent record
};

// Single-threaded push followed at once by pop, so the queue never holds more than one item. The
// popped item is destroyed at the end of the statement.
void BM_QueuePushPop(benchmark::State& state) {
    TGenericList<Item> q;
    for (auto _ : state) {
        q.Push(std::make_unique<Item>());
        benchmark::DoNotOptimize(q.Pop());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QueuePushPop);

// Producers push `perProducer` items each while one consumer drains.
void BM_QueueProducersToOneConsumer(benchmark::State& state) {
    const int producers = int(state.range(0));
    constexpr int perProducer = 20000;
    for (auto _ : state) {
        TGenericList<Item> q;
        std::atomic<int> taken{0};
        // Only this thread increments `taken`. PopWait's 5 ms limit lets it re-check the total, so
        // it cannot block forever once the producers are done.
        std::thread consumer([&] {
            while (taken.load(std::memory_order_relaxed) < producers * perProducer)
                if (q.PopWait(std::chrono::milliseconds(5))) taken.fetch_add(1, std::memory_order_relaxed);
        });
        std::vector<std::thread> threads;
        // Each producer pushes 20,000 items; Arg 4 moves 80,000 items per iteration.
        for (int p = 0; p < producers; ++p)
            threads.emplace_back([&] {
                for (int i = 0; i < perProducer; ++i) q.Push(std::make_unique<Item>());
            });
        // Producers are joined first, then the consumer, which returns after counting the last
        // item. The real time includes starting and joining all the threads.
        for (auto& t : threads) t.join();
        consumer.join();
    }
    state.SetItemsProcessed(state.iterations() * producers * perProducer);
}
BENCHMARK(BM_QueueProducersToOneConsumer)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

struct Contract {
    char record[528];
};

// The prefix cycles through 12 values while the suffix keeps keys unique; i = 13 gives "c2602_13".
std::string code(int i) { return "c" + std::to_string(2601 + i % 12) + "_" + std::to_string(i); }

void BM_HashGet(benchmark::State& state) {
    const int n = int(state.range(0));
    THashTable<Contract> table(200);
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) {
        keys.push_back(code(i));
        table.Add(keys.back(), Contract{});
    }
    // Walks the keys in insertion order and wraps to 0, so every stored key is looked up in turn.
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.Get(keys[i]));
        if (++i == keys.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HashGet)->Arg(1000)->Arg(5000)->Arg(30000);

void BM_HashInsert(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back(code(i));
    for (auto _ : state) {
        // A new table per iteration, so each iteration measures n inserts into an empty table.
        THashTable<Contract> table(100);
        for (const auto& k : keys) table.Add(k, Contract{});
        benchmark::DoNotOptimize(table.Count());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_HashInsert)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Time from Push until the worker's handler has seen the item.
void BM_WorkerHandOver(benchmark::State& state) {
    std::atomic<int> handled{0};
    // The handler takes ownership of each item, discards it and bumps the shared counter.
    TBaseProessThread<Item> worker("bench", [&](std::unique_ptr<Item>) { handled.fetch_add(1); });
    worker.Start();
    int sent = 0;
    for (auto _ : state) {
        worker.Push(std::make_unique<Item>());
        ++sent;
        // Spins until the worker has handled this item. Only one item is ever outstanding, so each
        // iteration is one full push-to-handler hand-over.
        while (handled.load() < sent) {
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WorkerHandOver)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
