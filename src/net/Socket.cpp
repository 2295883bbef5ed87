/*
 * Thin POSIX socket helpers: an owning descriptor, a monotonic clock, address parsing, connect and
 * listen on nonblocking sockets, and sendAll and recvExact, which loop over partial transfers
 * within one deadline. Waits go through waitFd, which also watches a per-thread cancel descriptor
 * installed by ScopedCancelFd, so readiness on that descriptor ends a wait early. connectTcp and
 * listenTcp try each resolved address in turn and report the last failure.
 */
#include "net/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace pravex::net {

Fd& Fd::operator=(Fd&& o) noexcept {
    // The self-move check keeps reset() from closing the descriptor it is about to take back.
    if (this != &o) reset(o.release());
    return *this;
}

void Fd::reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

// Steady clock, so deadlines are not moved by wall-clock changes.
std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool splitHostPort(const std::string& address, std::string& host, std::uint16_t& port) {
    std::string a = address;
    while (!a.empty() && (a.back() == ' ' || a.back() == '\t')) a.pop_back();
    while (!a.empty() && (a.front() == ' ' || a.front() == '\t')) a.erase(a.begin());
    // Tolerate a scheme prefix such as "tcp://".
    if (const auto s = a.find("://"); s != std::string::npos) a = a.substr(s + 3);
    const auto colon = a.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= a.size()) return false;
    host = a.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    unsigned long value = 0;
    for (std::size_t i = colon + 1; i < a.size(); ++i) {
        if (a[i] < '0' || a[i] > '9') return false;
        value = value * 10 + unsigned(a[i] - '0');
        // Checked after each digit, so a long digit string is refused before value can overflow.
        if (value > 65535) return false;
    }
    if (value == 0) return false;
    port = std::uint16_t(value);
    return true;
}

bool setNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL, 0);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

void setNoDelay(int fd) {
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

namespace {
// -1 means no cancel descriptor for this thread.
thread_local int tCancelFd = -1;
}

// The previous value is restored on destruction, so nested scopes unwind correctly.
ScopedCancelFd::ScopedCancelFd(int fd) : previous_(tCancelFd) { tCancelFd = fd; }
ScopedCancelFd::~ScopedCancelFd() { tCancelFd = previous_; }

// True when fd reports the wanted events or a hang-up or error, leaving the caller's next call to
// report that failure; false on timeout, on cancellation or on a poll error other than EINTR.
// After EINTR the wait resumes with the time still left.
bool waitFd(int fd, short events, int timeoutMs) {
    const std::int64_t deadline = nowMs() + timeoutMs;
    for (;;) {
        pollfd p[2] = {{fd, events, 0}, {tCancelFd, POLLIN, 0}};
        const int left = int(std::max<std::int64_t>(0, deadline - nowMs()));
        const int r = ::poll(p, tCancelFd >= 0 ? 2 : 1, left);
        // Cancellation is checked first, so it wins even when fd became ready in the same poll.
        if (r > 0 && tCancelFd >= 0 && (p[1].revents & POLLIN)) return false;  // cancelled
        if (r > 0) return (p[0].revents & (events | POLLHUP | POLLERR)) != 0;
        if (r == 0) return false;
        if (errno != EINTR) return false;
    }
}

Fd connectTcp(const std::string& host, std::uint16_t port, int timeoutMs, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    if (const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list); rc != 0) {
        error = "cannot resolve " + host + ": " + gai_strerror(rc);
        return {};
    }
    // One deadline covers every address tried, so several slow addresses share timeoutMs instead
    // of each getting it.
    const std::int64_t deadline = nowMs() + timeoutMs;
    error = "cannot connect to " + host + ":" + service;
    for (addrinfo* ai = list; ai; ai = ai->ai_next) {
        Fd fd(::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol));
        if (!fd.valid() || !setNonBlocking(fd.get())) continue;
        int rc = ::connect(fd.get(), ai->ai_addr, ai->ai_addrlen);
        if (rc != 0 && errno != EINPROGRESS) {
            error = "cannot connect to " + host + ":" + service + ": " + std::strerror(errno);
            continue;
        }
        // EINPROGRESS: the connect finishes in the background; writability signals the end and
        // SO_ERROR tells whether it succeeded.
        if (rc != 0) {
            const int left = int(std::max<std::int64_t>(0, deadline - nowMs()));
            if (!waitFd(fd.get(), POLLOUT, left)) {
                error = "connection to " + host + ":" + service + " timed out";
                continue;
            }
            int soError = 0;
            socklen_t len = sizeof soError;
            ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &soError, &len);
            if (soError != 0) {
                error = "cannot connect to " + host + ":" + service + ": " + std::strerror(soError);
                continue;
            }
        }
        setNoDelay(fd.get());
        ::freeaddrinfo(list);
        error.clear();
        // The returned socket stays nonblocking; callers use sendAll, recvExact or waitFd on it.
        return fd;
    }
    ::freeaddrinfo(list);
    return {};
}

Fd listenTcp(const std::string& host, std::uint16_t port, std::uint16_t& boundPort, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    // An empty host passes null with AI_PASSIVE, which binds the wildcard address.
    if (const int rc = ::getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &list);
        rc != 0) {
        error = "cannot resolve " + host + ": " + gai_strerror(rc);
        return {};
    }
    for (addrinfo* ai = list; ai; ai = ai->ai_next) {
        Fd fd(::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol));
        if (!fd.valid()) continue;
        int one = 1;
        ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd.get(), ai->ai_addr, ai->ai_addrlen) != 0 || ::listen(fd.get(), 64) != 0 ||
            !setNonBlocking(fd.get())) {
            error = "cannot listen on " + host + ":" + service + ": " + std::strerror(errno);
            continue;
        }
        sockaddr_storage ss{};
        socklen_t len = sizeof ss;
        ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&ss), &len);
        boundPort = ss.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&ss)->sin6_port)
                                             : ntohs(reinterpret_cast<sockaddr_in*>(&ss)->sin_port);
        ::freeaddrinfo(list);
        error.clear();
        return fd;
    }
    ::freeaddrinfo(list);
    return {};
}

// MSG_NOSIGNAL makes a send on a closed connection fail with EPIPE instead of raising SIGPIPE.
// Partial sends advance the pointer; EAGAIN waits for writability within the remaining time of a
// single deadline.
bool sendAll(int fd, const void* data, std::size_t size, int timeoutMs, std::string& error) {
    const std::int64_t deadline = nowMs() + timeoutMs;
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n > 0) {
            p += n;
            size -= std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const int left = int(deadline - nowMs());
            if (left <= 0 || !waitFd(fd, POLLOUT, left)) {
                error = "send timed out";
                return false;
            }
            continue;
        }
        error = std::string("send failed: ") + std::strerror(errno);
        return false;
    }
    return true;
}

// Loops until exactly size bytes arrive; a zero-byte read means the peer closed before the data
// was complete, and EAGAIN waits for input within the remaining time of a single deadline.
bool recvExact(int fd, void* data, std::size_t size, int timeoutMs, std::string& error) {
    const std::int64_t deadline = nowMs() + timeoutMs;
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::recv(fd, p, size, 0);
        if (n > 0) {
            p += n;
            size -= std::size_t(n);
            continue;
        }
        if (n == 0) {
            error = "connection closed by peer";
            return false;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            const int left = int(deadline - nowMs());
            if (left <= 0 || !waitFd(fd, POLLIN, left)) {
                error = "receive timed out";
                return false;
            }
            continue;
        }
        error = std::string("receive failed: ") + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace pravex::net
