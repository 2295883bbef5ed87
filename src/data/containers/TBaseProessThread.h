#pragma once
// TBaseProessThread: a worker thread that owns its TGenericList work queue.
//
// The worker is created stopped ("suspended"); Start() runs it. It takes the
// queue's items in order and hands each to the handler given at creation.
// Stop() tells it to end, wakes it and waits for it; items still queued are
// not handled. The destructor stops and joins the thread first and only then
// frees the queue with what is left in it, so the thread never sees a freed
// queue. The handler is held by the worker (no virtual call into a derived
// object that is already being destroyed); an owner that gives a handler
// referring to itself declares the worker as its last member, or calls
// Stop() in its own destructor.
//
// Failures: an exception escaping the handler is caught, reported with the
// worker's class name and "Execute", and the item is freed; the worker goes on.
// The worker must not be destroyed from its own thread (Stop() from there
// only asks it to end).
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "data/containers/TGenericList.h"

namespace pravex {

// Receives failures at a worker boundary: class name, method name, error text.
using WorkerErrorReporter = std::function<void(const char* className, const char* method, const char* what)>;

inline void reportWorkerErrorToQtLog(const char* className, const char* method, const char* what) {
    qWarning("%s.%s: %s", className, method, what);
}

template <typename Item>
class TBaseProessThread {
public:
    using Handler = std::function<void(std::unique_ptr<Item>)>;

    TBaseProessThread(std::string className, Handler handler,
                      WorkerErrorReporter reporter = reportWorkerErrorToQtLog)
        : className_(std::move(className)), handler_(std::move(handler)), reporter_(std::move(reporter)) {}
    TBaseProessThread(const TBaseProessThread&) = delete;
    TBaseProessThread& operator=(const TBaseProessThread&) = delete;

    ~TBaseProessThread() {
        Stop();
        queue_.Clear();
    }

    // Starts the thread; false when it runs already or was stopped.
    bool Start() {
        std::lock_guard lock(controlMutex_);
        if (thread_.joinable() || terminated_.load()) return false;
        thread_ = std::thread([this] { run(); });
        return true;
    }

    // Asks the thread to end, wakes it and waits for it. Safe to call more
    // than once; from the worker's own thread it only asks.
    void Stop() {
        terminated_.store(true);
        queue_.Close();
        if (workerId_.load() == std::this_thread::get_id()) return;  // cannot wait for itself
        std::lock_guard lock(controlMutex_);
        if (thread_.joinable()) thread_.join();
    }

    // Hands an item to the worker (AddBuffer); false once the worker is stopping.
    bool Push(std::unique_ptr<Item> item) { return queue_.Push(std::move(item)); }

    bool Terminated() const { return terminated_.load(); }
    bool IsRunning() const { return running_.load(); }
    TGenericList<Item>& Queue() { return queue_; }
    const std::string& ClassName() const { return className_; }

private:
    void run() {
        workerId_.store(std::this_thread::get_id());
        running_.store(true);
        while (!terminated_.load()) {
            std::unique_ptr<Item> item = queue_.PopWait(std::chrono::milliseconds(500));
            if (!item || terminated_.load()) continue;  // a late item is freed, not handled
            try {
                handler_(std::move(item));
            } catch (const std::exception& e) {
                report("Execute", e.what());
            } catch (...) {
                report("Execute", "unknown exception");
            }
        }
        running_.store(false);
    }

    void report(const char* method, const char* what) {
        try {
            if (reporter_) reporter_(className_.c_str(), method, what);
        } catch (...) {
            // A failing reporter must not end the worker.
        }
    }

    const std::string className_;
    Handler handler_;
    WorkerErrorReporter reporter_;
    TGenericList<Item> queue_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> running_{false};
    std::atomic<std::thread::id> workerId_{};
    std::mutex controlMutex_;
    std::thread thread_;
};

}  // namespace pravex
