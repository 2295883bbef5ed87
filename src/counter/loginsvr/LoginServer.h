#pragma once
// A login server on loopback that speaks the terminal's login-server
// protocol, with scripted faults for tests and the simulated counter.
//
// Each connection gets its own thread: it reads one request frame, checks the
// communication key and the client version, and answers with the configured
// site (or a refusal). stop() ends every connection.
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "net/Socket.h"
#include "net/Wakeup.h"
#include "sitewire/LoginSvrAnswer.h"
#include "sitewire/LoginSvrWire.h"

namespace pravex::loginsvr {

enum class LoginSvrFault {
    None,
    Silence,         // read the request, never answer
    WrongTag,        // answer with a foreign tag
    SplitAnswer,     // a correct answer in three pieces with pauses
    ShortAnswer,     // half of the answer, then close
    InflatedLength,  // the length field names more bytes than are sent; the connection stays open
    CloseAtOnce,     // accept and close without reading
    Garbage,         // a framed payload that is not compressed data
};

struct LoginServerConfig {
    // The EKey.FEM key the clients hold; empty accepts any communication key.
    QString key;
    sites::LoginSvrSiteInfo site;
    int fieldCount = -1;  // -1: every field of the layout
    // Clients older than this are refused ("FALSE#...#0").
    QString minClientVersion;
    QString oldClientText = QStringLiteral("客户端版本过低，请升级后登录");
    // When set, every client is offered an upgrade ("FALSE#...#1#type#address").
    bool offerUpgrade = false;
    sites::LoginSvrRefusal upgrade;
    int splitPauseMs = 150;
};

class LoginServer {
public:
    LoginServer() = default;
    ~LoginServer();
    LoginServer(const LoginServer&) = delete;
    LoginServer& operator=(const LoginServer&) = delete;

    bool start(const QString& host, std::uint16_t port, QString* error);
    void stop();
    std::uint16_t port() const { return port_; }

    void setConfig(const LoginServerConfig& config);
    LoginServerConfig config() const;
    void setFault(LoginSvrFault fault) { fault_ = fault; }

    // What the server has seen (for tests).
    int requestCount() const { return requests_; }
    QString lastAccount() const;
    QString lastClientVersion() const;

    // The answer text this server gives a request (before scrambling).
    QString answerFor(const sites::LoginSvrRequest& request) const;

private:
    void acceptLoop();
    void serve(net::Fd fd);

    net::Fd listen_;
    net::Wakeup wakeup_;
    std::uint16_t port_ = 0;
    std::thread acceptor_;
    std::mutex threadsMutex_;
    struct Connection {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Connection> connections_;  // finished ones are joined at the next accept
    std::atomic<bool> stopping_{false};
    std::atomic<LoginSvrFault> fault_{LoginSvrFault::None};
    mutable std::mutex mutex_;
    LoginServerConfig config_;
    std::atomic<int> requests_{0};
    QString lastAccount_;
    QString lastVersion_;
};

// A loopback port on which nothing listens (bound once, then closed).
std::uint16_t closedLoopbackPort();

}  // namespace pravex::loginsvr
