// Layout files of the grids: creation from the design, reading back,
// column order, hidden columns and the CommFiled / English rules.
#include <gtest/gtest.h>

#include <QFile>

#include "base/Gbk.h"
#include "base/IniFile.h"
#include "grid/GridColor.h"
#include "grid/GridStyleFile.h"
#include "support/TempHome.h"

using namespace pravex;
using namespace pravex::grid;

namespace {

// Each test gets a fresh temporary home whose user folder is 123456. file() maps a grid name to
// its style file there.
struct LayoutFixture : ::testing::Test {
    test::TempHome home;
    QString userDir() const { return home.path() + QStringLiteral("/123456"); }
    QString file(const QString& grid) const { return styleFilePath(userDir(), grid); }
    // Walks visual positions through logicalAt, so names come back in on-screen order with hidden
    // columns skipped.
    static std::vector<QString> shownNames(const TGridLayout& l) {
        std::vector<QString> names;
        for (int v = 0; v < l.columnCount(); ++v)
            if (l.column(l.logicalAt(v)).visible()) names.push_back(l.column(l.logicalAt(v)).Name);
        return names;
    }
};

}  // namespace

// The AdvGrid prefix is dropped from the file name. A grid name containing ".." or an empty user
// folder yields an empty path instead of a file.
TEST_F(LayoutFixture, PathDropsPrefixAndRefusesOddNames) {
    EXPECT_TRUE(file(QStringLiteral("AdvGridQueryHold")).endsWith(QStringLiteral("/123456/style/QueryHold.ini")));
    EXPECT_TRUE(styleFilePath(userDir(), QStringLiteral("../AdvGridX")).isEmpty());
    EXPECT_TRUE(styleFilePath(QString(), QStringLiteral("AdvGridQueryHold")).isEmpty());
}

// When the style file is missing, ApplyGridStyle writes it from the design, with each column's
// designed width and visual index. The layout then shows 8 columns with the designed row heights.
TEST_F(LayoutFixture, MissingFileIsCreatedFromDesign) {
    TGridLayout l = TGridLayout::fromDesign(QStringLiteral("AdvGridEntrust"));
    ASSERT_TRUE(ApplyGridStyle(l, userDir(), {}));
    ASSERT_TRUE(QFile::exists(file(QStringLiteral("AdvGridEntrust"))));
    IniFile ini(file(QStringLiteral("AdvGridEntrust")));
    EXPECT_EQ(ini.readInteger(QStringLiteral("EntrustNo"), QStringLiteral("Width"), -1), 61);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Status"), QStringLiteral("Index"), -1), 2);
    // Designed hidden columns are written with width 0 and no position.
    EXPECT_EQ(ini.readInteger(QStringLiteral("Hedge"), QStringLiteral("Width"), -1), 0);
    EXPECT_FALSE(ini.valueExists(QStringLiteral("Hedge"), QStringLiteral("Index")));
    EXPECT_EQ(ini.readString(QStringLiteral("Common"), QStringLiteral("HeaderFont")), QStringLiteral("Tahoma"));
    EXPECT_EQ(shownNames(l).size(), 8u);
    EXPECT_EQ(l.common().RowHeight, 19);
    EXPECT_EQ(l.common().HeaderRowHeight, 21);
}

TEST_F(LayoutFixture, ReorderSurvivesSaveAndReload) {
    TGridLayout l = TGridLayout::fromDesign(QStringLiteral("AdvGridQueryHold"));
    ASSERT_TRUE(ApplyGridStyle(l, userDir(), {}));
    // Moving BailFee to visual position 0 shifts the columns that were in front of it one place
    // right, so ContractCode and EntrustBS follow it after the reload.
    l.moveColumn(l.visualIndex(l.logicalByName(QStringLiteral("BailFee"))), 0);
    l.column(l.logicalByName(QStringLiteral("ContractCode"))).Width = 120;
    ASSERT_TRUE(SaveGridStyle(l, userDir()));

    TGridLayout again = TGridLayout::fromDesign(QStringLiteral("AdvGridQueryHold"));
    ASSERT_TRUE(ApplyGridStyle(again, userDir(), {}));
    const auto names = shownNames(again);
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], QStringLiteral("BailFee"));
    EXPECT_EQ(names[1], QStringLiteral("ContractCode"));
    EXPECT_EQ(names[2], QStringLiteral("EntrustBS"));
    EXPECT_EQ(again.column(again.logicalByName(QStringLiteral("ContractCode"))).Width, 120);
    // The column keeps its identity: tag 7 is still the margin.
    EXPECT_EQ(again.column(again.logicalByName(QStringLiteral("BailFee"))).Tag, 7);
}

// Section and key names are matched without regard to case, and the file is read as GBK. The
// colour value starting with $ and the cl name both resolve to numbers.
TEST_F(LayoutFixture, HandWrittenFileWithLowerCaseKeysGbkAndColours) {
    const QByteArray text = toGbk(QStringLiteral(
        "[common]\r\nfont=宋体\r\nfontsize=12\r\nFontColor=$000000FF\r\nBgColor=clGradientInactiveCaption\r\n"
        "[EntrustNo]\r\nwidth=70\r\nindex=1\r\n[ContractCode]\r\nWIDTH=50\r\nINDEX=0\r\n"));
    home.write(QStringLiteral("123456/style/Entrust.ini"), text);
    TGridLayout l = TGridLayout::fromDesign(QStringLiteral("AdvGridEntrust"));
    ASSERT_TRUE(ApplyGridStyle(l, userDir(), {}));
    const auto names = shownNames(l);
    // In a file that exists, a column without its own section is hidden, and Index orders the ones
    // that remain: ContractCode (0) before EntrustNo (1).
    ASSERT_EQ(names.size(), 2u);  // every other column lacks its section: hidden
    EXPECT_EQ(names[0], QStringLiteral("ContractCode"));
    EXPECT_EQ(names[1], QStringLiteral("EntrustNo"));
    const TGridColumn& c = l.column(l.logicalByName(QStringLiteral("EntrustNo")));
    EXPECT_EQ(c.Width, 70);
    EXPECT_EQ(c.Font.name, QStringLiteral("宋体"));
    EXPECT_EQ(c.Font.size, 12);
    EXPECT_EQ(colorFromText(c.Font.color, 0), 0x0000FFu);
    EXPECT_EQ(colorFromText(c.Color, 0), kGradientInactiveCaption);
    // The row height follows the font size: 12 + 10 = 22.
    EXPECT_EQ(l.common().RowHeight, 12 + 10);
}

TEST_F(LayoutFixture, DeletingTheFileRestoresTheDesign) {
    home.write(QStringLiteral("123456/style/Entrust.ini"), "[EntrustNo]\r\nWidth=70\r\n");
    TGridLayout l = TGridLayout::fromDesign(QStringLiteral("AdvGridEntrust"));
    ApplyGridStyle(l, userDir(), {});
    EXPECT_EQ(shownNames(l).size(), 1u);
    // Once the file is gone, the next apply writes it again from the design, so all 8 designed
    // columns come back.
    QFile::remove(file(QStringLiteral("AdvGridEntrust")));
    TGridLayout fresh = TGridLayout::fromDesign(QStringLiteral("AdvGridEntrust"));
    ApplyGridStyle(fresh, userDir(), {});
    EXPECT_EQ(shownNames(fresh).size(), 8u);
}

TEST_F(LayoutFixture, CommissionColumnNeedsFlagOne) {
    // The options are the commission flags and the English switch. FareFee shows only when the
    // flag is 1.
    for (std::uint32_t flags : {0u, 1u}) {
        TGridLayout l = TGridLayout::fromDesign(QStringLiteral("AdvGridQueryBusin"));
        ASSERT_TRUE(ApplyGridStyle(l, userDir(), {flags, false}));
        const auto names = shownNames(l);
        const bool shown = std::find(names.begin(), names.end(), QStringLiteral("FareFee")) != names.end();
        EXPECT_EQ(shown, flags == 1u) << flags;
    }
    // The file written with flag 1 lists the column; without the flag it stays hidden.
    TGridLayout l = TGridLayout::fromDesign(QStringLiteral("AdvGridQueryBusin"));
    ApplyGridStyle(l, userDir(), {0, false});
    EXPECT_FALSE(l.column(l.logicalByName(QStringLiteral("FareFee"))).visible());
}

TEST_F(LayoutFixture, EnglishModeHidesColumnsWithoutForgettingThem) {
    TGridLayout l = TGridLayout::fromDesign(QStringLiteral("AdvGridQueryHold"));
    ASSERT_TRUE(ApplyGridStyle(l, userDir(), {0, true}));
    // English mode hides these columns only in the layout in memory. Saving keeps them in the
    // file, so the Chinese layout read from the same file still shows them.
    for (const char* n : {"ExchType", "FutuAccount", "ProfitPoint"})
        EXPECT_FALSE(l.column(l.logicalByName(QLatin1String(n))).visible()) << n;
    EXPECT_TRUE(l.column(l.logicalByName(QStringLiteral("ContractCode"))).visible());
    ASSERT_TRUE(SaveGridStyle(l, userDir()));
    // The Chinese interface still shows them from the same file.
    TGridLayout zh = TGridLayout::fromDesign(QStringLiteral("AdvGridQueryHold"));
    ApplyGridStyle(zh, userDir(), {0, false});
    EXPECT_TRUE(zh.column(zh.logicalByName(QStringLiteral("ExchType"))).visible());

    TGridLayout entrust = TGridLayout::fromDesign(QStringLiteral("AdvGridQueryEntrust"));
    ApplyGridStyle(entrust, userDir(), {0, true});
    EXPECT_FALSE(entrust.column(entrust.logicalByName(QStringLiteral("WeaveType"))).visible());
}

TEST_F(LayoutFixture, OldOrderQueryFilesGainTheLaterColumns) {
    // This file has sections for only two columns, yet EntrustProperty, WeaveType and ArbitCode
    // still appear, ArbitCode at width 120. This is unlike the rule that hides other columns
    // without a section.
    home.write(QStringLiteral("123456/style/QueryEntrust.ini"),
               "[EntrustNo]\r\nWidth=50\r\nIndex=0\r\n[Status]\r\nWidth=45\r\nIndex=1\r\n");
    TGridLayout l = TGridLayout::fromDesign(QStringLiteral("AdvGridQueryEntrust"));
    ASSERT_TRUE(ApplyGridStyle(l, userDir(), {}));
    const auto names = shownNames(l);
    EXPECT_EQ(names.front(), QStringLiteral("EntrustNo"));
    for (const char* n : {"EntrustProperty", "WeaveType", "ArbitCode"})
        EXPECT_NE(std::find(names.begin(), names.end(), QLatin1String(n)), names.end()) << n;
    EXPECT_EQ(l.column(l.logicalByName(QStringLiteral("ArbitCode"))).Width, 120);
}

TEST(GridLayout, MoveColumnKeepsIdentityAndIgnoresBadPositions) {
    TGridLayout l = TGridLayout::fromDesign(QStringLiteral("AdvGridEntrust"));
    // moveColumn takes two visual positions. Moving 0 to 3 slides ContractCode into position 0,
    // and tags still find the same logical column.
    l.moveColumn(0, 3);
    EXPECT_EQ(l.column(l.logicalAt(3)).Name, QStringLiteral("EntrustNo"));
    EXPECT_EQ(l.column(l.logicalAt(0)).Name, QStringLiteral("ContractCode"));
    EXPECT_EQ(l.logicalByTag(0), l.logicalByName(QStringLiteral("EntrustNo")));
    const auto before = l.order();
    // A negative position or one past the end is ignored and leaves the order as it was. setOrder
    // rejects an order that lists a column twice.
    l.moveColumn(-1, 2);
    l.moveColumn(0, 99);
    EXPECT_EQ(l.order(), before);
    EXPECT_FALSE(l.setOrder({0, 0, 1}));
}

TEST(GridColor, TextsAndNames) {
    EXPECT_EQ(colorFromText(QStringLiteral("$00FFFFFF"), 1), 0xFFFFFFu);
    EXPECT_EQ(colorFromText(QStringLiteral("$000000FF"), 1), 0x0000FFu);
    // clRed gives the same value as $000000FF, so red sits in the low byte. Color names match
    // without regard to case, and unknown text returns the fallback argument.
    EXPECT_EQ(colorFromText(QStringLiteral("clRed"), 1), 0x0000FFu);
    EXPECT_EQ(colorFromText(QStringLiteral("clgradientinactivecaption"), 1), kGradientInactiveCaption);
    EXPECT_EQ(colorFromText(QStringLiteral("nonsense"), 7), 7u);
    // colorText writes the value back as $00 followed by six hex digits, the same form
    // colorFromText reads.
    EXPECT_EQ(colorText(0xF5F5F5), QStringLiteral("$00F5F5F5"));
}
