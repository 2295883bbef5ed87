/*
 * Covers the self-select lists: where a new line is inserted by category, adding and deleting
 * codes and held positions, combination lines, GBK list files, and the editor that moves contracts
 * between the available and selected lists. Lines are pipe-separated with the code first. Normal
 * lines end with an exchange such as F3, and option lines add a strike, a type digit and the
 * underlying month. Tests compare plain QStringLists, so the order each function produces is what
 * is checked.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "support/TempHome.h"
#include "base/Gbk.h"
#include "quotes/CategoryInsert.h"
#include "quotes/SelfSelectList.h"

using namespace pravex;
using namespace pravex::quotes;

namespace {

struct InsertCase {
    const char* what;
    QStringList list;
    const char* entry;
    qsizetype at;
};

TEST(CategoryInsert, Table) {
    const QStringList futures = {"SR605|白糖|F1", "rb2601|螺纹|F3", "rb2605|螺纹|F3", "rb2610|螺纹|F3", "cu2605|铜|F3"};
    const QStringList options = {"m2609|豆粕|F2",
                                 "m2609-C-3000|豆粕看涨|3000|1|m2609|F2",
                                 "m2609-C-3100|豆粕看涨|3100|1|m2609|F2",
                                 "m2609-P-3000|豆粕看跌|3000|2|m2609|F2",
                                 "m2701-C-3000|豆粕看涨|3000|1|m2701|F2",
                                 "cu2605|铜|F3"};
    // Futures: rb2603 falls between rb2601 and rb2605 at 2, an equal month rb2605 also goes to 2,
    // rb2612 follows the last rb line at 4, rb2501 precedes rb2601 at 1, and a code with no
    // category in the list goes to the end at 5. Options: C-3050 sits between strikes 3000 and
    // 3100 at 2, and m2605 precedes the m2609 block at 1.
    const InsertCase cases[] = {
        {"futures month in order", futures, "rb2603|螺纹|F3", 2},
        {"same month goes before it", futures, "rb2605|螺纹|F3", 2},
        {"last month of the block goes after it", futures, "rb2612|螺纹|F3", 4},
        {"unknown category is appended", futures, "ag2606|白银|F3", 5},
        {"first of its block", futures, "rb2501|螺纹|F3", 1},
        {"other code length only: before the next category", {"SR605|白糖|F1", "rb2605-C-3000|x|3000|1|rb2605|F3", "cu2605|铜|F3"},
         "rb2605|螺纹|F3", 2},
        {"option by strike within a month", options, "m2609-C-3050|豆粕看涨|3050|1|m2609|F2", 2},
        {"option before the first later month", options, "m2609-C-3200|豆粕看涨|3200|1|m2609|F2", 4},
        {"put after the last put", options, "m2609-P-3100|豆粕看跌|3100|2|m2609|F2", 4},
        {"earlier underlying month first", options, "m2605-C-3000|豆粕看涨|3000|1|m2605|F2", 1},
    };
    for (const InsertCase& c : cases) EXPECT_EQ(CategoryInsertPosition(c.list, QString::fromUtf8(c.entry)), c.at) << c.what;
}

TEST(CategoryInsert, UntickedOrEmptyAppends) {
    QStringList l = {"rb2610|螺纹|F3"};
    // With ordering off the entry is appended and its index, 1, is returned; an empty list takes
    // the entry at 0.
    EXPECT_EQ(InsertEntry(l, "rb2601|螺纹|F3", false), 1);
    QStringList empty;
    EXPECT_EQ(InsertEntry(empty, "rb2601|螺纹|F3", true), 0);
    EXPECT_EQ(InsertEntry(l, "rb2605|螺纹|F3", true), 0);
}

TEST(SelfSelectList, AddDeleteAndHoldsWithoutDuplicates) {
    QStringList lines = {"rb2605|螺纹钢|F3", "cu2605|沪铜"};
    // Duplicates are found by the code in the first field, so a different name makes no
    // difference.
    EXPECT_FALSE(AddToSelect(lines, "rb2605", "x"));
    EXPECT_TRUE(AddToSelect(lines, "ag2606", QStringLiteral("白银")));
    EXPECT_EQ(lines.last(), QStringLiteral("ag2606|白银"));
    // Positions: rb2605 long and short, an unknown contract, a new one.
    const std::vector<HoldCode> holds = {
        {"rb2605", QStringLiteral("螺纹钢")}, {"zz000", ""}, {"m2609", QStringLiteral("豆粕")},
        {"rb2605", QStringLiteral("螺纹钢")}, {"m2609", QStringLiteral("豆粕")}};
    // Of the five holds only m2609 is added: rb2605 is already listed, repeated holds are not
    // added twice, and zz000, which has an empty name, is not added.
    EXPECT_EQ(AddHoldsToSelect(lines, holds), 1);
    EXPECT_EQ(lines.size(), 4);
    lines.append("cu2605|again");
    EXPECT_TRUE(DeleteFromSelect(lines, "cu2605"));
    EXPECT_EQ(lines.count("cu2605|again"), 1);  // only the first match goes
    EXPECT_FALSE(DeleteFromSelect(lines, "none"));
}

TEST(SelfSelectList, CombinationLines) {
    // The exchange is read even when the code has a space prefix; with extra fields, F4 is found
    // although it is neither the second nor the last field.
    EXPECT_EQ(ParseCombLine("SP a2605&a2609|F2").exchange, "F2");
    const CombEntry e = ParseCombLine("IF2606&IF2609|x|y|z|w|v|F4|tail");
    EXPECT_EQ(e.code, "IF2606&IF2609");
    EXPECT_EQ(e.exchange, "F4");
    // Two lines with code a&b on different exchanges count once, so duplicates are judged by code
    // alone.
    EXPECT_EQ(ParseCombList({"a&b|F2", "a&b|F3", "c&d|F1"}).size(), 2u);
}

TEST(SelfSelectList, FileRoundTripInGbk) {
    pravex::test::TempHome home;
    const QString path = ListFilePath(home.path(), ListMode::Normal);
    EXPECT_TRUE(ReadListFile(path).isEmpty());  // missing file: empty list
    const QStringList lines = {QStringLiteral("rb2605|螺纹钢|F3"), QStringLiteral("cu2605|沪铜")};
    ASSERT_TRUE(WriteListFile(path, lines));
    EXPECT_EQ(ReadListFile(path), lines);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file bytes hold the GBK encoding of the name, not its UTF-8 form.
    EXPECT_TRUE(f.readAll().contains(toGbk(QStringLiteral("螺纹钢"))));
    EXPECT_TRUE(path.endsWith("SelectPriceCode.ini"));
    EXPECT_TRUE(ListFilePath(home.path(), ListMode::Combination).endsWith("SelectArbiPriceCode.ini"));
    EXPECT_TRUE(ListFilePath(home.path(), ListMode::Option).endsWith("SelectOpionCode.ini"));
}

}  // namespace

#include "QuoteFixtures.h"
#include "quotes/SelfSelectEditor.h"

namespace {

using pravex::quotes::test::MakeContract;

TEST(SelfSelectEditor, MovesAndWarnings) {
    SelfSelectEditor ed(ListMode::Normal, {MakeContract("F3", "rb2610", "螺纹"), MakeContract("F3", "rb2601", "螺纹"),
                                           MakeContract("F1", "SR605", "白糖")});
    ed.setExchange(3);
    EXPECT_EQ(ed.available(), QStringList({QStringLiteral("rb2610|螺纹"), QStringLiteral("rb2601|螺纹")}));
    int sel = -1;
    // With sel at -1 nothing is chosen, so MoveRight returns a warning instead of moving anything.
    EXPECT_EQ(ed.MoveRight(sel), QStringLiteral("请选择合约！"));
    ed.setByCategory(true);
    sel = 0;
    // After a move, sel keeps the same index, which now points at the next contract, and it
    // becomes -1 once the list is empty.
    EXPECT_TRUE(ed.MoveRight(sel).isEmpty());
    EXPECT_EQ(sel, 0);
    EXPECT_TRUE(ed.MoveRight(sel).isEmpty());
    EXPECT_EQ(sel, -1);
    // By category the earlier month goes first.
    EXPECT_EQ(ed.working(), QStringList({QStringLiteral("rb2601|螺纹|F3"), QStringLiteral("rb2610|螺纹|F3")}));
    EXPECT_TRUE(ed.available().isEmpty());
    sel = 0;
    EXPECT_EQ(ed.MoveUp(sel), QStringLiteral("该条记录已经是第一条记录！"));
    sel = 1;
    EXPECT_EQ(ed.MoveDown(sel), QStringLiteral("该条记录已经是最后一条记录！"));
    EXPECT_TRUE(ed.MoveUp(sel).isEmpty());
    EXPECT_EQ(sel, 0);
    // Moving row 1 up swapped the two lines, so rb2610 is first again.
    EXPECT_EQ(FirstField(ed.working()[0]), "rb2610");
    // An index past the end of the list is rejected with a warning.
    sel = 5;
    EXPECT_EQ(ed.MoveDown(sel), QStringLiteral("请先选择一条合约记录！"));
    sel = 0;
    EXPECT_TRUE(ed.MoveLeft(sel).isEmpty());
    EXPECT_EQ(ed.available().size(), 1);
    EXPECT_EQ(ed.selectedDisplay(), QStringList({QStringLiteral("rb2601|螺纹")}));
    ed.MoveAllLeft();
    EXPECT_EQ(ed.available().size(), 2);
}

TEST(SelfSelectEditor, CombinationModeUsesExchangeFiles) {
    // The loader maps an exchange number to that exchange's combination codes; here only exchange
    // 2 has any.
    SelfSelectEditor ed(ListMode::Combination, {}, [](int n) {
        return n == 2 ? QStringList{"SP a2605&a2609", "SP m2605&m2609"} : QStringList{};
    });
    EXPECT_EQ(ed.caption(), QStringLiteral("自选组合行情设置"));
    ed.setWorking({"SP a2605&a2609|F2"});
    ed.setExchange(2);
    // Codes already in the working list, matched without their exchange suffix, are left out of
    // the available list.
    EXPECT_EQ(ed.available(), QStringList{"SP m2605&m2609"});
    ed.MoveAllRight();
    EXPECT_EQ(ed.working().last(), "SP m2605&m2609|F2");
    ed.addF4Candidates({"IF2606&IF2609"});
    ed.setExchange(4);
    int sel = 0;
    ed.MoveRight(sel);
    EXPECT_EQ(ed.working().last(), "IF2606&IF2609");  // no exchange suffix on the financial exchange
}

}  // namespace
