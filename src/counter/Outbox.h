#pragma once
// Ordered output of a front: frames leave in the order they were queued,
// optionally after a delay (the delay holds back everything queued after it).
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
    std::mutex mu_;
    std::condition_variable cv_;
    std::deque<Item> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace pravex::counter
