/*
 * Provides pure helpers for the login dialog: input validation in field order, credential
 * trimming, login-type normalising and labels, and building the refusal message with its failure
 * count.
 */
#include "session/login/LoginRules.h"

#include "session/login/VerificationCode.h"

namespace pravex::login {

// The checks run in field order and the first problem wins; pin and confirm code are checked only
// when visible.
std::optional<InputProblem> CheckLoginInput(const LoginInput& in, const QString& currentCode) {
    const QString account = in.account.trimmed();
    if (account.isEmpty()) return InputProblem{LoginField::Account, QStringLiteral("请输入用户帐号！")};
    // The trimmed account is rejected if it contains a dot or a hyphen anywhere.
    if (account.contains(QLatin1Char('.')) || account.contains(QLatin1Char('-')))
        return InputProblem{LoginField::Account, QStringLiteral("用户帐号输入非法！")};
    if (in.password.trimmed().isEmpty()) return InputProblem{LoginField::Password, QStringLiteral("请输入用户密码！")};
    if (in.pinVisible && in.pin.trimmed().isEmpty()) return InputProblem{LoginField::Pin, QStringLiteral("请输入Pin码！")};
    if (in.confirmVisible) {
        if (in.confirmCode.trimmed().isEmpty())
            return InputProblem{LoginField::ConfirmCode, QStringLiteral("请输入验证码！")};
        if (!ConfirmCodeMatches(in.confirmCode, currentCode))
            return InputProblem{LoginField::ConfirmCode,
                                QStringLiteral("验证码输入错误，如果看不清楚图片请重新获取验证码！")};
    }
    return std::nullopt;
}

// Trims the text, then keeps at most kMaxCredentialLength characters.
QString AcceptedCredential(const QString& text) { return text.trimmed().left(kMaxCredentialLength); }

QString NormaliseLoginType(const QString& stored) {
    // Any value other than the client-number type, including an empty one, becomes the account
    // type.
    return stored.trimmed() == QLatin1String(kLoginTypeClientNo) ? QString::fromLatin1(kLoginTypeClientNo)
                                                                 : QString::fromLatin1(kLoginTypeAccount);
}

QString LoginTypeLabel(const QString& loginType, bool afterToggle) {
    if (loginType == QLatin1String(kLoginTypeClientNo)) return QStringLiteral("客户编号：");
    return afterToggle ? QStringLiteral("交易账号：") : QStringLiteral("交易帐号：");
}

QString FormatLoginError(const QString& text, const QString& loginType, int failures,
                         const std::function<QString(const QString&)>& translate) {
    const auto tr = [&](const QString& s) { return translate ? translate(s) : s; };
    QString message;
    // A server text containing any of these codes is replaced by a fixed client-number message,
    // unless the login type is account, when the server text itself is translated.
    if (text.contains(QLatin1String("112011")) || text.contains(QLatin1String("200557")) ||
        text.contains(QLatin1String("152023"))) {
        message = loginType != QLatin1String(kLoginTypeAccount) ? tr(QStringLiteral("客户编号或交易密码错误，请重新登录！"))
                                                                 : tr(text);
    } else if (text.contains(QLatin1String("200503"))) {
        message = tr(QStringLiteral("[200503][资产帐户状态不正常]"));
    } else {
        // Any other server text is passed through untranslated.
        message = text;
    }
    const QString count = tr(QStringLiteral("已登录失败%d次,%d次后自动退出！"));
    QString filled = count;
    // The first %d gets this refusal's number and the second gets kMaxRefusals; with failures 1,
    // the first becomes 2.
    filled.replace(filled.indexOf(QLatin1String("%d")), 2, QString::number(failures + 1));
    const int second = filled.indexOf(QLatin1String("%d"));
    if (second >= 0) filled.replace(second, 2, QString::number(kMaxRefusals));
    // The result is the message, then a newline, then the filled count in square brackets.
    return message + QLatin1Char('\n') + QLatin1Char('[') + filled + QLatin1Char(']');
}

}  // namespace pravex::login
