#pragma once
// The program's reversible text scramblers: values kept in files should not be
// readable at a glance (they are not encryption). Both work on the GBK bytes
// of a text with a 16-bit running value R: each byte b becomes
// c = b XOR (R >> 8), then R = (R + c) * M + A.
//
//  - TextScrambler writes each c as two capital letters ("A" + c / 26,
//    "A" + c % 26); R starts at a fixed seed.
//  - SeedScrambler draws a start value s (100000..999998), uses M = s + offset,
//    and writes s in six digits followed by each c as three decimal digits.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

#include "base/ScramblerSettings.h"

namespace pravex {

class TextScrambler {
public:
    TextScrambler() : keys_(ScramblerSettings::current().text) {}
    explicit TextScrambler(const TextScramblerKeys& keys) : keys_(keys) {}

    QByteArray encodeBytes(QByteArrayView plain) const;
    // Letter pairs back to bytes; an odd last letter is ignored.
    QByteArray decodeBytes(QByteArrayView letters) const;

    // Texts (GBK inside).
    QString encode(const QString& plain) const;
    QString decode(const QString& scrambled) const;

private:
    TextScramblerKeys keys_;
};

class SeedScrambler {
public:
    SeedScrambler() : keys_(ScramblerSettings::current().seeded) {}
    explicit SeedScrambler(SeedScramblerKeys keys) : keys_(std::move(keys)) {}

    // With a random start value, or the given one when it has six digits.
    QByteArray encodeBytes(QByteArrayView plain, std::optional<std::uint32_t> start = std::nullopt) const;
    // The filler text when the input is too short or not made of digits; empty
    // when the digits after the start value are not whole triples.
    QByteArray decodeBytes(QByteArrayView scrambled) const;

    QString encode(const QString& plain, std::optional<std::uint32_t> start = std::nullopt) const;
    QString decode(const QString& scrambled) const;

    static std::uint32_t randomStart();

private:
    SeedScramblerKeys keys_;
};

}  // namespace pravex
