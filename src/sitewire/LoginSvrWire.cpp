/*
 * Builds and checks the login-server frame with its 11-byte header, compresses answers and
 * inflates them within a fixed bound, and forms or reads the '|'-separated request text.
 * parseLoginSvrFrame suits a growing receive buffer: it reports NeedMore until a whole frame has
 * arrived.
 */
#include "sitewire/LoginSvrWire.h"

#include <QList>
#include <zlib.h>

#include <cstring>

#include "base/Gbk.h"

namespace pravex::sites {

namespace {

// The low byte comes first.
std::uint16_t readU16(const char* p) {
    return std::uint16_t(std::uint8_t(p[0]) | (std::uint16_t(std::uint8_t(p[1])) << 8));
}

void appendU16(QByteArray& out, std::uint16_t v) {
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

}  // namespace

QByteArray buildLoginSvrFrame(QByteArrayView payload) {
    // Allows at most 16373 payload bytes, so the length always fits in the 16-bit field.
    if (std::size_t(payload.size()) > kLoginSvrMaxPayload) return {};
    QByteArray out;
    out.reserve(qsizetype(kLoginSvrHeaderSize) + payload.size());
    out.append(kLoginSvrTag, sizeof kLoginSvrTag);
    appendU16(out, kLoginSvrMark);
    appendU16(out, std::uint16_t(payload.size()));
    out.append(payload.data(), payload.size());
    return out;
}

FrameView parseLoginSvrFrame(QByteArrayView bytes) {
    FrameView v;
    const std::size_t have = std::size_t(bytes.size());
    // Only the received part of the tag is compared, so a wrong first byte is rejected before the
    // header is complete.
    const std::size_t tagBytes = have < sizeof kLoginSvrTag ? have : sizeof kLoginSvrTag;
    // An empty view may have no data pointer at all: nothing to compare then.
    if (tagBytes != 0 && std::memcmp(bytes.data(), kLoginSvrTag, tagBytes) != 0) {
        v.state = FrameState::WrongTag;
        return v;
    }
    if (have < kLoginSvrHeaderSize) return v;  // NeedMore
    // The mark sits right after the 7-byte tag, and the length follows the mark.
    if (readU16(bytes.data() + 7) != kLoginSvrMark) {
        v.state = FrameState::WrongMark;
        return v;
    }
    const std::size_t length = readU16(bytes.data() + 9);
    if (length > kLoginSvrMaxPayload) {
        v.state = FrameState::TooLong;
        return v;
    }
    // have is at least the header size here, so the subtraction cannot wrap.
    if (have - kLoginSvrHeaderSize < length) return v;  // NeedMore
    v.state = FrameState::Complete;
    // Copies exactly the named length; any bytes after the frame are not taken.
    v.payload = QByteArray(bytes.data() + kLoginSvrHeaderSize, qsizetype(length));
    return v;
}

QByteArray compressAnswer(QByteArrayView text) {
    // compressBound gives the worst-case size. compress2 then sets size to the length actually
    // used, which the resize applies.
    uLongf size = compressBound(uLong(text.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                  uLong(text.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    out.resize(qsizetype(size));
    return out;
}

std::optional<QByteArray> inflateAnswer(QByteArrayView data) {
    if (data.isEmpty()) return std::nullopt;
    // One byte more than allowed: filling it shows the text is too long.
    char area[kLoginSvrTextArea];
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return std::nullopt;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(area);
    zs.avail_out = uInt(sizeof area);
    // A single Z_FINISH call must inflate the whole stream into the area.
    const int rc = inflate(&zs, Z_FINISH);
    const std::size_t produced = sizeof area - zs.avail_out;
    inflateEnd(&zs);
    // A text that fills all 4096 bytes is refused, whether zlib stops short of the end or the
    // stream ends at exactly 4096.
    if (rc != Z_STREAM_END || produced > kLoginSvrTextArea - 1) return std::nullopt;
    QByteArray text(area, qsizetype(produced));
    // The text ends at its terminator when the sender included one.
    if (const qsizetype nul = text.indexOf('\0'); nul >= 0) text.truncate(nul);
    return text;
}

// The password is never sent; its place holds a fixed mask. The account is trimmed.
QByteArray buildLoginSvrRequestText(const QString& commKey, const QString& account, const QString& clientVersion) {
    const QString text = commKey + QLatin1Char('|') + account.trimmed() + QStringLiteral("|******|") + clientVersion +
                         QStringLiteral("|S|2");
    return toGbk(text);
}

std::optional<LoginSvrRequest> parseLoginSvrRequestText(QByteArrayView text) {
    const QList<QByteArray> parts = QByteArray(text.data(), text.size()).split('|');
    // Requires exactly six fields; the mask and the two trailing markers are not checked.
    if (parts.size() != 6) return std::nullopt;
    return LoginSvrRequest{fromGbk(parts[0]), fromGbk(parts[1]).trimmed(), fromGbk(parts[3])};
}

const char* frameStateName(FrameState state) {
    switch (state) {
        case FrameState::Complete: return "complete";
        case FrameState::NeedMore: return "incomplete";
        case FrameState::WrongTag: return "wrong tag";
        case FrameState::WrongMark: return "wrong mark";
        case FrameState::TooLong: return "length too large";
    }
    return "?";
}

}  // namespace pravex::sites
