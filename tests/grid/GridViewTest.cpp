// The grid widget (offscreen): moving a column, sorting by header clicks,
// colours, and an in-place push that keeps the selection.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QCoreApplication>
#include <QKeyEvent>

#include "GridTestData.h"
#include "grid/GridSet.h"
#include "grid/ui/GridExport.h"
#include "grid/ui/GridView.h"
#include "support/TempHome.h"

using namespace pravex;
using namespace pravex::grid;
namespace td = pravex::grid::testdata;

namespace {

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
    qint64 selectedKey() {
        const int r = view.selectedRow();
        return r < 0 ? -1 : grids.Entrust().row(r).key;
    }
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
    h->moveSection(h->visualIndex(status), 0);
    const TGridLayout& l = grids.Entrust().layout();
    EXPECT_EQ(l.column(l.logicalAt(0)).Name, QStringLiteral("Status"));
    // Model columns are untouched: the status is still found by name.
    EXPECT_EQ(grids.Entrust().cellByName(0, QStringLiteral("Status")), QStringLiteral("已成"));
    h->resizeSection(status, 90);
    EXPECT_EQ(l.column(status).Width, 90);
}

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
    view.setCurrentIndex(grids.Entrust().index(grids.Entrust().findRow(2), logical("EntrustNo")));
    view.selectRow(grids.Entrust().findRow(2));
    ASSERT_EQ(selectedKey(), 2);
    const int before = grids.Entrust().findRow(2);
    store.UpdateOrderInfo(data::OrderSource::Order, td::order(4, "ag2506", '2', '1', '1', 1, 5000));
    grids.RefreshGrid(session::Grid::Orders);
    ASSERT_EQ(grids.Entrust().rowCount(), 4);
    ASSERT_NE(grids.Entrust().findRow(2), before);  // the rows did move
    EXPECT_EQ(selectedKey(), 2);
    EXPECT_EQ(grids.Entrust().row(view.currentIndex().row()).key, 2);
    EXPECT_EQ(view.selectionModel()->selectedRows().size(), 1);
}

TEST_F(ViewFixture, ColourRolesReachThePaintOptions) {
    const QModelIndex bs = view.model()->index(0, logical("EntrustBS"));
    const QString text = bs.data().toString();
    const uint fg = bs.data(TGridModel::ForegroundColorRole).toUInt();
    EXPECT_EQ(fg, text.contains(QStringLiteral("买")) ? kMaroon : kGreen);
    const QModelIndex even = view.model()->index(1, 0);
    EXPECT_EQ(even.data(TGridModel::BackgroundColorRole).toUInt(), kEvenRow);
    EXPECT_FALSE(view.model()->index(0, 0).data(TGridModel::BackgroundColorRole).isValid());
    // The status colour of a traded order (default "ColorAllOver").
    const int traded = grids.Entrust().findRow(3);
    EXPECT_EQ(view.model()->index(traded, logical("Status")).data(TGridModel::ForegroundColorRole).toUInt(), 0x8000u);
}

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
