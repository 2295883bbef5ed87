/*
 * Builds OpenSSL contexts for the client and server ends and turns the OpenSSL error queue into
 * text. Each factory clears the queue first and wraps the new SSL_CTX in a TlsContext at once, so
 * every failure path frees it. It then sets TLS 1.2 as the minimum, configures verification and
 * the own certificate, and returns null with a reason on error.
 */
#include "net/Tls.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cctype>

namespace pravex::net {

bool isNationalCipherKind(const std::string& certificateKind) {
    std::string k = certificateKind;
    std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The test is a case-insensitive suffix match. "AbcGMSSL" lowercases to "abcgmssl" and
    // matches; a string shorter than five characters never does.
    return k.size() >= 5 && k.compare(k.size() - 5, 5, "gmssl") == 0;  // "gergmssl", "xasjgmssl", ...
}

std::string takeOpenSslErrors() {
    std::string out;
    // ERR_get_error pops each entry, so the queue is empty afterwards. Entries are joined with ";
    // ", and each is cut to fit the 256-byte buffer.
    while (unsigned long e = ERR_get_error()) {
        char buf[256];
        ERR_error_string_n(e, buf, sizeof buf);
        if (!out.empty()) out += "; ";
        out += buf;
    }
    return out;
}

TlsContext::TlsContext(SSL_CTX* ctx, bool server, TlsSettings settings)
    : ctx_(ctx), server_(server), settings_(std::move(settings)) {}

TlsContext::~TlsContext() { SSL_CTX_free(ctx_); }

static bool loadOwnCertificate(SSL_CTX* ctx, const TlsSettings& s, std::string& error) {
    // The chain file may carry intermediates after the leaf; the key check confirms the private
    // key belongs to that certificate.
    if (SSL_CTX_use_certificate_chain_file(ctx, s.certFile.c_str()) != 1) {
        error = "cannot load certificate " + s.certFile + ": " + takeOpenSslErrors();
        return false;
    }
    if (SSL_CTX_use_PrivateKey_file(ctx, s.keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(ctx) != 1) {
        error = "cannot load private key " + s.keyFile + ": " + takeOpenSslErrors();
        return false;
    }
    return true;
}

std::shared_ptr<TlsContext> TlsContext::client(const TlsSettings& settings, std::string& error) {
    ERR_clear_error();
    if (settings.caFile.empty()) {
        error = "TLS needs a CA file to verify the server";
        return nullptr;
    }
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    if (!ctx) {
        error = "cannot create TLS context: " + takeOpenSslErrors();
        return nullptr;
    }
    std::shared_ptr<TlsContext> holder(new TlsContext(ctx, false, settings));
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    if (SSL_CTX_load_verify_locations(ctx, settings.caFile.c_str(), nullptr) != 1) {
        error = "cannot load CA file " + settings.caFile + ": " + takeOpenSslErrors();
        return nullptr;
    }
    // With no callback, SSL_VERIFY_PEER makes the handshake fail when the server's chain does not
    // reach the CA file.
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    if (!settings.certFile.empty() && !loadOwnCertificate(ctx, settings, error)) return nullptr;
    // Moving-buffer mode lets a retried SSL_write pass a different pointer. Partial writes let it
    // return after part of the data, matching Stream::write's byte count.
    SSL_CTX_set_mode(ctx, SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER | SSL_MODE_ENABLE_PARTIAL_WRITE);
    return holder;
}

std::shared_ptr<TlsContext> TlsContext::server(const TlsSettings& settings, std::string& error) {
    ERR_clear_error();
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx) {
        error = "cannot create TLS context: " + takeOpenSslErrors();
        return nullptr;
    }
    std::shared_ptr<TlsContext> holder(new TlsContext(ctx, true, settings));
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    // A server always needs its own certificate. The CA file is loaded only when client
    // certificates are required, and then a client without one fails the handshake.
    if (!loadOwnCertificate(ctx, settings, error)) return nullptr;
    if (settings.requirePeerCertificate) {
        if (SSL_CTX_load_verify_locations(ctx, settings.caFile.c_str(), nullptr) != 1) {
            error = "cannot load CA file " + settings.caFile + ": " + takeOpenSslErrors();
            return nullptr;
        }
        SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
    }
    SSL_CTX_set_mode(ctx, SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER | SSL_MODE_ENABLE_PARTIAL_WRITE);
    return holder;
}

}  // namespace pravex::net
