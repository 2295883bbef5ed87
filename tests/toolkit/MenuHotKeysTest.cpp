// Menu hot-key file: GBK on disk, round trip, first entry wins, bad files.
#include <gtest/gtest.h>

#include "base/Gbk.h"
#include "data/toolkit/MenuHotKeys.h"
#include "data/toolkit/ToolKit.h"
#include "support/TempHome.h"

using namespace pravex;

// Saves four items and checks that the bytes on disk are GBK with the expected header and root. It
// then loads them back and applies the table to menu items and actions.
TEST(MenuHotKeys, RoundTripThroughAGbkFile) {
    test::TempHome home;
    const QString path = home.file(QStringLiteral("acct/menuhotkeycfg.xml"));
    const QList<MenuHotKeyItem> saved = {
        {QStringLiteral("下单"), QStringLiteral("Ctrl+F1")},
        {QStringLiteral("-"), QStringLiteral("Ctrl+X")},                     // separator: never written
        {QStringLiteral("撤单"), QString()},                                 // no shortcut: not written
        {QStringLiteral("买&卖 <快捷> \"引号\""), QStringLiteral("Alt+B")},  // XML specials escaped
    };
    ASSERT_TRUE(menuhotkeys::save(saved, path));

    const QByteArray bytes = home.read(QStringLiteral("acct/menuhotkeycfg.xml"));
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"gbk\"?>"));
    EXPECT_TRUE(bytes.contains(toGbk(u"请不要尝试手工修改以下内容")));
    EXPECT_TRUE(bytes.contains(toGbk(u"menuname=\"下单\"")));
    // This shows the menu name is written only as GBK, with no UTF-8 copy beside it.
    EXPECT_FALSE(bytes.contains("\xe4\xb8\x8b"));  // no UTF-8 of "下"
    EXPECT_TRUE(bytes.contains("<MenuShorCut version=\"1.0\""));

    const auto table = menuhotkeys::load(path);
    ASSERT_TRUE(table);
    // Of the four items saved, two come back: the separator and the item with no shortcut were
    // left out.
    EXPECT_EQ(table->size(), 2);
    EXPECT_EQ(table->hotKeysFor(QStringLiteral("下单")), QStringLiteral("Ctrl+F1"));
    EXPECT_EQ(table->hotKeysFor(QStringLiteral("买&卖 <快捷> \"引号\"")), QStringLiteral("Alt+B"));

    // apply sets each item's shortcut from the table. A name in the table gets its stored keys, a
    // name not in the table is cleared, and a separator keeps its own shortcut.
    QList<MenuHotKeyItem> items = {{QStringLiteral("下单"), QString()},
                                   {QStringLiteral("撤单"), QStringLiteral("F9")},  // no entry: cleared
                                   {QStringLiteral("-"), QStringLiteral("F5")}};    // separator untouched
    // Actions follow a different rule. An action the table does not name keeps its shortcut, so 其他
    // stays F2, while a named one takes the stored keys.
    QList<MenuHotKeyItem> actions = {{QStringLiteral("下单"), QString()},
                                     {QStringLiteral("其他"), QStringLiteral("F2")}};
    menuhotkeys::apply(*table, items, actions);
    EXPECT_EQ(items[0].shortcut, QStringLiteral("Ctrl+F1"));
    EXPECT_EQ(items[1].shortcut, QString());
    EXPECT_EQ(items[2].shortcut, QStringLiteral("F5"));
    EXPECT_EQ(actions[0].shortcut, QStringLiteral("Ctrl+F1"));
    EXPECT_EQ(actions[1].shortcut, QStringLiteral("F2"));

    // clear empties the shortcuts of items and actions alike. A separator item still keeps F5.
    menuhotkeys::clear(items, actions);
    EXPECT_TRUE(items[0].shortcut.isEmpty());
    EXPECT_EQ(items[2].shortcut, QStringLiteral("F5"));
    EXPECT_TRUE(actions[1].shortcut.isEmpty());
}

// The file is written by hand so the parser is tested directly. A repeated menuname keeps its
// first hot key, so F3 beats F4. An entry with empty hotkeys makes apply clear the item's F8.
TEST(MenuHotKeys, FirstEntryWinsAndEmptyClears) {
    test::TempHome home;
    home.write(QStringLiteral("m.xml"),
               toGbk(u"<?xml version=\"1.0\" encoding=\"gbk\"?>\r\n<MenuShorCut version=\"1.0\">"
                     u"<enum menuname=\"闪电\" hotkeys=\"F3\"/><enum menuname=\"闪电\" hotkeys=\"F4\"/>"
                     u"<enum menuname=\"空\" hotkeys=\"\"/></MenuShorCut>"));
    const auto table = menuhotkeys::load(home.file(QStringLiteral("m.xml")));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->hotKeysFor(QStringLiteral("闪电")), QStringLiteral("F3"));
    QList<MenuHotKeyItem> items = {{QStringLiteral("空"), QStringLiteral("F8")}};
    QList<MenuHotKeyItem> actions;
    menuhotkeys::apply(*table, items, actions);
    EXPECT_TRUE(items[0].shortcut.isEmpty());
}

// load gives a result that tests false in three cases: a missing file, a root other than
// MenuShorCut, and text that is not XML.
TEST(MenuHotKeys, MissingFileOrOtherRootDoesNothing) {
    test::TempHome home;
    EXPECT_FALSE(menuhotkeys::load(home.file(QStringLiteral("none.xml"))));
    home.write(QStringLiteral("other.xml"),
               "<?xml version=\"1.0\"?><Other><enum menuname=\"a\" hotkeys=\"F1\"/></Other>");
    EXPECT_FALSE(menuhotkeys::load(home.file(QStringLiteral("other.xml"))));
    home.write(QStringLiteral("junk.xml"), "not xml at all");
    EXPECT_FALSE(menuhotkeys::load(home.file(QStringLiteral("junk.xml"))));
}

// A failed LoadMenuHotKeys leaves items as they were. After ClearShortCuts, a load restores the
// saved shortcut both to the item and to the action with the same name.
TEST(MenuHotKeys, ToolKitFormsSaveLoadAndClear) {
    test::TempHome home;
    const QString path = home.file(QStringLiteral("menuhotkeycfg.xml"));
    QList<MenuHotKeyItem> items = {{QStringLiteral("闪电下单"), QStringLiteral("Ctrl+Shift+F2")}};
    QList<MenuHotKeyItem> actions = {{QStringLiteral("闪电下单"), QString()}};
    EXPECT_FALSE(TToolKit::LoadMenuHotKeys(items, actions, path));  // missing: nothing changes
    EXPECT_EQ(items[0].shortcut, QStringLiteral("Ctrl+Shift+F2"));
    ASSERT_TRUE(TToolKit::SaveMenuHotKeys(items, path));
    TToolKit::ClearShortCuts(items, actions);
    EXPECT_TRUE(items[0].shortcut.isEmpty());
    ASSERT_TRUE(TToolKit::LoadMenuHotKeys(items, actions, path));
    EXPECT_EQ(items[0].shortcut, QStringLiteral("Ctrl+Shift+F2"));
    EXPECT_EQ(actions[0].shortcut, QStringLiteral("Ctrl+Shift+F2"));
}
