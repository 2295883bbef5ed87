/*
 * Supplies test doubles for the site code. A spi records every callback and lets a test wait for
 * the first outcome. A host stores what the site hands it and returns preset keys and connection
 * states. A prober answers from a port-to-delay table, and a SOCKS5 relay runs on loopback. The
 * spi and the relay are reached from other threads, so their recorded state sits behind a mutex or
 * in atomics. The relay serves one client at a time on its own thread and stops once its wakeup is
 * signalled.
 */
#pragma once
// Fixtures for the site tests: a recording login-window callback, a recording
// host, a prober with scripted delays and a loopback SOCKS5 relay.
#include <poll.h>
#include <sys/socket.h>

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "base/Gbk.h"
#include "net/Socket.h"
#include "net/Wakeup.h"
#include "session/sites/FrontChoice.h"
#include "session/sites/SiteHost.h"

namespace pravex::sites::test {

// One recorded spi callback: code holds the callback's integer argument and text its message, when
// the callback has one.
struct SiteEvent {
    enum Kind { Connected, Notify, Disconnected, Error, VersionCheck, Ready };
    Kind kind = Notify;
    int code = 0;
    QString text = QString();
};

class RecordingSpi final : public IConnectSiteSpi {
public:
    void OnSiteConnected() override { add({SiteEvent::Connected}); }
    void OnSiteNotify(int code) override { add({SiteEvent::Notify, code}); }
    void OnSiteDisconnected(int code) override { add({SiteEvent::Disconnected, code}); }
    void OnSiteError(int id, const QString& text) override { add({SiteEvent::Error, id, text}); }
    void OnVersionCheck(int kind, const QString& text) override { add({SiteEvent::VersionCheck, kind, text}); }
    void OnSiteReady() override { add({SiteEvent::Ready}); }

    // Waits for the first outcome (anything but Connected/Notify).
    bool waitOutcome(int timeoutMs) {
        std::unique_lock lock(m_);
        // Returns false if no outcome arrived within the timeout; the predicate also counts
        // outcomes recorded before the wait began.
        return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return outcomeCountLocked() > 0; });
    }
    int outcomeCount() {
        std::lock_guard lock(m_);
        return outcomeCountLocked();
    }
    SiteEvent firstOutcome() {
        std::lock_guard lock(m_);
        for (const SiteEvent& e : events_)
            if (e.kind != SiteEvent::Connected && e.kind != SiteEvent::Notify) return e;
        // With no outcome yet, returns a Notify event with code -1; Notify is never an outcome, so
        // callers can tell this apart from a real result.
        return {SiteEvent::Notify, -1, {}};
    }
    std::vector<SiteEvent> events() {
        std::lock_guard lock(m_);
        return events_;
    }

private:
    // Appends under the lock and then notifies, so waiters see events in the order they arrived.
    void add(SiteEvent e) {
        std::lock_guard lock(m_);
        events_.push_back(std::move(e));
        cv_.notify_all();
    }
    int outcomeCountLocked() const {
        int n = 0;
        // Each event that is neither Connected nor Notify adds one, as the bool converts to 0 or
        // 1.
        for (const SiteEvent& e : events_) n += e.kind != SiteEvent::Connected && e.kind != SiteEvent::Notify;
        return n;
    }
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<SiteEvent> events_;
};

class RecordingHost final : public ISiteHost {
public:
    // These flags are set by the test to steer the site; they are atomic because they are read
    // without taking m.
    std::atomic<bool> loggedIn{false};
    QString commKey;      // returned by CommKey()
    QString reReadKey;    // returned by ReadCommKey()
    std::atomic<int> keyReads{0};
    std::atomic<bool> tradeUp{false}, mdUp{false};

    // Guards the recorded strings, counters and lists below.
    std::mutex m;
    QString storedAccount, storedPassword, storedSite;
    int safeLevelInits = 0;
    int connectTradeAndMd = 0;
    std::vector<QString> lines;
    std::vector<std::pair<SiteFront, QString>> upgrades;

    bool LoggedIn() const override { return loggedIn; }
    void ShowReturnMsg(const QString& text, bool) override {
        std::lock_guard lock(m);
        lines.push_back(text);
    }
    QString CommKey() override { return commKey; }
    QString ReadCommKey() override {
        // Counts each re-read so a test can check whether the site asked for the key again.
        ++keyReads;
        return reReadKey;
    }
    QString ClientVersion() const override { return QStringLiteral("1.2.3.4"); }
    void StoreLoginParams(const QString& a, const QString& p, const QString& s) override {
        std::lock_guard lock(m);
        storedAccount = a;
        storedPassword = p;
        storedSite = s;
    }
    void InitSafeLevelInfo(const SiteConnectionValues&) override {
        std::lock_guard lock(m);
        ++safeLevelInits;
    }
    void ConnectTradeAndMd(const SiteConnectionValues&) override {
        std::lock_guard lock(m);
        ++connectTradeAndMd;
    }
    bool TradeConnected() const override { return tradeUp; }
    bool MdConnected() const override { return mdUp; }
    void StartUpgrade(const SiteFront& f, const QString& account) override {
        std::lock_guard lock(m);
        upgrades.emplace_back(f, account);
    }
};

// Delays by port; ports not listed give no answer.
class ScriptedProber final : public IFrontProber {
public:
    std::map<int, double> delays;
    std::atomic<int> calls{0};
    void Probe(std::vector<CProbeField>& probes, int) override {
        // Counts each call, then fills every probe in place, writing -1 for ports missing from the
        // table.
        ++calls;
        for (CProbeField& p : probes) {
            const auto it = delays.find(p.Port);
            p.DelayMs = it == delays.end() ? -1 : it->second;
        }
    }
};

// A SOCKS5 relay (no authentication) on loopback, one tunnel at a time.
class LoopbackSocks5 {
public:
    // Listens on loopback port 0 so the system picks a free port, which listenTcp writes into
    // port_; the accept loop runs on its own thread.
    LoopbackSocks5() {
        std::string e;
        listen_ = net::listenTcp("127.0.0.1", 0, port_, e);
        thread_ = std::thread([this] { loop(); });
    }
    ~LoopbackSocks5() {
        // Signalling the wakeup ends the accept wait and any running relay, so join can return.
        wake_.signal();
        thread_.join();
    }
    std::uint16_t port() const { return port_; }
    int tunnels() const { return tunnels_; }
    QString lastTarget() {
        std::lock_guard lock(m_);
        return target_;
    }

private:
    static bool readN(int fd, void* p, std::size_t n) {
        std::string e;
        return net::recvExact(fd, p, n, 2000, e);
    }
    static bool writeN(int fd, const void* p, std::size_t n) {
        std::string e;
        return net::sendAll(fd, p, n, 2000, e);
    }
    void loop() {
        net::ScopedCancelFd cancel(wake_.fd());
        // Serves each accepted client inline, so a second client waits until the current tunnel
        // closes. The loop ends when waitFd reports no connection within 60 seconds or is
        // cancelled.
        while (net::waitFd(listen_.get(), POLLIN, 60000)) {
            net::Fd c(::accept4(listen_.get(), nullptr, nullptr, SOCK_NONBLOCK));
            if (c.valid()) serve(c.get());
        }
    }
    void serve(int c) {
        unsigned char hello[2];
        // The SOCKS5 greeting is version byte 5 followed by the number of offered methods;
        // anything else drops the client.
        if (!readN(c, hello, 2) || hello[0] != 5) return;
        unsigned char methods[255];
        // hello[1] is a single byte, so at most 255 method bytes are read, which the array holds.
        if (!readN(c, methods, hello[1])) return;
        const unsigned char choice[2] = {5, 0};
        // Picks method 0 (no authentication), whatever the client offered.
        writeN(c, choice, 2);
        unsigned char req[4];
        // The four bytes are version, command, reserved and address type; only CONNECT (command 1)
        // is served.
        if (!readN(c, req, 4) || req[1] != 1) return;
        std::string host;
        // Address type 1 is four IPv4 bytes and type 3 a length-prefixed host name; any other
        // type, IPv6 included, drops the client.
        if (req[3] == 1) {
            unsigned char a[4];
            if (!readN(c, a, 4)) return;
            host = std::to_string(a[0]) + "." + std::to_string(a[1]) + "." + std::to_string(a[2]) + "." + std::to_string(a[3]);
        } else if (req[3] == 3) {
            unsigned char len;
            if (!readN(c, &len, 1)) return;
            host.resize(len);
            if (!readN(c, host.data(), len)) return;
        } else {
            return;
        }
        unsigned char pb[2];
        if (!readN(c, pb, 2)) return;
        // The port arrives in network byte order: bytes 0x1F 0x90 give 8080.
        const std::uint16_t port = std::uint16_t(pb[0] << 8 | pb[1]);
        std::string e;
        net::Fd t = net::connectTcp(host, port, 2000, e);
        const unsigned char ok[10] = {5, std::uint8_t(t.valid() ? 0 : 5), 0, 1, 127, 0, 0, 1, 0, 0};
        writeN(c, ok, sizeof ok);
        if (!t.valid()) return;
        {
            std::lock_guard lock(m_);
            // The target is recorded only for tunnels that connected.
            target_ = QString::fromStdString(host + ":" + std::to_string(port));
        }
        ++tunnels_;
        relay(c, t.get());
    }
    void relay(int a, int b) {
        char buf[4096];
        for (;;) {
            pollfd p[3] = {{a, POLLIN, 0}, {b, POLLIN, 0}, {wake_.fd(), POLLIN, 0}};
            // Ends the tunnel after five seconds without traffic, on a poll error, or when the
            // wakeup fd becomes readable.
            if (::poll(p, 3, 5000) <= 0 || (p[2].revents & POLLIN)) return;
            for (int i = 0; i < 2; ++i) {
                // POLLHUP and POLLERR also lead to recv, and a zero or negative result closes the
                // tunnel.
                if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                const ssize_t n = ::recv(p[i].fd, buf, sizeof buf, 0);
                if (n <= 0) return;
                // Data read from the client goes to the target, and data read from the target goes
                // to the client.
                if (!writeN(i == 0 ? b : a, buf, std::size_t(n))) return;
            }
        }
    }
    net::Fd listen_;
    net::Wakeup wake_;
    std::uint16_t port_ = 0;
    std::thread thread_;
    std::atomic<int> tunnels_{0};
    std::mutex m_;
    QString target_;
};

}  // namespace pravex::sites::test
