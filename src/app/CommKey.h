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

// Reads home/EKey.FEM and derives the text; empty when no key can be
// obtained (then "[EKey.FEM文件丢失或已损坏]" is logged).
QString ReadCommKey(const QString& homeDir);

}  // namespace pravex::app
