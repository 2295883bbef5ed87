/*
 * Tests the language menu. BuildLanguageMenu fills a menu with named actions, and
 * CheckLanguageMenu ticks the current language. SwitchLanguage asks a question through the given
 * confirm function, and only on a yes stores the language in UserInfo.ini and calls the shutdown
 * routine. The fixture records every question and lets a test choose the answer before the call.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>

#include "i18n/ui/LanguageMenu.h"
#include "base/IniFile.h"
#include "support/TempHome.h"

using namespace pravex::i18n;

namespace {

// Counts restart requests instead of shutting anything down.
struct Recorder : IShutdownRoutine {
    int calls = 0;
    void shutdownAndRestart() override { ++calls; }
};

struct MenuFixture : ::testing::Test {
    pravex::test::TempHome home;
    QMainWindow main;
    QMenu* menu = new QMenu("语言", &main);
    Recorder shutdown;
    QStringList asked;
    bool answer = true;
    // Records each prompt as "title|question" and returns whatever answer holds at the time.
    ConfirmFn confirm = [this](QWidget*, const QString& title, const QString& q) {
        asked << title + "|" + q;
        return answer;
    };

    void SetUp() override { BuildLanguageMenu(menu); }
    QAction* item(const char* name) { return menu->findChild<QAction*>(name); }
    int languageStored() {
        pravex::IniFile ini(home.file("UserInfo.ini"));
        // Reads 0 when the file or key is absent.
        return ini.readInteger("Language", "LType", 0);
    }
};

}  // namespace

TEST_F(MenuFixture, TicksTheCurrentLanguage) {
    CheckLanguageMenu(menu, kEnglish);
    EXPECT_FALSE(item("mniChinese")->isChecked());
    EXPECT_TRUE(item("mniEnglish")->isChecked());
    CheckLanguageMenu(menu, kChinese);
    EXPECT_TRUE(item("mniChinese")->isChecked());
    EXPECT_FALSE(item("mniEnglish")->isChecked());
}

TEST_F(MenuFixture, EnglishWithoutPackChangesNothingAndAsksNothing) {
    const LanguageSwitch sw(home.path(), home.file("locales"), kChinese);
    // With no English pack present, the switch fails before any question is asked.
    EXPECT_FALSE(SwitchLanguage(&main, item("mniEnglish"), sw, shutdown, confirm));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(shutdown.calls, 0);
    EXPECT_EQ(languageStored(), 0);
}

TEST_F(MenuFixture, TickedItemDoesNothing) {
    const LanguageSwitch sw(home.path(), home.file("locales"), kChinese);
    // Choosing the item of the current language returns false without a question.
    EXPECT_FALSE(SwitchLanguage(&main, item("mniChinese"), sw, shutdown, confirm));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(MenuFixture, YesStoresAndRestartsNoChangesNothing) {
    home.write("locales/ZEZAvo1033.tsv", "[messages]\n");
    const LanguageSwitch sw(home.path(), home.file("locales"), kChinese);
    answer = false;
    EXPECT_FALSE(SwitchLanguage(&main, item("mniEnglish"), sw, shutdown, confirm));
    EXPECT_EQ(languageStored(), 0);
    EXPECT_EQ(shutdown.calls, 0);

    answer = true;
    EXPECT_TRUE(SwitchLanguage(&main, item("mniEnglish"), sw, shutdown, confirm));
    // Two questions were asked: the refused one and the accepted one.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1], "操作提示|是否要切换为 English ？");
    EXPECT_EQ(languageStored(), kEnglish);
    EXPECT_EQ(shutdown.calls, 1);
}
