#pragma once
// Salted, stretched password hashes (PBKDF2-HMAC-SHA256) for counter accounts.
#include <QByteArray>
#include <QString>

namespace pravex::counter {

struct PasswordHash {
    static constexpr int kIterations = 20000;
    // A fresh random salt, hex encoded.
    static QString newSalt();
    // Hex-encoded PBKDF2 of the password's UTF-8 bytes with the hex salt.
    static QString hash(const QString& password, const QString& salt, int iterations = kIterations);
    // Constant-time comparison against a stored hash.
    static bool verify(const QString& password, const QString& salt, const QString& storedHash);
};

}  // namespace pravex::counter
