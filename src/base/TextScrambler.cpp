/*
 * Implements both scramblers on one running-value stream: encoding turns each GBK byte into a
 * scrambled byte and then into letters or digits, and decoding parses those back and runs the
 * stream in reverse. The stream always advances with the scrambled byte, never the plain one. That
 * is why a decoder starting from the same seed, multiplier and addend reproduces every step.
 */
#include "base/TextScrambler.h"

#include <QRandomGenerator>

#include "base/Gbk.h"

namespace pravex {

namespace {

struct Stream {
    std::uint16_t r;
    std::uint16_t m;
    std::uint16_t a;

    // Returns the scrambled byte of `b` and advances with it.
    std::uint8_t scramble(std::uint8_t b) {
        const std::uint8_t c = std::uint8_t(b ^ (r >> 8));
        advance(c);
        return c;
    }
    std::uint8_t unscramble(std::uint8_t c) {
        const std::uint8_t b = std::uint8_t(c ^ (r >> 8));
        advance(c);
        return b;
    }
    // The cast makes all arithmetic wrap at 16 bits, while the product is formed in 32 bits first
    // so nothing overflows on the way.
    void advance(std::uint8_t c) { r = std::uint16_t((std::uint32_t(r) + c) * m + a); }
};

}  // namespace

QByteArray TextScrambler::encodeBytes(QByteArrayView plain) const {
    Stream s{keys_.seed, keys_.multiplier, keys_.addend};
    QByteArray out;
    out.reserve(plain.size() * 2);
    for (char ch : plain) {
        const std::uint8_t c = s.scramble(std::uint8_t(ch));
        // Example: c = 200 gives 200 / 26 = 7 and 200 % 26 = 18, so the pair "HS"; the largest
        // byte, 255, gives "JV".
        out.append(char('A' + c / 26));
        out.append(char('A' + c % 26));
    }
    return out;
}

QByteArray TextScrambler::decodeBytes(QByteArrayView letters) const {
    Stream s{keys_.seed, keys_.multiplier, keys_.addend};
    QByteArray out;
    out.reserve(letters.size() / 2);
    for (qsizetype i = 0; i + 1 < letters.size(); i += 2) {
        const int value = (std::uint8_t(letters[i]) - 'A') * 26 + (std::uint8_t(letters[i + 1]) - 'A');
        out.append(char(s.unscramble(std::uint8_t(value))));
    }
    return out;
}

QString TextScrambler::encode(const QString& plain) const { return QString::fromLatin1(encodeBytes(toGbk(plain))); }

QString TextScrambler::decode(const QString& scrambled) const {
    return fromGbk(decodeBytes(scrambled.toLatin1()));
}

std::uint32_t SeedScrambler::randomStart() {
    std::uint32_t s = QRandomGenerator::global()->bounded(999999u);  // 0 .. 999998
    // Values below 100000 are lifted by 100000, so the result lies in 100000..999998 and always
    // prints as six digits.
    if (s < 100000) s += 100000;
    return s;
}

QByteArray SeedScrambler::encodeBytes(QByteArrayView plain, std::optional<std::uint32_t> start) const {
    std::uint32_t s = start.value_or(0);
    if (s < 100000 || s > 999999) s = randomStart();  // always six digits
    // Only the low 16 bits of s seed R and form M: for s = 123456 and the default offset 29713, R
    // starts at 57920 and M is 22097.
    Stream stream{std::uint16_t(s), std::uint16_t(s + keys_.offset), keys_.addend};
    QByteArray out = QByteArray::number(s);
    out.reserve(out.size() + plain.size() * 3);
    for (char ch : plain) {
        const std::uint8_t c = stream.scramble(std::uint8_t(ch));
        // Each byte takes three digits with leading zeros, for example 7 becomes "007", so the
        // decoder can cut the rest into fixed triples.
        out.append(char('0' + c / 100));
        out.append(char('0' + c / 10 % 10));
        out.append(char('0' + c % 10));
    }
    return out;
}

QByteArray SeedScrambler::decodeBytes(QByteArrayView scrambled) const {
    if (scrambled.size() <= 5) return keys_.filler;
    auto digitsValue = [](QByteArrayView digits, std::uint32_t& value) {
        value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + std::uint32_t(c - '0');
        }
        return true;
    };
    std::uint32_t s = 0;
    if (scrambled.size() < 6 || !digitsValue(scrambled.first(6), s)) return keys_.filler;
    const QByteArrayView rest = scrambled.sliced(6);
    if (rest.size() % 3 != 0) return QByteArray();
    Stream stream{std::uint16_t(s), std::uint16_t(s + keys_.offset), keys_.addend};
    QByteArray out;
    out.reserve(rest.size() / 3);
    for (qsizetype i = 0; i < rest.size(); i += 3) {
        std::uint32_t c = 0;
        // A triple above 255, such as "300", cannot be a scrambled byte and yields the filler,
        // dropping the bytes already decoded.
        if (!digitsValue(rest.sliced(i, 3), c) || c > 255) return keys_.filler;
        out.append(char(stream.unscramble(std::uint8_t(c))));
    }
    return out;
}

QString SeedScrambler::encode(const QString& plain, std::optional<std::uint32_t> start) const {
    return QString::fromLatin1(encodeBytes(toGbk(plain), start));
}

QString SeedScrambler::decode(const QString& scrambled) const { return fromGbk(decodeBytes(scrambled.toLatin1())); }

}  // namespace pravex
