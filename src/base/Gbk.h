#pragma once
// GBK <-> Unicode conversion and fixed-width GBK field helpers.
//
// Every text field on the wire and in ini files is GBK. Conversions go through
// iconv with one converter per thread, so they are safe from any thread.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstring>

namespace pravex {

// Unicode -> GBK. Characters GBK cannot encode become '?'.
QByteArray toGbk(QStringView text);
// GBK -> Unicode. Invalid bytes become U+FFFD.
QString fromGbk(const char* data, std::size_t size);
inline QString fromGbk(const QByteArray& bytes) { return fromGbk(bytes.constData(), std::size_t(bytes.size())); }

// Length of the longest prefix of `gbk` that fits in `limit` bytes without
// splitting a two-byte character.
std::size_t gbkPrefixLength(const char* gbk, std::size_t size, std::size_t limit);

// Copies GBK bytes into a field of `capacity` bytes: zero-padded, no
// terminator when the text fills the field, never a split character.
void copyGbkField(char* field, std::size_t capacity, const char* gbk, std::size_t size);
void copyTextField(char* field, std::size_t capacity, QStringView text);

// Bytes of a field up to its terminator or its end (the terminator may be missing).
inline std::size_t fieldLength(const char* field, std::size_t capacity) {
    if (capacity == 0) return 0;  // an empty field may come as a null pointer, which memchr must not see
    const void* nul = std::memchr(field, 0, capacity);
    return nul ? std::size_t(static_cast<const char*>(nul) - field) : capacity;
}

// Text of a field, decoded from GBK, untrimmed.
QString fieldText(const char* field, std::size_t capacity);
// Text of a field, decoded from GBK, trimmed of blanks (how fields are shown).
QString fieldTrimmed(const char* field, std::size_t capacity);

template <std::size_t N>
void setField(char (&field)[N], QStringView text) { copyTextField(field, N, text); }
template <std::size_t N>
void setFieldBytes(char (&field)[N], const QByteArray& gbk) { copyGbkField(field, N, gbk.constData(), std::size_t(gbk.size())); }
template <std::size_t N>
QString getField(const char (&field)[N]) { return fieldTrimmed(field, N); }
template <std::size_t N>
QByteArray getFieldBytes(const char (&field)[N]) { return QByteArray(field, qsizetype(fieldLength(field, N))); }

}  // namespace pravex
