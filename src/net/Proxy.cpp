/*
 * Performs the client side of a proxy tunnel request on an already connected socket:
 * proxyHandshake() dispatches on the configured kind to a SOCKS4, SOCKS5 or HTTP CONNECT exchange.
 * Each exchange is a short series of sendAll and recvExact calls, every call bounded by the given
 * timeout, and returns false with a message naming the proxy step that failed. On success the
 * socket is left right after the proxy's reply, so the next byte read belongs to the tunnel.
 * Buffers that held credentials are overwritten with zeros once sent.
 */
#include "net/Proxy.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <QByteArray>
#include <cstring>
#include <vector>

#include "net/Socket.h"

namespace pravex::net {

// Any number other than 0, 1 or 2 yields None, which proxyHandshake treats as a direct connection.
ProxyKind proxyKindFromType(int type) {
    switch (type) {
    case 0: return ProxyKind::Socks4;
    case 1: return ProxyKind::Socks5;
    case 2: return ProxyKind::Http;
    default: return ProxyKind::None;
    }
}

const char* proxyKindName(ProxyKind kind) {
    switch (kind) {
    case ProxyKind::Socks4: return "SOCKS4";
    case ProxyKind::Socks5: return "SOCKS5";
    case ProxyKind::Http: return "HTTP";
    case ProxyKind::None: break;
    }
    return "none";
}

namespace {

// SOCKS4 carries an IPv4 address only, so the name is resolved here.
bool resolveIpv4(const std::string& host, std::uint32_t& addressNetOrder, std::string& error) {
    // A dotted IPv4 literal is taken as is, without a name lookup.
    in_addr a{};
    if (::inet_pton(AF_INET, host.c_str(), &a) == 1) {
        addressNetOrder = a.s_addr;
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || !list) {
        error = "SOCKS4 proxy: cannot resolve " + host + " to an IPv4 address";
        return false;
    }
    // Only the first IPv4 result of the lookup is used.
    addressNetOrder = reinterpret_cast<sockaddr_in*>(list->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(list);
    return true;
}

// Request: version 4, command 1 (connect), port big-endian, IPv4 address, optional user id, then a
// NUL; e.g. port 8080 (0x1F90) gives the bytes 0x1F 0x90. The password is never sent in SOCKS4.
bool socks4(int fd, const ProxySettings& proxy, const std::string& host, std::uint16_t port, int timeoutMs,
            std::string& error) {
    std::uint32_t address = 0;
    if (!resolveIpv4(host, address, error)) return false;
    std::vector<unsigned char> req = {4, 1, std::uint8_t(port >> 8), std::uint8_t(port)};
    const auto* a = reinterpret_cast<const unsigned char*>(&address);
    req.insert(req.end(), a, a + 4);
    if (proxy.authenticate) req.insert(req.end(), proxy.user.begin(), proxy.user.end());  // user id
    req.push_back(0);
    if (!sendAll(fd, req.data(), req.size(), timeoutMs, error)) return false;
    unsigned char reply[8];
    if (!recvExact(fd, reply, sizeof reply, timeoutMs, error)) {
        error = "SOCKS4 proxy: " + error;
        return false;
    }
    // The reply has a fixed length of 8 bytes; a first byte of 0 and code 90 (request granted in
    // SOCKS4) mean the tunnel is open.
    if (reply[0] != 0 || reply[1] != 90) {
        error = "SOCKS4 proxy refused the connection (code " + std::to_string(reply[1]) + ")";
        return false;
    }
    return true;
}

const char* socks5ReplyText(unsigned code) {
    switch (code) {
    case 1: return "general failure";
    case 2: return "connection not allowed by rule set";
    case 3: return "network unreachable";
    case 4: return "host unreachable";
    case 5: return "connection refused";
    case 6: return "TTL expired";
    case 7: return "command not supported";
    case 8: return "address type not supported";
    default: return "unknown error";
    }
}

// Three exchanges: a greeting offering one method, the user name and password step when
// authentication is on, then the connect request whose reply is read to its end.
bool socks5(int fd, const ProxySettings& proxy, const std::string& host, std::uint16_t port, int timeoutMs,
            std::string& error) {
    // The domain-name form carries its length in one byte, so longer names cannot be sent.
    if (host.size() > 255) {
        error = "SOCKS5 proxy: host name too long";
        return false;
    }
    const bool auth = proxy.authenticate;
    if (auth && (proxy.user.empty() || proxy.user.size() > 255 || proxy.password.size() > 255)) {
        error = "SOCKS5 proxy: user name or password missing or too long";
        return false;
    }
    // Offers exactly one method: 2 (user name and password) or 0 (none).
    std::vector<unsigned char> hello = {5, 1, std::uint8_t(auth ? 2 : 0)};
    if (!sendAll(fd, hello.data(), hello.size(), timeoutMs, error)) return false;
    unsigned char choice[2];
    if (!recvExact(fd, choice, 2, timeoutMs, error)) {
        error = "SOCKS5 proxy: " + error;
        return false;
    }
    // The proxy must choose the one offered method; 0xFF means it accepts none of them.
    if (choice[0] != 5 || choice[1] == 0xFF || choice[1] != (auth ? 2 : 0)) {
        error = auth ? "SOCKS5 proxy does not accept user name and password authentication"
                     : "SOCKS5 proxy requires authentication";
        return false;
    }
    if (auth) {
        // Sub-negotiation version 1, then length-prefixed user name and password; each length fits
        // a byte because of the 255 check above.
        std::vector<unsigned char> a = {1, std::uint8_t(proxy.user.size())};
        a.insert(a.end(), proxy.user.begin(), proxy.user.end());
        a.push_back(std::uint8_t(proxy.password.size()));
        a.insert(a.end(), proxy.password.begin(), proxy.password.end());
        const bool sent = sendAll(fd, a.data(), a.size(), timeoutMs, error);
        std::fill(a.begin(), a.end(), 0);  // do not leave the password in freed memory
        if (!sent) return false;
        unsigned char status[2];
        if (!recvExact(fd, status, 2, timeoutMs, error)) {
            error = "SOCKS5 proxy: " + error;
            return false;
        }
        if (status[1] != 0) {
            error = "SOCKS5 proxy rejected the user name or password";
            return false;
        }
    }
    // Version 5, command 1 (connect), reserved 0, then the address type: 1 for an IPv4 literal, 4
    // for an IPv6 literal, 3 for a name that the proxy resolves.
    std::vector<unsigned char> req = {5, 1, 0};
    in_addr v4{};
    in6_addr v6{};
    if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) {
        req.push_back(1);
        const auto* b = reinterpret_cast<const unsigned char*>(&v4);
        req.insert(req.end(), b, b + 4);
    } else if (::inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
        req.push_back(4);
        const auto* b = reinterpret_cast<const unsigned char*>(&v6);
        req.insert(req.end(), b, b + 16);
    } else {
        req.push_back(3);
        req.push_back(std::uint8_t(host.size()));
        req.insert(req.end(), host.begin(), host.end());
    }
    // Port in network order, high byte first.
    req.push_back(std::uint8_t(port >> 8));
    req.push_back(std::uint8_t(port));
    if (!sendAll(fd, req.data(), req.size(), timeoutMs, error)) return false;
    unsigned char head[4];
    if (!recvExact(fd, head, 4, timeoutMs, error)) {
        error = "SOCKS5 proxy: " + error;
        return false;
    }
    if (head[0] != 5 || head[1] != 0) {
        error = std::string("SOCKS5 proxy: ") + socks5ReplyText(head[1]);
        return false;
    }
    // The bound address in the reply is read and discarded so it is not mistaken for tunnel data;
    // its length depends on the type, e.g. an IPv4 reply leaves 4 + 2 = 6 bytes.
    std::size_t rest = 0;
    if (head[3] == 1) {
        rest = 4 + 2;
    } else if (head[3] == 4) {
        rest = 16 + 2;
    } else if (head[3] == 3) {
        unsigned char len = 0;
        if (!recvExact(fd, &len, 1, timeoutMs, error)) return false;
        rest = std::size_t(len) + 2;
    } else {
        error = "SOCKS5 proxy: malformed reply";
        return false;
    }
    std::vector<unsigned char> skip(rest);
    if (!recvExact(fd, skip.data(), rest, timeoutMs, error)) {
        error = "SOCKS5 proxy: " + error;
        return false;
    }
    return true;
}

// Sends a CONNECT request and accepts any 2xx answer; the answer head is read byte by byte up to
// the blank line.
bool httpConnect(int fd, const ProxySettings& proxy, const std::string& host, std::uint16_t port, int timeoutMs,
                 std::string& error) {
    // Refuse header injection through the target or the credentials.
    auto clean = [](const std::string& s) { return s.find_first_of("\r\n") == std::string::npos; };
    if (!clean(host) || !clean(proxy.user) || !clean(proxy.password)) {
        error = "HTTP proxy: invalid characters in host or credentials";
        return false;
    }
    // A host containing ':' is taken as an IPv6 literal and bracketed, e.g. "::1" and 443 give
    // "[::1]:443".
    const std::string authority =
        (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + std::to_string(port);
    std::string req = "CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\n";
    if (proxy.authenticate) {
        // Basic credentials are the Base64 of "user:password"; the token is zeroed after it is
        // copied into the request.
        QByteArray token = QByteArray::fromStdString(proxy.user + ":" + proxy.password).toBase64();
        req += "Proxy-Authorization: Basic " + token.toStdString() + "\r\n";
        token.fill(0);
    }
    req += "\r\n";
    const bool sent = sendAll(fd, req.data(), req.size(), timeoutMs, error);
    // The request is wiped after sending because it may carry the encoded credentials.
    std::fill(req.begin(), req.end(), '\0');
    if (!sent) return false;
    // Read the answer head byte by byte so no tunnel byte is consumed.
    std::string head;
    // At most 8192 bytes are read; a head that reaches that size is refused even if it just ended.
    while (head.size() < 8192) {
        char c;
        if (!recvExact(fd, &c, 1, timeoutMs, error)) {
            error = "HTTP proxy: " + error;
            return false;
        }
        head.push_back(c);
        if (head.size() >= 4 && head.compare(head.size() - 4, 4, "\r\n\r\n") == 0) break;
    }
    if (head.size() >= 8192) {
        error = "HTTP proxy: answer head too long";
        return false;
    }
    const auto sp = head.find(' ');
    // The three characters after the first space, e.g. "HTTP/1.1 200 Connection established" gives
    // "200".
    const std::string status = sp == std::string::npos ? std::string() : head.substr(sp + 1, 3);
    if (head.compare(0, 5, "HTTP/") != 0 || status.size() != 3) {
        error = "HTTP proxy: malformed answer";
        return false;
    }
    if (status[0] != '2') {
        const auto eol = head.find("\r\n");
        // The message quotes the status line after the version, e.g. "407 Proxy Authentication
        // Required".
        error = "HTTP proxy refused the tunnel: " + head.substr(sp + 1, eol - sp - 1);
        return false;
    }
    return true;
}

}  // namespace

bool proxyHandshake(int fd, const ProxySettings& proxy, const std::string& targetHost, std::uint16_t targetPort,
                    int timeoutMs, std::string& error) {
    switch (proxy.kind) {
    // No proxy: nothing is sent and the socket is left untouched.
    case ProxyKind::None: return true;
    case ProxyKind::Socks4: return socks4(fd, proxy, targetHost, targetPort, timeoutMs, error);
    case ProxyKind::Socks5: return socks5(fd, proxy, targetHost, targetPort, timeoutMs, error);
    case ProxyKind::Http: return httpConnect(fd, proxy, targetHost, targetPort, timeoutMs, error);
    }
    // Reached only for a value outside the enumerators.
    return false;
}

}  // namespace pravex::net
