/*
 * Counts the characters of a customer name that matter and replaces its middle third with stars.
 */
#include "config/NameMask.h"

#include <QList>

namespace pravex {
namespace {

// Space (32) and control codes below 33 fail both tests.
bool counts(uint c) { return c > 126 || (c >= 33 && c <= 127); }

}  // namespace

int GetShowCharCount(const QString& text) {
    int n = 0;
    for (const uint c : text.toUcs4())
        if (counts(c)) ++n;
    return n;
}

QString EncryptionName(const QString& text) {
    const QString trimmed = text.trimmed();
    const int c = GetShowCharCount(trimmed);
    if (c <= 1) return QStringLiteral("*");
    // Example: seven counted characters give c 7 and a 2, so positions 3 and 4 become stars; c 2
    // gives a 1, starring position 2.
    const int a = std::max(c / 3, 1);
    const QList<uint> chars = trimmed.toUcs4();
    QString out;
    out.reserve(trimmed.size());
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const qsizetype pos = i + 1;
        if (pos > a && pos <= 2 * a) {
            out += QLatin1Char('*');
        } else {
            const char32_t ch = char32_t(chars[i]);
            out += QString::fromUcs4(&ch, 1);
        }
    }
    return out;
}

}  // namespace pravex
