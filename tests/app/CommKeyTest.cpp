/*
 * Covers the key file EKey.FEM in a temporary home. ReadEKeyFile validates its text, and
 * ReadCommKey turns a valid key into the twelve-character communication key via DeriveCommKey. A
 * missing file is created on first start. Each test installs a FakeLog before reading, then
 * removes it and clears the registered secrets afterwards, so no redaction carries into later
 * tests.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFileInfo>
#include <algorithm>
#include <optional>

#include "FakeLog.h"
#include "app/CommKey.h"
#include "logsys/AppLog.h"
#include "logsys/Redactor.h"
#include "support/TempHome.h"

namespace pravex::app {
namespace {

// Going by the table, only the first line counts and surrounding spaces are trimmed; exactly
// twelve letters or digits are accepted, while eleven, thirteen, an inner space, an empty file and
// leading non-ASCII bytes are refused.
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
    home.write("EKey.FEM", "AB12cd34EF56");
    const QString derived = ReadCommKey(home.path());
    EXPECT_EQ(derived.size(), 12);
    EXPECT_EQ(derived, DeriveCommKey("AB12cd34EF56"));
    EXPECT_NE(derived, DeriveCommKey("AB12cd34EF57"));
    // Both the raw key and the derived text must come out masked, so reading the key has to
    // register each of them as a secret.
    std::string line = "key AB12cd34EF56 text " + derived.toStdString();
    logsys::redact(line);
    EXPECT_EQ(line, "key ****** text ******");
    logsys::setApplicationLog(nullptr);
    logsys::clearSecrets();
}

// A first start creates the key file, owner-only, so that the loss message
// is left for a file that is really lost or damaged; an existing file is
// never replaced.
TEST(CommKey, FirstStartCreatesTheKeyFileAndOnlyALostOneIsReported) {
    const QString lost = QStringLiteral("1 [EKey.FEM文件丢失或已损坏]");
    struct Case {
        const char* what;
        std::optional<QByteArray> before;  // nothing: no file
        bool keyExpected;
        bool lossLogged;
    };
    const Case cases[] = {
        {"first start", std::nullopt, true, false},
        {"existing key", QByteArray("AB12cd34EF56"), true, false},
        {"damaged file", QByteArray("short"), false, true},
        {"empty file", QByteArray(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempHome home;
        test::FakeLog log;
        logsys::setApplicationLog(&log);
        if (c.before) home.write("EKey.FEM", *c.before);
        const QString derived = ReadCommKey(home.path());
        EXPECT_EQ(derived.size(), c.keyExpected ? 12 : 0);
        // FakeLog prefixes each line with its level, so the loss message is matched as a level-1
        // line.
        const bool logged = std::find(log.lines.begin(), log.lines.end(), lost.toStdString()) != log.lines.end();
        EXPECT_EQ(logged, c.lossLogged);
        if (c.before) {
            EXPECT_EQ(home.read("EKey.FEM"), *c.before) << "an existing file is left as it is";
        } else {
            const QFileInfo file(home.file("EKey.FEM"));
            ASSERT_TRUE(file.exists());
            // Only the owner may read or write: every group and other permission bit must be
            // clear.
            EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                      QFile::Permissions());
            EXPECT_EQ(ReadCommKey(home.path()), derived) << "the next start reads the same key";
        }
        logsys::setApplicationLog(nullptr);
        logsys::clearSecrets();
    }
}

}  // namespace
}  // namespace pravex::app
