#pragma once
// The local communication key. EKey.FEM in the program home holds a
// 12-character key; the login-server request carries a 12-character text
// derived from it at run time. Neither is ever stored elsewhere or logged:
// both are registered as log secrets as soon as they are read.
#include <QString>
#include <optional>

namespace pravex::app {

inline constexpr int kCommKeyLength = 12;

// The key stored in `file` (first line, exactly 12 printable ASCII
// characters), or nothing when the file is missing or malformed.
std::optional<QString> ReadEKeyFile(const QString& file);

// The 12-character text derived from a key: the first twelve characters of
// the upper-case hexadecimal MD5 of the key.
QString DeriveCommKey(const QString& key);

// Reads home/EKey.FEM and derives the text; empty when no key can be
// obtained (then "[EKey.FEM文件丢失或已损坏]" is logged).
QString ReadCommKey(const QString& homeDir);

}  // namespace pravex::app
