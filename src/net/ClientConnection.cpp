/*
 * Runs one client connection to a front on its own thread. run() connects, optionally through a
 * proxy and TLS, and then loops. Each pass polls the socket and the wakeup fd, flushes queued
 * output, runs tasks posted from other threads and hands each received frame to the handler. The
 * loop ends on a stop, a close or an error, and the cause is reported at most once through
 * onDisconnected. Other threads act only by setting the shared State's atomic flags, queueing
 * under its mutex and signalling the wakeup fd; stop() and close() then join the thread unless
 * they are called on it.
 */
#include "net/ClientConnection.h"

#include <poll.h>

#include <QDebug>
#include <exception>
#include <vector>

#include "net/BriefSpin.h"
#include "net/FrameChannel.h"
#include "net/Socket.h"
#include "net/Stream.h"
#include "net/Wakeup.h"

namespace pravex::net {

// State is shared between the owner and the network thread through shared_ptr, so it outlives an
// owner that has detached the thread. stopping ends the loop without any further handler call;
// closing ends it with a flush and a ReasonClosed report.
struct ClientConnection::State {
    ClientHandler* handler = nullptr;
    std::atomic<bool> stopping{false};
    std::atomic<bool> closing{false};
    std::atomic<bool> connected{false};
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    std::atomic<std::thread::id> threadId{};
    Wakeup wake;
    std::mutex mutex;  // guards channel
    std::shared_ptr<FrameChannel> channel;
    std::function<void()> afterLast;  // network thread only
    std::vector<std::function<void()>> tasks;  // guarded by mutex
    bool running = false;                      // guarded by mutex: the loop still takes tasks
};

namespace {

// Handler calls are a thread boundary: an escaping exception is logged and
// the connection carries on.
template <typename F>
void guarded(const char* method, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        qWarning("ClientConnection::%s: handler threw: %s", method, e.what());
    } catch (...) {
        qWarning("ClientConnection::%s: handler threw an unknown exception", method);
    }
}

// The steps run in order: a preset failure, address parsing, TCP to the proxy or the front, the
// proxy handshake toward the front's host and port, then TLS over the same socket. The first step
// that fails sets reason and text and returns null.
std::unique_ptr<Stream> establish(ClientConnection::State& st, const ClientSettings& s, int& reason,
                                  std::string& text) {
    if (s.presetFailure != 0) {
        reason = s.presetFailure;
        text = s.presetFailureText;
        return nullptr;
    }
    std::string host;
    std::uint16_t port = 0;
    if (!splitHostPort(s.address, host, port)) {
        reason = ReasonBadAddress;
        text = "invalid front address \"" + s.address + "\"";
        return nullptr;
    }
    const bool viaProxy = s.proxy.enabled();
    std::string error;
    Fd fd = viaProxy ? connectTcp(s.proxy.host, s.proxy.port, s.connectTimeoutMs, error)
                     : connectTcp(host, port, s.connectTimeoutMs, error);
    if (!fd.valid()) {
        reason = viaProxy ? ReasonProxyFailed : ReasonConnectFailed;
        text = viaProxy ? std::string(proxyKindName(s.proxy.kind)) + " proxy: " + error : error;
        return nullptr;
    }
    if (viaProxy && !proxyHandshake(fd.get(), s.proxy, host, port, s.connectTimeoutMs, error)) {
        reason = ReasonProxyFailed;
        text = error;
        return nullptr;
    }
    // TLS is given the front's host, not the proxy's.
    if (!s.tls) return makePlainStream(std::move(fd));
    auto stream = connectTls(std::move(fd), s.tls, host, s.connectTimeoutMs, error);
    if (!stream) {
        reason = ReasonTlsFailed;
        text = error;
    }
    return stream;
}

void run(std::shared_ptr<ClientConnection::State> st, ClientSettings settings) {
    st->threadId = std::this_thread::get_id();
    ScopedCancelFd cancel(st->wake.fd());
    ClientHandler* h = st->handler;
    int reason = 0;
    std::string text;
    std::unique_ptr<Stream> stream = establish(*st, settings, reason, text);
    if (!stream) {
        if (st->closing) {
            reason = ReasonClosed;
            text = "connection closed on request";
        }
        st->finished = true;  // only the final report is left: a new connection may start
        if (!st->stopping) guarded("onDisconnected", [&] { h->onDisconnected(reason, text); });
    } else {
        auto channel = std::make_shared<FrameChannel>(std::move(stream), settings.maxRecordLength);
        {
            std::lock_guard lock(st->mutex);
            st->channel = channel;
        }
        // The channel is published before connected is set, so a send that sees connected also
        // finds the channel.
        st->connected = true;
        {
            std::lock_guard lock(st->mutex);
            // From here on, post() accepts tasks, because the loop below will drain them.
            st->running = true;
        }
        if (!st->stopping) guarded("onConnected", [&] { h->onConnected(); });
        std::vector<Frame> frames;
        BriefSpin spin(settings.lookAgain);
        reason = 0;
        while (!st->stopping && !st->closing) {
            // The channel is marked closed by send() when its output queue is full.
            if (channel->closed()) {
                reason = ReasonWriteFailed;
                text = "the counter stopped reading; too much output queued";
                break;
            }
            if (!channel->pumpWrite()) {
                reason = ReasonWriteFailed;
                text = channel->error();
                break;
            }
            pollfd p[2] = {{channel->fd(), channel->pollEvents(), 0}, {st->wake.fd(), POLLIN, 0}};
            // Buffered input, meaning bytes already read but not yet turned into frames, must be
            // handled at once, so the wait is 0. Otherwise the poll blocks until the socket or the
            // wakeup fd is ready.
            const int r = spin.poll(p, 2, channel->hasBufferedInput() ? 0 : -1);
            if (r < 0 && errno != EINTR) {
                reason = ReasonReadFailed;
                text = "poll failed";
                break;
            }
            if (p[1].revents & POLLIN) st->wake.drain();
            if (st->stopping || st->closing) break;
            std::vector<std::function<void()>> tasks;
            {
                std::lock_guard lock(st->mutex);
                // Tasks are moved out under the lock and run after it is released, so a task may
                // call post() or send(), which take the same mutex.
                tasks.swap(st->tasks);
            }
            for (auto& t : tasks) {
                if (st->stopping || st->closing) break;
                guarded("post", t);
            }
            // A wake that brought only tasks or flags skips the read.
            if (!(p[0].revents & (POLLIN | POLLOUT | POLLHUP | POLLERR)) && !channel->hasBufferedInput()) continue;
            frames.clear();
            const bool ok = channel->pumpRead(frames);
            for (Frame& f : frames) {
                if (st->stopping || st->closing) break;
                guarded("onFrame", [&] { h->onFrame(f); });
            }
            // Frames read before the failure are delivered first. The cause is then classified as
            // malformed input, a close by the peer or, failing both, a read failure.
            if (!ok) {
                reason = channel->malformedInput() ? ReasonMalformedFrame
                         : channel->closedByPeer() ? ReasonClosedByPeer
                                                   : ReasonReadFailed;
                text = channel->error();
                break;
            }
        }
        if (st->closing && !st->stopping) {
            // Best effort: let a last request (a logout) leave before closing.
            st->wake.drain();
            const std::int64_t deadline = nowMs() + 500;
            // The flush lasts at most 500 ms, waiting up to 50 ms per step for the socket to take
            // more.
            while (channel->hasPendingOutput() && channel->pumpWrite() && nowMs() < deadline)
                waitFd(channel->fd(), POLLOUT, 50);
        }
        st->connected = false;
        channel->close();
        {
            std::lock_guard lock(st->mutex);
            st->channel.reset();
            // running and the task queue are cleared together under the lock, so a post() after
            // this point returns false instead of queueing a task that would never run.
            st->running = false;
            st->tasks.clear();
        }
        if (st->closing) {
            reason = ReasonClosed;
            text = "connection closed on request";
        }
        st->finished = true;
        // With reason 0 and no close request, the loop ended through stopping, which reports
        // nothing.
        if ((reason != 0 || st->closing) && !st->stopping) guarded("onDisconnected", [&] { h->onDisconnected(reason, text); });
    }
    st->connected = false;
    st->finished = true;
    // This runs on this thread after the last handler call, as stopFromHandler requests.
    if (auto last = std::move(st->afterLast)) guarded("afterLast", last);
}

}  // namespace

ClientConnection::ClientConnection(ClientHandler* handler) : state_(std::make_shared<State>()) {
    state_->handler = handler;
}

// A thread cannot join itself, so on the network thread the owner only flags the stop and
// detaches. The thread keeps State alive through its own shared_ptr.
ClientConnection::~ClientConnection() {
    if (onNetworkThread()) {
        state_->stopping = true;
        std::lock_guard lock(threadMutex_);
        if (thread_.joinable()) thread_.detach();
    } else {
        stop();
    }
}

bool ClientConnection::start(ClientSettings settings) {
    std::lock_guard lock(threadMutex_);
    // One thread runs per start. After stop() the connection cannot start again, while after
    // close() has joined the thread it can.
    if (thread_.joinable() || state_->stopping) return false;
    state_->started = true;
    thread_ = std::thread(run, state_, std::move(settings));
    return true;
}

bool ClientConnection::send(const Frame& frame) {
    std::shared_ptr<FrameChannel> channel;
    {
        std::lock_guard lock(state_->mutex);
        channel = state_->channel;
    }
    // The channel is taken under the lock and used outside it.
    if (!channel || !state_->connected || state_->stopping || state_->closing) return false;
    if (!channel->enqueue(frame)) {
        // The peer has left 64 MiB unread: treat it as a failed connection.
        channel->markClosed();
        // The loop then sees the closed channel and reports ReasonWriteFailed.
        state_->wake.signal();
        return false;
    }
    state_->wake.signal();
    return true;
}

bool ClientConnection::isConnected() const { return state_->connected && !state_->stopping && !state_->closing; }

// This is true from start() until just before the final report, so a new connection can be started
// while onDisconnected still runs.
bool ClientConnection::isActive() const {
    return state_->started && !state_->finished && !state_->stopping && !state_->closing;
}

bool ClientConnection::onNetworkThread() const { return state_->threadId.load() == std::this_thread::get_id(); }

bool ClientConnection::post(std::function<void()> task) {
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->running || state_->stopping || state_->closing) return false;
        state_->tasks.push_back(std::move(task));
    }
    state_->wake.signal();
    return true;
}

void ClientConnection::stop() {
    // Once this flag is set, no further handler call is made and onDisconnected is not reported.
    state_->stopping = true;
    state_->wake.signal();
    if (onNetworkThread()) return;  // the loop ends after the current handler call
    std::lock_guard lock(threadMutex_);
    if (thread_.joinable()) thread_.join();
}

void ClientConnection::close() {
    state_->closing = true;
    state_->wake.signal();
    if (onNetworkThread()) return;  // the final call follows the current handler call
    std::lock_guard lock(threadMutex_);
    if (thread_.joinable()) thread_.join();
}

void ClientConnection::stopFromHandler(std::function<void()> afterLast) {
    // Off the network thread, the stop joins first, so afterLast runs once the thread has ended.
    if (!onNetworkThread()) {
        stop();
        if (afterLast) afterLast();
        return;
    }
    // On the network thread the callback is stored and run by run() after the last handler call.
    // The thread is detached so that nobody joins it.
    state_->afterLast = std::move(afterLast);
    state_->stopping = true;
    std::lock_guard lock(threadMutex_);
    if (thread_.joinable()) thread_.detach();
}

}  // namespace pravex::net
