/*
 * Checks the input of the password windows in a fixed order and returns the first refusal, with
 * its message key and the box that takes the focus, or nullopt when every check passes. Trade and
 * fund changes, and the change before login, check the old password first and then the shared new
 * and confirm checks. The authorization code skips the old password and must parse as a number.
 * Every box is trimmed before it is compared, so leading or trailing spaces never count.
 */
#include "security/PasswordChangeRules.h"

#include "vendor/records/Login.h"

namespace pravex::security {

namespace {

// Eight digits keep the parsed value at most 99,999,999, which fits in int32_t, so the
// accumulation in AuthorizationCodeValue cannot overflow.
constexpr int kMaxCodeDigits = 8;

std::optional<PassRefusal> refuse(const char* message, PassBox focus) { return PassRefusal{message, focus}; }

// New password and its confirmation, shared by every kind.
std::optional<PassRefusal> checkNew(const QString& account, const QString& newPassword, const QString& confirm) {
    if (newPassword.isEmpty()) return refuse("请输入新密码！", PassBox::New);
    if (newPassword == account) return refuse("新密码不能使用交易帐号！", PassBox::New);
    if (confirm.isEmpty()) return refuse("请输入确认密码！", PassBox::Confirm);
    if (confirm != newPassword) return refuse("新密码两次输入不一致！", PassBox::Confirm);
    return std::nullopt;
}

// An empty old box is reported before anything about the new one, and sameness with the old
// password is checked only after the new pair agrees.
std::optional<PassRefusal> checkPassword(const PassInput& in) {
    const QString account = in.account.trimmed(), old = in.oldPassword.trimmed(), newPassword = in.newPassword.trimmed(),
                  confirm = in.confirm.trimmed();
    if (old.isEmpty()) return refuse("请输入原密码！", PassBox::Old);
    if (auto r = checkNew(account, newPassword, confirm)) return r;
    // The confirmation equals the new password by this point, so this compares the new password
    // with the old one.
    if (confirm == old) return refuse("新密码和旧密码相同！", PassBox::Confirm);
    return std::nullopt;
}

}  // namespace

char PasswordTypeChar(PasswordKind kind) { return kind == PasswordKind::Fund ? '1' : '2'; }

std::optional<std::int32_t> AuthorizationCodeValue(const QString& text) {
    const QString code = text.trimmed();
    if (code.isEmpty() || code.size() > kMaxCodeDigits) return std::nullopt;
    std::int32_t value = 0;
    for (const QChar c : code) {
        // Only ASCII 0-9 pass; full-width digits, signs and spaces inside return nullopt. Example:
        // "0042" gives 42.
        if (c.unicode() < '0' || c.unicode() > '9') return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    if (value > kMaxAuthorizationCode) return std::nullopt;
    return value;
}

std::optional<PassRefusal> CheckChangePass(PasswordKind kind, const PassInput& in) {
    if (kind != PasswordKind::AuthorizationCode) return checkPassword(in);
    // The account rule still holds here: a code equal to the account is refused before its digits
    // are checked.
    if (auto r = checkNew(in.account.trimmed(), in.newPassword.trimmed(), in.confirm.trimmed())) return r;
    // The counter takes the code as a number: anything else would be cut or wrapped.
    if (!AuthorizationCodeValue(in.newPassword)) return refuse("授权码只能是1到8位数字！", PassBox::New);
    return std::nullopt;
}

std::optional<PassRefusal> CheckChangePassNew(const PassInput& in) {
    if (auto r = checkPassword(in)) return r;
    // The PIN comes last and is required only when its row is shown.
    if (in.pinAsked && in.pin.trimmed().isEmpty()) return refuse("请输入Pin码！", PassBox::Pin);
    return std::nullopt;
}

}  // namespace pravex::security
