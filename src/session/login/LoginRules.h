#pragma once
// Rules of the login window that need no window: the input check, the login
// type codes and the text of a refused login.
#include <QString>
#include <functional>
#include <optional>

namespace pravex::login {

inline constexpr int kMaxCredentialLength = 16;  // what the login request carries
// The account box takes no more than the login carries, so the account the
// trader sees is the account sent.
inline constexpr int kMaxAccountInput = kMaxCredentialLength;
inline constexpr int kMaxPasswordInput = 16;
inline constexpr int kMaxRefusals = 3;

inline constexpr const char* kLoginTypeAccount = "1";
inline constexpr const char* kLoginTypeClientNo = "6";

enum class LoginField { Account, Password, Pin, ConfirmCode, None };

struct LoginInput {
    QString account;
    QString password;
    QString pin;
    QString confirmCode;
    bool pinVisible = false;
    bool confirmVisible = false;
};

struct InputProblem {
    LoginField field = LoginField::None;
    QString text;  // untranslated
};

// The first failing check, or nothing when the input may be sent.
std::optional<InputProblem> CheckLoginInput(const LoginInput& input, const QString& currentCode);

// Trimmed and cut to what the login request carries.
QString AcceptedCredential(const QString& text);

// "6" stays; every other stored value is the trading-account login "1".
QString NormaliseLoginType(const QString& stored);
// Label of the account box for a login type; `afterToggle` gives the
// spelling shown after switching back with F11.
QString LoginTypeLabel(const QString& loginType, bool afterToggle);

// The text shown for a refused login; `failures` counts the earlier refusals.
QString FormatLoginError(const QString& text, const QString& loginType, int failures,
                         const std::function<QString(const QString&)>& translate);

}  // namespace pravex::login
