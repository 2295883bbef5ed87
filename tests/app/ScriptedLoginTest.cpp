// The unattended login's file: read only when nobody else can read it.
#include <gtest/gtest.h>

#include <QFile>

#include "app/ScriptedLogin.h"
#include "support/TempHome.h"

namespace pravex::app {
namespace {

// Each case writes the file into its own temporary home, sets its permissions and reads it back.
// Only an owner-only file that holds both an account and a password is accepted, and every refusal
// must leave a reason in why.
TEST(ScriptedLogin, ReadsOnlyAPrivateCompleteFile) {
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const struct {
        const char* name;
        QByteArray text;
        QFileDevice::Permissions permissions;
        bool accepted;
    } cases[] = {
        {"private", "# demo\naccount=100001\npassword = demo100001 \n", ownerOnly, true},
        {"group may read", "account=100001\npassword=demo100001\n", ownerOnly | QFileDevice::ReadGroup, false},
        {"others may read", "account=100001\npassword=demo100001\n", ownerOnly | QFileDevice::ReadOther, false},
        {"others may write", "account=100001\npassword=demo100001\n", ownerOnly | QFileDevice::WriteOther, false},
        {"no password", "account=100001\n", ownerOnly, false},
        {"no account", "password=demo100001\n", ownerOnly, false},
    };
    for (const auto& c : cases) {
        test::TempHome home;
        home.write("login", c.text);
        ASSERT_TRUE(QFile::setPermissions(home.file("login"), c.permissions)) << c.name;
        QString why;
        const auto login = ScriptedLogin::fromFile(home.file("login"), &why);
        ASSERT_EQ(login.has_value(), c.accepted) << c.name << ": " << why.toStdString();
        if (login) {
            // The accepted text has a comment line, blanks around the equals sign and a blank
            // after the password, and the expected values show that all of these are dropped.
            EXPECT_EQ(login->account, QStringLiteral("100001")) << c.name;
            EXPECT_EQ(login->password, QStringLiteral("demo100001")) << c.name;
        } else {
            EXPECT_FALSE(why.isEmpty()) << c.name;
        }
    }
}

TEST(ScriptedLogin, OnlyWhenTheVariableNamesAFile) {
    // The variable is cleared first so that an outside setting cannot change the result. Unset
    // gives no login and leaves why empty, while a path that does not exist gives no login and a
    // reason that names the path.
    qunsetenv(ScriptedLogin::kEnvironmentVariable);
    QString why;
    EXPECT_FALSE(ScriptedLogin::fromEnvironment(&why).has_value());
    EXPECT_TRUE(why.isEmpty()) << "unset is no error";
    qputenv(ScriptedLogin::kEnvironmentVariable, "/nonexistent/login");
    EXPECT_FALSE(ScriptedLogin::fromEnvironment(&why).has_value());
    EXPECT_TRUE(why.contains("/nonexistent/login"));
    // The variable is cleared again so that later tests in the same process do not read it.
    qunsetenv(ScriptedLogin::kEnvironmentVariable);
}

}  // namespace
}  // namespace pravex::app
