// The trade pages and the order panel of the logged-in main window, against
// the local-simulation site: the grids fill from the after-login queries, the
// order panel is in place and the grid layouts are kept at close.
#include <gtest/gtest.h>

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/ShutdownRoutine.h"
#include "app/ui/LoginWiring.h"
#include "app/ui/ufrmMain.h"
#include "data/BasicInfoImpl.h"
#include "grid/GridSet.h"
#include "grid/GridStyleFile.h"
#include "grid/ui/GridView.h"
#include "login/LoginFakes.h"
#include "orders/ui/EntrustInputPanel.h"
#include "session/login/ui/TPasswordEdit.h"
#include "session/login/ui/ufrmLogin.h"

using namespace pravex;
using namespace pravex::login::test;

namespace {

struct NoProcess final : app::IProcessControl {
    bool StartAgain() override { return false; }
    void Exit(int) override {}
};

// Saves a picture of the widget when PRAVEX_SCREENSHOT_DIR is set (Xvfb runs).
void snapshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("PRAVEX_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name));
}

}  // namespace

TEST(MainWindowTrade, GridsFillAfterLoginAndThePanelAndLayoutsAreInPlace) {
    pravex::test::TempHome home;
    auto config = MakeConfig(home, {QStringLiteral("本地模拟#Local simulation;embedded;0;LoginSvr;")},
                             QStringLiteral("UseConfirmCode=1"));
    app::ShutdownRoutine shutdown(std::make_unique<NoProcess>());
    app::MainFormDeps deps;
    deps.config = config.get();
    deps.shutdown = &shutdown;
    deps.homeDir = home.path();
    deps.useTray = false;
    deps.translate = false;
    data::TBasicInfo_Impl store;
    app::TfrmMain main(deps);
    QString userDir;
    std::vector<int> movedOrder;
    {
        app::LoginWiring wiring(main, *config, store, home.path());
        bool ready = false;
        wiring.OnReady = [&] { ready = true; };
        wiring.OnLoginDialog = [&](login::TfrmLogin& dialog) {
            QTimer::singleShot(50, &dialog, [&dialog] {
                dialog.edtFundAccount->setText(QStringLiteral("100001"));
                dialog.edtClientKey->setText(QStringLiteral("demo100001"));
                dialog.edtPicPass->setText(dialog.Logic().CurrentCode());
                dialog.btnLogin->click();
            });
        };
        main.resize(1024, 700);
        main.show();
        ASSERT_TRUE(WaitFor([&] { return ready; }, 30000));
        userDir = main.Session.UserDir;

        // The trade pages show the grid views over the grid set's models.
        app::TradeGrids& grids = wiring.Grids();
        ASSERT_TRUE(grids.Attached());
        grid::TGridSet& set = *grids.Set();
        const std::pair<int, grid::TGridModel*> pages[] = {
            {0, &set.Entrust()}, {1, &set.QueryBusin()}, {2, &set.QueryHold()}, {3, &set.QueryFund()}};
        for (const auto& [page, model] : pages) {
            auto* view = qobject_cast<grid::TGridView*>(main.pcTrade->widget(page));
            ASSERT_NE(view, nullptr) << page;
            EXPECT_EQ(view->gridModel(), model) << page;
        }
        ASSERT_TRUE(WaitFor([&] { return set.QueryFund().rowCount() > 0; }, 10000)) << "no fund row";

        // The order panel sits in pnlEntrustInput.
        ASSERT_NE(wiring.Orders(), nullptr);
        orders::ui::TEntrustInputPanel* panel = wiring.Orders()->Panel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->parentWidget(), static_cast<QWidget*>(main.pnlEntrustInput));

        QCoreApplication::processEvents();
        snapshot(main, "main-window.png");

        // A column dragged in the order grid ...
        set.Entrust().layout().moveColumn(0, 1);
        movedOrder = set.Entrust().layout().order();
    }
    // ... is kept: closing saves the layouts in the account folder.
    grid::TGridLayout reread = grid::TGridLayout::fromDesign(QStringLiteral("AdvGridEntrust"));
    ASSERT_TRUE(grid::ApplyGridStyle(reread, userDir, {}));
    EXPECT_EQ(reread.order(), movedOrder);
}
