/*
 * Tests TGenericList, a FIFO queue of unique_ptr items shared between threads. Push adds an item
 * and refuses null. Pop and PopWait take from the front, and PopWait blocks until an item arrives
 * or the timeout passes. Close wakes waiters and makes Push fail until Reopen, while items already
 * queued can still be taken. Clear and destruction free whatever is left, which the live count of
 * Counted makes visible.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "data/containers/TGenericList.h"

namespace pravex {
namespace {

using namespace std::chrono_literals;

// An item that counts how many of its kind are alive, to see what is freed.
struct Counted {
    static inline std::atomic<int> alive{0};
    int value;
    explicit Counted(int v) : value(v) { ++alive; }
    ~Counted() { --alive; }
};

TEST(TGenericList, PopsInPushOrderAndNothingWhenEmpty) {
    TGenericList<Counted> q;
    EXPECT_TRUE(q.IsEmpty());
    q.Push(std::make_unique<Counted>(1));
    q.Push(std::make_unique<Counted>(2));
    EXPECT_EQ(q.Count(), 2u);
    EXPECT_EQ(q.Pop()->value, 1);
    EXPECT_EQ(q.Pop()->value, 2);
    // Pop on an empty queue returns null instead of blocking.
    EXPECT_EQ(q.Pop(), nullptr);
    // A null item is refused and not counted, so the queue is still empty afterwards.
    EXPECT_FALSE(q.Push(nullptr));
    EXPECT_TRUE(q.IsEmpty());
}

TEST(TGenericList, ClearAndDestructionFreeQueuedItems) {
    const int before = Counted::alive;
    {
        TGenericList<Counted> q;
        for (int i = 0; i < 5; ++i) q.Push(std::make_unique<Counted>(i));
        // Clear destroys the five queued items at once, bringing alive back to its baseline.
        q.Clear();
        EXPECT_EQ(Counted::alive, before);
        EXPECT_TRUE(q.IsEmpty());
        // These three are left queued so the closing brace can check that the destructor frees
        // them.
        for (int i = 0; i < 3; ++i) q.Push(std::make_unique<Counted>(i));
    }
    EXPECT_EQ(Counted::alive, before);
}

TEST(TGenericList, PopWaitTimesOutOnAnEmptyQueue) {
    TGenericList<int> q;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(q.PopWait(20ms), nullptr);
    // The check allows 5 ms less than the 20 ms timeout.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 15ms);
}

TEST(TGenericList, PopWaitReturnsAnItemPushedByAnotherThread) {
    TGenericList<int> q;
    std::thread producer([&] {
        std::this_thread::sleep_for(10ms);
        q.Push(std::make_unique<int>(42));
    });
    // 5 s is only an upper bound. PopWait returns as soon as the producer pushes, after about 10
    // ms.
    auto item = q.PopWait(5s);
    producer.join();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(*item, 42);
}

TEST(TGenericList, CloseWakesWaitersAndRefusesNewItems) {
    TGenericList<int> q;
    q.Push(std::make_unique<int>(1));
    std::thread closer([&] {
        std::this_thread::sleep_for(10ms);
        q.Close();
    });
    // Item 1 was queued before Close, so it is returned whether Close has run yet or not.
    EXPECT_EQ(*q.PopWait(5s), 1);  // queued items can still be taken
    const auto start = std::chrono::steady_clock::now();
    // The queue is now empty. Close wakes this waiter at about 10 ms, long before the 5 s timeout,
    // and the waiter gets null.
    EXPECT_EQ(q.PopWait(5s), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
    closer.join();
    EXPECT_FALSE(q.Push(std::make_unique<int>(2)));
    // Reopen makes Push accept items again.
    q.Reopen();
    EXPECT_TRUE(q.Push(std::make_unique<int>(3)));
}

TEST(TGenericList, ManyProducersAndConsumersLoseNothingAndKeepEachProducersOrder) {
    // 4 producers times 5000 items gives 20000 items shared among 3 consumers.
    constexpr int kProducers = 4, kPerProducer = 5000, kConsumers = 3;
    struct Item {
        int producer, seq;
    };
    TGenericList<Item> q;
    std::atomic<int> taken{0};
    std::vector<std::vector<int>> seen(kConsumers);
    std::vector<std::thread> threads;
    for (int c = 0; c < kConsumers; ++c) {
        threads.emplace_back([&, c] {
            std::vector<int> last(kProducers, -1);
            // Consumers loop until the shared taken count reaches 20000. The short 5 ms PopWait
            // lets them recheck that count once the queue runs dry, instead of blocking after the
            // last item.
            while (taken.load() < kProducers * kPerProducer) {
                auto item = q.PopWait(5ms);
                if (!item) continue;
                // Items of one producer leave the queue in order; one consumer sees an increasing subsequence.
                EXPECT_GT(item->seq, last[item->producer]);
                last[item->producer] = item->seq;
                // producer * 5000 + seq gives each item a unique index from 0 to 19999 into got.
                seen[c].push_back(item->producer * kPerProducer + item->seq);
                ++taken;
            }
        });
    }
    for (int p = 0; p < kProducers; ++p) {
        threads.emplace_back([&, p] {
            for (int i = 0; i < kPerProducer; ++i) q.Push(std::make_unique<Item>(Item{p, i}));
        });
    }
    for (auto& t : threads) t.join();
    std::vector<bool> got(kProducers * kPerProducer, false);
    for (const auto& s : seen)
        for (int v : s) {
            // No duplicates plus a taken count of 20000 means every item was taken exactly once.
            EXPECT_FALSE(got[v]) << "item " << v << " taken twice";
            got[v] = true;
        }
    EXPECT_EQ(taken.load(), kProducers * kPerProducer);
    EXPECT_TRUE(q.IsEmpty());
}

}  // namespace
}  // namespace pravex
