/*
 * Checks a typed lock password against the encoded one held from the start and counts the wrong
 * tries.
 */
#include "security/LockAttempts.h"

#include "base/Gbk.h"
#include "vendor/PasswordEncoding.h"

#include <openssl/crypto.h>

namespace pravex::security {

LockAttempts::~LockAttempts() { OPENSSL_cleanse(current_.data(), std::size_t(current_.size())); }

LockAttempts::Outcome LockAttempts::Try(const QString& typed) {
    const QString password = typed.trimmed();
    if (password.isEmpty()) return Outcome::Empty;
    QByteArray clear = toGbk(password);
    const EncodedPassword encoded = encodePassword(clear);
    // The clear GBK bytes are wiped once they have been encoded.
    OPENSSL_cleanse(clear.data(), std::size_t(clear.size()));
    // The encoded forms are compared only when their sizes match.
    const bool same = std::size_t(current_.size()) == encoded.size() &&
                      encodedPasswordEquals(current_.constData(), encoded.data());
    if (same) return Outcome::Unlocked;
    // Empty input never counts as a failure; the third wrong try and any after it return Exit.
    ++failures_;
    return failures_ >= kMaxFailures ? Outcome::Exit : Outcome::Wrong;
}

}  // namespace pravex::security
