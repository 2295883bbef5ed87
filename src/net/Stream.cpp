/*
 * Implements the plain and TLS streams over a non-blocking socket, plus client and server TLS
 * setup. Both stream kinds map their socket or OpenSSL result onto one convention. A positive
 * result is a byte count. Zero means the call would block, and wantsWrite() says which poll event
 * to wait for. A negative result is a failure, with error() and closedByPeer() set. connectTls
 * drives the handshake itself until a deadline, while acceptTls leaves it to the first reads and
 * writes.
 */
#include "net/Stream.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace pravex::net {

namespace {

class PlainStream final : public Stream {
public:
    explicit PlainStream(Fd fd) : Stream(std::move(fd)) {}

    long read(void* data, std::size_t size) override {
        for (;;) {
            const ssize_t n = ::recv(fd_.get(), data, size, 0);
            if (n > 0) return long(n);
            // Zero bytes from recv means the peer shut down its side, so this is an orderly close,
            // not a would-block.
            if (n == 0) {
                error_ = "connection closed by peer";
                closedByPeer_ = true;
                return -1;
            }
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
            error_ = std::string("receive failed: ") + std::strerror(errno);
            return -1;
        }
    }

    long write(const void* data, std::size_t size) override {
        for (;;) {
            // MSG_NOSIGNAL makes a send to a closed peer fail with EPIPE instead of raising
            // SIGPIPE.
            const ssize_t n = ::send(fd_.get(), data, size, MSG_NOSIGNAL);
            if (n >= 0) {
                // Any progress clears wantsWrite_, and an accepted length of zero sets it, so the
                // caller waits for POLLOUT only while output is stuck.
                wantsWrite_ = n == 0;
                return long(n);
            }
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                wantsWrite_ = true;
                return 0;
            }
            error_ = std::string("send failed: ") + std::strerror(errno);
            return -1;
        }
    }

    bool wantsWrite() const override { return wantsWrite_; }
    void shutdown() override { ::shutdown(fd_.get(), SHUT_RDWR); }

private:
    bool wantsWrite_ = false;
};

class TlsStream final : public Stream {
public:
    TlsStream(Fd fd, SSL* ssl, std::shared_ptr<TlsContext> ctx) : Stream(std::move(fd)), ssl_(ssl), ctx_(std::move(ctx)) {}
    // The session is freed in the destructor body, before ctx_ and the base's Fd are destroyed, so
    // it never outlives its SSL_CTX or its socket.
    ~TlsStream() override { SSL_free(ssl_); }

    // OpenSSL takes an int length, so requests are capped at 1 GiB; the caller sees a short count
    // and loops.
    long read(void* data, std::size_t size) override { return op(SSL_read(ssl_, data, int(std::min<std::size_t>(size, 1 << 30)))); }
    long write(const void* data, std::size_t size) override {
        return op(SSL_write(ssl_, data, int(std::min<std::size_t>(size, 1 << 30))));
    }
    bool wantsWrite() const override { return wantsWrite_; }
    // SSL_pending counts bytes OpenSSL has already decrypted, and poll() will not report them
    // because the socket itself may be empty.
    bool hasBuffered() const override { return SSL_pending(ssl_) > 0; }
    void shutdown() override {
        SSL_shutdown(ssl_);  // best effort close_notify
        ::shutdown(fd_.get(), SHUT_RDWR);
    }

private:
    // Maps an SSL_read or SSL_write return code onto the Stream convention. WANT_WRITE also sets
    // wantsWrite_ during a read, as in the server handshake, so the caller polls for the direction
    // OpenSSL actually needs.
    long op(int rc) {
        if (rc > 0) {
            wantsWrite_ = false;
            return rc;
        }
        switch (SSL_get_error(ssl_, rc)) {
        case SSL_ERROR_WANT_READ: wantsWrite_ = false; return 0;
        case SSL_ERROR_WANT_WRITE: wantsWrite_ = true; return 0;
        case SSL_ERROR_ZERO_RETURN:
            error_ = "TLS connection closed by peer";
            closedByPeer_ = true;
            return -1;
        // With an empty error queue this is an EOF without close_notify, treated as a peer close;
        // otherwise the queued errors explain it.
        case SSL_ERROR_SYSCALL: {
            const std::string q = takeOpenSslErrors();
            closedByPeer_ = q.empty();
            error_ = q.empty() ? std::string("connection closed by peer") : "TLS failure: " + q;
            return -1;
        }
        default: {
            // The verify result is appended so that a rejected peer certificate shows its reason.
            const long verify = SSL_get_verify_result(ssl_);
            error_ = "TLS failure: " + takeOpenSslErrors();
            if (verify != X509_V_OK) error_ += std::string(" (") + X509_verify_cert_error_string(verify) + ")";
            return -1;
        }
        }
    }

    SSL* ssl_;
    std::shared_ptr<TlsContext> ctx_;
    bool wantsWrite_ = false;
};

}  // namespace

std::unique_ptr<Stream> makePlainStream(Fd fd) { return std::make_unique<PlainStream>(std::move(fd)); }

std::unique_ptr<Stream> connectTls(Fd fd, const std::shared_ptr<TlsContext>& ctx, const std::string& host,
                                   int timeoutMs, std::string& error) {
    ERR_clear_error();
    SSL* ssl = SSL_new(ctx->get());
    if (!ssl) {
        error = "cannot create TLS session: " + takeOpenSslErrors();
        return nullptr;
    }
    // The raw descriptor is read before the Fd moves into the stream. The stream is built at once
    // so every early return below frees the session and closes the socket.
    const int raw = fd.get();
    auto stream = std::make_unique<TlsStream>(std::move(fd), ssl, ctx);
    SSL_set_fd(ssl, raw);
    const std::string name = ctx->settings().peerName.empty() ? host : ctx->settings().peerName;
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
    in6_addr probe{};
    const bool isIp = ::inet_pton(AF_INET, name.c_str(), &probe) == 1 || ::inet_pton(AF_INET6, name.c_str(), &probe) == 1;
    // IP literals are matched against the certificate's IP entries and get no SNI. Names reject
    // partial wildcards such as f*.example.com.
    if (isIp) {
        X509_VERIFY_PARAM_set1_ip_asc(param, name.c_str());
    } else {
        X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        X509_VERIFY_PARAM_set1_host(param, name.c_str(), 0);
        SSL_set_tlsext_host_name(ssl, name.c_str());
    }
    // Each retry polls only for the remaining time: with a 5000 ms time-out and 4800 ms spent, the
    // next wait gets 200 ms. Any failed wait is reported as a time-out, including a ScopedCancelFd
    // wake.
    const std::int64_t deadline = nowMs() + timeoutMs;
    for (;;) {
        const int rc = SSL_connect(ssl);
        if (rc == 1) break;
        const int e = SSL_get_error(ssl, rc);
        const int left = int(deadline - nowMs());
        if ((e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) && left > 0) {
            if (!waitFd(raw, e == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, left)) {
                error = "TLS handshake timed out";
                return nullptr;
            }
            continue;
        }
        if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) {
            error = "TLS handshake timed out";
            return nullptr;
        }
        // Certificate rejection is reported first, with the verify reason; otherwise an empty
        // queue means the server closed mid-handshake.
        const long verify = SSL_get_verify_result(ssl);
        if (verify != X509_V_OK) {
            error = std::string("server certificate rejected: ") + X509_verify_cert_error_string(verify);
        } else {
            const std::string q = takeOpenSslErrors();
            error = "TLS handshake failed" + (q.empty() ? std::string(": connection closed") : ": " + q);
        }
        return nullptr;
    }
    return stream;
}

std::unique_ptr<Stream> acceptTls(Fd fd, const std::shared_ptr<TlsContext>& ctx, std::string& error) {
    SSL* ssl = SSL_new(ctx->get());
    if (!ssl) {
        error = "cannot create TLS session: " + takeOpenSslErrors();
        return nullptr;
    }
    const int raw = fd.get();
    auto stream = std::make_unique<TlsStream>(std::move(fd), ssl, ctx);
    SSL_set_fd(ssl, raw);
    // In accept state the handshake runs inside the first SSL_read or SSL_write, with op()
    // returning 0 until it completes.
    SSL_set_accept_state(ssl);
    return stream;
}

}  // namespace pravex::net
