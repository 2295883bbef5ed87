// Filling the business grids from the store: paging, filters, trade views,
// positions with subtotals, the fund grid, in-place order updates and CSV.
#include <gtest/gtest.h>

#include <QFile>

#include "GridTestData.h"
#include "base/Gbk.h"
#include "grid/CsvExport.h"
#include "grid/GridSet.h"
#include "profit/ProfitCalculator.h"
#include "support/TempHome.h"

using namespace pravex;
using namespace pravex::grid;
namespace td = pravex::grid::testdata;

namespace {

// Each test gets a fresh temporary home, an empty store and a grid set bound to both, with its
// user folder under the home. r is the set's renderer, so a field set on r changes every later
// fill in the same test.
struct FillFixture : ::testing::Test {
    test::TempHome home;
    data::TBasicInfo_Impl store;
    // Members are built in declaration order, and grids reads store and home.path() when it is
    // constructed, so both must stay declared above it; r likewise needs grids to exist first.
    TGridSet grids{store, home.path() + QStringLiteral("/123456")};
    TRCCommnGrid& r = grids.renderer();

    // Looks a cell up by column name rather than by index, so the checks hold however the layout
    // orders its columns.
    static QString cell(const TGridModel& m, int row, const char* name) {
        return m.cellByName(row, QLatin1String(name));
    }
    // Pushes orders numbered 1 to n, all on rb2501 with status '2'; the paging checks read these
    // numbers back from the EntrustNo column.
    void addOrders(int n) {
        for (int i = 1; i <= n; ++i) store.UpdateOrderInfo(data::OrderSource::Order, td::order(i, "rb2501", '2'));
    }
};

}  // namespace

// 2500 orders against pages of 1000: page p shows the newest p × 1000 orders, capped at the 2500
// that exist.
TEST_F(FillFixture, OrdersPageNewestFirstInBlocksOfAThousand) {
    addOrders(2500);
    struct Case {
        int page;
        int rows;
    };
    // Each case gives the page number and the row count it should produce. For example, page 2
    // shows 2000 rows, from 2500 at the top down to 2500 − 2000 + 1 = 501 at the bottom.
    for (const Case c : {Case{1, 1000}, Case{2, 2000}, Case{3, 2500}}) {
        r.pageCount = c.page;
        r.ShowOrder(grids.Entrust(), grids.QueryEntrust());
        EXPECT_EQ(grids.Entrust().rowCount(), c.rows);
        EXPECT_EQ(grids.QueryEntrust().rowCount(), c.rows);
        EXPECT_EQ(cell(grids.Entrust(), 0, "EntrustNo"), QStringLiteral("2500"));
        EXPECT_EQ(cell(grids.Entrust(), c.rows - 1, "EntrustNo"), QString::number(2500 - c.rows + 1));
    }
    // Back to page 1 (F5): surplus rows go, the index follows.
    r.pageCount = 1;
    // Refilling with a smaller page count must drop the surplus rows and rebuild the number-to-row
    // lookup as well, not just the rows.
    r.ShowOrder(grids.Entrust(), grids.QueryEntrust());
    EXPECT_EQ(grids.Entrust().rowCount(), 1000);
    // findRow maps an entrust number to its row: row 999 holds 2500 − 999 = 1501, and 1500 has
    // fallen off the page.
    EXPECT_EQ(grids.Entrust().findRow(1501), 999);
    EXPECT_EQ(grids.Entrust().findRow(1500), -1);
}

// Eight rb2501 orders take numbers 1 to 8 in the order of the status list ('0' is 1, '6' is 3, '8'
// is 5, 'B' is 7), and the au2506 order is number 9 with status '2'.
TEST_F(FillFixture, OrderFiltersAndTotals) {
    const char statuses[] = {'0', '2', '6', '7', '8', '9', 'B', 'D'};
    int no = 0;
    for (char s : statuses) store.UpdateOrderInfo(data::OrderSource::Order, td::order(++no, "rb2501", s, '1', '1', 3, 3500, 1));
    store.UpdateOrderInfo(data::OrderSource::Order, td::order(++no, "au2506", '2', '2', '1', 5));

    // The cancellable filter narrows only the order grid; the query grid is filled from the same
    // data without it.
    r.filters.showCancellable = true;
    r.ShowOrder(grids.Entrust(), grids.QueryEntrust());
    EXPECT_EQ(grids.Entrust().rowCount(), 5);  // 0, 2, 7, D and the au order
    EXPECT_EQ(grids.QueryEntrust().rowCount(), 9);  // unfiltered fill shows every status

    // The initializer is positional: the first flag (cancellable) is off again, and the next two
    // narrow only the query grid.
    r.filters = {false, true, true, QString()};
    r.ShowOrder(grids.Entrust(), grids.QueryEntrust());
    EXPECT_EQ(grids.Entrust().rowCount(), 9);
    EXPECT_EQ(grids.QueryEntrust().rowCount(), 6);  // not 6, 8 or B
    // Orders 3 and 5 carry statuses '6' and '8', two of the three the query grid drops here.
    EXPECT_EQ(grids.QueryEntrust().findRow(3), -1);
    EXPECT_EQ(grids.QueryEntrust().findRow(5), -1);

    // The last filter field is a contract code, so the query grid keeps only order 9.
    r.filters = {false, false, false, QStringLiteral("au2506")};
    r.ShowOrder(grids.Entrust(), grids.QueryEntrust());
    ASSERT_EQ(grids.QueryEntrust().rowCount(), 1);
    EXPECT_EQ(cell(grids.QueryEntrust(), 0, "EntrustTime"), QStringLiteral("093005"));
    EXPECT_EQ(cell(grids.QueryEntrust(), 0, "EntrustBS"), QStringLiteral(" 卖出"));
    EXPECT_EQ(cell(grids.QueryEntrust(), 0, "Status"), QStringLiteral("已报"));
    // Totals are counted from the rows the grid currently holds, so they follow the filter: one
    // row, with the 5 hands given when order 9 was built.
    const QueryTotals t = TRCCommnGrid::queryTotals(grids.QueryEntrust());
    EXPECT_EQ(t.rows, 1);
    EXPECT_EQ(t.entrustHands, 5);
}

// UpdateGridByRealBack takes the grid, the entrust number, an optional exchange serial, an
// optional filled amount and a status. It returns whether the number was found, and std::nullopt
// leaves that cell as it is.
TEST_F(FillFixture, PushUpdatesOrderRowInPlaceWithPrecedence) {
    addOrders(3);
    r.ShowOrder(grids.Entrust(), grids.QueryEntrust());
    TGridModel& g = grids.QueryEntrust();
    const int row = g.findRow(2);
    ASSERT_GE(row, 0);
    EXPECT_TRUE(r.UpdateGridByRealBack(g, 2, QStringLiteral("X123"), QStringLiteral("1"), '7'));
    EXPECT_EQ(cell(g, row, "Status"), QStringLiteral("部成"));
    EXPECT_EQ(cell(g, row, "RealAmount"), QStringLiteral("1"));
    EXPECT_EQ(cell(g, row, "ConfirnSerial"), QStringLiteral("X123"));
    // A late "已报" does not step back.
    r.UpdateGridByRealBack(g, 2, std::nullopt, std::nullopt, '2');
    EXPECT_EQ(cell(g, row, "Status"), QStringLiteral("部成"));
    r.UpdateGridByRealBack(g, 2, std::nullopt, QStringLiteral("2"), '8');
    EXPECT_EQ(cell(g, row, "Status"), QStringLiteral("已成"));
    r.UpdateGridByRealBack(g, 2, std::nullopt, std::nullopt, '2');
    EXPECT_EQ(cell(g, row, "Status"), QStringLiteral("已成"));
    // The amount from the '8' push survives the later push that passed std::nullopt for it.
    EXPECT_EQ(cell(g, row, "RealAmount"), QStringLiteral("2"));
    // The order grid has no exchange number column to write.
    EXPECT_TRUE(r.UpdateGridByRealBack(grids.Entrust(), 2, QStringLiteral("X123"), std::nullopt, '7'));
    // Entrust number 99 was never added, so no row matches and the call returns false.
    EXPECT_FALSE(r.UpdateGridByRealBack(g, 99, std::nullopt, std::nullopt, '2'));

    std::int64_t highest = 0;
    // Order 2 is filled by now, so only orders 3 and 1 are still cancellable. They come back in
    // row order, which is newest first. The highest number among them is written through the
    // pointer.
    const QStringList cancellable = r.CollectCancellableOrders(g, &highest);
    EXPECT_EQ(cancellable, QStringList({QStringLiteral("3"), QStringLiteral("1")}));
    EXPECT_EQ(highest, 3);
}

// The second and third arguments of td::contract are the tick and the multiplier, as the position
// test's profit-point trace shows. Order 7 gets three rb2501 trades at 10, 11 and 12 with volumes
// 1, 1 and 2; order 8 gets one au2506 trade of 3 at 600.
TEST_F(FillFixture, TradeViews) {
    store.AddFutuContract(td::contract("rb2501", 0.01, 10));
    store.AddTradeInfo(data::TradeSource::Trade, td::trade("1", 7, "rb2501", 10, 1));
    store.AddTradeInfo(data::TradeSource::Trade, td::trade("2", 7, "rb2501", 11, 1));
    store.AddTradeInfo(data::TradeSource::Trade, td::trade("3", 7, "rb2501", 12, 2));
    store.AddTradeInfo(data::TradeSource::Trade, td::trade("4", 8, "au2506", 600, 3, '2', '1', "F5"));
    struct Case {
        TradeView view;
        int rows;
        const char* price0;  // newest group first
        const char* volume0;
        const char* realNo0;
        const char* order0;
    };
    // Each view puts the newest group first, so the au2506 trade leads every view. ByPrice keeps 4
    // rows because all four prices differ. Grouped views leave the trade id empty, and ByPrice and
    // ByContract also show 0 as the entrust number.
    const Case cases[] = {
        {TradeView::Detail, 4, "600.000", "3", "4", "8"},
        {TradeView::ByOrder, 2, "600.000", "3", "", "8"},
        {TradeView::ByPrice, 4, "600.000", "3", "", "0"},
        {TradeView::ByContract, 2, "600.000", "3", "", "0"},
    };
    for (const Case& c : cases) {
        r.tradeView = c.view;
        r.FillBusinessGrid(grids.QueryBusin());
        const TGridModel& g = grids.QueryBusin();
        ASSERT_EQ(g.rowCount(), c.rows) << int(c.view);
        EXPECT_EQ(cell(g, 0, "RealPrice"), QLatin1String(c.price0));
        EXPECT_EQ(cell(g, 0, "RealAmount"), QLatin1String(c.volume0));
        EXPECT_EQ(cell(g, 0, "RealNo"), QLatin1String(c.realNo0));
        EXPECT_EQ(cell(g, 0, "EntrustNo"), QLatin1String(c.order0));
    }
    // A trade's time reads as a clock time and its exchange by name.
    r.tradeView = TradeView::Detail;
    r.FillBusinessGrid(grids.QueryBusin());
    EXPECT_EQ(cell(grids.QueryBusin(), 0, "RealTime"), QStringLiteral("10:15:00"));
    EXPECT_EQ(cell(grids.QueryBusin(), 0, "ExchType"), QStringLiteral("能源"));
    EXPECT_EQ(cell(grids.QueryBusin(), 1, "ExchType"), QStringLiteral("上海"));
    // By order: one row of volume 4 at the average 11.25 with no trade id or time.
    r.tradeView = TradeView::ByOrder;
    r.FillBusinessGrid(grids.QueryBusin());
    const TGridModel& g = grids.QueryBusin();
    EXPECT_EQ(cell(g, 1, "RealAmount"), QStringLiteral("4"));
    EXPECT_EQ(cell(g, 1, "RealPrice"), QStringLiteral("11.25"));
    EXPECT_EQ(cell(g, 1, "RealNo"), QString());
    EXPECT_EQ(cell(g, 1, "RealTime"), QString());
    EXPECT_EQ(cell(g, 1, "FareFee"), QStringLiteral("4.50"));

    // Totals are summed over the grouped rows: the volume is 1 + 1 + 2 + 3 = 7 over 2 rows.
    const TradeTotals t = TRCCommnGrid::tradeTotals(g);
    EXPECT_EQ(t.volume, 7);
    EXPECT_EQ(t.rows, 2);
    EXPECT_EQ(t.exchVolume[2], 4);
    EXPECT_EQ(t.exchRows[4], 1);

    // tradeCode narrows the fill to one contract, which leaves only trade 4.
    r.tradeCode = QStringLiteral("au2506");
    r.tradeView = TradeView::Detail;
    r.FillBusinessGrid(grids.QueryBusin());
    EXPECT_EQ(grids.QueryBusin().rowCount(), 1);
}

// Hold arguments here are code, side, total lots, today's lots, margin and profit, as the subtotal
// sums show. The cu2506 position has zero lots and gets no row, which leaves 3 position rows under
// 2 pinned subtotals.
TEST_F(FillFixture, PositionsWithSubtotalsStayOnTopThroughSorts) {
    store.AddFutuContract(td::contract("rb2501", 1, 10));
    store.AddHoldInfo(td::hold("rb2501", '1', 5, 2, 1000.5, -200));
    store.AddHoldInfo(td::hold("au2506", '1', 3, 1, 2.0, 0.25));
    store.AddHoldInfo(td::hold("ag2506", '2', 4, 4, 50));
    store.AddHoldInfo(td::hold("cu2506", '2', 0, 0, 0));  // closed: not shown
    r.options.showTotals = true;
    TGridModel& g = grids.QueryHold();
    r.FillHoldGrid(g);
    ASSERT_EQ(g.rowCount(), 5);
    EXPECT_EQ(g.pinnedCount(), 2);
    EXPECT_EQ(cell(g, 0, "ContractCode"), QStringLiteral("买持小计"));
    EXPECT_EQ(cell(g, 1, "ContractCode"), QStringLiteral("卖持小计"));
    // Long subtotal: lots 5 + 3 = 8, today's lots 2 + 1 = 3, margin 1000.5 + 2.0 = 1002.50, shown
    // with a thousands separator.
    EXPECT_EQ(cell(g, 0, "TotalHold"), QStringLiteral("8"));
    EXPECT_EQ(cell(g, 0, "TodayOpen"), QStringLiteral("3"));
    EXPECT_EQ(cell(g, 0, "BailFee"), QStringLiteral("1,002.50"));
    EXPECT_EQ(cell(g, 1, "TotalHold"), QStringLiteral("4"));
    EXPECT_EQ(cell(g, 1, "BailFee"), QStringLiteral("50.00"));
    // Profit points: -200 / (5 x 10) / tick 1.
    EXPECT_EQ(cell(g, 2, "ProfitPoint"), QStringLiteral("-4"));
    // No quote has arrived for rb2501, so its latest price shows as a dash. HisOpen is total minus
    // today: 5 − 2 = 3.
    EXPECT_EQ(cell(g, 2, "LastPrice"), QStringLiteral("-"));
    EXPECT_EQ(cell(g, 2, "HisOpen"), QStringLiteral("3"));

    const int codeCol = g.layout().logicalByName(QStringLiteral("ContractCode"));
    // Header clicks cycle ascending, descending and then off. The sort moves only the data rows,
    // and the pinned subtotals stay in rows 0 and 1.
    ASSERT_TRUE(g.clickHeader(codeCol));
    EXPECT_EQ(cell(g, 0, "ContractCode"), QStringLiteral("买持小计"));
    EXPECT_EQ(cell(g, 2, "ContractCode"), QStringLiteral("ag2506"));
    ASSERT_TRUE(g.clickHeader(codeCol));
    EXPECT_EQ(cell(g, 1, "ContractCode"), QStringLiteral("卖持小计"));
    EXPECT_EQ(cell(g, 2, "ContractCode"), QStringLiteral("rb2501"));
    // A refill re-applies the descending sort; subtotals are rebuilt on top.
    r.FillHoldGrid(g);
    EXPECT_EQ(cell(g, 0, "ContractCode"), QStringLiteral("买持小计"));
    EXPECT_EQ(cell(g, 2, "ContractCode"), QStringLiteral("rb2501"));
    EXPECT_EQ(g.pinnedCount(), 2);
    // Off: the order stays until the next fill.
    g.clickHeader(codeCol);
    EXPECT_EQ(g.sortState().direction, 0);
    r.RemoveHoldSubtotals(g);
    EXPECT_EQ(g.rowCount(), 3);
}

// With a single data row a header click is refused: it returns false and the sort state stays off.
TEST_F(FillFixture, HeaderClickNeedsTwoDataRows) {
    addOrders(1);
    r.ShowOrder(grids.Entrust(), grids.QueryEntrust());
    EXPECT_FALSE(grids.Entrust().clickHeader(0));
    EXPECT_EQ(grids.Entrust().sortState().direction, 0);
}

TEST_F(FillFixture, FundGridReadsTheRecordOffsets) {
    // The record is assembled from zeroed raw bytes so that the test can place values at fixed
    // offsets. Every byte left untouched reads as 0.0 in a double field.
    unsigned char raw[sizeof(data::TFundRecord)] = {};
    auto putD = [&raw](std::size_t off, double v) { std::memcpy(raw + off, &v, 8); };
    std::memcpy(raw + 23, "0", 1);
    const std::pair<std::size_t, double> values[] = {
        {40, 1001}, {48, 1002}, {56, 1003}, {64, 1004}, {72, 1005}, {96, 11}, {104, 12}, {112, 1008},
        {120, 2000}, {136, 21}, {144, 22}, {152, 1011}, {160, 500}, {168, 400}, {192, 30}, {200, 100},
        {208, 1015}, {216, 1016}, {280, 1017}, {288, 50},
    };
    for (const auto& [off, v] : values) putD(off, v);
    data::TFundRecord fund;
    // Copying the bytes back needs TFundRecord to be trivially copyable; the buffer and the record
    // have the same size by construction.
    std::memcpy(&fund, raw, sizeof fund);

    r.options.commFlags = 0x030303;  // flags 1 to 3
    TGridModel& g = grids.QueryFund();
    // InitFundGrid writes the labels, which depend on commFlags, and FillFundGrid writes the
    // values. That is why InitFundGrid runs again after the flags change further down.
    r.InitFundGrid(g);
    ASSERT_TRUE(r.FillFundGrid(g, fund));
    struct Cell {
        int col, row;
        const char* text;
    };
    // Each entry lists the column before the row, while g.cell takes the row first.
    const Cell cells[] = {
        {1, 1, "1,008.00"}, {1, 2, "2,000.00"}, {1, 3, "1,001.00"}, {1, 4, "1,002.00"}, {1, 5, "1,950.00"},
        {3, 0, "21.00/22.00"}, {3, 1, "11.00/12.00"}, {3, 2, "32.00/34.00"}, {3, 3, "500.00"}, {3, 4, "1,005.00"},
        {5, 0, "1,015.00"}, {5, 1, "70.00"}, {5, 2, "100.00"}, {5, 3, "30.00"}, {5, 5, "1,011.00"},
        {7, 0, "1,016.00"}, {7, 1, "50.00"}, {7, 2, "1,003.00"}, {7, 3, "1,004.00"}, {7, 4, "1,017.00"},
        {0, 0, "资金风险率"}, {2, 5, "交易所风险率"}, {4, 5, "手续费"},
    };
    for (const Cell& c : cells) EXPECT_EQ(g.cell(c.row, c.col), QString::fromUtf8(c.text)) << c.col << "," << c.row;
    // These two cells are only required to be non-empty; their exact text is not checked.
    EXPECT_FALSE(g.cell(0, 1).isEmpty());
    EXPECT_FALSE(g.cell(5, 3).isEmpty());

    // Another currency leaves the grid as it is.
    data::TFundRecord usd = fund;
    // With a different byte 23, FillFundGrid returns false. Row 2 column 1 still holds the text
    // from the first fill, so the grid was not touched.
    std::memcpy(reinterpret_cast<char*>(&usd) + 23, "1", 1);
    usd.CurrentBalance = 1;
    EXPECT_FALSE(r.FillFundGrid(g, usd));
    EXPECT_EQ(g.cell(2, 1), QStringLiteral("2,000.00"));

    // Without flags 2 and 3 neither label nor value shows.
    r.options.commFlags = 0;
    r.InitFundGrid(g);
    r.FillFundGrid(g, fund);
    EXPECT_TRUE(g.cell(5, 2).isEmpty());
    EXPECT_TRUE(g.cell(5, 3).isEmpty());
    EXPECT_TRUE(g.cell(5, 4).isEmpty());
    EXPECT_TRUE(g.cell(5, 5).isEmpty());
}

TEST_F(FillFixture, CsvLinesAndFile) {
    // The layout is shared between this code and the model, so hiding or moving a column through
    // layout changes what csvLines produces from g.
    auto layout = std::make_shared<TGridLayout>(TGridLayout::fromDesign(QStringLiteral("AdvGridQueryBusin")));
    layout->hideByName(QStringLiteral("FareFee"));
    TGridModel g(layout);
    TGridModel::Row row = g.blankRow();
    row.cells[std::size_t(layout->logicalByName(QStringLiteral("RealNo")))] = QStringLiteral("0012");
    row.cells[std::size_t(layout->logicalByName(QStringLiteral("RealPrice")))] = QStringLiteral("1,234.50");
    row.cells[std::size_t(layout->logicalByName(QStringLiteral("ContractCode")))] = QStringLiteral("a,b");
    g.setRows({row});
    layout->moveColumn(layout->visualIndex(layout->logicalByName(QStringLiteral("RealPrice"))), 0);
    // Columns come out in visual order and hidden columns are left out. The thousands separator is
    // dropped, a value with leading zeros gets a leading apostrophe, an empty cell stays empty, a
    // value containing a comma is quoted, and each line ends with a comma.
    const QStringList lines = csvLines(g);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("成交价格,成交编号,委托号,合约,")));
    EXPECT_FALSE(lines[0].contains(QStringLiteral("手续费")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1234.50,'0012,,\"a,b\",")));
    EXPECT_TRUE(lines[1].endsWith(u','));

    const QString path = home.file(QStringLiteral("out/trades"));
    EXPECT_EQ(writeCsv(g, path), ExportResult::WriteFailed);  // folder missing: a failure, not a cancel
    home.write(QStringLiteral("out/.keep"), "");
    // writeCsv adds the .csv extension to the path it is given, and once the folder exists the
    // write succeeds.
    EXPECT_EQ(writeCsv(g, path), ExportResult::Written);
    const QByteArray bytes = home.read(QStringLiteral("out/trades.csv"));
    // The file is written in GBK with CRLF line ends, and its first line matches the header from
    // csvLines.
    EXPECT_EQ(fromGbk(bytes).split(QStringLiteral("\r\n")).first(), lines[0]);
    // An empty path counts as a cancel, not as a write failure.
    EXPECT_EQ(writeCsv(g, QString()), ExportResult::Cancelled);
}

// The latest price and both profits of a position follow its quotes (the
// counter answered them at its price of the moment); the rest stays as answered.
TEST_F(FillFixture, PositionPriceAndProfitsFollowTheQuotes) {
    store.AddFutuContract(td::contract("rb2501", 1, 10));
    // The long position was answered at 3490 in AnswerValue1. That price is the base for the
    // mark-to-market profit, while the open price is the base for the floating profit.
    data::THoldRecord longs = td::hold("rb2501", '1', 5, 2, 1000.5, -200);  // opened at 3500
    longs.AnswerValue1 = 3490;                                                 // held at 3490
    data::THoldRecord shorts = td::hold("rb2501", '2', 3, 3, 600);
    shorts.AnswerValue1 = 3500;
    store.AddHoldInfo(longs);
    store.AddHoldInfo(shorts);
    store.AddHoldInfo(td::hold("au2506", '1', 2, 2, 80, 12.5));
    TGridModel& g = grids.QueryHold();
    r.FillHoldGrid(g);
    ASSERT_EQ(g.rowCount(), 3);
    // The side cell has a leading space (as in " 卖出" above), so it is trimmed before the
    // comparison.
    auto rowOf = [&](const char* code, const char* side) {
        for (int row = 0; row < g.rowCount(); ++row)
            if (cell(g, row, "ContractCode") == QLatin1String(code) &&
                cell(g, row, "EntrustBS").trimmed() == QString::fromUtf8(side))
                return row;
        return -1;
    };
    ASSERT_GE(rowOf("rb2501", "买入"), 0);
    // Before any quote arrives, the floating profit shows the −200 given when the position was
    // built.
    EXPECT_EQ(cell(g, rowOf("rb2501", "买入"), "HoldProfit_F"), QStringLiteral("-200.00"));

    data::TQuoteRecord q;
    // The quote is stored first, and the Notify call that names the contract is what makes the
    // hold grid refresh that contract's rows.
    data::zeroFill(q);
    data::putField(q.ContractCode, "rb2501");
    q.LastPrice = 3520;
    q.Volume = 7;
    store.UpdateMarketDataInfo(q, false);
    grids.Notify(session::WindowEvent::QuoteUpdated, QByteArray("rb2501"));

    const struct {
        const char* code;
        const char* side;
        const char* last;
        const char* floating;
        const char* markToMarket;
        const char* margin;
    } rows[] = {
        {"rb2501", "买入", "3520", "1,000.00", "1,500.00", "1,000.50"},  // (3520-3500)x5x10, (3520-3490)x5x10
        {"rb2501", "卖出", "3520", "-600.00", "-600.00", "600.00"},
        {"au2506", "买入", "-", "12.50", "0.00", "80.00"},  // no quote: as answered
    };
    // SCOPED_TRACE puts the contract and side into any failure message from this iteration.
    for (const auto& e : rows) {
        SCOPED_TRACE(std::string(e.code) + " " + e.side);
        const int row = rowOf(e.code, e.side);
        ASSERT_GE(row, 0);
        EXPECT_EQ(cell(g, row, "LastPrice"), QLatin1String(e.last));
        EXPECT_EQ(cell(g, row, "HoldProfit_F"), QLatin1String(e.floating));
        EXPECT_EQ(cell(g, row, "HoldProfit"), QLatin1String(e.markToMarket));
        EXPECT_EQ(cell(g, row, "BailFee"), QLatin1String(e.margin));
    }
}

// With the profit bar's calculator the position rows show its figures, which
// the rows alone would get wrong: a push without a last price is valued at the
// settlement, TAS volume is valued at its own price, and the mark-to-market
// profit keeps the answer's distance to the floating one. A quote alone moves
// only the price; the profits move when the calculator has revalued them.
TEST_F(FillFixture, PositionRowsShowTheProfitCalculatorsFigures) {
    store.AddFutuContract(td::contract("rb2501", 1, 10));
    data::THoldRecord longs = td::hold("rb2501", '1', 4, 4, 1000, 0);  // opened at 3500
    // One of the 4 long lots is TAS volume at 3490. ProfitDifference 50 is the gap between the two
    // profits that the calculator keeps.
    longs.tasAmount = 1;
    longs.TasPrice = 3490;
    longs.HoldProfit = 50;
    longs.ProfitDifference = 50;
    data::THoldRecord shorts = td::hold("rb2501", '2', 2, 2, 600, 0);
    store.AddHoldInfo(longs);
    store.AddHoldInfo(shorts);
    profit::ProfitCalculator calc;
    // The calculator gets multiplier and tick from the store's contract. An unknown code returns
    // false with both outputs left unset.
    calc.SetContractLookup([&](const QByteArray& code, int& multiplier, double& tick) {
        const std::optional<data::TContractRecord> c = store.GetFutuContract(code);
        if (!c) return false;
        multiplier = c->Multiplier;
        tick = c->PriceTick;
        return true;
    });
    calc.SetPositions(store.GetHoldList());
    // From here on the renderer reads position profits from calc. It is reset to nullptr at the
    // end because calc is a local that dies before the fixture's grids do.
    r.SetProfits(&calc);
    TGridModel& g = grids.QueryHold();
    r.FillHoldGrid(g);
    ASSERT_EQ(g.rowCount(), 2);
    auto rowOf = [&](const char* side) {
        for (int row = 0; row < g.rowCount(); ++row)
            if (cell(g, row, "EntrustBS").trimmed() == QString::fromUtf8(side)) return row;
        return -1;
    };

    data::TQuoteRecord q;
    data::zeroFill(q);
    data::putField(q.ContractCode, "rb2501");
    q.LastPrice = 0;
    q.SettlementPrice = 3510;
    q.PreSettlementPrice = 3480;
    q.Volume = 7;
    store.UpdateMarketDataInfo(q, false);
    grids.Notify(session::WindowEvent::QuoteUpdated, QByteArray("rb2501"));
    // With LastPrice 0, the settlement price 3510 stands in as the latest price. The profits stay
    // put until the calculator has been asked to revalue.
    EXPECT_EQ(cell(g, rowOf("买入"), "LastPrice"), QStringLiteral("3510"));
    EXPECT_EQ(cell(g, rowOf("买入"), "HoldProfit_F"), QStringLiteral("0.00"));  // not yet revalued

    ASSERT_TRUE(calc.RecalcForQuote("rb2501", 0, 3510, 3480));
    // Revaluing changes only the calculator's figures; UpdateHoldProfits then writes them into the
    // grid rows of that contract.
    grids.UpdateHoldProfits(QStringLiteral("rb2501"));
    const struct {
        const char* side;
        const char* floating;
        const char* markToMarket;
        const char* points;
    } rows[] = {
        // Cost of the 3 lots outside TAS: (4 × 3500 − 3490) / 3 = 3503.33; (3510 − 3503.33) × 3 × 10.
        {"买入", "200.00", "250.00", "5"},
        {"卖出", "-200.00", "-200.00", "-10"},  // (3500 − 3510) × 2 × 10
    };
    for (const auto& e : rows) {
        SCOPED_TRACE(e.side);
        const int row = rowOf(e.side);
        ASSERT_GE(row, 0);
        EXPECT_EQ(cell(g, row, "HoldProfit_F"), QLatin1String(e.floating));
        EXPECT_EQ(cell(g, row, "HoldProfit"), QLatin1String(e.markToMarket));
        EXPECT_EQ(cell(g, row, "ProfitPoint"), QLatin1String(e.points));
        EXPECT_EQ(cell(g, row, "LastPrice"), QStringLiteral("3510"));
    }
    // A refill shows the same figures.
    r.FillHoldGrid(g);
    EXPECT_EQ(cell(g, rowOf("买入"), "HoldProfit_F"), QStringLiteral("200.00"));
    EXPECT_EQ(cell(g, rowOf("卖出"), "HoldProfit"), QStringLiteral("-200.00"));
    r.SetProfits(nullptr);
}
