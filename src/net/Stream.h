#pragma once
// A byte stream over a non-blocking socket, plain or TLS. Both ends of the
// transport read and write through it from one network thread.
#include <cstddef>
#include <memory>
#include <string>

#include "net/Socket.h"
#include "net/Tls.h"

namespace pravex::net {

class Stream {
public:
    virtual ~Stream() = default;
    // > 0 bytes moved; 0 = would block (see wantsWrite()); < 0 = closed or failed (see error()).
    virtual long read(void* data, std::size_t size) = 0;
    virtual long write(const void* data, std::size_t size) = 0;
    // True when the last operation that would block waits for the socket to become writable.
    virtual bool wantsWrite() const { return false; }
    // Bytes already decrypted and waiting (no socket event will announce them).
    virtual bool hasBuffered() const { return false; }
    virtual void shutdown() {}
    int fd() const { return fd_.get(); }
    const std::string& error() const { return error_; }
    // True when the last failure was an orderly close by the peer.
    bool closedByPeer() const { return closedByPeer_; }

protected:
    explicit Stream(Fd fd) : fd_(std::move(fd)) {}
    Fd fd_;
    std::string error_;
    bool closedByPeer_ = false;
};

std::unique_ptr<Stream> makePlainStream(Fd fd);

// Client side: completes the handshake (blocking up to the time-out) and
// verifies the server certificate; returns null with a reason on failure.
std::unique_ptr<Stream> connectTls(Fd fd, const std::shared_ptr<TlsContext>& ctx, const std::string& host,
                                   int timeoutMs, std::string& error);
// Server side: the handshake runs inside the first reads and writes.
std::unique_ptr<Stream> acceptTls(Fd fd, const std::shared_ptr<TlsContext>& ctx, std::string& error);

}  // namespace pravex::net
