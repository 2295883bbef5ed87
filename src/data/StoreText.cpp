/*
 * Upper-cases the ASCII letters of GBK keys byte by byte and skips the trail byte of each two-byte
 * character unchanged. tableKey does the same but returns a std::string.
 */
#include "data/StoreText.h"

namespace pravex::data {

QByteArray upperKey(QByteArrayView key) {
    QByteArray out(key.data(), key.size());
    for (qsizetype i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        // A lead byte in 0x81..0xFE that is the final byte has no trail, so it falls through to
        // the letter test and stays as it is.
        if (c >= 0x81 && c <= 0xFE && i + 1 < out.size()) {
            ++i;  // lead byte: keep the trail byte as it is
        } else if (c >= 'a' && c <= 'z') {
            out[i] = char(c - 'a' + 'A');
        }
    }
    return out;
}

std::string tableKey(QByteArrayView key) {
    std::string out(key.data(), std::size_t(key.size()));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 0x81 && c <= 0xFE && i + 1 < out.size()) {
            ++i;
        } else if (c >= 'a' && c <= 'z') {
            out[i] = char(c - 'a' + 'A');
        }
    }
    return out;
}

}  // namespace pravex::data
