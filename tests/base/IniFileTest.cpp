/*
 * Checks IniFile against GBK-encoded ini text. Lookups ignore case, and the first section and
 * first key of a name win. Integers follow Delphi-style rules. Edits rewrite only the lines they
 * touch. Values, keys and sections that would add lines are refused. A copy in memory matches the
 * file byte for byte. With autoSave off, nothing reaches the disk until save().
 */
#include <gtest/gtest.h>

#include <limits>

#include "base/Gbk.h"
#include "base/IniFile.h"
#include "support/TempHome.h"

using namespace pravex;
using pravex::test::TempHome;

namespace {
// The sample holds a duplicate Port key and a second section "[login]", which matches "[Login]"
// when case is ignored, so the reads show which one wins.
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
    // "$000000FF" is read as hexadecimal, which gives 255.
    EXPECT_EQ(ini.readInteger("Login", "Colour", 0), 0x000000FF);
    EXPECT_EQ(ini.readInteger("Login", "Bad", 5), 5) << "non-numeric yields the default";
    EXPECT_EQ(ini.readString("Login", "Other", "none"), QStringLiteral("none")) << "first section wins";
    EXPECT_EQ(ini.readString("Login", "; comment line", "d"), QStringLiteral("d"));
    EXPECT_EQ(ini.readInteger("Missing", "Key", 42), 42);
    EXPECT_TRUE(ini.readBool("Missing", "Key", true));
    EXPECT_TRUE(ini.sectionExists("EMPTY"));
    // The six keys are Caption, Quoted, Port, Colour, Bad and the second Port, so a duplicate key
    // is listed twice.
    EXPECT_EQ(ini.keys("Login").size(), 6);
}

TEST(IniFile, UpdateInPlaceKeepsTheRestOfTheFile) {
    TempHome home;
    home.write("a.ini", kSample);
    {
        IniFile ini(home.file("a.ini"));
        // The key is matched without regard to case but written as given, so "Port=7001" becomes
        // "PORT=8001" and the later "Port=9999" stays.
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
    // Reading a missing file gives the default, and the write creates sub/dir together with the
    // file.
    IniFile ini(home.file("sub/dir/new.ini"));
    EXPECT_EQ(ini.readString("S", "K", "def"), QStringLiteral("def"));
    ASSERT_TRUE(ini.writeInteger("S", "K", -3));
    IniFile again(home.file("sub/dir/new.ini"));
    EXPECT_EQ(again.readInteger("s", "k", 0), -3);
}

TEST(IniFile, EraseSectionAndBatchSave) {
    TempHome home;
    IniFile ini(home.file("b.ini"), /*autoSave=*/false);
    // With autoSave off, the writes stay in memory until save(). eraseSection("a") removes section
    // A because the match ignores case.
    ini.writeString("A", "x", "1");
    ini.writeString("B", "y", "2");
    EXPECT_TRUE(home.read("b.ini").isEmpty()) << "nothing written before save()";
    ini.eraseSection("a");
    ASSERT_TRUE(ini.save());
    IniFile again(home.file("b.ini"));
    EXPECT_FALSE(again.sectionExists("A"));
    EXPECT_EQ(again.readString("B", "y"), QStringLiteral("2"));
}

// A value, key or section with a line break would come back as further lines
// on the next read: a site list smuggled in through any caller's value.
TEST(IniFile, LineBreaksAreRefusedForEveryCaller) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"Param", "MoveHint", "abc\r\n[LoginServer]\r\nCount=1\r\nServer1=evil;10.0.0.1;80;LoginSvr"},
        {"Param", "MoveHint", "abc\n[LoginServer]"},
        {"Param", "MoveHint", "abc\r[LoginServer]"},
        {"Param", "Key\r\n[LoginServer]\r\nCount", "1"},
        {"Param]\n[LoginServer", "Count", "1"},
    };
    // Each case puts a line break into the value, the key or the section. The write returns false,
    // the bytes on disk stay as they were, and a fresh read finds no LoginServer section and the
    // old MoveHint.
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromLatin1(c.value).toStdString());
        TempHome home;
        const QByteArray before = "[Param]\r\nMoveHint=old\r\n";
        home.write("c.ini", before);
        IniFile ini(home.file("c.ini"));
        EXPECT_FALSE(ini.writeString(QString::fromLatin1(c.section), QString::fromLatin1(c.key),
                                     QString::fromLatin1(c.value)));
        EXPECT_EQ(home.read("c.ini"), before) << "the file is left as it was";
        IniFile again(home.file("c.ini"));
        EXPECT_FALSE(again.sectionExists("LoginServer"));
        EXPECT_EQ(again.readString("Param", "MoveHint"), QStringLiteral("old"));
    }
}

// A line saved by a UTF-8 editor, a byte-order mark, a lone LF line in a
// CR LF file and a missing last line break all survive a write elsewhere.
TEST(IniFile, WriteChangesOnlyItsOwnLine) {
    // head starts with a byte-order mark and holds bytes that are not GBK. tail has a line that
    // ends in a lone LF and a last line with no break.
    const QByteArray head = QByteArray("\xEF\xBB\xBF") + "[Param]\r\nNote=\x80\xFF utf8 \xE2\x82\xAC\r\n";
    const QByteArray tail = QByteArray("Other=1\n[More]\r\nLast=\xFE\xFF");
    struct Case {
        const char* what;
        const char* section;
        const char* key;
        QByteArray expected;
    };
    const Case cases[] = {
        {"replace", "param", "PORT", head + "PORT=8001\r\n" + tail},
        {"append to a section", "More", "New", head + "Port=7001\r\n" + "Other=1\n[More]\r\nLast=\xFE\xFF\r\nNew=8001\r\n"},
        {"new section", "Added", "K",
         head + "Port=7001\r\n" + tail + "\r\n\r\n[Added]\r\nK=8001\r\n"},
    };
    // A replace keeps every other byte. An append to More first ends the unterminated last line
    // with CR LF. A new section goes after a CR LF and a blank line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        home.write("u.ini", head + "Port=7001\r\n" + tail);
        IniFile ini(home.file("u.ini"));
        ASSERT_TRUE(ini.writeString(QString::fromLatin1(c.section), QString::fromLatin1(c.key), QStringLiteral("8001")));
        EXPECT_EQ(home.read("u.ini"), c.expected);
    }
}

// Delphi's integer rules, with one sign at most: a second sign is not a
// number (and negating the most negative 64-bit value is never attempted).
TEST(IniFile, IntegerRulesTable) {
    struct Case {
        const char* text;
        int expected;
    };
    // A second sign anywhere gives the default. "-2147483648" is the lowest int, and one less is
    // out of range. "$FFFFFFFF" wraps to -1, but 4294967296 is out of range. "-0x10" gives -16,
    // and a bare "$" or "-" is not a number.
    const int def = 77;
    const Case cases[] = {
        {"--9223372036854775808", def},
        {"-$-1", def},
        {"+-1", def},
        {"-0x-8000000000000000", def},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"-2147483649", def},
        {"$FFFFFFFF", -1},
        {"4294967296", def},
        {"-0x10", -16},
        {"+12", 12},
        {"12abc", def},
        {"$", def},
        {"-", def},
    };
    TempHome home;
    // One ini with autoSave off serves every case, because writeString followed by readInteger
    // works on the contents in memory.
    IniFile ini(home.file("i.ini"), /*autoSave=*/false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(ini.writeString("N", "v", QString::fromLatin1(c.text)));
        EXPECT_EQ(ini.readInteger("N", "v", def), c.expected);
    }
}

// The same contents in memory and on disk: loadBytes() reads as reload() does
// and bytes() is what save() writes, byte for byte (a mark, lone LF lines, a
// last line without a break and bytes that are not GBK included). An ini
// without a path starts empty and cannot be saved.
TEST(IniFile, ContentsInMemoryEqualTheFile) {
    const QByteArray text = QByteArray("\xEF\xBB\xBF") + kSample + "Odd=\x80\xFF\n[Tail]\r\nLast=1";
    TempHome home;
    home.write("m.ini", text);
    IniFile onDisk(home.file("m.ini"), /*autoSave=*/false);
    // An ini with an empty path starts with no sections. loadBytes fills it, and bytes() then
    // returns exactly what was loaded.
    IniFile inMemory(QString(), /*autoSave=*/false);
    EXPECT_TRUE(inMemory.sections().isEmpty());
    inMemory.loadBytes(text);
    EXPECT_EQ(inMemory.bytes(), text) << "nothing changed, nothing moves";
    // Both copies get the same three edits, so their sections and keys must agree, and so must
    // their bytes once onDisk has saved.
    for (IniFile* ini : {&onDisk, &inMemory}) {
        ASSERT_TRUE(ini->writeString("Login", "Port", "8001"));
        ASSERT_TRUE(ini->writeString("Tail", "New", "值"));
        ASSERT_TRUE(ini->deleteKey("Login", "Bad"));
    }
    EXPECT_EQ(inMemory.sections(), onDisk.sections());
    for (const QString& section : onDisk.sections())
        EXPECT_EQ(inMemory.keys(section), onDisk.keys(section)) << section.toStdString();
    EXPECT_EQ(inMemory.readString("LOGIN", "caption"), QStringLiteral("期货交易终端"));
    EXPECT_EQ(inMemory.readInteger("login", "port", 0), 8001);
    ASSERT_TRUE(onDisk.save());
    EXPECT_EQ(inMemory.bytes(), home.read("m.ini"));
    // Without a path, both save() and reload() return false.
    EXPECT_FALSE(inMemory.save());
    EXPECT_FALSE(inMemory.reload());
    EXPECT_TRUE(inMemory.sections().isEmpty()) << "reloading a path-less ini empties it";
}
