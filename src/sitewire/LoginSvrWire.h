#pragma once
// The login-server wire format, shared by the terminal's client and the
// simulated login server.
//
// Frame (both directions, little-endian):
//   0  7 bytes  tag (the same in request and answer)
//   7  16-bit   mark, always 1860
//   9  16-bit   payload length
//  11  payload
// Request payload: the scrambled request text. Answer payload: zlib data that
// inflates to a scrambled text of at most 4095 bytes; descrambled it is a list
// of fields separated by "#".
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace pravex::sites {

inline constexpr char kLoginSvrTag[7] = {'P', 'R', 'V', 'X', 'L', 'S', 'V'};
inline constexpr std::uint16_t kLoginSvrMark = 1860;
inline constexpr std::size_t kLoginSvrHeaderSize = 11;
inline constexpr std::size_t kLoginSvrMaxFrame = 16384;
inline constexpr std::size_t kLoginSvrMaxPayload = kLoginSvrMaxFrame - kLoginSvrHeaderSize;
// Room for the inflated answer text, terminator included.
inline constexpr std::size_t kLoginSvrTextArea = 4096;

// The frame around a payload; empty when the payload does not fit.
QByteArray buildLoginSvrFrame(QByteArrayView payload);

enum class FrameState {
    Complete,    // a whole frame is there (extra bytes after it are ignored)
    NeedMore,    // a valid beginning; more bytes may complete it
    WrongTag,    // not our tag
    WrongMark,   // tag right, mark not 1860
    TooLong,     // the length field names more than a frame may hold
};

struct FrameView {
    FrameState state = FrameState::NeedMore;
    QByteArray payload;  // set when Complete
};

// Looks at the bytes received so far. Never reads beyond `bytes`: a length
// field that names more than was received gives NeedMore, never a payload.
FrameView parseLoginSvrFrame(QByteArrayView bytes);

// zlib, bounded: nothing when the data is not valid zlib or inflates to more
// than kLoginSvrTextArea - 1 bytes.
QByteArray compressAnswer(QByteArrayView text);
std::optional<QByteArray> inflateAnswer(QByteArrayView data);

// The request text: key|account|******|version|S|2 (GBK bytes, unscrambled).
QByteArray buildLoginSvrRequestText(const QString& commKey, const QString& account, const QString& clientVersion);

struct LoginSvrRequest {
    QString commKey;
    QString account;
    QString clientVersion;
};
// Reads a descrambled request text; nothing unless it has the six fields.
std::optional<LoginSvrRequest> parseLoginSvrRequestText(QByteArrayView text);

const char* frameStateName(FrameState state);

}  // namespace pravex::sites
