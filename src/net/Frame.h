#pragma once
// Frames of the counter wire protocol (see docs/protocol.md).
//
// Every message is one frame: a fixed 24-byte little-endian header, then for
// answers the 260-byte answer information, then the record bytes. The header
// is validated completely (magic, version, kind, flags, length limit) before
// any body memory is allocated.
#include <QByteArray>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace pravex::net {

enum class FrameKind : std::uint8_t {
    Request = 1,  // terminal -> counter
    Answer = 2,   // counter -> terminal, echoes the request number
    Push = 3,     // counter -> terminal, unsolicited
};

inline constexpr std::uint32_t kFrameMagic = 0x46585250u;  // "PRXF" on the wire
inline constexpr std::uint16_t kProtocolVersion = 1;
inline constexpr std::size_t kHeaderSize = 24;
inline constexpr std::size_t kAnswerInfoSize = 260;
inline constexpr std::size_t kErrorMsgSize = 256;
// Default upper bound of one record; matches the 1 MiB receive area of the
// synchronous request form, so a record that fits a frame fits that area too.
inline constexpr std::uint32_t kDefaultMaxRecordLength = 1u << 20;

enum FrameFlag : std::uint8_t {
    FlagLast = 0x01,       // final record of an answer (always set on requests and pushes)
    FlagHasRecord = 0x02,  // a record follows (clear = the null record of an empty answer)
    FlagSync = 0x04,       // synchronous request; the answer echoes it and goes to the waiting caller
};
inline constexpr std::uint8_t kKnownFlags = FlagLast | FlagHasRecord | FlagSync;

// The 260-byte answer information: ErrorID (32-bit, 0 = success) and
// ErrorMsg (256 bytes, GBK, zero-terminated when shorter).
struct AnswerInfo {
    std::int32_t errorId = 0;
    std::array<char, kErrorMsgSize> errorMsg{};

    // Sets the message from GBK bytes, cut so that a terminator always fits.
    void setMessage(const char* gbk, std::size_t size);
    void setMessage(const std::string& gbk) { setMessage(gbk.data(), gbk.size()); }
    std::string message() const;  // bytes up to the terminator
    bool ok() const { return errorId == 0; }
};

struct Frame {
    FrameKind kind = FrameKind::Request;
    std::uint32_t functionId = 0;
    std::int32_t requestId = 0;
    bool last = true;
    bool hasRecord = false;
    bool sync = false;  // see FlagSync
    AnswerInfo info;    // carried on the wire by answers only
    QByteArray record;  // empty with hasRecord false = null record

    static Frame request(std::uint32_t functionId, std::int32_t requestId, const void* data, std::size_t size);
    static Frame answer(std::uint32_t functionId, std::int32_t requestId, const void* data, std::size_t size,
                        const AnswerInfo& info, bool last);
    // An answer to `request`: function id, request number and sync mark echoed unchanged.
    static Frame answerTo(const Frame& request, const void* data, std::size_t size, const AnswerInfo& info, bool last);
    static Frame push(std::uint32_t functionId, const void* data, std::size_t size);

    const char* recordData() const { return hasRecord ? record.constData() : nullptr; }
};

// Size of the encoded frame, header included.
std::size_t encodedSize(const Frame& frame);
// Appends the encoded frame to `out`.
void encodeFrame(const Frame& frame, QByteArray& out);
QByteArray encodeFrame(const Frame& frame);

}  // namespace pravex::net
