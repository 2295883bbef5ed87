#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "FakeLog.h"
#include "app/CommKey.h"
#include "logsys/AppLog.h"
#include "logsys/Redactor.h"
#include "support/TempHome.h"

namespace pravex::app {
namespace {

TEST(CommKey, FileRules) {
    test::TempHome home;
    struct Case {
        QByteArray content;
        bool valid;
    } cases[] = {
        {"AB12cd34EF56", true},   {"AB12cd34EF56\r\nrest", true}, {"  AB12cd34EF56  ", true},
        {"AB12cd34EF5", false},   {"AB12cd34EF567", false},       {"AB12 d34EF56", false},
        {"", false},              {"\xC3\xA9" "B12cd34EF5", false},
    };
    for (const Case& c : cases) {
        home.write("EKey.FEM", c.content);
        EXPECT_EQ(ReadEKeyFile(home.file("EKey.FEM")).has_value(), c.valid) << c.content.toStdString();
    }
    EXPECT_FALSE(ReadEKeyFile(home.file("missing.FEM")).has_value());
}

TEST(CommKey, DerivedTextIsTwelveCharactersAndNeverLogged) {
    test::TempHome home;
    test::FakeLog log;
    logsys::setApplicationLog(&log);
    EXPECT_TRUE(ReadCommKey(home.path()).isEmpty());
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.back(), "1 [EKey.FEM文件丢失或已损坏]");

    home.write("EKey.FEM", "AB12cd34EF56");
    const QString derived = ReadCommKey(home.path());
    EXPECT_EQ(derived.size(), 12);
    EXPECT_EQ(derived, DeriveCommKey("AB12cd34EF56"));
    EXPECT_NE(derived, DeriveCommKey("AB12cd34EF57"));
    std::string line = "key AB12cd34EF56 text " + derived.toStdString();
    logsys::redact(line);
    EXPECT_EQ(line, "key ****** text ******");
    logsys::setApplicationLog(nullptr);
    logsys::clearSecrets();
}

}  // namespace
}  // namespace pravex::app
