// Changes of the trading and fund passwords and of the authorization code.
#include "counter/CounterEngine.h"

#include "counter/Errors.h"
#include "counter/PasswordHash.h"
#include "vendor/records/Login.h"

namespace pravex::counter {

// Kind '2' checks and replaces the trading password and kind '1' the fund password; any other kind
// fails with BadPasswordKind. A wrong old fund password is reported as FundPasswordWrong, and an
// empty new value is refused.
LoginResult CounterEngine::changePassword(const QString& account, char kind, const QString& oldEncoded,
                                          const QString& newEncoded, const QString& peer) {
    std::lock_guard g(mu_);
    LoginResult r;
    auto it = accounts_.find(account);
    if (kind != '1' && kind != '2') {
        r.error = err::BadPasswordKind;
    } else {
        const bool trading = kind == '2';
        r.error = checkCredential(it, oldEncoded, [&](const AccountInfo& a) {
            return trading ? PasswordHash::verify(oldEncoded, a.salt, a.passwordHash)
                           : fundPasswordOk(a.account, oldEncoded);
        });
        if (r.error == err::WrongPassword && !trading)
            r.error = err::FundPasswordWrong;
        if (!r.error && newEncoded.isEmpty())
            r.error = err::NewPasswordInvalid;
    }
    r.text = err::text(r.error);
    // For a known account the transaction always persists the account and logs the attempt,
    // failures as "F" and successes as "P". A password changes only when the check passed. A new
    // trading password gets a fresh salt.
    transaction([&] {
        if (it == accounts_.end())
            return 0;
        if (!r.error && kind == '2') {
            it->salt = PasswordHash::newSalt();
            it->passwordHash = PasswordHash::hash(newEncoded, it->salt);
            it->loginKind = '0';  // the weak password is gone
        } else if (!r.error) {
            bank_.setFundPassword(account, newEncoded);
        }
        persistAccount(*it);
        if (store_)
            store_->appendLoginLog(account, r.error ? QStringLiteral("F") : QStringLiteral("P"), r.text, peer);
        return 0;
    });
    if (!r.error)
        r.account = *it;
    return r;
}

int CounterEngine::setAuthorizationCode(const QString& account, std::int32_t code) {
    std::lock_guard g(mu_);
    if (!accounts_.contains(account))
        return err::NoSuchAccount;
    // Codes from 0 to kMaxAuthorizationCode inclusive are accepted. They are kept in memory only,
    // with no store write.
    if (code < 0 || code > kMaxAuthorizationCode)
        return err::AuthorizationCodeOutOfRange;
    authorizationCodes_.insert(account, code);
    return 0;
}

// Empty when no code was set for the account.
std::optional<std::int32_t> CounterEngine::authorizationCode(const QString& account) const {
    std::lock_guard g(mu_);
    const auto it = authorizationCodes_.constFind(account);
    if (it == authorizationCodes_.cend())
        return std::nullopt;
    return *it;
}

}  // namespace pravex::counter
