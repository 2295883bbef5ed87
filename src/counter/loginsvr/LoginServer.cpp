/*
 * Runs a TCP login service. An accept thread hands each connection to its own thread, which reads
 * one scrambled request, records the account and client version, and answers with a refusal, an
 * upgrade offer or the site answer. The configuration and last-seen values are guarded by mutex_;
 * the connection list is guarded by threadsMutex_. A scripted fault, read once per connection, can
 * close the connection, stay silent, or send a changed, split, cut or garbage answer. stop() wakes
 * the poll through wakeup_ and then joins the accept thread and every connection thread.
 */
#include "counter/loginsvr/LoginServer.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "base/Gbk.h"
#include "base/TextScrambler.h"
#include "net/AcceptPause.h"
#include "base/DottedVersion.h"
#include "sitewire/CommKeyDerivation.h"
#include "sitewire/LoginSvrWire.h"

namespace pravex::loginsvr {

using namespace pravex::sites;

namespace {

constexpr int kRequestTimeoutMs = 2000;

// Reads one request frame; empty on failure.
QByteArray readRequest(int fd) {
    QByteArray got;
    char chunk[2048];
    // The deadline covers the whole request, not each read. Bytes are parsed again after every
    // receive until a full frame arrives.
    const std::int64_t deadline = net::nowMs() + kRequestTimeoutMs;
    for (;;) {
        const FrameView v = parseLoginSvrFrame(got);
        if (v.state == FrameState::Complete) return v.payload;
        // A frame that the parser neither completes nor expects to grow, or one that reaches the
        // size limit, ends the read with nothing.
        if (v.state != FrameState::NeedMore || std::size_t(got.size()) >= kLoginSvrMaxFrame) return {};
        const std::int64_t left = deadline - net::nowMs();
        if (left <= 0 || !net::waitFd(fd, POLLIN, int(left))) return {};
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n == 0) return {};
        if (n < 0) {
            // Transient errors loop back and re-parse, which finds no new data and waits again
            // within the same deadline.
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
            return {};
        }
        got.append(chunk, qsizetype(n));
    }
}

bool sendBytes(int fd, const QByteArray& bytes) {
    std::string error;
    return net::sendAll(fd, bytes.constData(), std::size_t(bytes.size()), 1000, error);
}

// Waits until the peer closes or the server stops.
void holdOpen(int fd) {
    char sink[256];
    while (net::waitFd(fd, POLLIN, 60000)) {
        const ssize_t n = ::recv(fd, sink, sizeof sink, 0);
        // Anything the peer sends is read and thrown away; other receive errors also end the wait.
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return;
    }
}

}  // namespace

LoginServer::~LoginServer() { stop(); }

bool LoginServer::start(const QString& host, std::uint16_t port, QString* error) {
    std::string e;
    listen_ = net::listenTcp(host.toStdString(), port, port_, e);
    if (!listen_.valid()) {
        if (error) *error = QString::fromStdString(e);
        return false;
    }
    // Resetting the flag lets the server be started again after stop().
    stopping_ = false;
    acceptor_ = std::thread([this] { acceptLoop(); });
    return true;
}

void LoginServer::stop() {
    // Returns at once if the server was never started or is already stopped, so a second stop()
    // and the destructor's call do nothing.
    if (!acceptor_.joinable()) return;
    stopping_ = true;
    wakeup_.signal();
    acceptor_.join();
    std::vector<Connection> threads;
    {
        std::lock_guard lock(threadsMutex_);
        // The list is swapped out under the lock and joined outside it. Because the accept thread
        // has already ended, no new connection can be added meanwhile.
        threads.swap(connections_);
    }
    for (Connection& c : threads) c.thread.join();
    listen_.reset();
}

void LoginServer::setConfig(const LoginServerConfig& config) {
    std::lock_guard lock(mutex_);
    config_ = config;
}

LoginServerConfig LoginServer::config() const {
    std::lock_guard lock(mutex_);
    return config_;
}

QString LoginServer::lastAccount() const {
    std::lock_guard lock(mutex_);
    return lastAccount_;
}

QString LoginServer::lastClientVersion() const {
    std::lock_guard lock(mutex_);
    return lastVersion_;
}

void LoginServer::acceptLoop() {
    net::ScopedCancelFd cancel(wakeup_.fd());
    net::AcceptPause pause;
    while (!stopping_) {
        // While accepting is paused the listener is left out (poll skips a negative descriptor).
        const int pauseMs = pause.waitMs(net::nowMs());
        // When not paused, pauseMs is negative, so poll blocks until the listener or the wakeup
        // descriptor is ready.
        pollfd p[2] = {{pauseMs >= 0 ? -1 : listen_.get(), POLLIN, 0}, {wakeup_.fd(), POLLIN, 0}};
        if (::poll(p, 2, pauseMs) < 0 && errno != EINTR) return;
        if (p[1].revents & POLLIN) return;
        if (!(p[0].revents & POLLIN)) continue;
        net::Fd fd(::accept4(listen_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd.valid()) {
            pause.acceptFailed(errno, "LoginServer", net::nowMs());
            continue;
        }
        pause.accepted();
        std::lock_guard lock(threadsMutex_);
        // Finished connection threads are joined and removed before each new one is added, so the
        // list holds only live or newly ended threads.
        for (auto it = connections_.begin(); it != connections_.end();) {
            if (*it->done) {
                it->thread.join();
                it = connections_.erase(it);
            } else {
                ++it;
            }
        }
        auto done = std::make_shared<std::atomic<bool>>(false);
        // The raw descriptor moves into the thread and is wrapped again there, so the connection
        // thread owns it. The shared flag lets the accept loop see when serve() has returned.
        connections_.push_back({std::thread([this, done, f = fd.release()]() mutable {
                                    serve(net::Fd(f));
                                    *done = true;
                                }),
                                done});
    }
}

QString LoginServer::answerFor(const LoginSvrRequest& request) const {
    // One snapshot of the configuration is used for every check. The checks run in a fixed order:
    // communication key, then upgrade offer, then minimum version, then the normal site answer. An
    // empty key or an empty minimum version disables its check.
    const LoginServerConfig c = config();
    if (!c.key.isEmpty() && request.commKey != DeriveCommKey(c.key))
        return formatLoginSvrRefusal(LoginSvrRefusal{false, QStringLiteral("通讯密钥错误，请与期货公司联系"), {}, {}});
    if (c.offerUpgrade) {
        LoginSvrRefusal r = c.upgrade;
        r.UpgradeOffered = true;
        return formatLoginSvrRefusal(r);
    }
    if (!c.minClientVersion.isEmpty() && compareDottedVersions(request.clientVersion, c.minClientVersion) < 0)
        return formatLoginSvrRefusal(LoginSvrRefusal{false, c.oldClientText, {}, {}});
    return formatLoginSvrAnswer(c.site, c.fieldCount);
}

void LoginServer::serve(net::Fd fd) {
    net::ScopedCancelFd cancel(wakeup_.fd());
    // The fault is read once, so a change made during the connection does not affect it.
    const LoginSvrFault fault = fault_;
    // Returning closes the descriptor before anything is read.
    if (fault == LoginSvrFault::CloseAtOnce) return;
    const QByteArray payload = readRequest(fd.get());
    if (payload.isEmpty()) return;
    const TextScrambler scrambler;
    const std::optional<LoginSvrRequest> request = parseLoginSvrRequestText(scrambler.decodeBytes(payload));
    if (!request) return;
    // Only requests that decode and parse are counted and recorded.
    ++requests_;
    {
        std::lock_guard lock(mutex_);
        lastAccount_ = request->account;
        lastVersion_ = request->clientVersion;
    }
    const QByteArray body = encodeAnswerPayload(answerFor(*request), scrambler);
    QByteArray frame = buildLoginSvrFrame(body);
    switch (fault) {
        case LoginSvrFault::Silence:
            return holdOpen(fd.get());
        case LoginSvrFault::WrongTag:
            std::memcpy(frame.data(), "NOTOURS", 7);
            sendBytes(fd.get(), frame);
            return holdOpen(fd.get());
        case LoginSvrFault::SplitAnswer: {
            const int pause = config().splitPauseMs;
            const qsizetype third = frame.size() / 3;
            // Sends the first 5 bytes, then a third of the frame, then the rest. For example, a
            // 90-byte frame goes out as 5, 30 and 55 bytes.
            for (const QByteArray& piece : {frame.left(5), frame.mid(5, third), frame.mid(5 + third)}) {
                if (!sendBytes(fd.get(), piece)) return;
                net::waitFd(fd.get(), 0, pause);  // a pause between the pieces (interrupted by stop)
            }
            return holdOpen(fd.get());
        }
        case LoginSvrFault::ShortAnswer:
            sendBytes(fd.get(), frame.left(frame.size() / 2));
            // Sends the first half and then returns, which closes the connection.
            return;
        case LoginSvrFault::InflatedLength: {
            // The value is truncated to 16 bits and written low byte first into the bytes at
            // offsets 9 and 10. For example, a 300-byte body gives 800, written as 0x20 and then
            // 0x03.
            const std::uint16_t claimed = std::uint16_t(body.size() + 500);
            frame[9] = char(claimed & 0xFF);
            frame[10] = char(claimed >> 8);
            sendBytes(fd.get(), frame);
            return holdOpen(fd.get());
        }
        case LoginSvrFault::Garbage:
            // Sends a well-formed frame whose payload is plain text instead of an encoded answer.
            sendBytes(fd.get(), buildLoginSvrFrame(QByteArray("this is not compressed")));
            return holdOpen(fd.get());
        default:
            sendBytes(fd.get(), frame);
            return holdOpen(fd.get());
    }
}

std::uint16_t closedLoopbackPort() {
    std::uint16_t port = 0;
    std::string error;
    // Port 0 lets the system pick a free port on loopback.
    net::Fd fd = net::listenTcp("127.0.0.1", 0, port, error);
    return port;  // fd closes here; nothing listens on the port afterwards
}

}  // namespace pravex::loginsvr
