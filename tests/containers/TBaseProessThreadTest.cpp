/*
 * Exercises TBaseProessThread, a worker that owns a queue of unique_ptr items and hands each one
 * to a handler on its own thread. A worker is created suspended. Push queues items, Start begins
 * handling and works only once, and Stop or destruction ends the worker. An optional third
 * callback receives class, method and exception text when the handler throws. Handlers share state
 * with the test only through mutexes or atomics, and waitFor polls for the expected outcome
 * instead of sleeping for a fixed time.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/containers/TBaseProessThread.h"

namespace pravex {
namespace {

using namespace std::chrono_literals;

// alive counts live instances, so a test can compare it before and after to see that every queued
// Job was destroyed, whether it was handled or not.
struct Job {
    static inline std::atomic<int> alive{0};
    int value;
    explicit Job(int v) : value(v) { ++alive; }
    ~Job() { --alive; }
};

// Checks done, then sleeps 1 ms, until done is true or the limit passes. A timeout returns false,
// so ASSERT_TRUE fails instead of hanging.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 2000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(TBaseProessThread, HandlesItemsInOrderOnceStarted) {
    std::mutex m;
    std::vector<int> handled;
    // The handler runs on the worker thread, so handled is guarded by m for both the handler's
    // writes and the test's reads.
    TBaseProessThread<Job> worker("CRefreshThd", [&](std::unique_ptr<Job> job) {
        std::lock_guard lock(m);
        handled.push_back(job->value);
    });
    for (int i = 0; i < 5; ++i) worker.Push(std::make_unique<Job>(i));
    // The short sleep gives a running thread the chance to handle items; a worker that is still
    // suspended must have handled none.
    std::this_thread::sleep_for(5ms);
    {
        std::lock_guard lock(m);
        EXPECT_TRUE(handled.empty());  // created suspended
    }
    ASSERT_TRUE(worker.Start());
    // The second Start returns false because the worker has already started.
    EXPECT_FALSE(worker.Start());
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard lock(m);
        return handled.size() == 5;
    }));
    std::lock_guard lock(m);
    // The five items arrive in push order.
    EXPECT_EQ(handled, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(TBaseProessThread, DestructionStopsAndJoinsBeforeFreeingTheQueue) {
    // alive is static and shared by every test, so a baseline is taken instead of expecting zero.
    const int before = Job::alive;
    std::atomic<bool> inHandler{false};
    std::atomic<bool> handlerDone{false};
    std::atomic<int> handled{0};
    {
        TBaseProessThread<Job> worker("CResponse", [&](std::unique_ptr<Job>) {
            inHandler = true;
            std::this_thread::sleep_for(30ms);  // still busy while the owner destroys the worker
            ++handled;
            handlerDone = true;
        });
        worker.Start();
        for (int i = 0; i < 10; ++i) worker.Push(std::make_unique<Job>(i));
        // Waiting until the first handler call has begun makes the scope end while that handler is
        // still sleeping, with the other nine Jobs still queued.
        ASSERT_TRUE(waitFor([&] { return inHandler.load(); }));
    }
    // The destructor waited for the running handler and freed the rest unhandled.
    EXPECT_TRUE(handlerDone.load());
    // Only one item was handled, so the destructor does not drain the queue. alive returning to
    // its baseline shows the nine unhandled Jobs were freed.
    EXPECT_EQ(handled.load(), 1);
    EXPECT_EQ(Job::alive, before);
}

TEST(TBaseProessThread, AFailingItemIsReportedAndTheWorkerGoesOn) {
    std::mutex m;
    std::vector<std::string> reports;
    std::atomic<int> handled{0};
    TBaseProessThread<Job> worker(
        "CRefreshThd",
        [&](std::unique_ptr<Job> job) {
            // Item 1 throws. The expected report string shows that the error callback gets the
            // worker's name as the class and "Execute" as the method.
            if (job->value == 1) throw std::runtime_error("bad record");
            ++handled;
        },
        [&](const char* cls, const char* method, const char* what) {
            std::lock_guard lock(m);
            reports.push_back(std::string(cls) + "." + method + ": " + what);
        });
    worker.Start();
    for (int i = 0; i < 3; ++i) worker.Push(std::make_unique<Job>(i));
    // Items 0 and 2 are both handled, which shows the worker went on after the throw.
    ASSERT_TRUE(waitFor([&] { return handled.load() == 2; }));
    std::lock_guard lock(m);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "CRefreshThd.Execute: bad record");
}

TEST(TBaseProessThread, StopIsQuickAndFinalAndSafeFromTheHandler) {
    std::atomic<int> handled{0};
    std::unique_ptr<TBaseProessThread<Job>> worker;
    // worker is declared before the lambda that captures it by reference, so the handler can call
    // Stop on its own object.
    worker = std::make_unique<TBaseProessThread<Job>>("CRefreshMD", [&](std::unique_ptr<Job>) {
        ++handled;
        worker->Stop();  // from its own thread: only asks
    });
    worker->Start();
    worker->Push(std::make_unique<Job>(1));
    // After Stop is called from the handler, Terminated becomes true and the thread leaves its
    // loop, so IsRunning turns false with nobody joining it.
    ASSERT_TRUE(waitFor([&] { return worker->Terminated() && !worker->IsRunning(); }));
    // A stopped worker refuses new items.
    EXPECT_FALSE(worker->Push(std::make_unique<Job>(2)));
    const auto start = std::chrono::steady_clock::now();
    worker->Stop();
    worker.reset();
    // A second Stop and destruction after a self-stop must both return quickly, well under one
    // second.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    // The count stays at 1 because Job 2 was refused.
    EXPECT_EQ(handled.load(), 1);

    TBaseProessThread<Job> never("CRefreshMD", [](std::unique_ptr<Job>) {});
    never.Stop();  // stopped before it ran: cannot start any more
    EXPECT_FALSE(never.Start());
}

}  // namespace
}  // namespace pravex
