#include <gtest/gtest.h>

#include "base/Gbk.h"
#include "base/IniFile.h"
#include "support/TempHome.h"

using namespace pravex;
using pravex::test::TempHome;

namespace {
const QByteArray kSample = toGbk(QStringLiteral(
    "; comment line\r\n"
    "[Login]\r\n"
    "Caption = 期货交易终端 \r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Port=7001\r\n"
    "Colour=$000000FF\r\n"
    "Bad=12abc\r\n"
    "Port=9999\r\n"
    "\r\n"
    "[login]\r\n"
    "Other=1\r\n"
    "[Empty]\r\n"));
}

TEST(IniFile, ReadsWithWindowsRules) {
    TempHome home;
    home.write("a.ini", kSample);
    IniFile ini(home.file("a.ini"));
    EXPECT_EQ(ini.readString("LOGIN", "caption"), QStringLiteral("期货交易终端"));
    EXPECT_EQ(ini.readString("Login", "Quoted"), QStringLiteral("  spaced  "));
    EXPECT_EQ(ini.readInteger("login", "PORT", 0), 7001) << "first key wins";
    EXPECT_EQ(ini.readInteger("Login", "Colour", 0), 0x000000FF);
    EXPECT_EQ(ini.readInteger("Login", "Bad", 5), 5) << "non-numeric yields the default";
    EXPECT_EQ(ini.readString("Login", "Other", "none"), QStringLiteral("none")) << "first section wins";
    EXPECT_EQ(ini.readString("Login", "; comment line", "d"), QStringLiteral("d"));
    EXPECT_EQ(ini.readInteger("Missing", "Key", 42), 42);
    EXPECT_TRUE(ini.readBool("Missing", "Key", true));
    EXPECT_TRUE(ini.sectionExists("EMPTY"));
    EXPECT_EQ(ini.keys("Login").size(), 6);
}

TEST(IniFile, UpdateInPlaceKeepsTheRestOfTheFile) {
    TempHome home;
    home.write("a.ini", kSample);
    {
        IniFile ini(home.file("a.ini"));
        ASSERT_TRUE(ini.writeString("login", "PORT", "8001"));
        ASSERT_TRUE(ini.writeString("Login", "New", "值"));
        ASSERT_TRUE(ini.writeString("Added", "K", "v"));
        ASSERT_TRUE(ini.deleteKey("Login", "Bad"));
    }
    const QString text = fromGbk(home.read("a.ini"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("; comment line\r\n[Login]\r\nCaption = 期货交易终端 \r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("PORT=8001\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Port=9999\r\nNew=值\r\n\r\n[login]")))
        << "a new key goes after the last line of its section";
    EXPECT_FALSE(text.contains(QStringLiteral("Bad=")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("[Added]\r\nK=v\r\n")));

    IniFile again(home.file("a.ini"));
    EXPECT_EQ(again.readInteger("Login", "Port", 0), 8001);
    EXPECT_EQ(again.readString("LOGIN", "new"), QStringLiteral("值"));
}

TEST(IniFile, MissingFileGivesDefaultsAndIsCreatedOnWrite) {
    TempHome home;
    IniFile ini(home.file("sub/dir/new.ini"));
    EXPECT_EQ(ini.readString("S", "K", "def"), QStringLiteral("def"));
    ASSERT_TRUE(ini.writeInteger("S", "K", -3));
    IniFile again(home.file("sub/dir/new.ini"));
    EXPECT_EQ(again.readInteger("s", "k", 0), -3);
}

TEST(IniFile, EraseSectionAndBatchSave) {
    TempHome home;
    IniFile ini(home.file("b.ini"), /*autoSave=*/false);
    ini.writeString("A", "x", "1");
    ini.writeString("B", "y", "2");
    EXPECT_TRUE(home.read("b.ini").isEmpty()) << "nothing written before save()";
    ini.eraseSection("a");
    ASSERT_TRUE(ini.save());
    IniFile again(home.file("b.ini"));
    EXPECT_FALSE(again.sectionExists("A"));
    EXPECT_EQ(again.readString("B", "y"), QStringLiteral("2"));
}
