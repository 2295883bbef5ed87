#pragma once
// The communication key text of the login-server request, derived from the
// 12-character key of the local key file. The terminal derives it to send,
// the login server to compare; neither stores it.
#include <QString>

namespace pravex::sites {

inline constexpr int kCommKeyLength = 12;

// The first twelve characters of the upper-case hexadecimal MD5 of the key.
QString DeriveCommKey(const QString& key);

}  // namespace pravex::sites
