/*
 * Builds Frame values and writes them in the wire layout: the header, the answer information for
 * answers only, then the record. Every factory goes through makeFrame(), which sets hasRecord from
 * whether data is non-null. A null pointer therefore gives a null record, and a non-null pointer
 * with size 0 gives an empty one. encodeFrame() sizes the output with encodedSize() and fills it
 * in place; the returning overload reserves exactly that size first.
 */
#include "net/Frame.h"

#include <algorithm>

#include "net/ByteOrder.h"

namespace pravex::net {

void AnswerInfo::setMessage(const char* gbk, std::size_t size) {
    errorMsg.fill(0);
    // The last byte is kept for the terminator: with size 300, n becomes 255.
    std::size_t n = std::min(size, errorMsg.size() - 1);
    // Never leave half of a two-byte GBK character at the end.
    std::size_t i = 0;
    while (i < n) {
        const auto c = static_cast<unsigned char>(gbk[i]);
        // A byte in this range starts a two-byte character. If one starts at index 254 with n =
        // 255, then 254 + 2 > 255, the loop stops at i = 254, and that byte stays zero.
        const std::size_t step = (c >= 0x81 && c <= 0xFE) ? 2 : 1;
        if (i + step > n) break;
        i += step;
    }
    // The bytes after i keep the zeros from fill(0), so the message is always terminated.
    std::memcpy(errorMsg.data(), gbk, i);
}

std::string AnswerInfo::message() const {
    const void* nul = std::memchr(errorMsg.data(), 0, errorMsg.size());
    // Without a zero byte, all 256 bytes are returned.
    const std::size_t n = nul ? std::size_t(static_cast<const char*>(nul) - errorMsg.data()) : errorMsg.size();
    return std::string(errorMsg.data(), n);
}

static Frame makeFrame(FrameKind kind, std::uint32_t functionId, std::int32_t requestId, const void* data,
                       std::size_t size) {
    Frame f;
    f.kind = kind;
    f.functionId = functionId;
    f.requestId = requestId;
    f.hasRecord = data != nullptr;
    if (data) f.record = QByteArray(static_cast<const char*>(data), qsizetype(size));
    return f;
}

Frame Frame::request(std::uint32_t functionId, std::int32_t requestId, const void* data, std::size_t size) {
    return makeFrame(FrameKind::Request, functionId, requestId, data, size);
}

Frame Frame::answer(std::uint32_t functionId, std::int32_t requestId, const void* data, std::size_t size,
                    const AnswerInfo& info, bool last) {
    Frame f = makeFrame(FrameKind::Answer, functionId, requestId, data, size);
    f.info = info;
    f.last = last;
    return f;
}

Frame Frame::answerTo(const Frame& request, const void* data, std::size_t size, const AnswerInfo& info, bool last) {
    Frame f = answer(request.functionId, request.requestId, data, size, info, last);
    // sync is echoed so the decoder side routes the answer to the waiting caller.
    f.sync = request.sync;
    return f;
}

Frame Frame::push(std::uint32_t functionId, const void* data, std::size_t size) {
    return makeFrame(FrameKind::Push, functionId, 0, data, size);
}

std::size_t encodedSize(const Frame& frame) {
    // For example, an answer with a 10-byte record encodes to 24 + 260 + 10 = 294 bytes.
    return kHeaderSize + (frame.kind == FrameKind::Answer ? kAnswerInfoSize : 0) +
           (frame.hasRecord ? std::size_t(frame.record.size()) : 0);
}

void encodeFrame(const Frame& frame, QByteArray& out) {
    const std::size_t recordLength = frame.hasRecord ? std::size_t(frame.record.size()) : 0;
    const qsizetype start = out.size();
    // The buffer is resized to append, so earlier contents of out stay in front of the new frame.
    out.resize(start + qsizetype(encodedSize(frame)));
    auto* p = reinterpret_cast<unsigned char*>(out.data() + start);
    putU32(p + 0, kFrameMagic);
    putU16(p + 4, kProtocolVersion);
    p[6] = static_cast<std::uint8_t>(frame.kind);
    // Requests and pushes are always single records; only answers may continue.
    const bool last = frame.kind == FrameKind::Answer ? frame.last : true;
    // Pushes never carry the sync flag, which matches how the decoder reads it.
    const bool sync = frame.kind != FrameKind::Push && frame.sync;
    p[7] = std::uint8_t((last ? FlagLast : 0) | (frame.hasRecord ? FlagHasRecord : 0) | (sync ? FlagSync : 0));
    putU32(p + 8, frame.functionId);
    // The signed request number is written as its raw 32-bit pattern; the decoder casts it back.
    putU32(p + 12, static_cast<std::uint32_t>(frame.requestId));
    putU32(p + 16, static_cast<std::uint32_t>(recordLength));
    putU32(p + 20, 0);  // reserved
    p += kHeaderSize;
    if (frame.kind == FrameKind::Answer) {
        putU32(p, static_cast<std::uint32_t>(frame.info.errorId));
        // All 256 message bytes are copied, zero padding included.
        std::memcpy(p + 4, frame.info.errorMsg.data(), kErrorMsgSize);
        p += kAnswerInfoSize;
    }
    if (recordLength) std::memcpy(p, frame.record.constData(), recordLength);
}

QByteArray encodeFrame(const Frame& frame) {
    QByteArray out;
    out.reserve(qsizetype(encodedSize(frame)));
    encodeFrame(frame, out);
    return out;
}

}  // namespace pravex::net
