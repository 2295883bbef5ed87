#pragma once
// The verification code of the login window: its alphabet, the drawing of a
// new code and the case-blind comparison with what the user typed.
#include <QString>

class QRandomGenerator;

namespace pravex::login {

inline constexpr int kConfirmCodeLength = 4;

// "0" digits, "1" capital letters, any other value letters and digits.
QString ConfirmCodeAlphabet(const QString& confirmCodeType);
// kConfirmCodeLength characters, each uniformly from the whole alphabet.
QString MakeConfirmCode(const QString& alphabet, QRandomGenerator& random);
// Trimmed and upper-cased on both sides.
bool ConfirmCodeMatches(const QString& typed, const QString& code);

}  // namespace pravex::login
