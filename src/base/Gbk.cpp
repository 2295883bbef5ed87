#include "base/Gbk.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string>

namespace pravex {
namespace {

// One iconv handle per thread and direction: iconv_t is not thread-safe.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    void reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }
    iconv_t handle() const { return cd_; }

private:
    iconv_t cd_;
};

Converter& encoder() {
    thread_local Converter c("GBK", "UTF-16LE");
    return c;
}

Converter& decoder() {
    thread_local Converter c("UTF-16LE", "GBK");
    return c;
}

}  // namespace

QByteArray toGbk(QStringView text) {
    if (text.isEmpty()) return {};
    Converter& conv = encoder();
    conv.reset();
    QByteArray out;
    out.resize(text.size() * 2 + 4);
    char* in = const_cast<char*>(reinterpret_cast<const char*>(text.utf16()));
    size_t inLeft = size_t(text.size()) * 2;
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    while (inLeft > 0) {
        const size_t r = iconv(conv.handle(), &in, &inLeft, &dst, &dstLeft);
        if (r != size_t(-1)) break;
        if (errno == EILSEQ || errno == EINVAL) {
            // Unencodable character (or a lone surrogate): write '?' and skip it.
            const char16_t unit = char16_t(uchar(in[0]) | (uchar(in[1]) << 8));
            const size_t skip = (QChar::isHighSurrogate(unit) && inLeft >= 4) ? 4 : 2;
            in += skip;
            inLeft -= skip;
            if (dstLeft == 0) break;
            *dst++ = '?';
            --dstLeft;
            conv.reset();
        } else {
            break;  // E2BIG cannot happen: two bytes per UTF-16 unit always suffice
        }
    }
    out.resize(qsizetype(dst - out.data()));
    return out;
}

QString fromGbk(const char* data, std::size_t size) {
    if (size == 0) return {};
    Converter& conv = decoder();
    conv.reset();
    std::u16string out(size + 1, u'\0');
    char* in = const_cast<char*>(data);
    size_t inLeft = size;
    char* dst = reinterpret_cast<char*>(out.data());
    size_t dstLeft = out.size() * 2;
    while (inLeft > 0) {
        const size_t r = iconv(conv.handle(), &in, &inLeft, &dst, &dstLeft);
        if (r != size_t(-1)) break;
        if (errno == EILSEQ || errno == EINVAL) {
            // Invalid or truncated sequence: one replacement character per byte.
            ++in;
            --inLeft;
            if (dstLeft < 2) break;
            const char16_t repl = 0xFFFD;
            std::memcpy(dst, &repl, 2);
            dst += 2;
            dstLeft -= 2;
            conv.reset();
        } else {
            break;
        }
    }
    const std::size_t units = std::size_t(dst - reinterpret_cast<char*>(out.data())) / 2;
    return QString(reinterpret_cast<const QChar*>(out.data()), qsizetype(units));
}

std::size_t gbkPrefixLength(const char* gbk, std::size_t size, std::size_t limit) {
    std::size_t i = 0;
    while (i < size) {
        const std::size_t width = (uchar(gbk[i]) >= 0x81 && i + 1 < size) ? 2 : 1;
        if (i + width > limit) break;
        i += width;
    }
    return i;
}

void copyGbkField(char* field, std::size_t capacity, const char* gbk, std::size_t size) {
    std::memset(field, 0, capacity);
    // Stop at an embedded terminator: the field holds one zero-terminated text.
    const std::size_t textSize = fieldLength(gbk, size);
    const std::size_t n = gbkPrefixLength(gbk, textSize, capacity);
    if (n > 0) std::memcpy(field, gbk, n);  // an empty text may come as a null pointer
}

void copyTextField(char* field, std::size_t capacity, QStringView text) {
    // ASCII is its own GBK: codes, numbers, dates and times (most fields of a
    // record) are copied as they are, without the converter and its buffer.
    // Only what fits up to a terminator counts.
    const std::size_t limit = std::min(std::size_t(text.size()), capacity);
    std::size_t n = 0;
    while (n < limit && text[qsizetype(n)].unicode() != 0) {
        if (text[qsizetype(n)].unicode() >= 0x80) {
            const QByteArray gbk = toGbk(text);
            copyGbkField(field, capacity, gbk.constData(), std::size_t(gbk.size()));
            return;
        }
        ++n;
    }
    std::memset(field, 0, capacity);
    for (std::size_t i = 0; i < n; ++i) field[i] = char(text[qsizetype(i)].unicode());
}

QString fieldText(const char* field, std::size_t capacity) {
    return fromGbk(field, fieldLength(field, capacity));
}

QString fieldTrimmed(const char* field, std::size_t capacity) {
    std::size_t len = fieldLength(field, capacity);
    std::size_t begin = 0;
    while (begin < len && (field[begin] == ' ' || field[begin] == '\t')) ++begin;
    while (len > begin && (field[len - 1] == ' ' || field[len - 1] == '\t')) --len;
    return fromGbk(field + begin, len - begin);
}

}  // namespace pravex
