#pragma once
// The client end of a framed connection with its own network thread.
//
// start() launches the thread, which connects (directly or through a proxy,
// then TLS when configured) and afterwards calls the handler: onConnected()
// once, onFrame() for every frame in arrival order, and onDisconnected() once
// when the connection fails or the peer closes it. All handler calls run on
// that one thread. send() may be called from any thread.
//
// Stopping: stop() from another thread waits until the thread has finished,
// so no handler call happens after it returns. stop() from inside a handler
// call returns at once; the thread ends after that call without further
// handler calls. Destroying the object stops it the same way, so a handler
// may destroy its own connection (see stopFromHandler()).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "net/Frame.h"
#include "net/Proxy.h"
#include "net/Tls.h"
#include "vendor/ErrorCodes.h"

namespace pravex::net {

// Disconnect reasons passed to onDisconnected(): the client libraries' own
// reason numbers, so they reach OnFrontDisconnected unchanged.
enum DisconnectReason : int {
    ReasonClosed = KestrinDisconnectReason::Requested,        // close() was asked for
    ReasonReadFailed = KestrinDisconnectReason::ReadFailed,   // receive failed
    ReasonWriteFailed = KestrinDisconnectReason::WriteFailed, // send failed or the peer stopped reading
    ReasonMalformedFrame = KestrinDisconnectReason::BadFrame, // peer sent bytes that are not a valid frame
    ReasonConnectFailed = KestrinDisconnectReason::ConnectFailed,  // no TCP connection (also a bad address)
    ReasonProxyFailed = KestrinDisconnectReason::ProxyFailed,      // proxy refused or broke the tunnel
    ReasonTlsFailed = KestrinDisconnectReason::TlsFailed,          // TLS handshake or certificate check failed
    ReasonUnsupportedCipher = KestrinDisconnectReason::UnsupportedCertKind,  // national-cipher kind asked for
    ReasonClosedByPeer = KestrinDisconnectReason::ClosedByPeer,    // the peer closed the connection
    ReasonBadAddress = ReasonConnectFailed,                        // front address is not "host:port"
};

struct ClientSettings {
    std::string address;  // "host:port" of the front
    ProxySettings proxy;
    std::shared_ptr<TlsContext> tls;  // null = plain TCP
    int connectTimeoutMs = 10000;
    std::uint32_t maxRecordLength = kDefaultMaxRecordLength;
    // When non-zero the connection is not attempted: the thread reports this
    // reason (settings that could not be built, an unsupported security kind).
    int presetFailure = 0;
    std::string presetFailureText;
    // After activity the thread looks for more this long before it sleeps
    // (order links; zero = sleep at once).
    std::chrono::microseconds lookAgain{0};
};

class ClientHandler {
public:
    virtual ~ClientHandler() = default;
    virtual void onConnected() = 0;
    virtual void onFrame(Frame& frame) = 0;
    virtual void onDisconnected(int reason, const std::string& text) = 0;
};

class ClientConnection {
public:
    explicit ClientConnection(ClientHandler* handler);
    ~ClientConnection();
    ClientConnection(const ClientConnection&) = delete;
    ClientConnection& operator=(const ClientConnection&) = delete;

    // Starts connecting; false when already started.
    bool start(ClientSettings settings);
    // Queues a frame; false when not connected (or the peer has stopped reading).
    bool send(const Frame& frame);
    bool isConnected() const;
    // Started, not finished and not asked to end (connecting or connected).
    bool isActive() const;
    bool onNetworkThread() const;

    // Runs `task` on the network thread between handler calls (in posting
    // order). False when the connection is not running any more.
    bool post(std::function<void()> task);

    // Ends the connection; see the class comment for the thread rules.
    void stop();
    // Ends the connection like stop(), but the handler still gets one final
    // onDisconnected(ReasonClosed) on the network thread. From another thread
    // it waits until that call has returned.
    void close();
    // From inside a handler call: ends the connection and runs `afterLast` on
    // the network thread once the current handler call has returned. The
    // connection object itself may be destroyed by `afterLast`.
    void stopFromHandler(std::function<void()> afterLast);

    struct State;

private:
    std::shared_ptr<State> state_;
    std::thread thread_;
    std::mutex threadMutex_;
};

}  // namespace pravex::net
