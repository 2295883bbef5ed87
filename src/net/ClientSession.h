#pragma once
// Common core of the three client libraries: reference counting, the
// connection lifecycle (Init, Disconnect, Release) and the rule that every
// callback runs on the instance's network thread.
//
// Release of the last reference stops the connection and frees the
// instance. From another thread it waits for the network thread, so no
// callback follows; from inside a callback the instance finishes that
// callback and frees itself on its network thread afterwards.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/ApiLog.h"
#include "net/ClientConnection.h"

namespace pravex::net {

class ClientSession : private ClientHandler {
public:
    ClientSession(const char* logDir, int logLevel, std::string name);
    ClientSession(const ClientSession&) = delete;
    ClientSession& operator=(const ClientSession&) = delete;

    long addRef() { return ++refs_; }
    long release();

protected:
    virtual ~ClientSession();

    // Starts a new connection; false when one is still active. When
    // `settings` could not be built, pass the failure: it is reported through
    // sessionDisconnected() on a network thread like any connection failure.
    bool startConnection(ClientSettings settings, int presetReason = 0, std::string presetText = {});
    // Ends the active connection; sessionDisconnected(ReasonClosed) follows.
    void closeConnection();
    bool sendFrame(const Frame& frame);
    // Runs `task` on the active connection's network thread; false when not connected.
    bool postToNetworkThread(std::function<void()> task);
    bool isConnected() const;
    bool isReleased() const { return released_; }
    bool onNetworkThread() const;

    virtual void sessionConnected() = 0;
    virtual void sessionFrame(Frame& frame) = 0;
    virtual void sessionDisconnected(int reason, const std::string& text) = 0;

    ApiLog log_;
    const std::string name_;

private:
    void onConnected() override;
    void onFrame(Frame& frame) override;
    void onDisconnected(int reason, const std::string& text) override;

    std::mutex noticeMutex_;  // the counter's announced reason for the coming close
    int noticeReason_ = 0;
    std::string noticeText_;  // UTF-8
    bool hasNotice_ = false;

    std::atomic<long> refs_{1};
    std::atomic<bool> released_{false};
    mutable std::mutex mutex_;  // guards active_ and retired_
    std::shared_ptr<ClientConnection> active_;
    std::vector<std::shared_ptr<ClientConnection>> retired_;
};

}  // namespace pravex::net
