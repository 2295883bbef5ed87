#pragma once
// Client side of the three proxy handshakes: SOCKS4, SOCKS5 (no
// authentication or user name and password) and HTTP CONNECT (optionally
// with Basic authentication). Runs on a connected socket before TLS.
#include <cstdint>
#include <string>

namespace pravex::net {

enum class ProxyKind { None, Socks4, Socks5, Http };

struct ProxySettings {
    ProxyKind kind = ProxyKind::None;
    std::string host;
    std::uint16_t port = 0;
    bool authenticate = false;  // send user name and password
    std::string user;
    std::string password;  // never logged

    bool enabled() const { return kind != ProxyKind::None; }
};

// Maps the configured proxy type number (0 SOCKS4, 1 SOCKS5, 2 HTTP) to a kind.
ProxyKind proxyKindFromType(int type);
const char* proxyKindName(ProxyKind kind);

// Asks the proxy on `fd` to open a tunnel to targetHost:targetPort.
// On failure returns false with a reason that names the proxy step.
bool proxyHandshake(int fd, const ProxySettings& proxy, const std::string& targetHost, std::uint16_t targetPort,
                    int timeoutMs, std::string& error);

}  // namespace pravex::net
