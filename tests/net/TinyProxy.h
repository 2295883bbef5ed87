/*
 * Plays a SOCKS4, SOCKS5 or HTTP CONNECT proxy on a loopback port for tests. The constructor binds
 * a free port and starts one thread running serve, which accepts a client, runs handshake for the
 * configured kind, connects to the returned target and relays bytes until either side closes or
 * stop_ is set. relay runs on the accept thread, so only one connection is handled at a time. The
 * destructor sets stop_ and joins, and each poll has a 100 ms timeout so the flag is noticed soon.
 * requestedTarget returns the last accepted target under m_.
 */
#pragma once
// A small loopback proxy for the tests: SOCKS4, SOCKS5 or HTTP CONNECT.
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include <QByteArray>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/Proxy.h"
#include "net/Socket.h"

namespace pravex::net::test {

// A one-connection-at-a-time proxy speaking the kind it was built for. It
// checks the credentials when `user` is set and relays bytes to the target
// the client asked for.
class TinyProxy {
public:
    TinyProxy(ProxyKind kind, std::string user = {}, std::string password = {})
        : kind_(kind), user_(std::move(user)), password_(std::move(password)) {
        std::string error;
        // listenTcp fills port_ with the bound port before the thread starts.
        listener_ = listenTcp("127.0.0.1", 0, port_, error);
        thread_ = std::thread([this] { serve(); });
    }
    ~TinyProxy() {
        // Setting stop_ lets serve or relay exit within one 100 ms poll, and join waits for that.
        stop_ = true;
        thread_.join();
    }
    std::uint16_t port() const { return port_; }
    std::string requestedTarget() {
        std::lock_guard lock(m_);
        return target_;
    }

private:
    // Reads one byte at a time until a blank line ends the header, so no tunnel bytes after it are
    // consumed; gives up after 4096 bytes or a 3 s read timeout.
    bool readLine(int fd, std::string& head) {
        std::string e;
        char c;
        while (head.size() < 4096) {
            if (!recvExact(fd, &c, 1, 3000, e)) return false;
            head.push_back(c);
            if (head.size() >= 4 && head.compare(head.size() - 4, 4, "\r\n\r\n") == 0) return true;
        }
        return false;
    }

    // Noted before the success reply leaves, so the client never sees a tunnel first.
    void remember(const std::string& target) {
        std::lock_guard lock(m_);
        target_ = target;
    }

    // Returns the target "host:port" or empty when the handshake is refused.
    std::string handshake(int fd) {
        std::string e;
        if (kind_ == ProxyKind::Socks4) {
            unsigned char h[8];
            // The SOCKS4 head is version 4, command 1, two port bytes and four IPv4 bytes,
            // followed by a NUL-terminated user id.
            if (!recvExact(fd, h, 8, 3000, e) || h[0] != 4 || h[1] != 1) return {};
            std::string userId;
            char c;
            while (recvExact(fd, &c, 1, 3000, e) && c != 0) userId.push_back(c);
            // With no configured user, any user id is accepted.
            const bool ok = user_.empty() || userId == user_;
            char ip[INET_ADDRSTRLEN];
            inet_ntop(AF_INET, h + 4, ip, sizeof ip);
            // The port is big-endian: bytes 0x1F 0x90 give 8080.
            const std::string target = std::string(ip) + ":" + std::to_string((h[2] << 8) | h[3]);
            if (ok) remember(target);
            // Reply code 90 grants the request and 91 rejects it.
            const unsigned char reply[8] = {0, std::uint8_t(ok ? 90 : 91), 0, 0, 0, 0, 0, 0};
            sendAll(fd, reply, 8, 3000, e);
            return ok ? target : std::string();
        }
        if (kind_ == ProxyKind::Socks5) {
            unsigned char h[2];
            if (!recvExact(fd, h, 2, 3000, e) || h[0] != 5) return {};
            // h[1] is the method count, and the client's method list follows.
            std::vector<unsigned char> methods(h[1]);
            recvExact(fd, methods.data(), methods.size(), 3000, e);
            // Method 0 is no authentication and 2 is username/password; the proxy accepts only the
            // method that matches its own configuration.
            const unsigned char want = user_.empty() ? 0 : 2;
            const bool offered = std::find(methods.begin(), methods.end(), want) != methods.end();
            const unsigned char choice[2] = {5, std::uint8_t(offered ? want : 0xFF)};
            sendAll(fd, choice, 2, 3000, e);
            if (!offered) return {};
            if (want == 2) {
                unsigned char v[2];
                recvExact(fd, v, 2, 3000, e);
                // The sub-negotiation is a version byte, user length, user, password length and
                // password; status 0 means success.
                std::string u(v[1], '\0');
                recvExact(fd, u.data(), u.size(), 3000, e);
                unsigned char pl;
                recvExact(fd, &pl, 1, 3000, e);
                std::string p(pl, '\0');
                recvExact(fd, p.data(), p.size(), 3000, e);
                const bool ok = u == user_ && p == password_;
                const unsigned char status[2] = {1, std::uint8_t(ok ? 0 : 1)};
                sendAll(fd, status, 2, 3000, e);
                if (!ok) return {};
            }
            // The request head is version, command, reserved and address type; type 1 is IPv4,
            // type 3 is a length-prefixed host name, and any other type is refused.
            unsigned char r[4];
            recvExact(fd, r, 4, 3000, e);
            std::string host;
            if (r[3] == 1) {
                unsigned char a[4];
                recvExact(fd, a, 4, 3000, e);
                char ip[INET_ADDRSTRLEN];
                inet_ntop(AF_INET, a, ip, sizeof ip);
                host = ip;
            } else if (r[3] == 3) {
                unsigned char len;
                recvExact(fd, &len, 1, 3000, e);
                host.assign(len, '\0');
                recvExact(fd, host.data(), len, 3000, e);
            } else {
                return {};
            }
            unsigned char pb[2];
            recvExact(fd, pb, 2, 3000, e);
            const std::string target = (host == "localhost" ? "127.0.0.1" : host) + ":" + std::to_string((pb[0] << 8) | pb[1]);
            remember(target);
            const unsigned char ok[10] = {5, 0, 0, 1, 127, 0, 0, 1, 0, 0};
            sendAll(fd, ok, 10, 3000, e);
            return target;
        }
        std::string head;
        if (!readLine(fd, head) || head.rfind("CONNECT ", 0) != 0) return {};
        const std::string target = head.substr(8, head.find(' ', 8) - 8);
        if (!user_.empty()) {
            // Looks for the exact Basic header with base64 of user:password anywhere in the head.
            const std::string expect = "Proxy-Authorization: Basic " +
                                       QByteArray::fromStdString(user_ + ":" + password_).toBase64().toStdString();
            if (head.find(expect) == std::string::npos) {
                const std::string no = "HTTP/1.1 407 Proxy Authentication Required\r\n\r\n";
                sendAll(fd, no.data(), no.size(), 3000, e);
                return {};
            }
        }
        remember(target);
        const std::string yes = "HTTP/1.1 200 Connection established\r\n\r\n";
        sendAll(fd, yes.data(), yes.size(), 3000, e);
        return target;
    }

    void relay(int a, int b) {
        char buf[16384];
        while (!stop_) {
            pollfd p[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
            // A timeout or an error just loops again, so stop_ is checked again.
            if (::poll(p, 2, 100) <= 0) continue;
            for (int i = 0; i < 2; ++i) {
                // A hang-up or error also triggers a read, so a closed side ends the relay when
                // recv returns 0 or less.
                if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                const ssize_t n = ::recv(p[i].fd, buf, sizeof buf, 0);
                if (n <= 0) return;
                std::string e;
                // Bytes from the client go upstream and bytes from upstream go to the client.
                if (!sendAll(i == 0 ? b : a, buf, std::size_t(n), 3000, e)) return;
            }
        }
    }

    void serve() {
        while (!stop_) {
            if (!waitFd(listener_.get(), POLLIN, 100)) continue;
            // The accepted socket is non-blocking, and reads and writes go through helpers given
            // 3000 ms timeouts.
            Fd client(::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK));
            if (!client.valid()) continue;
            const std::string target = handshake(client.get());
            // A refused handshake just drops the client; its socket closes when client goes out of
            // scope.
            if (target.empty()) continue;
            std::string host, e;
            std::uint16_t port = 0;
            splitHostPort(target, host, port);
            Fd upstream = connectTcp(host, port, 3000, e);
            // If the target cannot be reached, the client is closed without any further reply.
            if (upstream.valid()) relay(client.get(), upstream.get());
        }
    }

    ProxyKind kind_;
    std::string user_, password_;
    Fd listener_;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex m_;
    std::string target_;
    std::thread thread_;
};

}  // namespace pravex::net::test
