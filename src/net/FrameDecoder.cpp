/*
 * Collects received bytes in buffer_, with offset_ marking the consumed prefix, and cuts complete
 * frames out of it. feed() checks a header as soon as its last byte arrives, and next() checks the
 * header at offset_ again before trusting its length. Every failed check goes through fail(),
 * which marks the decoder as failed for good and frees the buffer. compact() drops consumed bytes
 * only now and then, so the buffer is not moved after every frame.
 */
#include "net/FrameDecoder.h"

#include "net/ByteOrder.h"

namespace pravex::net {

FrameDecoder::FrameDecoder(std::uint32_t maxRecordLength) : maxRecordLength_(maxRecordLength) {}

void FrameDecoder::fail(std::string why) {
    failed_ = true;
    error_ = std::move(why);
    buffer_.clear();
    // squeeze() also gives back the capacity, not just the contents.
    buffer_.squeeze();
    offset_ = 0;
}

bool FrameDecoder::checkHeader(const unsigned char* h) {
    if (getU32(h) != kFrameMagic) {
        fail("bad frame magic");
        return false;
    }
    const std::uint16_t version = getU16(h + 4);
    if (version != kProtocolVersion) {
        fail("unsupported protocol version " + std::to_string(version));
        return false;
    }
    const std::uint8_t kind = h[6];
    // Only kinds 1 to 3 are accepted.
    if (kind < std::uint8_t(FrameKind::Request) || kind > std::uint8_t(FrameKind::Push)) {
        fail("unknown frame kind " + std::to_string(kind));
        return false;
    }
    const std::uint8_t flags = h[7];
    if (flags & ~kKnownFlags) {
        fail("unknown frame flags");
        return false;
    }
    const std::uint32_t length = getU32(h + 16);
    // A rejected header stops feed() before its chunk is appended, so no body bytes from that
    // chunk are kept.
    if (length > maxRecordLength_) {
        fail("record of " + std::to_string(length) + " bytes exceeds the limit of " + std::to_string(maxRecordLength_));
        return false;
    }
    // The reverse case is allowed: the flag set with length 0 is an empty record.
    if (!(flags & FlagHasRecord) && length != 0) {
        fail("null record with a length");
        return false;
    }
    if (getU32(h + 20) != 0) {
        fail("reserved header field is not zero");
        return false;
    }
    return true;
}

bool FrameDecoder::feed(const char* data, std::size_t size) {
    if (failed_) return false;
    // Validate a header as soon as it is complete, before buffering its body.
    const std::size_t before = buffered();
    // This only checks a header that this chunk completes. For example, before = 10 and size = 20
    // takes 10 bytes from the buffer and 14 from data. Headers that start later in a chunk are
    // checked by next().
    if (before < kHeaderSize && before + size >= kHeaderSize) {
        unsigned char h[kHeaderSize];
        std::memcpy(h, buffer_.constData() + offset_, before);
        std::memcpy(h + before, data, kHeaderSize - before);
        if (!checkHeader(h)) return false;
    }
    buffer_.append(data, qsizetype(size));
    return true;
}

void FrameDecoder::compact() {
    if (offset_ == 0) return;
    if (offset_ >= std::size_t(buffer_.size())) {
        buffer_.clear();
    } else if (offset_ > 64 * 1024 || offset_ * 2 > std::size_t(buffer_.size())) {
        buffer_.remove(0, qsizetype(offset_));
    } else {
        return;
    }
    offset_ = 0;
}

std::optional<Frame> FrameDecoder::next() {
    if (failed_) return std::nullopt;
    if (buffered() < kHeaderSize) {
        compact();
        return std::nullopt;
    }
    const auto* h = reinterpret_cast<const unsigned char*>(buffer_.constData() + offset_);
    // This check also covers headers that feed() never saw whole.
    if (!checkHeader(h)) return std::nullopt;
    const auto kind = static_cast<FrameKind>(h[6]);
    const std::size_t infoSize = kind == FrameKind::Answer ? kAnswerInfoSize : 0;
    const std::uint32_t length = getU32(h + 16);
    // For example, an answer with a 10-byte record gives total = 294.
    const std::size_t total = kHeaderSize + infoSize + length;
    if (buffered() < total) {
        compact();
        return std::nullopt;
    }
    Frame f;
    f.kind = kind;
    // Only answers continue over several frames; requests and pushes are complete.
    f.last = kind != FrameKind::Answer || (h[7] & FlagLast) != 0;
    f.hasRecord = (h[7] & FlagHasRecord) != 0;
    f.sync = kind != FrameKind::Push && (h[7] & FlagSync) != 0;
    f.functionId = getU32(h + 8);
    f.requestId = static_cast<std::int32_t>(getU32(h + 12));
    const auto* body = h + kHeaderSize;
    if (infoSize) {
        f.info.errorId = static_cast<std::int32_t>(getU32(body));
        std::memcpy(f.info.errorMsg.data(), body + 4, kErrorMsgSize);
        body += infoSize;
    }
    // With the flag set and length 0, the frame has hasRecord true and an empty record.
    if (length) f.record = QByteArray(reinterpret_cast<const char*>(body), qsizetype(length));
    offset_ += total;
    // The next header may already be here: check it now so errors surface early.
    if (buffered() >= kHeaderSize &&
        !checkHeader(reinterpret_cast<const unsigned char*>(buffer_.constData() + offset_))) {
        // compact() is skipped because fail() has already emptied the buffer.
        return f;  // this frame was sound; the decoder is failed for the rest
    }
    compact();
    return f;
}

}  // namespace pravex::net
