/*
 * Turns passwords into fixed 16-character hex forms with HMAC-SHA256 under a process-wide key. The
 * key sits in function-local statics behind one mutex. The one-argument encodePassword copies the
 * current key and passes it to the two-argument form. encodePasswordInto and encodedPasswordEquals
 * work on raw 16-byte fields with no terminator.
 */
#include "vendor/PasswordEncoding.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace pravex {

const char* const kDefaultPasswordKey = "pravex-password-key-1";

namespace {

// Function-local statics are built on first use, so callers in other files never see them before
// they exist.
std::mutex& keyMutex() {
    static std::mutex m;
    return m;
}

QByteArray& keyStorage() {
    static QByteArray key;
    return key;
}

}  // namespace

void setPasswordKey(const QByteArray& key) {
    std::lock_guard lock(keyMutex());
    keyStorage() = key;
}

QByteArray passwordKey() {
    std::lock_guard lock(keyMutex());
    // A copy is taken under the lock, so a later setPasswordKey cannot change a key a caller
    // already holds.
    return keyStorage().isEmpty() ? QByteArray(kDefaultPasswordKey) : keyStorage();
}

EncodedPassword encodePassword(QByteArrayView password, QByteArrayView key) {
    EncodedPassword out{};
    if (password.isEmpty()) return out;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    const unsigned char* result =
        HMAC(EVP_sha256(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(password.data()),
             std::size_t(password.size()), digest, &digestLength);
    if (!result || digestLength < kEncodedPasswordSize / 2) throw std::runtime_error("HMAC-SHA256 failed");
    static constexpr char kHex[] = "0123456789abcdef";
    // Only the first 8 digest bytes are used, and each becomes two characters; for example 0x3c
    // gives '3' then 'c'.
    for (std::size_t i = 0; i < kEncodedPasswordSize / 2; ++i) {
        out[2 * i] = kHex[digest[i] >> 4];
        out[2 * i + 1] = kHex[digest[i] & 0x0F];
    }
    OPENSSL_cleanse(digest, sizeof digest);
    return out;
}

EncodedPassword encodePassword(QByteArrayView password) {
    // Holding the key in a local keeps the view passed on valid for the whole call.
    const QByteArray key = passwordKey();
    return encodePassword(password, key);
}

void encodePasswordInto(char (&field)[kEncodedPasswordSize], QByteArrayView password) {
    const EncodedPassword encoded = encodePassword(password);
    std::copy(encoded.begin(), encoded.end(), field);
}

// Reads exactly 16 bytes through each pointer.
bool encodedPasswordEquals(const char* a, const char* b) {
    return CRYPTO_memcmp(a, b, kEncodedPasswordSize) == 0;
}

}  // namespace pravex
