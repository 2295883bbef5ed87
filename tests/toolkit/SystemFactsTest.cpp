// Program version and ini version texts.
#include <gtest/gtest.h>

#include "base/BuildInfo.h"
#include "data/toolkit/ToolKit.h"
#include "support/TempHome.h"

using namespace pravex;

// The file version must have exactly four dot-separated parts and begin with the build's major and
// minor numbers; the OS name only has to be non-empty.
TEST(SystemFacts, FileVersionIsTheBuildVersion) {
    const QString v = TToolKit::GetFileVersion();
    EXPECT_EQ(v.split(u'.').size(), 4);
    EXPECT_TRUE(v.startsWith(QStringLiteral("%1.%2.").arg(build::kVersionMajor).arg(build::kVersionMinor)));
    EXPECT_FALSE(TToolKit::GetOSName().isEmpty());
}

TEST(SystemFacts, ReadIniVersion) {
    test::TempHome home;
    // A file that does not exist gives empty text, not a default version.
    EXPECT_EQ(
        TToolKit::ReadIniVersion(home.file(QStringLiteral("none.ini")), QStringLiteral("Ver"), QStringLiteral("V")),
        QString());
    home.write(QStringLiteral("v.ini"), "[Ver]\r\nV=2.3.4.5\r\n");
    // Section and key match regardless of case: "ver" and "v" find V under [Ver].
    EXPECT_EQ(TToolKit::ReadIniVersion(home.file(QStringLiteral("v.ini")), QStringLiteral("ver"), QStringLiteral("v")),
              QStringLiteral("2.3.4.5"));
    EXPECT_EQ(
        TToolKit::ReadIniVersion(home.file(QStringLiteral("v.ini")), QStringLiteral("Ver"), QStringLiteral("Other")),
        QStringLiteral("1.0.0.0"));
}
