// The site list: parsing of "ServerN" values, fixed-width fields, the menu
// built from the file, and saving it back.
#include <cstring>

#include "ConfigFixture.h"
#include "support/Unpacked.h"

namespace pravex::test {
namespace {

struct PortCase {
    const char* text;
    int expected;  // -1 = invalid
};

TEST(SitePort, OnlyOneTo65535AreValid) {
    // Blanks around the number are trimmed, but trailing text such as 80x makes it invalid.
    // 4294975304 is 2^32 + 8008, so it must be refused rather than wrap to 8008.
    const PortCase cases[] = {
        {"8008", 8008}, {" 443 ", 443}, {"1", 1}, {"65535", 65535}, {"0", -1},   {"65536", -1},
        {"70000", -1},  {"-1", -1},     {"", -1}, {"abc", -1},      {"80x", -1}, {"4294975304", -1},
    };
    for (const auto& c : cases) {
        const auto p = parsePort(QString::fromLatin1(c.text));
        if (c.expected < 0)
            EXPECT_FALSE(p.has_value()) << c.text;
        else
            EXPECT_EQ(p.value_or(0), c.expected) << c.text;
    }
}

TEST(SiteEntry, ParsesFieldsInFileOrder) {
    struct Case {
        const char* line;
        const char* name;
        const char* address;
        int port;
        const char* kind;
        const char* secure;
    };
    // Each line is name;address;port;kind;secure. A secure value of true becomes gergmssl, False
    // becomes empty, and other text is kept as written. A port that is missing, unreadable or out
    // of range is stored as 0, and missing fields stay empty.
    const Case cases[] = {
        {"主站#Main;10.0.0.1;8008;LoginSvr;", "主站#Main", "10.0.0.1", 8008, "LoginSvr", ""},
        {"n;h;1;Vorn;true", "n", "h", 1, "Vorn", "gergmssl"},
        {"n;h;1;Vorn;False", "n", "h", 1, "Vorn", ""},
        {"n;h;1;Vorn;xasjgmssl", "n", "h", 1, "Vorn", "xasjgmssl"},
        {"n;h;1;Other;IsGeer", "n", "h", 1, "Other", "IsGeer"},
        {"n;h;8008", "n", "h", 8008, "", ""},
        {"only name", "only name", "", 0, "", ""},
        {"n;h;port?;LoginSvr", "n", "h", 0, "LoginSvr", ""},
        {"n;h;99999;LoginSvr", "n", "h", 0, "LoginSvr", ""},
    };
    for (const auto& c : cases) {
        const TSiteEntry e = parseSiteEntry(QString::fromUtf8(c.line));
        SCOPED_TRACE(c.line);
        EXPECT_EQ(siteName(e), QString::fromUtf8(c.name));
        EXPECT_EQ(siteAddress(e), c.address);
        EXPECT_EQ(unpacked(e.Port), c.port);
        EXPECT_EQ(siteKind(e), c.kind);
        EXPECT_EQ(siteSecureChannel(e), c.secure);
        // The speed fields are never taken from the line and start at 0.
        EXPECT_EQ(unpacked(e.SpeedStart), 0.0);
        EXPECT_EQ(unpacked(e.SpeedResult), 0.0);
    }
}

TEST(SiteEntry, LongTextsAreCutToTheFieldWithoutSplittingACharacter) {
    // 51-byte name field: "a" + 25 two-byte characters fills it exactly (no
    // terminator); "ab" + 25 characters must drop the last character whole.
    const QString chars25 = QString(25, QChar(0x4E2D));  // 中
    TSiteEntry full = parseSiteEntry("a" + chars25 + ";h;1;LoginSvr");
    // No zero byte in the 51-byte Name field means the text filled it exactly, yet siteName still
    // stops at the field's end.
    EXPECT_EQ(std::memchr(full.Name, 0, sizeof full.Name), nullptr);
    EXPECT_EQ(siteName(full), "a" + chars25);
    EXPECT_EQ(siteAddress(full), "h");  // the next field is untouched

    TSiteEntry cut = parseSiteEntry("ab" + chars25 + ";h;1;LoginSvr");
    // 52 bytes do not fit, so the last two-byte character is dropped and byte 50 holds the
    // terminator.
    EXPECT_EQ(siteName(cut), "ab" + QString(24, QChar(0x4E2D)));
    EXPECT_EQ(cut.Name[50], '\0');

    const QString longAddress(300, QLatin1Char('x'));
    TSiteEntry addr = parseSiteEntry("n;" + longAddress + ";1;LoginSvr;" + QString(40, QLatin1Char('s')));
    // The address field keeps 128 bytes and the secure field keeps 16; cutting one does not shift
    // the port or the fields after it.
    EXPECT_EQ(siteAddress(addr), QString(128, QLatin1Char('x')));
    EXPECT_EQ(unpacked(addr.Port), 1);
    EXPECT_EQ(siteSecureChannel(addr), QString(16, QLatin1Char('s')));
}

TEST(SiteEntry, EmbeddedSiteIsRecognisedAndUsableWithoutPort) {
    // The address EMBEDDED, matched without case, marks an embedded site, which counts as usable
    // with port 0. Any other site needs both a non-empty address and a valid port.
    EXPECT_TRUE(isEmbeddedSite(parseSiteEntry("本地;EMBEDDED;0;LoginSvr")));
    EXPECT_TRUE(hasUsableEndpoint(parseSiteEntry("本地;embedded;0;LoginSvr")));
    EXPECT_FALSE(hasUsableEndpoint(parseSiteEntry("x;10.0.0.1;0;LoginSvr")));
    EXPECT_FALSE(hasUsableEndpoint(parseSiteEntry("x;;8008;LoginSvr")));
    EXPECT_TRUE(hasUsableEndpoint(parseSiteEntry("x;10.0.0.1;8008;LoginSvr")));
}

class SiteListTest : public ConfigFixture {};

TEST_F(SiteListTest, SaveAndReloadKeepsEveryEntry) {
    writeGbk("Client.ini", QString::fromUtf8("[LoginServer]\nCount=3\n"
                                             "Server1=电信主站#Telecom;10.0.0.1;8008;LoginSvr;\n"
                                             "Server2=名字服务#Names;names.example;17001;Vorn;TRUE\n"
                                             "Server3=坏端口;10.0.0.3;70000;LoginSvr;\n"));
    auto cfg = load();
    // The entry with port 70000 still loads, with its port stored as 0; 4464 is 70000 minus 65536,
    // the value a 16-bit wrap would give.
    ASSERT_EQ(cfg->LoginServers.size(), 3u);
    EXPECT_EQ(unpacked(cfg->LoginServers[2].Port), 0);  // invalid, not silently 4464
    cfg->LoginServers[0].SpeedResult = 12.5;  // never stored
    // Saving writes Count and each entry in list order. TRUE is written back as gergmssl, the bad
    // port as 0, and each entry ends with a ;.
    cfg->SaveLoginServerList();

    const IniFile c = client();
    EXPECT_EQ(c.readInteger("LoginServer", "Count", 0), 3);
    EXPECT_EQ(c.readString("LoginServer", "Server1"), QString::fromUtf8("电信主站#Telecom;10.0.0.1;8008;LoginSvr;"));
    EXPECT_EQ(c.readString("LoginServer", "Server2"), QString::fromUtf8("名字服务#Names;names.example;17001;Vorn;gergmssl"));
    EXPECT_EQ(c.readString("LoginServer", "Server3"), QString::fromUtf8("坏端口;10.0.0.3;0;LoginSvr;"));

    auto again = load();
    ASSERT_EQ(again->LoginServers.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        TSiteEntry expected = cfg->LoginServers[i];
        expected.SpeedResult = 0;
        // Comparing whole records byte for byte, after clearing SpeedResult because it is not
        // saved, shows that a save and reload change nothing else.
        EXPECT_EQ(std::memcmp(&expected, &again->LoginServers[i], sizeof(TSiteEntry)), 0) << i;
    }
}

TEST_F(SiteListTest, ShrinkingTheListRemovesStaleEntries) {
    writeGbk("Client.ini", "[LoginServer]\nCount=3\nServer1=a;h;1;LoginSvr\nServer2=b;h;2;LoginSvr\n"
                           "Server3=c;h;3;LoginSvr\nAutoFast=1\n");
    auto cfg = load();
    // Dropping the first entry moves each remaining entry up by one key.
    cfg->LoginServers.erase(cfg->LoginServers.begin());
    cfg->SaveLoginServerList();
    const IniFile c = client();
    EXPECT_EQ(c.readInteger("LoginServer", "Count", 0), 2);
    EXPECT_EQ(c.readString("LoginServer", "Server1"), "b;h;2;LoginSvr;");
    EXPECT_EQ(c.readString("LoginServer", "Server2"), "c;h;3;LoginSvr;");
    // Keys past the new count are deleted, while other keys of the section such as AutoFast stay.
    EXPECT_FALSE(c.valueExists("LoginServer", "Server3"));
    EXPECT_EQ(c.readString("LoginServer", "AutoFast"), "1");
    EXPECT_EQ(cfg->Count, 2);
}

TEST_F(SiteListTest, MenuCompletesShortEntriesAndEndsWithSettingsItems) {
    writeGbk("Client.ini", QString::fromUtf8("[LoginServer]\nCount=3\nindex=2\n"
                                             "Server1=短条目;10.0.0.1;8008\n"
                                             "Server2=完整;10.0.0.2;8008;Vorn;\n"));
    ConfigOptions opts;
    opts.translate = [](const QString& t) { return "T:" + t; };
    auto cfg = load(opts);
    // Count says 3 while the file has two entries. The menu lists one item per counted entry with
    // a 1-based tag, then a separator and the two settings items, whose captions pass through the
    // translate hook.
    const auto items = cfg->GetLoginServerList();
    using A = SiteMenuItem::Action;
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].caption, QString::fromUtf8("短条目"));
    EXPECT_EQ(items[0].hint, items[0].caption);
    EXPECT_EQ(items[0].tag, 1);
    EXPECT_EQ(items[1].caption, QString::fromUtf8("完整"));
    EXPECT_EQ(items[2].caption, "test");  // missing Server3 takes the built-in entry
    EXPECT_EQ(items[2].tag, 3);
    EXPECT_EQ(items[3].action, A::Separator);
    EXPECT_EQ(items[3].caption, "-");
    EXPECT_EQ(items[4].action, A::CommConfig);
    EXPECT_EQ(items[4].caption, QString::fromUtf8("T:通讯配置"));
    EXPECT_EQ(items[5].action, A::SpeedTest);
    EXPECT_EQ(items[5].caption, QString::fromUtf8("T:站点测试"));

    const IniFile c = client();
    // The entry without a kind is completed in the file by appending LoginSvr with no trailing ;.
    // The complete entry is left as written, and no Server3 key is added.
    EXPECT_EQ(c.readString("LoginServer", "Server1"), QString::fromUtf8("短条目;10.0.0.1;8008;LoginSvr"));
    EXPECT_EQ(c.readString("LoginServer", "Server2"), QString::fromUtf8("完整;10.0.0.2;8008;Vorn;"));
    EXPECT_FALSE(c.valueExists("LoginServer", "Server3"));
    // The value of index is saved under AutoIndex and also kept in the member.
    EXPECT_EQ(c.readInteger("LoginServer", "AutoIndex", -1), 2);
    EXPECT_EQ(cfg->AutoIndex, 2);
}

TEST_F(SiteListTest, EmptyListStillOffersSettingsAndSpeedTest) {
    auto cfg = load();
    // With no entries the menu holds just the separator and the two settings items; without a
    // translate hook their captions are unchanged.
    const auto items = cfg->GetLoginServerList();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].action, SiteMenuItem::Action::Separator);
    EXPECT_EQ(items[1].caption, QString::fromUtf8("通讯配置"));
    EXPECT_EQ(items[2].caption, QString::fromUtf8("站点测试"));
}

TEST_F(SiteListTest, ReloadPicksUpAnEditedFile) {
    auto cfg = load();
    writeGbk("Client.ini", "[LoginServer]\nCount=1\nServer1=x;h;9;LoginSvr\n");
    // ReloadLoginServers reads the file again, so changes made after load become visible.
    cfg->ReloadLoginServers();
    ASSERT_EQ(cfg->LoginServers.size(), 1u);
    EXPECT_EQ(unpacked(cfg->LoginServers[0].Port), 9);
}

// An entry without its kind is completed in the file, and the log says so;
// complete entries are neither rewritten nor logged.
TEST_F(SiteListTest, CompletedEntriesAreLogged) {
    struct Case {
        const char* entry;
        const char* stored;
        bool logged;
    };
    const Case cases[] = {
        {"a;10.0.0.1;8008", "a;10.0.0.1;8008;LoginSvr", true},
        {"a;10.0.0.1", "a;10.0.0.1;LoginSvr", true},
        {"a", "a;LoginSvr", true},
        {"a;10.0.0.1;8008;Vorn", "a;10.0.0.1;8008;Vorn", false},
        {"a;10.0.0.1;8008;LoginSvr;gergmssl", "a;10.0.0.1;8008;LoginSvr;gergmssl", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Each case starts from a fresh file and a fresh object, so only that case's entry can be
        // completed and logged.
        writeGbk("Client.ini", QStringLiteral("[LoginServer]\nCount=1\nServer1=%1\n").arg(QLatin1String(c.entry)));
        QStringList lines;
        ConfigOptions opts;
        opts.logLine = [&lines](const QString& text, int) { lines << text; };
        auto cfg = load(opts);
        cfg->GetLoginServerList();
        EXPECT_EQ(client().readString("LoginServer", "Server1"), QLatin1String(c.stored));
        // Only log lines naming Server1 are counted, so other lines do not matter; a completed
        // entry gets exactly one line, and that line shows the stored text.
        const QStringList about = lines.filter(QStringLiteral("Server1"));
        if (c.logged) {
            ASSERT_EQ(about.size(), 1) << lines.join('\n').toStdString();
            EXPECT_TRUE(about[0].contains(QLatin1String(c.stored))) << about[0].toStdString();
        } else {
            EXPECT_TRUE(about.isEmpty()) << lines.join('\n').toStdString();
        }
    }
}

}  // namespace
}  // namespace pravex::test
