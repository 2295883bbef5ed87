/*
 * Implements the shared session core on top of ClientConnection: the session is the handler of
 * every connection it starts, drops callbacks once released, and turns a counter disconnect notice
 * into the reason reported at the next close. At most one connection is active; startConnection()
 * moves a finished one into retired_, where it stays owned until the destructor stops it. mutex_
 * is held only to copy or move shared_ptrs, and every call into a connection runs after the lock
 * is dropped. release() either stops and deletes inline, or defers the delete to the network
 * thread through stopFromHandler().
 */
#include "net/ClientSession.h"

#include <exception>

#include "base/Gbk.h"
#include "net/ServiceWire.h"

namespace pravex::net {

ClientSession::ClientSession(const char* logDir, int logLevel, std::string name)
    : log_(logDir ? logDir : "", logLevel, name), name_(std::move(name)) {}

ClientSession::~ClientSession() {
    // Connections still running are stopped here: joined from other threads,
    // detached when this destructor runs on their own network thread.
    std::vector<std::shared_ptr<ClientConnection>> all;
    {
        std::lock_guard lock(mutex_);
        all.swap(retired_);
        if (active_) all.push_back(std::move(active_));
    }
    // Destroyed after the lock is released: a connection's destructor may wait for its thread,
    // whose callbacks may call members that lock mutex_.
    all.clear();
}

long ClientSession::release() {
    // refs_ starts at 1, so one addRef() followed by two release() calls gives 1 and then 0, and
    // only the second call frees.
    const long left = --refs_;
    if (left > 0) return left;
    if (left < 0) return 0;  // released too often: ignore rather than free twice
    // Set before stopping, so callbacks still in progress return early and sendFrame() and
    // postToNetworkThread() refuse.
    released_ = true;
    std::shared_ptr<ClientConnection> own;
    std::vector<std::shared_ptr<ClientConnection>> others;
    {
        std::lock_guard lock(mutex_);
        // Copied, not swapped: the connections stay owned by the session until its destructor
        // runs.
        others = retired_;
        if (active_) others.push_back(active_);
    }
    for (auto& c : others) {
        // The caller can be running on a connection's network thread, which cannot wait for itself
        // to finish.
        if (c->onNetworkThread()) own = c;
    }
    log_.write(ApiLog::Event, name_ + " released");
    if (own) {
        // Inside our own callback: finish it, then free on this thread.
        own->stopFromHandler([this] { delete this; });
        return 0;
    }
    // Here own is null, so every connection is stopped from a foreign thread and joined before the
    // delete.
    for (auto& c : others) c->stop();  // waits; no callback after this
    delete this;
    return 0;
}

bool ClientSession::startConnection(ClientSettings settings, int presetReason, std::string presetText) {
    std::shared_ptr<ClientConnection> conn;
    {
        std::lock_guard lock(mutex_);
        if (released_) return false;
        if (active_ && active_->isActive()) return false;  // still connecting or connected
        if (active_) retired_.push_back(std::move(active_));
        active_ = std::make_shared<ClientConnection>(static_cast<ClientHandler*>(this));
        conn = active_;
    }
    // A preset failure travels inside the settings, so the connection's thread reports it through
    // onDisconnected() like a real failure.
    settings.presetFailure = presetReason;
    settings.presetFailureText = std::move(presetText);
    log_.write(ApiLog::Event, name_ + " connecting to " + settings.address +
                                  (settings.proxy.enabled() ? std::string(" through ") + proxyKindName(settings.proxy.kind) + " proxy " +
                                                                  settings.proxy.host + ":" + std::to_string(settings.proxy.port)
                                                            : std::string()) +
                                  (settings.tls ? " with TLS" : ""));
    return conn->start(std::move(settings));
}

void ClientSession::closeConnection() {
    std::shared_ptr<ClientConnection> conn;
    {
        std::lock_guard lock(mutex_);
        conn = active_;
    }
    if (conn) conn->close();
}

bool ClientSession::sendFrame(const Frame& frame) {
    std::shared_ptr<ClientConnection> conn;
    {
        std::lock_guard lock(mutex_);
        conn = active_;
    }
    return conn && !released_ && conn->send(frame);
}

bool ClientSession::postToNetworkThread(std::function<void()> task) {
    std::shared_ptr<ClientConnection> conn;
    {
        std::lock_guard lock(mutex_);
        conn = active_;
    }
    return conn && !released_ && conn->post(std::move(task));
}

bool ClientSession::isConnected() const {
    std::lock_guard lock(mutex_);
    return active_ && active_->isConnected() && !released_;
}

bool ClientSession::onNetworkThread() const {
    std::lock_guard lock(mutex_);
    if (active_ && active_->onNetworkThread()) return true;
    for (const auto& c : retired_)
        if (c->onNetworkThread()) return true;
    return false;
}

void ClientSession::onConnected() {
    if (released_) return;
    log_.write(ApiLog::Event, name_ + " connected");
    sessionConnected();
}

void ClientSession::onFrame(Frame& frame) {
    if (released_) return;
    // The disconnect notice push is consumed here and never reaches sessionFrame(), even when its
    // body fails to decode.
    if (frame.kind == FrameKind::Push && std::int32_t(frame.functionId) == kDisconnectNoticeFunction) {
        std::int32_t reason = 0;
        QByteArray gbk;
        if (decodeDisconnectNotice(frame.record, reason, gbk)) {
            std::lock_guard lock(noticeMutex_);
            noticeReason_ = reason;
            noticeText_ = fromGbk(gbk).toStdString();
            hasNotice_ = true;
        }
        return;
    }
    sessionFrame(frame);
}

void ClientSession::onDisconnected(int reason, const std::string& detail) {
    if (released_) return;
    std::string text = detail;
    {
        // A close the counter announced is reported with its reason and text.
        std::lock_guard lock(noticeMutex_);
        // Only a peer close or a read failure is replaced by the announced reason. Any other
        // reason, such as ReasonClosed, keeps its own. The notice is cleared either way, so it
        // never carries over to the next connection.
        if (hasNotice_ && (reason == ReasonClosedByPeer || reason == ReasonReadFailed)) {
            reason = noticeReason_;
            text = noticeText_;
        }
        hasNotice_ = false;
    }
    // A requested close is logged as an event, every other reason as an error.
    log_.write(reason == ReasonClosed ? ApiLog::Event : ApiLog::Error,
               name_ + " disconnected, reason " + std::to_string(reason) + ": " + text);
    sessionDisconnected(reason, text);
}

}  // namespace pravex::net
