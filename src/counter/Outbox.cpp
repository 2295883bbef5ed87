/*
 * Frames go out in queue order through one worker thread, with the mutex held across every
 * handover so the callers' direct sends and the worker's never interleave. send and
 * closeAfterQueued feed enqueue; while a hold is on, items collect in held_ instead, and release
 * moves them onto the same path, after failHeld has rewritten them if it was called.
 */
#include "counter/Outbox.h"

#include <chrono>

namespace pravex::counter {

namespace {
std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Outbox::Outbox(net::FrameServer& server) : server_(server), worker_([this] { run(); }) {}

Outbox::~Outbox() { stop(); }

void Outbox::stop() {
    {
        std::lock_guard g(mu_);
        stopping_ = true;
    }
    cv_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

void Outbox::send(net::ConnectionId id, const net::Frame& frame, int delayMs) {
    std::lock_guard g(mu_);
    // A negative delay counts as none.
    enqueue(Item{nowMs() + (delayMs > 0 ? delayMs : 0), id, frame, false});
}

void Outbox::closeAfterQueued(net::ConnectionId id) {
    std::lock_guard g(mu_);
    // Due 0 makes the close due at once, yet it still waits behind any frame already queued.
    enqueue(Item{0, id, net::Frame{}, true});
}

void Outbox::enqueue(Item item) {
    if (holding_) {
        held_.push_back(std::move(item));
        return;
    }
    // Once anything is queued, later items go behind it even when already due: a frame sent with
    // delay 100 followed by one with delay 0 leaves first, and the second leaves about 100 ms
    // later.
    if (queue_.empty() && item.due <= nowMs()) {
        // Nothing waits ahead: hand it over at once (under the lock, so the
        // worker cannot overtake).
        if (item.close)
            server_.close(item.id);
        else
            server_.send(item.id, item.frame);
        return;
    }
    queue_.push_back(std::move(item));
    cv_.notify_all();
}

void Outbox::hold() {
    std::lock_guard g(mu_);
    holding_ = true;
}

bool Outbox::holding() const {
    std::lock_guard g(mu_);
    return holding_;
}

void Outbox::failHeld(const net::AnswerInfo& failure) {
    std::lock_guard g(mu_);
    std::deque<Item> kept;
    for (Item& item : held_) {
        if (item.close) {
            kept.push_back(std::move(item));
            continue;
        }
        // One failure per request: it goes where the request's last record would have.
        if (item.frame.kind != net::FrameKind::Answer || !item.frame.last)
            continue;
        net::Frame f = net::Frame::answer(item.frame.functionId, item.frame.requestId, nullptr, 0, failure, true);
        f.sync = item.frame.sync;
        kept.push_back(Item{item.due, item.id, std::move(f), false});
    }
    held_ = std::move(kept);
}

void Outbox::release() {
    std::lock_guard g(mu_);
    holding_ = false;
    if (held_.empty())
        return;
    const std::int64_t now = nowMs();
    bool queued = false;
    for (Item& item : held_) {
        // After the first item goes into the queue the queue is no longer empty, so every later
        // held item follows it there and the held order is kept.
        if (queue_.empty() && item.due <= now) {
            if (item.close)
                server_.close(item.id);
            else
                server_.send(item.id, item.frame);
        } else {
            queue_.push_back(std::move(item));
            queued = true;
        }
    }
    held_.clear();
    if (queued)
        cv_.notify_all();
}

void Outbox::run() {
    std::unique_lock lk(mu_);
    while (true) {
        cv_.wait(lk, [&] { return stopping_ || !queue_.empty(); });
        // Frames still queued when stopping are never handed over.
        if (stopping_)
            return;
        const std::int64_t due = queue_.front().due;
        const std::int64_t now = nowMs();
        if (due > now) {
            // Only a stop ends this wait early; otherwise the loop rechecks the front after the
            // delay, which also covers items queued meanwhile.
            cv_.wait_for(lk, std::chrono::milliseconds(due - now), [&] { return stopping_; });
            continue;
        }
        Item item = std::move(queue_.front());
        queue_.pop_front();
        if (item.close)
            server_.close(item.id);
        else
            server_.send(item.id, item.frame);
    }
}

}  // namespace pravex::counter
