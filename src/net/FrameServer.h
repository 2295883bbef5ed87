#pragma once
// The server end of the framed transport: one listening socket and all its
// connections served by one network thread.
//
// The handler is called on that thread only: onAccepted() for a new
// connection, onFrame() for each frame in arrival order, onFramesRead() after
// the frames of one wake-up, onClosed() once
// when a connection ends (peer closed, failure, malformed input or close()).
// send(), close() and stop() may be called from any thread, including from
// inside the handler.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "net/Frame.h"
#include "net/Tls.h"

namespace pravex::net {

using ConnectionId = std::uint64_t;

struct ServerSettings {
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;  // 0 = any free port (see FrameServer::port())
    std::shared_ptr<TlsContext> tls;  // server context; null = plain TCP
    std::uint32_t maxRecordLength = kDefaultMaxRecordLength;
    // After activity the thread looks for more this long before it sleeps
    // (the trading front; zero = sleep at once).
    std::chrono::microseconds lookAgain{0};
};

class ServerHandler {
public:
    virtual ~ServerHandler() = default;
    virtual void onAccepted(ConnectionId id, const std::string& peer) {}
    virtual void onFrame(ConnectionId id, Frame& frame) = 0;
    // After the frames of one wake-up (every connection's input read so far)
    // were handed over, before the thread waits again: the place to finish
    // work grouped over them.
    virtual void onFramesRead() {}
    virtual void onClosed(ConnectionId id, const std::string& reason) {}
};

class FrameServer {
public:
    explicit FrameServer(ServerHandler* handler);
    ~FrameServer();  // stop()
    FrameServer(const FrameServer&) = delete;
    FrameServer& operator=(const FrameServer&) = delete;

    // Binds, listens and starts the network thread. False with `error` set on failure.
    bool start(const ServerSettings& settings, std::string& error);
    std::uint16_t port() const { return port_; }

    // Queues a frame for a connection; false when it no longer exists or is
    // too far behind (that connection is then closed).
    bool send(ConnectionId id, const Frame& frame);
    // Queues a frame for every open connection; returns how many took it.
    int broadcast(const Frame& frame);
    // Closes one connection after its queued output has been written.
    void close(ConnectionId id);
    int connectionCount() const;

    // Ends every connection and the thread. From the handler it returns at
    // once and the thread ends after the current call; from elsewhere it waits.
    void stop();

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
    std::thread thread_;
    std::mutex threadMutex_;
    std::uint16_t port_ = 0;
};

}  // namespace pravex::net
