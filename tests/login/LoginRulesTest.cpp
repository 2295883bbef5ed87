/*
 * Tests the login rules without a window: the order in which input problems are reported, trimming
 * of credentials within the box limits, how login types are normalised and labelled, how server
 * errors are reworded with a failure count, and the alphabets and generation of verification
 * codes. The table tests wrap each row in SCOPED_TRACE so a failure names its case.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QSet>

#include "session/login/LoginRules.h"
#include "session/login/VerificationCode.h"

using namespace pravex::login;

namespace {

struct InputCase {
    const char* name;
    LoginInput input;
    LoginField field;
    const char* text;  // empty: accepted
};

}  // namespace

TEST(LoginRules, CheckInputStopsAtFirstProblemInOrder) {
    const QString code = QStringLiteral("A7K2");
    // Each input lists account, password, pin and confirm code, then two flags: the first makes
    // the pin checked, the second the confirm code. Blank-only values count as empty. "dash
    // anywhere" has an empty password yet fails on the account, which shows the account is checked
    // first.
    const InputCase cases[] = {
        {"empty account", {QStringLiteral("  "), QStringLiteral("x"), {}, {}, false, false}, LoginField::Account, "请输入用户帐号！"},
        {"dot", {QStringLiteral("10.01"), QStringLiteral("x"), {}, {}, false, false}, LoginField::Account, "用户帐号输入非法！"},
        {"dash anywhere", {QStringLiteral("-1001"), {}, {}, {}, false, false}, LoginField::Account, "用户帐号输入非法！"},
        {"empty password", {QStringLiteral("1001"), QStringLiteral(" "), {}, {}, false, false}, LoginField::Password, "请输入用户密码！"},
        {"pin only when visible", {QStringLiteral("1001"), QStringLiteral("p"), {}, {}, false, false}, LoginField::None, ""},
        {"empty pin", {QStringLiteral("1001"), QStringLiteral("p"), QStringLiteral(" "), {}, true, false}, LoginField::Pin, "请输入Pin码！"},
        {"empty code", {QStringLiteral("1001"), QStringLiteral("p"), {}, QStringLiteral(" "), false, true}, LoginField::ConfirmCode, "请输入验证码！"},
        {"wrong code", {QStringLiteral("1001"), QStringLiteral("p"), {}, QStringLiteral("A7K3"), false, true}, LoginField::ConfirmCode,
         "验证码输入错误，如果看不清楚图片请重新获取验证码！"},
        {"code ignores case and blanks", {QStringLiteral("1001"), QStringLiteral("p"), {}, QStringLiteral(" a7k2 "), false, true}, LoginField::None, ""},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto problem = CheckLoginInput(c.input, code);
        // An empty C string marks an accepted row: its first character is the terminating zero.
        if (!*c.text) {
            EXPECT_FALSE(problem.has_value());
            continue;
        }
        // ASSERT rather than EXPECT, so the optional is never dereferenced when empty.
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->field, c.field);
        EXPECT_EQ(problem->text, QString::fromUtf8(c.text));
    }
}

// The boxes take no more than the login carries: whatever fits in them is
// sent whole, only trimmed, never silently cut.
TEST(LoginRules, CredentialsThatFitTheBoxesAreSentWholeAndTrimmed) {
    EXPECT_LE(kMaxAccountInput, kMaxCredentialLength);
    EXPECT_LE(kMaxPasswordInput, kMaxCredentialLength);
    const QString fullAccount = QString(kMaxAccountInput, QLatin1Char('7'));
    EXPECT_EQ(AcceptedCredential(fullAccount), fullAccount);
    // A value two short of the limit, padded with one blank on each side, comes back with only the
    // blanks removed.
    EXPECT_EQ(AcceptedCredential(QStringLiteral(" ") + fullAccount.left(kMaxAccountInput - 2) + QStringLiteral(" ")),
              fullAccount.left(kMaxAccountInput - 2));
    EXPECT_EQ(AcceptedCredential(QStringLiteral("abc")), QStringLiteral("abc"));
}

TEST(LoginRules, LoginTypeOtherThanClientNumberIsAccount) {
    EXPECT_EQ(NormaliseLoginType(QStringLiteral("6")), QStringLiteral("6"));
    // Only the exact text "6" is kept; "66", empty and unknown values all become "1".
    for (const char* v : {"1", "", "2", "x", "66"}) EXPECT_EQ(NormaliseLoginType(QString::fromLatin1(v)), QStringLiteral("1")) << v;
    EXPECT_EQ(LoginTypeLabel(QStringLiteral("6"), false), QStringLiteral("客户编号："));
    EXPECT_EQ(LoginTypeLabel(QStringLiteral("1"), false), QStringLiteral("交易帐号："));
    EXPECT_EQ(LoginTypeLabel(QStringLiteral("1"), true), QStringLiteral("交易账号："));
}

TEST(LoginRules, FormatLoginErrorByCodeAndLoginType) {
    struct Case {
        const char* text;
        const char* type;
        int failures;
        const char* expected;
    } cases[] = {
        {"[112011]密码错误", "1", 0, "[112011]密码错误\n[已登录失败1次,3次后自动退出！]"},
        {"[152023]客户不存在", "6", 1, "客户编号或交易密码错误，请重新登录！\n[已登录失败2次,3次后自动退出！]"},
        {"[200557]x", "6", 0, "客户编号或交易密码错误，请重新登录！\n[已登录失败1次,3次后自动退出！]"},
        {"[200503]状态", "1", 2, "[200503][资产帐户状态不正常]\n[已登录失败3次,3次后自动退出！]"},
        {"其他错误", "1", 0, "其他错误\n[已登录失败1次,3次后自动退出！]"},
    };
    // failures counts earlier failures, so the message shows one more: failures 1 gives "已登录失败2次".
    // Under type "6" the codes 152023 and 200557 are replaced by one client-number message, 200503
    // gets a bracketed status text, and text without a code passes through.
    for (const Case& c : cases)
        EXPECT_EQ(FormatLoginError(QString::fromUtf8(c.text), QString::fromLatin1(c.type), c.failures, {}),
                  QString::fromUtf8(c.expected))
            << c.text;
}

TEST(VerificationCode, AlphabetFollowsConfirmCodeType) {
    EXPECT_EQ(ConfirmCodeAlphabet(QStringLiteral("0")), QStringLiteral("0123456789"));
    EXPECT_EQ(ConfirmCodeAlphabet(QStringLiteral("1")), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    // Any other type, empty included, gives a 36-character alphabet; only its size is checked.
    for (const char* other : {"2", "", "abc"})
        EXPECT_EQ(ConfirmCodeAlphabet(QString::fromLatin1(other)).size(), 36) << other;
}

TEST(VerificationCode, CodesUseOnlyTheAlphabetAndReachAllOfIt) {
    // The fixed seed makes the run repeatable. 400 four-digit codes are 1600 draws, and all ten
    // digits must appear among them.
    QRandomGenerator random(42);
    QSet<QChar> seen;
    for (int i = 0; i < 400; ++i) {
        const QString code = MakeConfirmCode(ConfirmCodeAlphabet(QStringLiteral("0")), random);
        ASSERT_EQ(code.size(), 4);
        for (QChar c : code) {
            ASSERT_TRUE(c.isDigit()) << code.toStdString();
            seen.insert(c);
        }
    }
    EXPECT_EQ(seen.size(), 10);
}
