#pragma once
// Reading a request frame's record and its continuation position, shared by
// the trading front's request handlers.
#include "base/Gbk.h"
#include "net/Frame.h"

#include <QString>
#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>

namespace pravex::counter {

// The frame's record as `T`, zero-filled where the frame is shorter.
template <class T>
T readRecord(const net::Frame& f) {
    T t;
    std::memset(&t, 0, sizeof t);
    if (f.hasRecord)
        std::memcpy(&t, f.record.constData(), std::min<std::size_t>(std::size_t(f.record.size()), sizeof t));
    return t;
}

// A continuation position field as a row number; 0 (from the start) when empty or invalid.
inline int positionNumber(const char* field, std::size_t size) {
    bool ok = false;
    int n = fieldTrimmed(field, size).toInt(&ok);
    return ok && n > 0 ? n : 0;
}

// An encoded password (at most 16 characters) at the start of a field.
inline QString encodedField(const char* field, std::size_t size = 16) {
    return QString::fromLatin1(field, qsizetype(fieldLength(field, std::min<std::size_t>(size, 16))));
}

// A record that holds passwords is wiped once read.
template <class T>
void wipe(T& r) { OPENSSL_cleanse(&r, sizeof r); }

}  // namespace pravex::counter
