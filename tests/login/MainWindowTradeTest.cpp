// The trade pages and the order panel of the logged-in main window, against
// the local-simulation site: the grids fill from the after-login queries, the
// order panel is in place and the grid layouts are kept at close.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QTabWidget>

#include "grid/GridSet.h"
#include "grid/GridStyleFile.h"
#include "grid/ui/GridView.h"
#include "login/LoginFakes.h"
#include "orders/ui/EntrustInputPanel.h"
#include "support/mainwindow/MainWindowHarness.h"

using namespace pravex;
using namespace pravex::login::test;

TEST(MainWindowTrade, GridsFillAfterLoginAndThePanelAndLayoutsAreInPlace) {
    pravex::test::MainWindowHarness h;
    h.open();
    app::TfrmMain& main = *h.main;
    app::LoginWiring& wiring = *h.wiring;
    ASSERT_TRUE(h.logIn());
    const QString userDir = main.Session.UserDir;

    // The trade pages show the grid views over the grid set's models.
    app::TradeGrids& grids = wiring.Grids();
    ASSERT_TRUE(grids.Attached());
    grid::TGridSet& set = *grids.Set();
    const std::pair<int, grid::TGridModel*> pages[] = {{app::kPageOrders, &set.Entrust()},
                                                       {app::kPageOrders, &set.QueryHoldF()},
                                                       {app::kPageQueryOrders, &set.QueryEntrust()},
                                                       {app::kPageTrades, &set.QueryBusin()},
                                                       {app::kPageFunds, &set.QueryFund()},
                                                       {app::kPageHolds, &set.QueryHold()},
                                                       {app::kPageFundJournal, &set.QueryCurrent()}};
    for (const auto& [page, model] : pages) {
        grid::TGridView* view = grids.ViewOf(model->layout().gridName());
        ASSERT_NE(view, nullptr) << page;
        EXPECT_EQ(view->gridModel(), model) << page;
        EXPECT_TRUE(main.pcTrade->widget(page) == view || main.pcTrade->widget(page)->isAncestorOf(view)) << page;
    }
    ASSERT_TRUE(WaitFor([&] { return set.QueryFund().rowCount() > 0; }, 10000)) << "no fund row";

    // The order panel sits in pnlEntrustInput.
    ASSERT_NE(wiring.Orders(), nullptr);
    orders::ui::TEntrustInputPanel* panel = wiring.Orders()->Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), static_cast<QWidget*>(main.pnlEntrustInput));

    QCoreApplication::processEvents();
    pravex::test::snapshot(main, "main-window.png");

    // A column dragged in the order grid ...
    set.Entrust().layout().moveColumn(0, 1);
    const std::vector<int> movedOrder = set.Entrust().layout().order();
    // ... is kept: closing saves the layouts in the account folder.
    h.wiring.reset();
    grid::TGridLayout reread = grid::TGridLayout::fromDesign(QStringLiteral("AdvGridEntrust"));
    ASSERT_TRUE(grid::ApplyGridStyle(reread, userDir, {}));
    EXPECT_EQ(reread.order(), movedOrder);
}
