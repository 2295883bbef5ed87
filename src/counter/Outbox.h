#pragma once
// Ordered output of a front: frames leave in the order they were queued,
// optionally after a delay (the delay holds back everything queued after it).
//
// A hold keeps back every frame queued after it until release: the trading
// front holds the answers and pushes of a group of requests until the
// group's changes are committed, so no client hears of an order the
// database could still lose.
#include "net/FrameServer.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

namespace pravex::counter {

class Outbox {
public:
    explicit Outbox(net::FrameServer& server);
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    void send(net::ConnectionId id, const net::Frame& frame, int delayMs = 0);
    // Closes the connection once everything queued before has been handed over.
    void closeAfterQueued(net::ConnectionId id);
    // Frames queued from now on wait for release(). Any thread; a hold while
    // holding changes nothing.
    void hold();
    // Hands the held frames over in order; those due at once go straight to
    // the server, without a trip through the worker.
    void release();
    bool holding() const;
    // The held frames must not go out as they are: every held answer becomes
    // the empty answer `failure` to its request, and held pushes are dropped.
    void failHeld(const net::AnswerInfo& failure);
    void stop();

private:
    struct Item {
        std::int64_t due;
        net::ConnectionId id;
        net::Frame frame;
        bool close;
    };
    void run();

    net::FrameServer& server_;
    void enqueue(Item item);  // lock held

    mutable std::mutex mu_;
    std::condition_variable cv_;
    std::deque<Item> queue_;
    std::deque<Item> held_;
    bool holding_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace pravex::counter
