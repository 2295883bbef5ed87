#pragma once
// CLoginSvrMode: the connection to a login server and its one request-answer
// exchange.
//
// ConnectLoginSvr starts a worker thread that connects (directly or through
// the proxy) and calls OnLoginSvrConnect on that thread; the owner then calls
// SynQryLoginSvrInfo there, which sends the request and waits for the answer.
// Every exchange ends with exactly one outcome: OnLoginSvrReceived with the
// answer text, or OnLoginSvrDisconnect with a code below. After
// DisConnectLoginSvr the running exchange reports nothing more.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <mutex>
#include <thread>

#include "net/Proxy.h"
#include "net/Socket.h"
#include "net/Wakeup.h"

namespace pravex::sites {

// Codes handed to OnLoginSvrDisconnect.
enum LoginSvrCode : int {
    kLoginSvrNoSocketLibrary = -1000,
    kLoginSvrNoSocket = -1001,
    kLoginSvrConnectFailed = -1002,  // refused, timed out, or the proxy would not open the tunnel
    kLoginSvrSendFailed = -2001,
    kLoginSvrReceiveFailed = -2002,  // receive error, peer closed or nothing complete within the time-out
    kLoginSvrBadAnswer = -2003,      // wrong tag or mark, length too large, data that does not inflate
};

class ILoginSvrEvents {
public:
    virtual ~ILoginSvrEvents() = default;
    virtual void OnLoginSvrConnect() = 0;
    virtual void OnLoginSvrDisconnect(int code) = 0;
    // The inflated answer, still scrambled.
    virtual void OnLoginSvrReceived(const QByteArray& text) = 0;
};

struct LoginSvrTimeouts {
    int connectMs = 5000;
    int sendMs = 1000;
    int receiveMs = 3000;
};

class CLoginSvrMode {
public:
    explicit CLoginSvrMode(ILoginSvrEvents* owner);
    ~CLoginSvrMode();
    CLoginSvrMode(const CLoginSvrMode&) = delete;
    CLoginSvrMode& operator=(const CLoginSvrMode&) = delete;

    void SetServer(const QString& host, int port);
    // A proxy of kind None connects directly.
    void SetProxy(const net::ProxySettings& proxy);
    void SetTimeouts(const LoginSvrTimeouts& t);

    // Starts an exchange; false when one is still running and was not
    // cancelled. From inside a callback the new exchange follows the current one.
    bool ConnectLoginSvr();
    // On the worker thread (inside OnLoginSvrConnect): sends the scrambled
    // request and delivers the outcome.
    void SynQryLoginSvrInfo(const QByteArray& scrambledRequest);
    // Closes the socket; the running exchange ends without further callbacks.
    void DisConnectLoginSvr();
    // DisConnectLoginSvr, then waits for the worker (not from the worker itself).
    void Stop();
    bool Running() const { return running_; }

private:
    void run();
    void deliverDisconnect(int code);
    void deliverReceived(const QByteArray& text);
    bool claimOutcome();
    void closeSocket();
    void joinWorker();

    ILoginSvrEvents* owner_;
    mutable std::mutex mutex_;  // guards the settings and fd_
    QString host_;
    int port_ = 0;
    net::ProxySettings proxy_;
    LoginSvrTimeouts timeouts_;
    net::Fd fd_;
    net::Wakeup wakeup_;
    std::mutex threadMutex_;  // guards worker_
    std::thread worker_;
    std::atomic<std::thread::id> workerId_{};
    std::atomic<bool> running_{false};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> outcome_{false};
    std::atomic<bool> restart_{false};
};

}  // namespace pravex::sites
