#pragma once
// The 16-byte password encoding shared by the terminal, the client libraries
// and the simulated counter.
//
// The encoded form is the first 8 bytes of HMAC-SHA256(key, password) written
// as 16 lower-case hexadecimal characters: printable, fixed width, fits the
// 16-character password fields without a terminator, and neither equals nor
// reveals the password. The same password and key always give the same form,
// so the counter can compare encoded forms and the lock screen can check a
// typed password against the session's encoded one.
//
// The key is a setting of the installation (terminal and counter must agree).
// The configuration hands it over once at start-up with setPasswordKey; until
// then, and after setPasswordKey with an empty key, kDefaultPasswordKey applies.
// An empty password encodes to 16 zero bytes (an empty field).
#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstddef>

namespace pravex {

inline constexpr std::size_t kEncodedPasswordSize = 16;
using EncodedPassword = std::array<char, kEncodedPasswordSize>;

// The default key; the only place it is written.
extern const char* const kDefaultPasswordKey;

// Process-wide key (thread-safe).
void setPasswordKey(const QByteArray& key);
QByteArray passwordKey();

EncodedPassword encodePassword(QByteArrayView password, QByteArrayView key);
EncodedPassword encodePassword(QByteArrayView password);  // with passwordKey()

// Writes the encoded form into a 16-byte field.
void encodePasswordInto(char (&field)[kEncodedPasswordSize], QByteArrayView password);
// Constant-time comparison of two encoded forms.
bool encodedPasswordEquals(const char* a, const char* b);

}  // namespace pravex
