#include "session/sites/CLoginSvrMode.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <string>

#include "logsys/AppLog.h"
#include "sitewire/LoginSvrWire.h"

namespace pravex::sites {

CLoginSvrMode::CLoginSvrMode(ILoginSvrEvents* owner) : owner_(owner) {}

CLoginSvrMode::~CLoginSvrMode() { Stop(); }

void CLoginSvrMode::Stop() {
    DisConnectLoginSvr();
    if (workerId_.load() == std::this_thread::get_id()) return;  // from a callback: the worker ends by itself
    std::lock_guard threadLock(threadMutex_);
    joinWorker();
}

void CLoginSvrMode::SetServer(const QString& host, int port) {
    std::lock_guard lock(mutex_);
    host_ = host.trimmed();
    port_ = port;
}

void CLoginSvrMode::SetProxy(const net::ProxySettings& proxy) {
    std::lock_guard lock(mutex_);
    proxy_ = proxy;
}

void CLoginSvrMode::SetTimeouts(const LoginSvrTimeouts& t) {
    std::lock_guard lock(mutex_);
    timeouts_ = t;
}

void CLoginSvrMode::joinWorker() {
    // Never on the worker itself: callers check workerId_ first.
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
}

bool CLoginSvrMode::ConnectLoginSvr() {
    return logsys::guarded("CLoginSvrMode", "ConnectLoginSvr", [&] {
        if (workerId_.load() == std::this_thread::get_id()) {
            // Asked from one of our own callbacks: the worker starts the new
            // exchange as soon as the current callback has returned.
            restart_ = true;
            return true;
        }
        std::lock_guard threadLock(threadMutex_);
        if (running_ && !cancelled_) return false;
        joinWorker();  // a cancelled worker ends at once
        wakeup_.drain();
        cancelled_ = false;
        outcome_ = false;
        running_ = true;
        worker_ = std::thread([this] {
            // First of all: from here on the worker recognises itself and
            // never touches worker_ (which its creator may still be assigning).
            workerId_ = std::this_thread::get_id();
            do {
                restart_ = false;
                logsys::guarded("CLoginSvrMode", "ConnectLoginSvr", [&] { run(); });
                if (!restart_) break;
                wakeup_.drain();
                cancelled_ = false;
                outcome_ = false;
            } while (true);
            workerId_ = std::thread::id();
            running_ = false;
        });
        return true;
    });
}

void CLoginSvrMode::run() {
    QString host;
    int port = 0;
    net::ProxySettings proxy;
    LoginSvrTimeouts t;
    {
        std::lock_guard lock(mutex_);
        host = host_;
        port = port_;
        proxy = proxy_;
        t = timeouts_;
    }
    net::ScopedCancelFd cancel(wakeup_.fd());
    if (!wakeup_.valid()) return deliverDisconnect(kLoginSvrNoSocketLibrary);
    if (host.isEmpty() || port < 1 || port > 65535) return deliverDisconnect(kLoginSvrConnectFailed);
    std::string error;
    net::Fd fd;
    if (proxy.enabled()) {
        fd = net::connectTcp(proxy.host, proxy.port, t.connectMs, error);
        if (fd.valid() &&
            !net::proxyHandshake(fd.get(), proxy, host.toStdString(), std::uint16_t(port), t.connectMs, error))
            fd.reset();
    } else {
        fd = net::connectTcp(host.toStdString(), std::uint16_t(port), t.connectMs, error);
    }
    if (!fd.valid()) return deliverDisconnect(kLoginSvrConnectFailed);
    {
        std::lock_guard lock(mutex_);
        if (cancelled_) return;
        fd_ = std::move(fd);
    }
    logsys::guarded("CLoginSvrMode", "OnLoginSvrConnect", [&] {
        if (!cancelled_) owner_->OnLoginSvrConnect();
    });
    // The owner did not complete an exchange (it failed before sending).
    deliverDisconnect(kLoginSvrSendFailed);
}

void CLoginSvrMode::SynQryLoginSvrInfo(const QByteArray& scrambledRequest) {
    logsys::guarded("CLoginSvrMode", "SynQryLoginSvrInfo", [&] {
        int fd = -1;
        LoginSvrTimeouts t;
        {
            std::lock_guard lock(mutex_);
            fd = fd_.get();
            t = timeouts_;
        }
        if (fd < 0) return deliverDisconnect(kLoginSvrSendFailed);
        const QByteArray frame = buildLoginSvrFrame(scrambledRequest);
        std::string error;
        if (frame.isEmpty() || !net::sendAll(fd, frame.constData(), std::size_t(frame.size()), t.sendMs, error))
            return deliverDisconnect(kLoginSvrSendFailed);

        // Read until the frame is complete; never past what its header allows.
        QByteArray received;
        char chunk[4096];
        const std::int64_t deadline = net::nowMs() + t.receiveMs;
        for (;;) {
            const FrameView v = parseLoginSvrFrame(received);
            if (v.state == FrameState::Complete) {
                const std::optional<QByteArray> text = inflateAnswer(v.payload);
                if (!text) return deliverDisconnect(kLoginSvrBadAnswer);
                return deliverReceived(*text);
            }
            if (v.state != FrameState::NeedMore) return deliverDisconnect(kLoginSvrBadAnswer);
            if (std::size_t(received.size()) >= kLoginSvrMaxFrame) return deliverDisconnect(kLoginSvrBadAnswer);
            const std::int64_t left = deadline - net::nowMs();
            if (left <= 0 || !net::waitFd(fd, POLLIN, int(left))) break;
            const std::size_t room = std::min(sizeof chunk, kLoginSvrMaxFrame - std::size_t(received.size()));
            const ssize_t n = ::recv(fd, chunk, room, 0);
            if (n == 0) break;  // closed by the server before the answer was complete
            if (n < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
                break;
            }
            received.append(chunk, qsizetype(n));
        }
        closeSocket();
        deliverDisconnect(kLoginSvrReceiveFailed);
    });
}

bool CLoginSvrMode::claimOutcome() {
    if (cancelled_) return false;
    bool expected = false;
    return outcome_.compare_exchange_strong(expected, true);
}

void CLoginSvrMode::deliverDisconnect(int code) {
    if (!claimOutcome()) return;
    logsys::guarded("CLoginSvrMode", "OnLoginSvrDisconnect", [&] { owner_->OnLoginSvrDisconnect(code); });
}

void CLoginSvrMode::deliverReceived(const QByteArray& text) {
    if (!claimOutcome()) return;
    logsys::guarded("CLoginSvrMode", "OnLoginSvrReceived", [&] { owner_->OnLoginSvrReceived(text); });
}

void CLoginSvrMode::closeSocket() {
    std::lock_guard lock(mutex_);
    if (fd_.valid()) ::shutdown(fd_.get(), SHUT_RDWR);
    fd_.reset();
}

void CLoginSvrMode::DisConnectLoginSvr() {
    logsys::guarded("CLoginSvrMode", "DisConnectLoginSvr", [&] {
        std::lock_guard lock(mutex_);
        restart_ = false;
        if (!running_ && !fd_.valid()) return;
        cancelled_ = true;
        wakeup_.signal();
        // The worker may still be waiting on the socket: shut it down so the
        // wait ends, and let the worker's own closeSocket or the next
        // exchange free the descriptor.
        if (fd_.valid()) ::shutdown(fd_.get(), SHUT_RDWR);
        if (!running_) fd_.reset();
    });
}

}  // namespace pravex::sites
