#pragma once
// Incremental frame decoder: feed received bytes, take complete frames.
//
// A malformed header (wrong magic, version, kind, flags, reserved field or a
// record longer than the limit) puts the decoder into a sticky error state;
// the connection is then closed. Body memory is reserved only after the
// header has passed every check.
#include <QByteArray>
#include <cstddef>
#include <optional>
#include <string>

#include "net/Frame.h"

namespace pravex::net {

class FrameDecoder {
public:
    enum class Status { NeedMore, FrameReady, Error };

    explicit FrameDecoder(std::uint32_t maxRecordLength = kDefaultMaxRecordLength);

    // Appends bytes; returns false once the stream is known to be malformed.
    bool feed(const char* data, std::size_t size);
    bool feed(const QByteArray& bytes) { return feed(bytes.constData(), std::size_t(bytes.size())); }

    // Takes the next complete frame, if any.
    std::optional<Frame> next();

    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    // Bytes received but not yet part of a returned frame.
    std::size_t buffered() const { return std::size_t(buffer_.size()) - offset_; }

private:
    bool checkHeader(const unsigned char* h);
    void fail(std::string why);
    void compact();

    std::uint32_t maxRecordLength_;
    QByteArray buffer_;
    std::size_t offset_ = 0;  // start of the unread bytes in buffer_
    bool failed_ = false;
    std::string error_;
};

}  // namespace pravex::net
