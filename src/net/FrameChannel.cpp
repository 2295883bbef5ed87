/*
 * Moves frames between a Stream and its connection. enqueue() and enqueueEncoded() append encoded
 * bytes to queued_ under mutex_. pumpWrite() on the network thread swaps queued_ into writing_, so
 * socket writes run without holding the lock. pumpRead() feeds raw reads to a FrameDecoder and
 * collects the complete frames. closed_ only stops enqueues; close() also shuts the stream down,
 * once.
 */
#include "net/FrameChannel.h"

#include <openssl/crypto.h>
#include <poll.h>

namespace pravex::net {

FrameChannel::FrameChannel(std::unique_ptr<Stream> stream, std::uint32_t maxRecordLength,
                           std::size_t maxPendingOutput)
    : stream_(std::move(stream)), decoder_(maxRecordLength), maxPendingOutput_(maxPendingOutput) {}

bool FrameChannel::enqueue(const Frame& frame) {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    // The limit counts only queued_, not the bytes already moved into writing_; a frame that would
    // push queued_ past it is refused whole.
    if (std::size_t(queued_.size()) + encodedSize(frame) > maxPendingOutput_) return false;
    encodeFrame(frame, queued_);
    return true;
}

bool FrameChannel::enqueueEncoded(const QByteArray& bytes) {
    std::lock_guard lock(mutex_);
    if (closed_ || std::size_t(queued_.size() + bytes.size()) > maxPendingOutput_) return false;
    // Copy the bytes: sharing one buffer between connections would let two
    // network threads drop the last reference without an ordering between them.
    queued_.append(bytes.constData(), bytes.size());
    return true;
}

bool FrameChannel::pumpRead(std::vector<Frame>& frames) {
    char buf[64 * 1024];
    // Reset on every call, so POLLOUT is requested for reads only while the latest read reported
    // that it needs to write.
    readWantsWrite_ = false;
    for (int rounds = 0; rounds < 16; ++rounds) {  // bounded, so writes get their turn
        const long n = stream_->read(buf, sizeof buf);
        if (n < 0) {
            error_ = stream_->error();
            return false;
        }
        // Zero is taken as nothing more to read now, not as an error.
        if (n == 0) {
            readWantsWrite_ = stream_->wantsWrite();
            break;
        }
        if (!decoder_.feed(buf, std::size_t(n))) {
            error_ = "malformed input: " + decoder_.error();
            return false;
        }
        while (auto f = decoder_.next()) frames.push_back(std::move(*f));
        if (decoder_.failed()) {
            error_ = "malformed input: " + decoder_.error();
            return false;
        }
    }
    return true;
}

bool FrameChannel::pumpWrite() {
    for (;;) {
        if (writeOffset_ >= std::size_t(writing_.size())) {
            // Written bytes may hold encoded passwords: wiped before the block is freed.
            if (!writing_.isEmpty()) OPENSSL_cleanse(writing_.data(), std::size_t(writing_.size()));
            writing_.clear();
            writeOffset_ = 0;
            std::lock_guard lock(mutex_);
            if (queued_.isEmpty()) return true;
            // Swapping leaves queued_ holding the emptied buffer, and the lock is held only for
            // the swap.
            writing_.swap(queued_);
        }
        const long n = stream_->write(writing_.constData() + writeOffset_, std::size_t(writing_.size()) - writeOffset_);
        if (n < 0) {
            error_ = stream_->error();
            return false;
        }
        // writeOffset_ keeps partial progress for the next call.
        if (n == 0) return true;  // would block
        writeOffset_ += std::size_t(n);
    }
}

bool FrameChannel::hasPendingOutput() const {
    // writing_ belongs to the network thread, so it is read without the lock.
    if (writeOffset_ < std::size_t(writing_.size())) return true;
    std::lock_guard lock(mutex_);
    return !queued_.isEmpty();
}

short FrameChannel::pollEvents() const {
    short events = POLLIN;
    if (readWantsWrite_ || (hasPendingOutput() && stream_->wantsWrite())) events |= POLLOUT;
    return events;
}

void FrameChannel::markClosed() {
    std::lock_guard lock(mutex_);
    closed_ = true;
}

void FrameChannel::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        // shutDown_ turns a second close() into a no-op, and shutdown() runs outside the lock.
        if (shutDown_) return;
        shutDown_ = true;
    }
    stream_->shutdown();
}

bool FrameChannel::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

}  // namespace pravex::net
