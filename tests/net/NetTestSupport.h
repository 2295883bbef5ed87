/*
 * Test scaffolding for the transport layer. Callbacks that run on library threads record what they
 * see under a mutex and notify a condition variable, while the test thread blocks in
 * waitUntil-based helpers that have a timeout. RecordingClient stands in for the client side, and
 * EchoServer owns a FrameServer and answers each request frame with copies of its record. The
 * callbacks lock the same mutex the waits use, so a test that reads recorded fields afterwards
 * should take that mutex too.
 */
#pragma once
// Helpers for the transport tests: recording handlers and an echo server.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "net/ClientConnection.h"
#include "net/FrameServer.h"

namespace pravex::net::test {

// Sets only the address and the optional TLS context; every other field keeps its default.
inline ClientSettings settingsFor(const std::string& address, std::shared_ptr<TlsContext> tls = nullptr) {
    ClientSettings s;
    s.address = address;
    s.tls = std::move(tls);
    return s;
}

// Waits on a condition guarded by a mutex; false after `ms`.
template <typename Pred>
bool waitUntil(std::mutex& m, std::condition_variable& cv, Pred pred, int ms = 5000) {
    std::unique_lock lock(m);
    // wait_for with a predicate checks it before sleeping and after each wakeup, so an event
    // recorded before the wait began is still seen; on timeout it returns the predicate's current
    // value.
    return cv.wait_for(lock, std::chrono::milliseconds(ms), pred);
}

// Events recorded by a callback object on a library thread, waited for by the test.
struct EventLog {
    void add(std::string e) {
        std::lock_guard lock(m);
        events.push_back(std::move(e));
        cv.notify_all();
    }
    // Uses the default five-second timeout and is true once at least n events are recorded, not
    // exactly n.
    bool waitCount(std::size_t n) { return waitUntil(m, cv, [&] { return events.size() >= n; }); }
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::string> events;
};

class RecordingClient : public ClientHandler {
public:
    void onConnected() override {
        std::lock_guard lock(m);
        connected = true;
        events.push_back("connected");
        cv.notify_all();
    }
    void onFrame(Frame& f) override {
        // The hook runs before the lock is taken, so it can call back into the connection without
        // holding m, and it sees the frame before it is copied into frames.
        if (onFrameHook) onFrameHook(f);
        std::lock_guard lock(m);
        frames.push_back(f);
        events.push_back("frame");
        cv.notify_all();
    }
    void onDisconnected(int r, const std::string& t) override {
        std::lock_guard lock(m);
        disconnected = true;
        reason = r;
        text = t;
        events.push_back("disconnected");
        cv.notify_all();
    }
    // Wakes on either outcome, so a refused connect returns false at once instead of waiting out
    // the timeout; the result is true only when connected was set.
    bool waitConnected(int ms = 5000) { return waitUntil(m, cv, [&] { return connected || disconnected; }, ms) && connected; }
    bool waitDisconnected(int ms = 5000) { return waitUntil(m, cv, [&] { return disconnected; }, ms); }
    bool waitFrames(std::size_t n, int ms = 5000) { return waitUntil(m, cv, [&] { return frames.size() >= n; }, ms); }

    std::function<void(Frame&)> onFrameHook;  // runs on the network thread before recording
    std::mutex m;
    std::condition_variable cv;
    bool connected = false;
    bool disconnected = false;
    int reason = 0;
    std::string text;
    std::vector<Frame> frames;
    std::vector<std::string> events;
};

// Answers each request with `answersPerRequest` records (the last one marked
// last), echoing function id, request number and record.
class EchoServer : public ServerHandler {
public:
    // The server gets this object as its handler at construction, so callbacks can begin once
    // start succeeds; the destructor stops the server before the members are destroyed.
    explicit EchoServer(int answersPerRequest = 1) : perRequest(answersPerRequest), server(this) {}
    ~EchoServer() override { server.stop(); }

    bool start(std::shared_ptr<TlsContext> tls = nullptr) {
        ServerSettings s;
        s.tls = std::move(tls);
        std::string error;
        // The error text is discarded; callers only see false.
        return server.start(s, error);
    }
    // Reports the bound port, so it is only meaningful after start succeeded.
    std::string address() const { return "127.0.0.1:" + std::to_string(server.port()); }

    void onAccepted(ConnectionId id, const std::string&) override {
        std::lock_guard lock(m);
        lastId = id;
        ++accepted;
        cv.notify_all();
    }
    void onFrame(ConnectionId id, Frame& f) override {
        AnswerInfo ok;
        // Only the final answer is marked last; with perRequest 3, i=0 and 1 go out unmarked and
        // i=2 is marked last.
        for (int i = 0; i < perRequest; ++i)
            server.send(id, Frame::answerTo(f, f.record.constData(), std::size_t(f.record.size()), ok, i + 1 == perRequest));
        std::lock_guard lock(m);
        // Counted after every answer has been handed to send.
        ++requests;
        cv.notify_all();
    }
    void onClosed(ConnectionId, const std::string&) override {
        std::lock_guard lock(m);
        ++closed;
        cv.notify_all();
    }
    bool waitAccepted(int n = 1) { return waitUntil(m, cv, [&] { return accepted >= n; }); }
    bool waitClosed(int n = 1) { return waitUntil(m, cv, [&] { return closed >= n; }); }

    int perRequest;
    std::mutex m;
    std::condition_variable cv;
    int accepted = 0;
    int closed = 0;
    int requests = 0;
    ConnectionId lastId = 0;
    FrameServer server;
};

}  // namespace pravex::net::test
