#pragma once
// Masking of a customer name for captions and the task-bar title.
#include <QString>

namespace pravex {

// Characters that count for masking: every character above code 126 and
// every printable ASCII character from 33 to 127 (blanks and control
// characters do not count). Counted in characters, not bytes.
int GetShowCharCount(const QString& text);

// With c = GetShowCharCount(text) and a = max(c div 3, 1): the characters at
// positions a+1 .. 2a become "*", the others stay. c <= 1 gives "*".
// Surrounding blanks are dropped first.
QString EncryptionName(const QString& text);

}  // namespace pravex
