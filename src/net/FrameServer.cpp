/*
 * Runs a framed TCP or TLS server on one background thread: start() binds the listener and
 * launches run(), which polls a wake-up descriptor, the listener and every connection's channel.
 * Connections live in Impl::conns under Impl::mutex; send(), broadcast() and close() only queue
 * output or set flags under that lock and then signal the wake-up so the thread polls again with
 * fresh events. Each loop pass first pumps output and retires ended connections, then polls,
 * accepts, reads frames and hands them to the handler outside the lock. Impl is shared by the
 * server object and the thread, so a thread detached by the destructor keeps it alive until run()
 * returns.
 */
#include "net/FrameServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <QDebug>
#include <exception>
#include <vector>

#include "net/AcceptPause.h"
#include "net/BriefSpin.h"
#include "net/FrameChannel.h"
#include "net/Socket.h"
#include "net/Stream.h"
#include "net/Wakeup.h"

namespace pravex::net {

struct FrameServer::Impl {
    // One accepted connection; its channel is held by shared_ptr so the thread can keep using it
    // after releasing the mutex, even if the entry is erased meanwhile.
    struct Conn {
        std::shared_ptr<FrameChannel> channel;
        bool closing = false;  // close() asked: flush, then end
        std::string peer;
    };
    ServerHandler* handler = nullptr;
    ServerSettings settings;
    Fd listener;
    Wakeup wake;
    // Set by stop() or the destructor from any thread; the loop checks it before polling, after
    // waking and between frames.
    std::atomic<bool> stopping{false};
    // Recorded by run() so stop() and the destructor can tell when they are called from the
    // network thread itself, where joining would wait on the calling thread.
    std::atomic<std::thread::id> threadId{};
    mutable std::mutex mutex;  // guards conns and nextId
    std::unordered_map<ConnectionId, Conn> conns;
    ConnectionId nextId = 1;
    AcceptPause acceptPause;  // network thread only
};

namespace {

// Keeps a handler exception from leaving the network thread, where an uncaught exception would end
// the process through std::terminate; it is logged with the callback name and the loop goes on.
template <typename F>
void guarded(const char* method, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        qWarning("FrameServer::%s: handler threw: %s", method, e.what());
    } catch (...) {
        qWarning("FrameServer::%s: handler threw an unknown exception", method);
    }
}

std::string peerText(const sockaddr_storage& ss) {
    char buf[INET6_ADDRSTRLEN] = {};
    std::uint16_t port = 0;
    if (ss.ss_family == AF_INET) {
        const auto* a = reinterpret_cast<const sockaddr_in*>(&ss);
        ::inet_ntop(AF_INET, &a->sin_addr, buf, sizeof buf);
        port = ntohs(a->sin_port);
    } else if (ss.ss_family == AF_INET6) {
        const auto* a = reinterpret_cast<const sockaddr_in6*>(&ss);
        ::inet_ntop(AF_INET6, &a->sin6_addr, buf, sizeof buf);
        port = ntohs(a->sin6_port);
    }
    return std::string(buf) + ":" + std::to_string(port);
}

// Accepts until accept4 fails, since one readable report on the listener can stand for several
// queued connections. The handler is called after the lock is released so it may call send() or
// close(), which take the same lock.
void acceptAll(FrameServer::Impl& s) {
    for (;;) {
        sockaddr_storage ss{};
        socklen_t len = sizeof ss;
        const int raw = ::accept4(s.listener.get(), reinterpret_cast<sockaddr*>(&ss), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        // Every failure, including plain EAGAIN when the queue is empty, goes to acceptPause,
        // which decides from errno whether the listener is left out of later polls.
        if (raw < 0) {  // EAGAIN or a transient failure: poll again; no file left: pause
            s.acceptPause.acceptFailed(errno, "FrameServer", nowMs());
            return;
        }
        s.acceptPause.accepted();
        Fd fd(raw);
        setNoDelay(fd.get());
        std::string error;
        std::unique_ptr<Stream> stream =
            s.settings.tls ? acceptTls(std::move(fd), s.settings.tls, error) : makePlainStream(std::move(fd));
        if (!stream) {
            qWarning("FrameServer::accept: %s", error.c_str());
            continue;
        }
        ConnectionId id;
        const std::string peer = peerText(ss);
        {
            std::lock_guard lock(s.mutex);
            // Ids start at 1 and only grow, so an id is not handed out twice while the server
            // lives.
            id = s.nextId++;
            s.conns[id] = {std::make_shared<FrameChannel>(std::move(stream), s.settings.maxRecordLength), false, peer};
        }
        guarded("onAccepted", [&] { s.handler->onAccepted(id, peer); });
    }
}

// Takes its own reference to Impl so the state outlives a FrameServer destroyed while the thread
// is still running.
void run(std::shared_ptr<FrameServer::Impl> s) {
    s->threadId = std::this_thread::get_id();
    std::vector<pollfd> fds;
    std::vector<ConnectionId> ids;
    std::vector<Frame> frames;
    BriefSpin spin(s->settings.lookAgain);
    while (!s->stopping) {
        fds.clear();
        ids.clear();
        // Slot 0 is the wake-up, slot 1 the listener, and connection ids[i] sits at fds[i + 2];
        // the read loop below relies on this layout.
        fds.push_back({s->wake.fd(), POLLIN, 0});
        // While accepting is paused the listener is left out (poll skips a negative descriptor).
        const int pauseMs = s->acceptPause.waitMs(nowMs());
        fds.push_back({pauseMs >= 0 ? -1 : s->listener.get(), POLLIN, 0});
        std::vector<std::pair<ConnectionId, std::string>> ended;
        bool buffered = false;
        {
            std::lock_guard lock(s->mutex);
            for (auto it = s->conns.begin(); it != s->conns.end();) {
                auto& c = it->second;
                // Output is pushed before polling so frames queued by send() or broadcast() go out
                // without waiting for a socket event; false means the write failed.
                const bool wrote = c.channel->pumpWrite();
                // A connection ends on a write failure, on close() once all queued output is gone,
                // or when send(), broadcast() or the channel itself marked it closed.
                if (!wrote || (c.closing && !c.channel->hasPendingOutput()) || c.channel->closed()) {
                    ended.emplace_back(it->first, !wrote ? c.channel->error() : std::string("closed"));
                    c.channel->close();
                    it = s->conns.erase(it);
                    continue;
                }
                // Input already decoded inside a channel produces no poll event, so any such input
                // makes the poll below return at once.
                buffered = buffered || c.channel->hasBufferedInput();
                fds.push_back({c.channel->fd(), c.channel->pollEvents(), 0});
                ids.push_back(it->first);
                ++it;
            }
        }
        if (!ended.empty()) s->acceptPause.connectionEnded();
        // Handlers run after the lock is dropped so onClosed may call back into send(), close() or
        // connectionCount().
        for (const auto& end : ended) guarded("onClosed", [&] { s->handler->onClosed(end.first, end.second); });
        // The pass restarts instead of polling, so anything the onClosed handlers queued or closed
        // is pumped before the thread sleeps.
        if (!ended.empty()) continue;
        const int r = spin.poll(fds.data(), fds.size(), buffered ? 0 : pauseMs);
        // EINTR just runs another pass; any other poll failure leaves the loop and falls through
        // to the shutdown below.
        if (r < 0 && errno != EINTR) break;
        // Draining resets the wake-up so it does not keep poll returning; the signal only needs to
        // end the wait.
        if (fds[0].revents & POLLIN) s->wake.drain();
        if (s->stopping) break;
        if (fds[1].revents & POLLIN) acceptAll(*s);
        bool handled = false;
        // Reads proceed connection by connection with the lock taken only to fetch the channel, so
        // handlers are never called under the mutex.
        for (std::size_t i = 0; i < ids.size() && !s->stopping; ++i) {
            std::shared_ptr<FrameChannel> channel;
            {
                std::lock_guard lock(s->mutex);
                auto it = s->conns.find(ids[i]);
                if (it == s->conns.end()) continue;
                channel = it->second.channel;
            }
            // A channel is read only when poll reported something for it or it still holds
            // buffered input; a hang-up or error is also read so the failure surfaces through
            // pumpRead.
            if (!(fds[i + 2].revents & (POLLIN | POLLOUT | POLLHUP | POLLERR)) && !channel->hasBufferedInput()) continue;
            frames.clear();
            const bool ok = channel->pumpRead(frames);
            for (Frame& f : frames) {
                // Frames left in the batch are dropped once the server stops or this channel was
                // closed, e.g. by a failed send() from an earlier onFrame.
                if (s->stopping || channel->closed()) break;
                guarded("onFrame", [&] { s->handler->onFrame(ids[i], f); });
                handled = true;
            }
            // A read failure (peer closed, socket error, malformed input) removes the connection;
            // onClosed is called only if this erase found the entry.
            if (!ok) {
                bool erased = false;
                {
                    std::lock_guard lock(s->mutex);
                    erased = s->conns.erase(ids[i]) > 0;
                }
                channel->close();
                s->acceptPause.connectionEnded();
                if (erased) guarded("onClosed", [&] { s->handler->onClosed(ids[i], channel->error()); });
            }
        }
        // Called once per pass and only when at least one frame reached onFrame.
        if (handled) guarded("onFramesRead", [&] { s->handler->onFramesRead(); });
    }
    // Stopping: end every connection without further handler calls.
    std::lock_guard lock(s->mutex);
    // Shutdown closes every channel and the listener without calling onClosed.
    for (auto& [id, c] : s->conns) c.channel->close();
    s->conns.clear();
    s->listener.reset();
}

}  // namespace

FrameServer::FrameServer(ServerHandler* handler) : impl_(std::make_shared<Impl>()) { impl_->handler = handler; }

// From the network thread (e.g. the handler deleting the server) the thread cannot join itself, so
// it is told to stop and detached; it keeps Impl alive through its own reference.
FrameServer::~FrameServer() {
    if (impl_->threadId.load() == std::this_thread::get_id()) {
        impl_->stopping = true;
        std::lock_guard lock(threadMutex_);
        if (thread_.joinable()) thread_.detach();
        return;
    }
    stop();
}

// Fails while a thread is still joinable, so a second start() is refused; listenTcp writes the
// real bound port into port_, which matters when settings.port is 0.
bool FrameServer::start(const ServerSettings& settings, std::string& error) {
    std::lock_guard lock(threadMutex_);
    if (thread_.joinable()) {
        error = "server already started";
        return false;
    }
    if (!impl_->wake.valid()) {
        error = "cannot create wake-up descriptor";
        return false;
    }
    impl_->settings = settings;
    impl_->listener = listenTcp(settings.host, settings.port, port_, error);
    if (!impl_->listener.valid()) return false;
    // The thread gets a copy of impl_, which is what lets it outlive this object after a detach.
    thread_ = std::thread(run, impl_);
    return true;
}

// Connections already told to close accept no more frames. The frame is queued on the channel
// outside the server lock; the network thread writes it on its next pass.
bool FrameServer::send(ConnectionId id, const Frame& frame) {
    std::shared_ptr<FrameChannel> channel;
    {
        std::lock_guard lock(impl_->mutex);
        auto it = impl_->conns.find(id);
        if (it == impl_->conns.end() || it->second.closing) return false;
        channel = it->second.channel;
    }
    const bool ok = channel->enqueue(frame);
    if (!ok) channel->markClosed();  // a peer that stopped reading is dropped
    // Wakes the thread even on failure so a channel just marked closed is retired promptly.
    impl_->wake.signal();
    return ok;
}

int FrameServer::broadcast(const Frame& frame) {
    // Encoded once and the same bytes queued on every connection; the lock is held for the whole
    // fan-out.
    const QByteArray bytes = encodeFrame(frame);
    int n = 0;
    {
        std::lock_guard lock(impl_->mutex);
        for (auto& [id, c] : impl_->conns) {
            if (c.closing) continue;
            if (c.channel->enqueueEncoded(bytes)) {
                ++n;
            } else {
                c.channel->markClosed();
            }
        }
    }
    impl_->wake.signal();
    return n;
}

// Only flags the connection; the network thread ends it once its queued output is written and then
// calls onClosed. An unknown id is ignored.
void FrameServer::close(ConnectionId id) {
    {
        std::lock_guard lock(impl_->mutex);
        auto it = impl_->conns.find(id);
        if (it == impl_->conns.end()) return;
        it->second.closing = true;
    }
    impl_->wake.signal();
}

int FrameServer::connectionCount() const {
    std::lock_guard lock(impl_->mutex);
    return int(impl_->conns.size());
}

// From the network thread it returns without joining and the loop ends after the current handler
// call; from elsewhere it waits for the thread to finish.
void FrameServer::stop() {
    impl_->stopping = true;
    impl_->wake.signal();
    if (impl_->threadId.load() == std::this_thread::get_id()) return;
    std::lock_guard lock(threadMutex_);
    if (thread_.joinable()) thread_.join();
}

}  // namespace pravex::net
