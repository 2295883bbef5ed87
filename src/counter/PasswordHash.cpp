/*
 * Salts are 16 random bytes kept as 32 hex characters; hashes are 32-byte PBKDF2-HMAC-SHA256
 * outputs kept as 64 hex characters.
 */
#include "counter/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace pravex::counter {

QString PasswordHash::newSalt() {
    QByteArray salt(16, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), int(salt.size())) != 1)
        throw std::runtime_error("PasswordHash::newSalt: no random bytes");
    return QString::fromLatin1(salt.toHex());
}

QString PasswordHash::hash(const QString& password, const QString& salt, int iterations) {
    const QByteArray pw = password.toUtf8();
    // The salt enters PBKDF2 as the bytes its hex stands for, not as text.
    const QByteArray s = QByteArray::fromHex(salt.toLatin1());
    QByteArray out(32, '\0');
    if (PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()), reinterpret_cast<const unsigned char*>(s.constData()),
                          int(s.size()), iterations, EVP_sha256(), int(out.size()),
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw std::runtime_error("PasswordHash::hash: PBKDF2 failed");
    return QString::fromLatin1(out.toHex());
}

bool PasswordHash::verify(const QString& password, const QString& salt, const QString& storedHash) {
    // A missing salt or hash refuses outright instead of hashing.
    if (salt.isEmpty() || storedHash.isEmpty())
        return false;
    // Always the default iteration count, so only hashes made with kIterations can verify.
    const QByteArray a = hash(password, salt).toLatin1();
    const QByteArray b = storedHash.toLatin1();
    // CRYPTO_memcmp takes the same time wherever the hex strings differ.
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

}  // namespace pravex::counter
