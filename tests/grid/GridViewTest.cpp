// The grid widget (offscreen): moving a column, sorting by header clicks,
// colours, and an in-place push that keeps the selection.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QCoreApplication>
#include <QKeyEvent>
#include <climits>

#include "GridTestData.h"
#include "grid/GridSet.h"
#include "grid/ui/GridExport.h"
#include "grid/ui/GridView.h"
#include "support/TempHome.h"

using namespace pravex;
using namespace pravex::grid;
namespace td = pravex::grid::testdata;

namespace {

// The store holds three orders. Order 1 is rb2501, status '2', buy-open 3 at 3500. Order 2 is
// au2506, status '2', sell-open 1 at 600. Order 3 is cu2506, status '8', buy-close 2 at 70000. The
// Entrust model is filled before the view attaches, and the view is shown so that header sizes and
// hidden sections take effect.
struct ViewFixture : ::testing::Test {
    test::TempHome home;
    data::TBasicInfo_Impl store;
    TGridSet grids{store, home.path() + QStringLiteral("/123456")};
    TGridView view;

    void SetUp() override {
        store.UpdateOrderInfo(data::OrderSource::Order, td::order(1, "rb2501", '2', '1', '1', 3, 3500));
        store.UpdateOrderInfo(data::OrderSource::Order, td::order(2, "au2506", '2', '2', '1', 1, 600));
        store.UpdateOrderInfo(data::OrderSource::Order, td::order(3, "cu2506", '8', '1', '2', 2, 70000));
        grids.RefreshGrid(session::Grid::Orders);
        view.setGridModel(&grids.Entrust());
        view.resize(800, 300);
        view.show();
    }
    // The key of the selected row, or -1 with no selection. The tests compare it with order
    // numbers.
    qint64 selectedKey() {
        const int r = view.selectedRow();
        return r < 0 ? -1 : grids.Entrust().row(r).key;
    }
    // Looks the model column up by name in the layout, so the result does not depend on where the
    // column is shown.
    int logical(const char* name) { return grids.Entrust().layout().logicalByName(QLatin1String(name)); }
};

}  // namespace

TEST_F(ViewFixture, HiddenColumnsAndWidthsFollowTheLayout) {
    QHeaderView* h = view.horizontalHeader();
    EXPECT_TRUE(h->isSectionHidden(logical("Hedge")));
    EXPECT_FALSE(h->isSectionHidden(logical("Status")));
    EXPECT_EQ(h->sectionSize(logical("EntrustNo")), 61);
    EXPECT_TRUE(h->sectionsMovable());
}

TEST_F(ViewFixture, MovingAColumnKeepsItsIdentity) {
    QHeaderView* h = view.horizontalHeader();
    const int status = logical("Status");
    // Moves Status to visual position 0. The layout's logicalAt(0) then names Status, so the
    // header move is written back into the layout.
    h->moveSection(h->visualIndex(status), 0);
    const TGridLayout& l = grids.Entrust().layout();
    EXPECT_EQ(l.column(l.logicalAt(0)).Name, QStringLiteral("Status"));
    // Model columns are untouched: the status is still found by name.
    EXPECT_EQ(grids.Entrust().cellByName(0, QStringLiteral("Status")), QStringLiteral("已成"));
    // Resizing a header section writes the new width into the layout column.
    h->resizeSection(status, 90);
    EXPECT_EQ(l.column(status).Width, 90);
}

// Three clicks on one header cycle the sort. Ascending puts au2506 first, descending puts rb2501
// first, and the third click clears the sort to direction 0. The selected order follows its row
// each time.
TEST_F(ViewFixture, SortCyclesAndSelectionFollowsPushes) {
    QHeaderView* h = view.horizontalHeader();
    const int code = logical("ContractCode");
    view.selectRow(grids.Entrust().findRow(2));
    ASSERT_EQ(selectedKey(), 2);

    emit h->sectionClicked(code);
    EXPECT_TRUE(h->isSortIndicatorShown());
    EXPECT_EQ(h->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(grids.Entrust().cellByName(0, QStringLiteral("ContractCode")), QStringLiteral("au2506"));
    EXPECT_EQ(selectedKey(), 2);  // the selection moved with its row

    emit h->sectionClicked(code);
    EXPECT_EQ(h->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(grids.Entrust().cellByName(0, QStringLiteral("ContractCode")), QStringLiteral("rb2501"));
    EXPECT_EQ(selectedKey(), 2);

    // A push for the selected order changes its row in place.
    const int row = grids.Entrust().findRow(2);
    // The same order 2 now has status '7' and one lot filled, coming from the Real source.
    // RefreshOrderRow rewrites that row where it stands instead of moving it.
    data::OrderUpdate push = td::order(2, "au2506", '7', '2', '1', 1, 600, 1);
    push.fillVolume = 1;
    store.UpdateOrderInfo(data::OrderSource::Real, push);
    grids.RefreshOrderRow(2);
    EXPECT_EQ(grids.Entrust().findRow(2), row);
    EXPECT_EQ(view.model()->index(row, logical("RealAmount")).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(selectedKey(), 2);

    // A refill keeps the sort.
    grids.RefreshGrid(session::Grid::Orders);
    EXPECT_EQ(grids.Entrust().cellByName(0, QStringLiteral("ContractCode")), QStringLiteral("rb2501"));

    emit h->sectionClicked(code);
    EXPECT_FALSE(h->isSortIndicatorShown());
    EXPECT_EQ(grids.Entrust().sortState().direction, 0);
}

// A new order comes on top with the next refill: the selected order, and
// the current row, stay on the same order (a Delete right after must cancel
// the order the trader chose, not the one that slid under the selection).
TEST_F(ViewFixture, SelectionStaysWithItsOrderAcrossARefillWithANewOrder) {
    // Both the current index and the selection are set, because the test checks that each one
    // follows order 2 after the refill.
    view.setCurrentIndex(grids.Entrust().index(grids.Entrust().findRow(2), logical("EntrustNo")));
    view.selectRow(grids.Entrust().findRow(2));
    ASSERT_EQ(selectedKey(), 2);
    const int before = grids.Entrust().findRow(2);
    // Order 4 arrives. After the refill it comes on top, which pushes order 2 down one row.
    store.UpdateOrderInfo(data::OrderSource::Order, td::order(4, "ag2506", '2', '1', '1', 1, 5000));
    grids.RefreshGrid(session::Grid::Orders);
    ASSERT_EQ(grids.Entrust().rowCount(), 4);
    ASSERT_NE(grids.Entrust().findRow(2), before);  // the rows did move
    EXPECT_EQ(selectedKey(), 2);
    EXPECT_EQ(grids.Entrust().row(view.currentIndex().row()).key, 2);
    // Exactly one row stays selected: the old row index is not left selected alongside order 2.
    EXPECT_EQ(view.selectionModel()->selectedRows().size(), 1);
}

TEST_F(ViewFixture, ColourRolesReachThePaintOptions) {
    const QModelIndex bs = view.model()->index(0, logical("EntrustBS"));
    const QString text = bs.data().toString();
    const uint fg = bs.data(TGridModel::ForegroundColorRole).toUInt();
    // Buy rows use maroon and sell rows use green in the side column.
    EXPECT_EQ(fg, text.contains(QStringLiteral("买")) ? kMaroon : kGreen);
    const QModelIndex even = view.model()->index(1, 0);
    // Row index 1 carries kEvenRow as its background, while row 0 has no background value at all.
    EXPECT_EQ(even.data(TGridModel::BackgroundColorRole).toUInt(), kEvenRow);
    EXPECT_FALSE(view.model()->index(0, 0).data(TGridModel::BackgroundColorRole).isValid());
    // The status colour of a traded order (default "ColorAllOver").
    const int traded = grids.Entrust().findRow(3);
    EXPECT_EQ(view.model()->index(traded, logical("Status")).data(TGridModel::ForegroundColorRole).toUInt(), 0x8000u);
}

// The chooser gets the grid's default name and returns a path. An empty path cancels, and a grid
// that is not exportable fails before any write. A path inside a directory that does not exist
// fails the write. The written file gains a .csv extension.
TEST_F(ViewFixture, ExportStepOutcomes) {
    TGridModel& query = grids.QueryEntrust();
    const QString target = home.file(QStringLiteral("orders"));
    EXPECT_EQ(ExportGridData(nullptr, query, false, [&](const QString& def) {
                  EXPECT_EQ(def, QStringLiteral("委托查询"));
                  return target;
              }, false),
              ExportResult::Written);
    EXPECT_FALSE(home.read(QStringLiteral("orders.csv")).isEmpty());
    EXPECT_EQ(ExportGridData(nullptr, query, false, [](const QString&) { return QString(); }, false),
              ExportResult::Cancelled);
    EXPECT_EQ(ExportGridData(nullptr, grids.Entrust(), false, [](const QString&) { return QStringLiteral("x"); }, false),
              ExportResult::NotExportable);
    EXPECT_EQ(ExportGridData(nullptr, query, false,
                             [&](const QString&) { return home.file(QStringLiteral("missing/dir/file")); }, false),
              ExportResult::WriteFailed);
}

// nextPageRequested fires only when a page key is pressed on the last row, which is row 2 of
// three. Down from row 0 fires nothing. The current index is reset before each press because a key
// may move it.
TEST_F(ViewFixture, PageKeysOnTheLastRowAskForTheNextPage) {
    int requests = 0;
    QObject::connect(&view, &TGridView::nextPageRequested, [&] { ++requests; });
    auto press = [&](int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &e);
    };
    view.setCurrentIndex(view.model()->index(0, 0));
    press(Qt::Key_Down);
    EXPECT_EQ(requests, 0);
    view.setCurrentIndex(view.model()->index(2, 0));
    press(Qt::Key_PageDown);
    EXPECT_EQ(requests, 1);
    view.setCurrentIndex(view.model()->index(2, 0));
    press(Qt::Key_PageUp);
    EXPECT_EQ(requests, 2);
}

// The fund grid's profit pairs "marked-to-market/floating": each figure takes
// its own sign's colour, whatever the other figure's sign.
namespace {

// Distinct profit and loss colours are set on the grid set so the test can tell each figure's
// colour apart.
struct FundFigures : ::testing::Test {
    static constexpr WinColor kProfit = 0x0000E0;  // red
    static constexpr WinColor kLoss = 0xE00000;    // blue
    test::TempHome home;
    data::TBasicInfo_Impl store;
    TGridSet grids{store, home.path() + QStringLiteral("/123456")};

    FundFigures() {
        ColorContext colors;
        colors.profitColor = kProfit;
        colors.lossColor = kLoss;
        grids.SetColors(colors);
    }
    // Close profit (marked, floating) and position profit (marked, floating).
    void show(double drop, double dropF, double hold, double holdF) {
        // Builds one fund record and refreshes the fund grid. The ASSERT inside this void helper
        // stops only the helper, not the test.
        data::TFundRecord f = td::zeroed<data::TFundRecord>();
        data::putField(f.MoneyType, "0");
        f.CurrentBalance = 100000;
        f.DropProfit = drop;
        f.DropProfit_F = dropF;
        f.HoldProfit = hold;
        f.HoldProfit_F = holdF;
        ASSERT_TRUE(store.UpdateFund(f));
        grids.RefreshGrid(session::Grid::Funds);
    }
    std::vector<WinColor> figures(int row, int col) {
        // The per-figure colours of a cell. The list is empty for cells that carry no figure pair.
        std::vector<WinColor> out;
        for (const QVariant& v : grids.QueryFund().index(row, col).data(TGridModel::FigureColorsRole).toList())
            out.push_back(v.toUInt());
        return out;
    }
};

}  // namespace

TEST_F(FundFigures, EachFigureTakesItsOwnSignsColour) {
    const WinColor P = kProfit, L = kLoss;
    struct Case {
        double drop, dropF, hold, holdF;
        std::vector<WinColor> close, position, total;  // rows 0, 1, 2 of the fourth column
    };
    // Row 2 takes the sum of rows 0 and 1, figure by figure. In the first case 21 + (-11) = 10
    // gives P and -22 + 12 = -10 gives L, so {P, L}. In the last case 1 - 3 = -2 gives L and 2 + 4
    // = 6 gives P, so {L, P}. Zero takes the profit colour.
    const Case cases[] = {
        {21, -22, -11, 12, {P, L}, {L, P}, {P, L}},
        {-5, -6, -7, -8, {L, L}, {L, L}, {L, L}},
        {0, 0, 0, 0, {P, P}, {P, P}, {P, P}},
        {1, 2, -3, 4, {P, P}, {L, P}, {L, P}},
    };
    for (const Case& c : cases) {
        show(c.drop, c.dropF, c.hold, c.holdF);
        const QString at = grids.QueryFund().cell(0, 3) + u' ' + grids.QueryFund().cell(1, 3);
        EXPECT_EQ(figures(0, 3), c.close) << at.toStdString();
        EXPECT_EQ(figures(1, 3), c.position) << at.toStdString();
        EXPECT_EQ(figures(2, 3), c.total) << at.toStdString();
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(grids.QueryFund().index(row, 3).data(TGridModel::BackgroundColorRole).toUInt(), kWhite);
    }
    // Single figures keep their one colour; labels have none.
    show(-1, 1, 1, 1);
    struct Single {
        int row, col;
    };
    // Rows 3 and 4 of the fourth column hold single figures, and the other cells are labels; none
    // of them gets a figure-colour list.
    for (const Single& s : {Single{3, 3}, Single{4, 3}, Single{0, 1}, Single{0, 2}, Single{1, 5}})
        EXPECT_TRUE(figures(s.row, s.col).empty()) << s.row << "," << s.col;
}

TEST_F(FundFigures, PaintedFigureByFigure) {
    // Row 0 then shows a loss figure followed by a profit figure, which lets the left-to-right
    // order be checked in pixels.
    show(-1234.5, 6789, 0, 0);  // row 0: "-1,234.50/6,789.00"
    TGridView view;
    view.setGridModel(&grids.QueryFund());
    view.resize(900, 200);
    view.show();
    const QRect cell = view.visualRect(grids.QueryFund().index(0, 3));
    ASSERT_TRUE(cell.isValid());
    const QImage image = view.viewport()->grab(cell).toImage();
    // Columns holding ink of each colour: the loss figure wholly left of the
    // profit figure, a dark "/" between them, the pair near the right edge.
    auto dominant = [](QColor c, int channel) {
        // A channel dominates when it is above 120 and beats each of the other two by more than
        // 80. In QColor terms, channel 2 is blue for loss and channel 0 is red for profit.
        const int v[3] = {c.red(), c.green(), c.blue()};
        return v[channel] > 120 && v[channel] > v[(channel + 1) % 3] + 80 && v[channel] > v[(channel + 2) % 3] + 80;
    };
    int lossMin = INT_MAX, lossMax = -1, profitMin = INT_MAX, profitMax = -1, darkBetween = 0, inkRight = -1;
    // Records the x-extent of each figure colour, and the rightmost pixel with any ink at all
    // (lightness below 200).
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (dominant(c, 2)) lossMin = std::min(lossMin, x), lossMax = std::max(lossMax, x);
            if (dominant(c, 0)) profitMin = std::min(profitMin, x), profitMax = std::max(profitMax, x);
            if (c.lightness() < 200) inkRight = std::max(inkRight, x);
        }
    // Only the gap between the two figures is scanned: dark pixels there that are neither colour
    // count as the separator.
    for (int x = lossMax + 1; x < profitMin; ++x)
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c.lightness() < 120 && !dominant(c, 0) && !dominant(c, 2)) ++darkBetween;
        }
    ASSERT_GE(lossMax, 0) << "no loss-coloured figure";
    ASSERT_GE(profitMax, 0) << "no profit-coloured figure";
    EXPECT_LT(lossMax, profitMin);
    EXPECT_GT(darkBetween, 0) << "no black separator";
    EXPECT_EQ(inkRight, profitMax);
    // The rightmost ink must fall within a few pixels of the cell's right edge.
    EXPECT_GE(inkRight, image.width() - 1 - 3 - 4);  // right-aligned near the edge
    // The top-left corner and the bottom middle stay background white, so no colour is painted
    // behind the figures.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() - 1), QColor(Qt::white));
}
