#pragma once
// Byte-level helpers for the fixed-width GBK fields of the stored records.
#include <QByteArray>
#include <QByteArrayView>
#include <cstddef>
#include <string>

#include "base/Gbk.h"

namespace pravex::data {

// Field bytes up to the terminator (the terminator may be missing).
template <std::size_t N>
QByteArray fieldBytes(const char (&field)[N]) {
    return QByteArray(field, qsizetype(fieldLength(field, N)));
}

// Field bytes up to the terminator, without a copy.
template <std::size_t N>
QByteArrayView fieldView(const char (&field)[N]) {
    return QByteArrayView(field, qsizetype(fieldLength(field, N)));
}

// Field bytes with surrounding blanks removed (how codes are compared).
template <std::size_t N>
QByteArray fieldCode(const char (&field)[N]) {
    return fieldBytes(field).trimmed();
}

// Writes bytes into a field: zero-padded, never splitting a GBK character.
template <std::size_t N>
void putField(char (&field)[N], QByteArrayView bytes) {
    copyGbkField(field, N, bytes.data(), std::size_t(bytes.size()));
}

template <std::size_t N>
bool fieldEmpty(const char (&field)[N]) {
    return field[0] == '\0';
}

// A copy that shares no data with the original. Values handed to other
// threads are detached so that their reference counts never pair a reader
// with the writer.
inline QByteArray detached(const QByteArray& bytes) { return QByteArray(bytes.constData(), bytes.size()); }

// Upper-cases ASCII letters only, stepping over GBK two-byte characters so
// their trail bytes (which may fall in the ASCII letter range) stay intact.
QByteArray upperKey(QByteArrayView key);
// The same as a table key; short keys (order numbers, contract codes) stay in
// the string's own buffer without a heap allocation.
std::string tableKey(QByteArrayView key);

}  // namespace pravex::data
