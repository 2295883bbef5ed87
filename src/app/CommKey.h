#pragma once
// The local communication key. EKey.FEM in the program home holds a
// 12-character key; the login-server request carries a 12-character text
// derived from it at run time. Neither is ever stored elsewhere or logged:
// both are registered as log secrets as soon as they are read.
#include <QString>
#include <optional>

#include "sitewire/CommKeyDerivation.h"

namespace pravex::app {

using sites::kCommKeyLength;

// The key stored in `file` (first line, exactly 12 printable ASCII
// characters), or nothing when the file is missing or malformed.
std::optional<QString> ReadEKeyFile(const QString& file);

// The 12-character text derived from a key (shared with the login server).
using sites::DeriveCommKey;

// A new random key file (12 letters and digits, owner-only); false when the
// file exists or cannot be written.
bool CreateEKeyFile(const QString& file);

// Reads home/EKey.FEM and derives the text. A home without the file (a first
// start) gets a new key file; a file that cannot be read or holds no key
// gives an empty text and logs "[EKey.FEM文件丢失或已损坏]".
QString ReadCommKey(const QString& homeDir);

}  // namespace pravex::app
