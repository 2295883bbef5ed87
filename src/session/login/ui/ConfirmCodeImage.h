#pragma once
// Draws the verification code: info-tip background, blue-toned characters in
// "Arial Black" with random offsets and slant, noise lines and a frame.
#include <QImage>
#include <QString>

class QRandomGenerator;

namespace pravex::login {

QImage DrawConfirmCode(const QString& code, QSize size, QRandomGenerator& random);

}  // namespace pravex::login
