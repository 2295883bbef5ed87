/*
 * Builds and checks the login window's verification code: the type setting picks the alphabet, a
 * caller-given generator draws the characters, and the comparison ignores surrounding spaces and
 * letter case.
 */
#include "session/login/VerificationCode.h"

#include <QRandomGenerator>

namespace pravex::login {

QString ConfirmCodeAlphabet(const QString& confirmCodeType) {
    static const QString digits = QStringLiteral("0123456789");
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    bool ok = false;
    // Text that fails toInt, such as "x", falls to the combined 36-character alphabet just as "2"
    // does; " 0 " still counts as 0 once trimmed.
    const int type = confirmCodeType.trimmed().toInt(&ok);
    if (ok && type == 0) return digits;
    if (ok && type == 1) return letters;
    return letters + digits;
}

QString MakeConfirmCode(const QString& alphabet, QRandomGenerator& random) {
    QString code;
    // An empty alphabet yields an empty code instead of calling bounded(0).
    if (alphabet.isEmpty()) return code;
    for (int i = 0; i < kConfirmCodeLength; ++i) code += alphabet.at(int(random.bounded(quint32(alphabet.size()))));
    return code;
}

bool ConfirmCodeMatches(const QString& typed, const QString& code) {
    return typed.trimmed().toUpper() == code.trimmed().toUpper();
}

}  // namespace pravex::login
