/*
 * Encodes and decodes the service record bodies: comma-terminated code lists, download chunks with
 * a 16-byte little-endian head, fixed-size disconnect notices, and a check for plain file names.
 * Integers are written and read one byte at a time, so the layout does not depend on host byte
 * order.
 */
#include "net/ServiceWire.h"

#include <cstring>

namespace pravex::net {

// Empty codes are skipped, e.g. {"a", "", "b"} gives "a,b,"; every code kept ends with a comma.
QByteArray encodeCodeList(const std::vector<std::string>& codes) {
    QByteArray out;
    for (const std::string& c : codes) {
        if (c.empty()) continue;
        out.append(c.data(), qsizetype(c.size()));
        out.append(',');
    }
    return out;
}

// Decoding stops at the first NUL, drops empty fields and keeps a last code without a trailing
// comma, e.g. "a,,b" gives {"a", "b"}.
std::vector<std::string> decodeCodeList(const QByteArray& record) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : record) {
        if (c == 0) break;
        if (c == ',') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

QByteArray encodeChunk(std::uint64_t offset, std::uint64_t total, const char* data, std::size_t size) {
    QByteArray out(qsizetype(kChunkHeadSize), '\0');
    for (int i = 0; i < 8; ++i) {
        out[i] = char(offset >> (8 * i));
        out[8 + i] = char(total >> (8 * i));
    }
    out.append(data, qsizetype(size));
    return out;
}

bool decodeChunk(const QByteArray& record, std::uint64_t& offset, std::uint64_t& total, QByteArray& data) {
    if (std::size_t(record.size()) < kChunkHeadSize) return false;
    offset = total = 0;
    for (int i = 0; i < 8; ++i) {
        offset |= std::uint64_t(std::uint8_t(record[i])) << (8 * i);
        total |= std::uint64_t(std::uint8_t(record[8 + i])) << (8 * i);
    }
    data = record.mid(qsizetype(kChunkHeadSize));
    // total - offset is taken only after offset <= total holds, so it cannot wrap; e.g. offset 90,
    // total 100 and 20 data bytes is refused.
    return offset <= total && std::uint64_t(data.size()) <= total - offset;
}

QByteArray encodeDisconnectNotice(std::int32_t reason, const QByteArray& gbkText) {
    // Always kDisconnectNoticeSize bytes: 4 for the reason, then text padded with zeros.
    QByteArray out(qsizetype(kDisconnectNoticeSize), '\0');
    for (int i = 0; i < 4; ++i) out[i] = char(std::uint32_t(reason) >> (8 * i));
    // Leave room for the terminator and never split a two-byte character.
    qsizetype n = 0;
    while (n < gbkText.size()) {
        // A byte from 0x81 to 0xFE starts a two-byte GBK character, so both bytes are kept or
        // dropped together.
        const int step = (std::uint8_t(gbkText[n]) >= 0x81 && std::uint8_t(gbkText[n]) <= 0xFE) ? 2 : 1;
        // Text is cut at 255 bytes (260 - 5), so at least the last byte stays zero as the
        // terminator.
        if (n + step > qsizetype(kDisconnectNoticeSize - 5)) break;
        n += step;
    }
    std::memcpy(out.data() + 4, gbkText.constData(), std::size_t(n));
    return out;
}

bool decodeDisconnectNotice(const QByteArray& record, std::int32_t& reason, QByteArray& gbkText) {
    if (std::size_t(record.size()) != kDisconnectNoticeSize) return false;
    std::uint32_t r = 0;
    for (int i = 0; i < 4; ++i) r |= std::uint32_t(std::uint8_t(record[i])) << (8 * i);
    reason = std::int32_t(r);
    const char* text = record.constData() + 4;
    // strnlen bounds the text to the 256 bytes after the reason even if no terminator is present.
    gbkText = QByteArray(text, qsizetype(strnlen(text, kDisconnectNoticeSize - 4)));
    return true;
}

bool isPlainFileName(const std::string& name) {
    // Refuses empty names, names over 255 bytes, "." and "..", control bytes, DEL, slashes,
    // backslashes, colons and any ".." inside the name such as "a..b".
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    for (unsigned char c : name) {
        if (c < 0x20 || c == '/' || c == '\\' || c == ':' || c == 0x7f) return false;
    }
    return name.find("..") == std::string::npos;
}

}  // namespace pravex::net
