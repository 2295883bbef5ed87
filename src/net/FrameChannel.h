#pragma once
// One framed connection's byte pump: queued output (any thread may enqueue)
// and decoded input. The network thread that owns it calls pumpRead(),
// pumpWrite() and pollEvents(); enqueue() is the only thread-safe member.
#include <QByteArray>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/FrameDecoder.h"
#include "net/Stream.h"

namespace pravex::net {

class FrameChannel {
public:
    // Output that a slow peer leaves unread beyond this closes the connection.
    static constexpr std::size_t kDefaultMaxPendingOutput = 64u << 20;

    FrameChannel(std::unique_ptr<Stream> stream, std::uint32_t maxRecordLength,
                 std::size_t maxPendingOutput = kDefaultMaxPendingOutput);

    // Thread-safe. False when the channel is closed or the peer has fallen too far behind.
    bool enqueue(const Frame& frame);
    bool enqueueEncoded(const QByteArray& bytes);

    // Network thread: reads what the socket holds and appends complete frames
    // to `frames`. False when the peer closed, the read failed or the input is malformed.
    bool pumpRead(std::vector<Frame>& frames);
    // Network thread: writes queued output until the socket would block. False on failure.
    bool pumpWrite();
    // poll() events the channel waits for.
    short pollEvents() const;
    bool hasPendingOutput() const;
    bool hasBufferedInput() const { return stream_->hasBuffered(); }

    void markClosed();  // thread-safe: stops further enqueues; the network thread then calls close()
    void close();       // network thread: stops enqueues and shuts the socket down
    bool closed() const;
    int fd() const { return stream_->fd(); }
    const std::string& error() const { return error_; }
    bool malformedInput() const { return decoder_.failed(); }
    bool closedByPeer() const { return stream_->closedByPeer(); }

private:
    std::unique_ptr<Stream> stream_;
    FrameDecoder decoder_;
    const std::size_t maxPendingOutput_;

    mutable std::mutex mutex_;  // guards queued_ and closed_
    QByteArray queued_;
    bool closed_ = false;
    bool shutDown_ = false;

    QByteArray writing_;  // network thread only: bytes being written, from writeOffset_
    std::size_t writeOffset_ = 0;
    bool readWantsWrite_ = false;
    std::string error_;
};

}  // namespace pravex::net
