#pragma once
// The input checks of the two password windows, in the order the windows
// ask them: the first failing check names its message (the key text of the
// translation) and the box that takes the focus.
#include <QString>
#include <cstdint>
#include <optional>

namespace pravex::security {

// What the main-menu window changes; the character is the counter's
// password type.
enum class PasswordKind { Trade, Fund, AuthorizationCode };
char PasswordTypeChar(PasswordKind kind);  // '2' trade, '1' fund

enum class PassBox { Old, New, Confirm, Pin };

struct PassRefusal {
    const char* message;  // Chinese key text
    PassBox focus;
};

// The boxes as typed; the checks trim them.
struct PassInput {
    QString account;  // the fund account
    QString oldPassword;
    QString newPassword;
    QString confirm;
    QString pin;
    bool pinAsked = false;  // the site takes a PIN (before-login window only)
};

// "修改密码" from the menu: trade or fund password, or the authorization
// code (no old password; digits only, at most eight).
std::optional<PassRefusal> CheckChangePass(PasswordKind kind, const PassInput& in);
// "改  密" of the login window: the trade password and, where the site asks, the PIN.
std::optional<PassRefusal> CheckChangePassNew(const PassInput& in);

// The authorization code as the counter takes it; nullopt unless it is one
// to eight digits.
std::optional<std::int32_t> AuthorizationCodeValue(const QString& text);

}  // namespace pravex::security
