// The quote boards in the grid style window's logic, without widgets: a
// board's layout is its model's columns, and what the window previews is
// what OK writes into the board's layout file and the next start reads.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "base/Clock.h"
#include "base/IniFile.h"
#include "grid/GridStyleConfig.h"
#include "grid/GridStyleFile.h"
#include "quotes/QuoteColumns.h"
#include "quotes/ui/BoardLayouts.h"
#include "quotes/ui/QuoteBoardModel.h"
#include "support/TempHome.h"
#include "QuoteFixtures.h"

using namespace pravex;
using namespace pravex::quotes;

namespace {

// The layout and the model address a column by the same index: a mismatch
// would size, hide and colour the wrong columns.
TEST(BoardLayouts, EachBoardsLayoutIsItsModelsColumns) {
    pravex::quotes::test::FakeStore store;
    FakeClock clock;
    TRCPriceGrid grid(store, clock);
    for (int b = 0; b < kBoardCount; ++b) {
        SCOPED_TRACE(GridNameOfBoard(b).toStdString());
        const grid::TGridLayout l = ui::BoardDesignLayout(b);
        const ui::QuoteBoardModel model(grid, b);
        EXPECT_EQ(l.gridName(), GridNameOfBoard(b));
        ASSERT_EQ(l.columnCount(), model.columnCount());
        for (int c = 0; c < l.columnCount(); ++c) {
            EXPECT_EQ(l.column(c).Name, model.column(c).name);
            EXPECT_EQ(l.column(c).Width, model.column(c).width) << "hidden in the design: 0";
        }
    }
}

int logicalOf(const grid::TGridLayout& l, const char* name) { return l.logicalByName(QLatin1String(name)); }
int itemOf(const grid::TGridStyleConfig& logic, const char* name) {
    for (std::size_t i = 0; i < logic.fields().size(); ++i)
        if (logic.fields()[i].name == QLatin1String(name)) return int(i);
    return -1;
}

// The window over a board: a shown column unticked, a hidden one ticked,
// both fonts and both backgrounds chosen. The preview shows exactly what a
// fresh start reads back after OK; after Cancel the start reads the board
// as it was.
TEST(BoardLayouts, ThePreviewIsWhatOkStoresAndTheNextStartReads) {
    struct Case {
        int board;
        const char* untick;
        const char* tick;  // hidden in the design
        bool ok;
    };
    const Case cases[] = {
        {kBoardF2, "RealAmount", "UpLimitPrice", true},
        {kBoardSelect, "CodeName", "preClosePrice", true},
        {kBoardOption, "UnRealAmount", "DownLimitPrice", true},
        {kBoardArbit, "TotalBuyAmount", nullptr, true},
        {kBoardF3, "RealAmount", "UpLimitPrice", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(GridNameOfBoard(c.board).toStdString() + (c.ok ? " OK" : " Cancel"));
        pravex::test::TempHome home;
        const QString dir = home.path() + QStringLiteral("/100001");
        grid::TGridLayout board = ui::BoardDesignLayout(c.board);
        ASSERT_TRUE(grid::ApplyGridStyle(board, dir, {}));  // the first start writes the design
        board.moveColumn(3, 0);                                // a column dragged to the front
        const grid::TGridLayout before = board;

        grid::TGridStyleConfig logic(board, {dir});
        ASSERT_TRUE(logic.Open().isEmpty());
        ASSERT_EQ(logic.fields().size(), std::size_t(board.columnCount())) << "every board column is listed";
        ASSERT_GE(itemOf(logic, c.untick), 0);
        EXPECT_TRUE(logic.SetChecked(itemOf(logic, c.untick), false));
        if (c.tick) {
            ASSERT_GE(itemOf(logic, c.tick), 0);
            EXPECT_FALSE(logic.fields()[std::size_t(itemOf(logic, c.tick))].checked) << "hidden now";
            EXPECT_TRUE(logic.SetChecked(itemOf(logic, c.tick), true));
        }
        logic.choice().cellFont = grid::GridFont{QStringLiteral("Courier"), 14, QStringLiteral("$0000FFFF"), 1, 134};
        logic.choice().headerFont = grid::GridFont{QStringLiteral("Courier"), 11, QStringLiteral("$00FF0000"), 2, 134};
        logic.choice().background = 0x203040;
        logic.choice().headerBackground = 0x405060;
        const grid::TGridLayout preview = logic.Preview();
        EXPECT_EQ(preview.column(logicalOf(preview, c.untick)).Width, 0);
        if (c.tick) EXPECT_EQ(preview.column(logicalOf(preview, c.tick)).Width, 64);
        EXPECT_EQ(preview.order(), before.order()) << "the window moves no column";
        if (c.ok) ASSERT_TRUE(logic.Ok());

        grid::TGridLayout next = ui::BoardDesignLayout(c.board);
        ASSERT_TRUE(grid::ApplyGridStyle(next, dir, {}));
        const grid::TGridLayout& expected = c.ok ? preview : before;
        EXPECT_EQ(next.order(), expected.order());
        EXPECT_EQ(next.common(), expected.common());
        for (int l = 0; l < next.columnCount(); ++l) {
            SCOPED_TRACE(next.column(l).Name.toStdString());
            EXPECT_EQ(next.column(l).Width, expected.column(l).Width);
            EXPECT_EQ(next.column(l).Font, expected.column(l).Font);
            EXPECT_EQ(next.column(l).HeaderFont, expected.column(l).HeaderFont);
            EXPECT_EQ(next.column(l).Color, expected.column(l).Color);
        }
    }
}

}  // namespace
