/*
 * Tests how the language is chosen at start-up and switched. LoadLanguageSetting reads LType from
 * UserInfo.ini, falls back to Client.ini, and names the pack only when its file exists.
 * LoadTransLibrary gives an active translator only for a readable pack. LanguageSwitch checks a
 * choice, stores it and asks for a restart. The last test starts with the pack kept in the source
 * tree.
 */
#include <gtest/gtest.h>

#include "base/IniFile.h"
#include "i18n/LanguageSetting.h"
#include "i18n/LanguageSwitch.h"
#include "support/TempHome.h"

using namespace pravex::i18n;
using pravex::test::TempHome;

namespace {

struct SettingCase {
    const char* name;
    const char* userInfo;  // UserInfo.ini content, nullptr = no file
    const char* client;    // Client.ini content, nullptr = no file
    bool packPresent;
    int language;
    QString packName;
    int limitShow;
};

// A null content leaves the file absent, which is how the cases model a missing ini.
void writeIni(const TempHome& home, const char* name, const char* content) {
    if (content) home.write(name, QByteArray(content));
}

}  // namespace

TEST(LanguageSetting, DecidesLanguageAndPack) {
    // The user's LType wins unless it is 0 or not a number, in which case Client.ini decides.
    // Section and key names match regardless of case. With nothing stored the language is 2052
    // with no pack, and 1033 names the pack only when its file is present.
    const SettingCase cases[] = {
        {"no files", nullptr, nullptr, true, 2052, "", 0},
        {"user choice", "[Language]\r\nLType=1033\r\n", nullptr, true, 1033, "ZEZAvo1033", 0},
        {"user choice, pack missing", "[Language]\r\nLType=1033\r\n", nullptr, false, 1033, "", 0},
        {"installation default", "[Language]\r\nLType=0\r\n", "[Language]\r\nLType=1033\r\n", true, 1033, "ZEZAvo1033", 0},
        {"user beats installation", "[language]\r\nltype=2052\r\n", "[Language]\r\nLType=1033\r\n", true, 2052, "", 0},
        {"not a number counts as none", "[Language]\r\nLType=abc\r\n", "[Language]\r\nLType=1033\r\n", true, 1033, "ZEZAvo1033", 0},
        {"limit flag", nullptr, "[Language]\r\nLType=1033\r\niLimitShow=1\r\n", true, 1033, "ZEZAvo1033", 1},
        {"limit flag not a number", nullptr, "[Language]\r\niLimitShow=yes\r\n", true, 2052, "", 0},
        {"unknown language without pack", "[Language]\r\nLType=1041\r\n", nullptr, true, 1041, "", 0},
    };
    for (const auto& c : cases) {
        // A fresh home per case keeps the files of one case from leaking into the next.
        TempHome home;
        writeIni(home, "UserInfo.ini", c.userInfo);
        writeIni(home, "Client.ini", c.client);
        if (c.packPresent) home.write("locales/ZEZAvo1033.tsv", "[messages]\n");
        const LanguageSetting s = LoadLanguageSetting(home.path(), home.file("locales"));
        EXPECT_EQ(s.language, c.language) << c.name;
        EXPECT_EQ(s.packName, c.packName) << c.name;
        EXPECT_EQ(s.limitShow, c.limitShow) << c.name;
    }
}

TEST(LanguageSetting, LoadTransLibraryActivatesOnlyWithPack) {
    TempHome home;
    home.write("locales/ZEZAvo1033.tsv", "[messages]\n买入\tBuy\n");
    LanguageSetting s;
    s.language = kEnglish;
    s.packName = "ZEZAvo1033";
    auto t = LoadTransLibrary(s, home.file("locales"));
    EXPECT_TRUE(t->active());
    EXPECT_EQ(t->GetTransInfo("买入"), "Buy");

    s.packName.clear();
    EXPECT_FALSE(LoadTransLibrary(s, home.file("locales"))->active());
    s.packName = "ZEZAvo1033";
    // A pack name whose file cannot be read also leaves the translator inactive.
    EXPECT_FALSE(LoadTransLibrary(s, home.file("elsewhere"))->active());  // unreadable pack: Chinese
}

TEST(LanguageSetting, SwitchStoresChoiceAndRestarts) {
    struct Recorder : IShutdownRoutine {
        int calls = 0;
        void shutdownAndRestart() override { ++calls; }
    } shutdown;
    TempHome home;
    home.write("UserInfo.ini", "[Login]\r\nLastId=8001\r\n");
    const LanguageSwitch sw(home.path(), home.file("locales"), kChinese);

    // The second argument says whether the target item is already ticked. A ticked item, or a
    // missing pack, refuses the switch.
    EXPECT_FALSE(sw.canSwitchTo(kEnglish, false)) << "pack missing";
    EXPECT_FALSE(sw.canSwitchTo(kChinese, true)) << "already ticked";
    EXPECT_TRUE(sw.canSwitchTo(kChinese, false));
    home.write("locales/ZEZAvo1033.tsv", "[messages]\n");
    EXPECT_TRUE(sw.canSwitchTo(kEnglish, false));

    EXPECT_TRUE(sw.apply(kEnglish, shutdown));
    EXPECT_EQ(shutdown.calls, 1);
    pravex::IniFile userInfo(home.file("UserInfo.ini"));
    EXPECT_EQ(userInfo.readInteger("Language", "LType", 0), kEnglish);
    // apply writes only the Language key, so the other keys in UserInfo.ini survive.
    EXPECT_EQ(userInfo.readString("Login", "LastId"), "8001");  // other keys untouched
    // After apply, the stored choice alone is enough for the next start-up to name the pack.
    EXPECT_EQ(LoadLanguageSetting(home.path(), home.file("locales")).packName, "ZEZAvo1033");

    EXPECT_EQ(LanguageSwitch::toggledLanguage(kEnglish), kChinese);
    EXPECT_EQ(LanguageSwitch::toggledLanguage(kChinese), kEnglish);
    EXPECT_EQ(LanguageSwitch::question("English"), "是否要切换为 English ？");
}

TEST(LanguageSetting, StartUpWithTheShippedEnglishPack) {
    TempHome home;
    home.write("UserInfo.ini", "[Language]\r\nLType=1033\r\n");
    const QString locales = pravex::test::sourceDir() + "/locales";
    EXPECT_TRUE(initTranslation(home.path(), locales));
    EXPECT_TRUE(Translator::current().english());
    EXPECT_EQ(pravex::GetTransInfo("买入", kTransDict), "Buy");
    // The leading blank of the key is kept, and the shipped pack gives its own wording.
    EXPECT_EQ(pravex::GetTransInfo(" 平今仓", kTransDict), " Close Today");
    // An error number is answered as the number and the translated default text, each in brackets.
    EXPECT_EQ(pravex::GetTransInfo("330007", kTransErrNo, "可用资金不足"), "[330007][Insufficient available funds]");

    home.write("UserInfo.ini", "[Language]\r\nLType=2052\r\n");
    // Storing 2052 makes initTranslation return false, and lookups then give back the source text.
    EXPECT_FALSE(initTranslation(home.path(), locales));
    EXPECT_EQ(pravex::GetTransInfo("买入", kTransDict), "买入");
}
