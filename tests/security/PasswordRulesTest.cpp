// The password windows' rules: the strength meter, the checks in the order
// the windows ask them, the authorization code and the lock's attempt counter.
#include "security/LockAttempts.h"
#include "security/OffThreadCall.h"
#include "security/PasswordChangeRules.h"
#include "security/PasswordStrength.h"
#include "vendor/PasswordEncoding.h"

#include <gtest/gtest.h>

#include <thread>

namespace pravex::security {

// Traced from the table: any non-empty password under six characters scores 1. From six characters
// on, one character class gives 1, two give 2, and three or four give 3, where the classes are
// lower case, upper case, digit and anything else.
TEST(PasswordStrength, Table) {
    const struct {
        const char* password;
        int strength;
    } cases[] = {
        {"", 0},
        {"a1#", 1},          // three classes, but too short
        {"aB3$x", 1},        // five characters are still too short
        {"abcdef", 1},       // six lower-case letters
        {"123456", 1},
        {"abc123", 2},       // lower-case and digits
        {"ABCdef", 2},
        {"Abc123", 3},
        {"aB3$xyz", 3},      // all four classes
        {"######", 1},       // symbols only
        {"中文密码abc", 2},  // anything else counts as the fourth class
    };
    for (const auto& c : cases)
        EXPECT_EQ(PasswordStrength(QString::fromUtf8(c.password)), c.strength) << c.password;
}

namespace {
// Builds a change request for account 100004; pin and pinAsked matter only to the login window's
// check.
PassInput input(const char* oldPw, const char* newPw, const char* confirm, const char* pin = "", bool pinAsked = false) {
    PassInput in;
    in.account = QStringLiteral("100004");
    in.oldPassword = QString::fromUtf8(oldPw);
    in.newPassword = QString::fromUtf8(newPw);
    in.confirm = QString::fromUtf8(confirm);
    in.pin = QString::fromUtf8(pin);
    in.pinAsked = pinAsked;
    return in;
}
}  // namespace

TEST(PasswordChecks, MenuWindowTable) {
    const struct {
        const char* name;
        PasswordKind kind;
        PassInput in;
        const char* message;  // nullptr: accepted
        PassBox focus;
    } cases[] = {
        {"old empty", PasswordKind::Trade, input("  ", "Ab12", "Ab12"), "请输入原密码！", PassBox::Old},
        {"new empty", PasswordKind::Fund, input("old1", "", "x"), "请输入新密码！", PassBox::New},
        {"new is the account, before the confirmation", PasswordKind::Trade, input("old1", "100004", ""),
         "新密码不能使用交易帐号！", PassBox::New},
        {"confirmation empty", PasswordKind::Trade, input("old1", "Ab12", ""), "请输入确认密码！", PassBox::Confirm},
        {"confirmation differs", PasswordKind::Trade, input("old1", "Ab12", "Ab13"), "新密码两次输入不一致！", PassBox::Confirm},
        {"same as old", PasswordKind::Fund, input("Ab12", "Ab12", " Ab12 "), "新密码和旧密码相同！", PassBox::Confirm},
        {"accepted", PasswordKind::Trade, input("old1", "Ab12", "Ab12"), nullptr, PassBox::New},
        {"code without old password", PasswordKind::AuthorizationCode, input("", "123456", "123456"), nullptr, PassBox::New},
        {"code empty", PasswordKind::AuthorizationCode, input("", "", ""), "请输入新密码！", PassBox::New},
        {"code with letters", PasswordKind::AuthorizationCode, input("", "12a4", "12a4"), "授权码只能是1到8位数字！", PassBox::New},
        {"code with a sign", PasswordKind::AuthorizationCode, input("", "-123", "-123"), "授权码只能是1到8位数字！", PassBox::New},
        {"code too long", PasswordKind::AuthorizationCode, input("", "123456789", "123456789"), "授权码只能是1到8位数字！", PassBox::New},
        {"code confirmation differs", PasswordKind::AuthorizationCode, input("", "1234", "1235"), "新密码两次输入不一致！",
         PassBox::Confirm},
    };
    // Cases follow the order in which the checks run, and each expects only the first failure. A
    // blank old password counts as empty, a new password equal to the account is reported even
    // though its confirmation is also empty, and " Ab12 " matches Ab12, so blanks are trimmed
    // before comparing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An authorization code needs no old password and must be one to eight digits with no
        // sign.
        const auto r = CheckChangePass(c.kind, c.in);
        if (!c.message) {
            // For cases that should pass, the message of an unexpected failure is printed to help
            // diagnosis.
            EXPECT_FALSE(r) << (r ? r->message : "");
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_STREQ(r->message, c.message);
        EXPECT_EQ(r->focus, c.focus);
    }
}

TEST(PasswordChecks, LoginWindowAsksThePinWhereTheSiteDoes) {
    const struct {
        const char* name;
        PassInput in;
        const char* message;
    } cases[] = {
        {"pin asked and empty", input("old1", "Ab12", "Ab12", " ", true), "请输入Pin码！"},
        {"pin asked and given", input("old1", "Ab12", "Ab12", "1234", true), nullptr},
        {"no pin asked", input("old1", "Ab12", "Ab12"), nullptr},
        {"password checks first", input("", "Ab12", "Ab12", "", true), "请输入原密码！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pin is checked only when pinAsked is set, a blank pin counts as empty, and the
        // password checks run before the pin check.
        const auto r = CheckChangePassNew(c.in);
        if (!c.message) {
            EXPECT_FALSE(r);
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_STREQ(r->message, c.message);
    }
}

TEST(PasswordChecks, AuthorizationCodeValues) {
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {{"0", 0}, {" 00123 ", 123}, {"99999999", 99'999'999}, {"", std::nullopt}, {"1 2", std::nullopt},
                 {"１２", std::nullopt}, {"123456789", std::nullopt}, {"+1", std::nullopt}};
    // Surrounding blanks and leading zeros are accepted, but inner blanks, full-width digits, a
    // plus sign or a ninth digit give no value; 99999999 is the largest value.
    for (const auto& c : cases) EXPECT_EQ(AuthorizationCodeValue(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_EQ(PasswordTypeChar(PasswordKind::Trade), '2');
    EXPECT_EQ(PasswordTypeChar(PasswordKind::Fund), '1');
}

TEST(LockAttempts, ThirdWrongPasswordExitsAndTheRightOneUnlocksBefore) {
    // The lock compares against the stored encoded form, so the test encodes the password the same
    // way.
    const EncodedPassword e = encodePassword(QByteArrayView("Tr4de#1"));
    const QByteArray current(e.data(), qsizetype(e.size()));
    using O = LockAttempts::Outcome;
    const struct {
        const char* name;
        std::vector<const char*> tries;
        std::vector<O> outcomes;
    } cases[] = {
        {"right at once", {"Tr4de#1"}, {O::Unlocked}},
        {"blank around is trimmed", {"  Tr4de#1 "}, {O::Unlocked}},
        {"two wrong, then right", {"x", "tr4de#1", "Tr4de#1"}, {O::Wrong, O::Wrong, O::Unlocked}},
        {"third wrong exits", {"a", "b", "c"}, {O::Wrong, O::Wrong, O::Exit}},
        {"empty does not count", {"", "a", " ", "b", "c"}, {O::Empty, O::Wrong, O::Empty, O::Wrong, O::Exit}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LockAttempts attempts(current);
        // Blanks are trimmed and the match is case-sensitive; blank tries return Empty and do not
        // count, so only the third wrong try returns Exit.
        for (std::size_t i = 0; i < c.tries.size(); ++i) EXPECT_EQ(attempts.Try(QString::fromUtf8(c.tries[i])), c.outcomes[i]) << i;
    }
    LockAttempts none{QByteArray()};
    EXPECT_EQ(none.Try(QStringLiteral("anything")), O::Wrong) << "without a known password nothing unlocks";
}

TEST(OffThreadCall, RunsOnAnotherThreadAndCarriesResultAndFailure) {
    const auto gui = std::this_thread::get_id();
    std::thread::id ran;
    // The lambda records the id of the thread it runs on; the call must return its 7, and that id
    // must differ from the caller's.
    EXPECT_EQ(RunOffGuiThread([&] {
                  ran = std::this_thread::get_id();
                  return 7;
              }),
              7);
    EXPECT_NE(ran, gui);
    // An exception thrown inside the call reaches the caller with the same type.
    EXPECT_THROW(RunOffGuiThread([]() -> int { throw std::runtime_error("refused"); }), std::runtime_error);
}

}  // namespace pravex::security
