/*
 * Checks how the chain's look is stored. LoadChainStyle on a missing file writes it from the
 * design with the given header background, and SaveChainStyle followed by LoadChainStyle returns
 * every field. Edits made straight through IniFile then show which fallbacks a load applies.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "support/TempHome.h"
#include "base/IniFile.h"
#include "options/ChainStyle.h"

namespace pravex::options::test {
namespace {

TEST(ChainStyle, MissingFileIsWrittenFromTheDesign) {
    pravex::test::TempHome home;
    const QString path = ChainStylePath(home.path());
    const ChainStyle s = LoadChainStyle(path, 0x808080);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(s.headerBackground, 0x808080);
    EXPECT_EQ(s.font.name, QStringLiteral("Tahoma"));
    EXPECT_EQ(s.font.size, 9);
    EXPECT_EQ(s.font.color, 65535);
    EXPECT_EQ(s.inTheMoney, 668233);
    EXPECT_EQ(s.outOfTheMoney, 4936534);
    EXPECT_EQ(s.atTheMoney, 2850942);
    EXPECT_EQ(s.strike, 10235045);
    // Each design width is the column's own width from kChainColumns.
    for (int c = 0; c < col::Count; ++c) EXPECT_EQ(s.widths[std::size_t(c)], kChainColumns[std::size_t(c)].width) << c;
    // With the design font size 9, the rule noted further down gives 9 + (0 + 1) * 10 = 19.
    EXPECT_EQ(s.rowHeight(), 19);
    EXPECT_EQ(s.fixedRowHeight(), 21);
}

TEST(ChainStyle, SavedLookReadsBackAndMissingKeysTakeDefaults) {
    pravex::test::TempHome home;
    const QString path = ChainStylePath(home.path());
    ChainStyle s = ChainStyle::Design(0x111111);
    s.bgColor = 0x202020;
    s.headerFont = {QStringLiteral("Arial"), 12, 0x0000FF, 1, 0};
    s.font = {QStringLiteral("Courier"), 18, 0x00FF00, 2, 134};
    s.headerBackground = 0x303030;
    s.inTheMoney = 1, s.outOfTheMoney = 2, s.atTheMoney = 3, s.strike = 4;
    s.widths[col::CLastPrice] = 90;
    s.widths[col::PBusinessAmount] = 33;
    ASSERT_TRUE(SaveChainStyle(path, s));
    // The header background must come from the file, not from the fallback of 0 given here.
    const ChainStyle back = LoadChainStyle(path, 0);
    EXPECT_EQ(back.bgColor, s.bgColor);
    EXPECT_EQ(back.headerFont.name, QStringLiteral("Arial"));
    EXPECT_EQ(back.headerFont.size, 12);
    EXPECT_EQ(back.headerFont.color, 0x0000FF);
    EXPECT_EQ(back.headerFont.style, 1);
    EXPECT_EQ(back.headerFont.charSet, 0);
    EXPECT_EQ(back.font.name, QStringLiteral("Courier"));
    EXPECT_EQ(back.font.size, 18);
    EXPECT_EQ(back.font.color, 0x00FF00);
    EXPECT_EQ(back.font.style, 2);
    EXPECT_EQ(back.headerBackground, 0x303030);
    EXPECT_EQ(back.inTheMoney, 1);
    EXPECT_EQ(back.outOfTheMoney, 2);
    EXPECT_EQ(back.atTheMoney, 3);
    EXPECT_EQ(back.strike, 4);
    EXPECT_EQ(back.widths, s.widths);
    EXPECT_EQ(back.rowHeight(), 38);  // 18 + (18 div 17 + 1) * 10
    // The row height is also written to the file, under the Common section's RowHight key as
    // spelled.
    EXPECT_EQ(IniFile(path).readInteger(QStringLiteral("Common"), QStringLiteral("RowHight"), 0), 38);

    // A section without its width takes 64; hidden columns stay hidden whatever the file says.
    IniFile ini(path);
    ini.reload();
    // Removing the whole CBuyPrice section leaves that column without a width, so it takes 64.
    ASSERT_TRUE(ini.eraseSection(QStringLiteral("CBuyPrice")));
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("CCode"), QStringLiteral("Width"), 80));
    // With the key gone, the header background takes the 0x454545 passed to the next load.
    ASSERT_TRUE(ini.deleteKey(QStringLiteral("Common"), QStringLiteral("HeaderBackGround")));
    const ChainStyle edited = LoadChainStyle(path, 0x454545);
    EXPECT_EQ(edited.widths[col::CBuyPrice], 64);
    EXPECT_EQ(edited.widths[col::CCode], 0);
    EXPECT_EQ(edited.headerBackground, 0x454545);
}

}  // namespace
}  // namespace pravex::options::test
