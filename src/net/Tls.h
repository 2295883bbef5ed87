#pragma once
// TLS over OpenSSL. The client always verifies the server's certificate
// against the configured CA file and checks the expected host name or IP.
#include <memory>
#include <string>

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;

namespace pravex::net {

struct TlsSettings {
    std::string caFile;    // PEM CA bundle the peer must chain to
    std::string certFile;  // own certificate (required on the server, optional on the client)
    std::string keyFile;   // its private key
    std::string peerName;  // client: name or IP the server certificate must carry; empty = the host dialled
    bool requirePeerCertificate = false;  // server: ask for and verify a client certificate
};

// Certificate kinds of national-cipher (SM2/SM3/SM4) sites. They need a
// cipher suite and a key store this build cannot provide, so connections of
// these kinds fail with a clear reason instead of silently falling back.
bool isNationalCipherKind(const std::string& certificateKind);

class TlsContext {
public:
    ~TlsContext();
    TlsContext(const TlsContext&) = delete;
    TlsContext& operator=(const TlsContext&) = delete;

    static std::shared_ptr<TlsContext> client(const TlsSettings& settings, std::string& error);
    static std::shared_ptr<TlsContext> server(const TlsSettings& settings, std::string& error);

    SSL_CTX* get() const { return ctx_; }
    bool isServer() const { return server_; }
    const TlsSettings& settings() const { return settings_; }

private:
    TlsContext(SSL_CTX* ctx, bool server, TlsSettings settings);
    SSL_CTX* ctx_;
    bool server_;
    TlsSettings settings_;
};

// Text of the OpenSSL error queue (emptied by the call).
std::string takeOpenSslErrors();

}  // namespace pravex::net
