/*
 * Splits one delimited record into TField views over a buffer that TNetUnpack owns, and converts a
 * field to a string, bytes or an integer after trimming it. Unpack copies the record into buffer_,
 * makes sure it ends with a delimiter, replaces each delimiter or NUL with a terminator and
 * records where each field starts. Each TField points into buffer_, so the next Unpack changes
 * what earlier fields read.
 */
#include "data/toolkit/NetUnpack.h"

#include <charconv>
#include <cstring>

#include "base/Gbk.h"

namespace pravex {

namespace {

// Compares as unsigned, so every control byte counts as blank while GBK bytes of 0x80 and above do
// not.
bool isBlank(char c) { return std::uint8_t(c) <= ' '; }

std::pair<const char*, const char*> trimmed(const char* text) {
    const char* b = text;
    const char* e = text + std::strlen(text);
    while (b < e && isBlank(*b)) ++b;
    while (e > b && isBlank(e[-1])) --e;
    return {b, e};
}

}  // namespace

QString TField::AsString() const {
    const auto [b, e] = trimmed(text_);
    return fromGbk(b, std::size_t(e - b));
}

QByteArray TField::AsBytes() const {
    const auto [b, e] = trimmed(text_);
    return QByteArray(b, qsizetype(e - b));
}

int TField::AsInteger() const {
    auto [b, e] = trimmed(text_);
    if (b < e && *b == '+') ++b;
    int value = 0;
    const auto res = std::from_chars(b, e, value);
    // Any text that is not wholly a number gives 0: "+12" gives 12, " 7x" gives 0, an empty field
    // gives 0, and an out-of-range value gives 0.
    return res.ec == std::errc() && res.ptr == e && b < e ? value : 0;
}

TNetUnpack::TNetUnpack() : buffer_(kInitialBuffer, '\0') {}

int TNetUnpack::Unpack(const char* data, int& length) {
    fields_.clear();
    if (length < 0 || (length > 0 && !data)) return -1;
    const std::size_t n = std::size_t(length);
    // An empty record also gets a delimiter, so it produces one empty field.
    const bool needsDelimiter = n == 0 || data[n - 1] != delimiter_;
    const std::size_t total = n + (needsDelimiter ? 1 : 0);
    // Room for the record, its closing delimiter and one spare byte; grown, never shrunk.
    if (n + 1 > buffer_.size()) buffer_.resize(n + 1);
    if (n) std::memmove(buffer_.data(), data, n);  // the data may come from this buffer
    if (needsDelimiter) {
        buffer_[n] = delimiter_;
        ++length;
    }
    std::size_t start = 0;
    // For "a,,b" (length 4) a ',' is appended and the fields are "a", "" and "b"; "a,b," is
    // already closed and gives just "a" and "b".
    for (std::size_t i = 0; i < total; ++i) {
        char& c = buffer_[i];
        // A NUL inside the data ends a field just as the delimiter does.
        if (c == delimiter_ || c == '\0') {
            c = '\0';
            fields_.emplace_back(buffer_.data() + start);
            start = i + 1;
        }
    }
    return 0;
}

}  // namespace pravex
