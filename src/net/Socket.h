#pragma once
// Thin POSIX socket helpers with time-outs. Sockets are non-blocking; the
// blocking-style helpers wait with poll() and give up after the time-out.
#include <cstddef>
#include <cstdint>
#include <string>

namespace pravex::net {

// Owns one file descriptor.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& o) noexcept : fd_(o.release()) {}
    Fd& operator=(Fd&& o) noexcept;
    ~Fd() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() {
        const int f = fd_;
        fd_ = -1;
        return f;
    }
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

// Splits "host:port" (the last ':' separates; "[v6]:port" is accepted).
bool splitHostPort(const std::string& address, std::string& host, std::uint16_t& port);

// Resolves and connects with a time-out; returns an invalid Fd and sets `error` on failure.
Fd connectTcp(const std::string& host, std::uint16_t port, int timeoutMs, std::string& error);

// Listens on host:port (port 0 picks a free one); `boundPort` receives the real port.
Fd listenTcp(const std::string& host, std::uint16_t port, std::uint16_t& boundPort, std::string& error);

bool setNonBlocking(int fd);
void setNoDelay(int fd);

// Waits until readable (events POLLIN) or writable (POLLOUT). Returns false on time-out or error.
bool waitFd(int fd, short events, int timeoutMs);

// Sends every byte before the deadline; false on error, close or time-out.
bool sendAll(int fd, const void* data, std::size_t size, int timeoutMs, std::string& error);
// Receives exactly `size` bytes before the time-out.
bool recvExact(int fd, void* data, std::size_t size, int timeoutMs, std::string& error);

// While set, every wait of this thread also ends (as a failure) when `fd`
// becomes readable; the network threads use it to make stop() interrupt a
// connection attempt or a handshake.
class ScopedCancelFd {
public:
    explicit ScopedCancelFd(int fd);
    ~ScopedCancelFd();
    ScopedCancelFd(const ScopedCancelFd&) = delete;
    ScopedCancelFd& operator=(const ScopedCancelFd&) = delete;

private:
    int previous_;
};

// Monotonic milliseconds (deadline arithmetic).
std::int64_t nowMs();

}  // namespace pravex::net
