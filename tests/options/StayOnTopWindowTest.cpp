// "总在最前" in the logged-in main window: the item of the settings menu, of
// the quote boards' menu and of the profit bar's menu each switch the main
// window's stay-on-top state, all three show it, and the two look dialogs
// (a grid's and the option chain's) open on top exactly while it is on.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "app/ui/GridStyleWiring.h"
#include "app/ui/OptionChainWiring.h"
#include "app/ui/ProfitWiring.h"
#include "app/ui/QuoteArea.h"
#include "grid/ui/TfrmGridStyleConfig.h"
#include "login/LoginFakes.h"
#include "options/ui/TfrmTQuote.h"
#include "options/ui/TfrmTStyleConfig.h"
#include "profit/ui/ufrmRealPL.h"
#include "support/mainwindow/MainWindowHarness.h"

using namespace pravex;
using namespace pravex::login::test;

namespace {

class StayOnTopWindow : public ::testing::Test, protected pravex::test::MainWindowHarness {
protected:
    void SetUp() override {
        open();
        ASSERT_TRUE(logIn());
    }
    void TearDown() override { close(); }

    QList<QAction*> items() const { return main->findChildren<QAction*>(QStringLiteral("mniStayOnTop")); }

    // Whether each look dialog came up on top (it is closed at once).
    bool gridDialogOnTop() {
        bool onTop = false;
        wiring->GridStyle()->OnStyleDialog = [&](grid::TfrmGridStyleConfig& d) {
            onTop = d.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            d.btnCancel->click();
        };
        EXPECT_FALSE(wiring->GridStyle()->OpenStyleConfig(QStringLiteral("AdvGridQueryBusin")));
        return onTop;
    }
    bool chainDialogOnTop() {
        bool onTop = false;
        options::ui::TfrmTQuote* chain = wiring->OptionChain()->Chain();
        chain->OnStyleDialog = [&](options::ui::TfrmTStyleConfig& d) {
            onTop = d.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            d.reject();
        };
        chain->mniStyleConfigClick();
        return onTop;
    }
};

TEST_F(StayOnTopWindow, EveryItemSwitchesItAndTheLookDialogsFollow) {
    ASSERT_NE(wiring->GridStyle(), nullptr);
    ASSERT_NE(wiring->OptionChain(), nullptr);
    ASSERT_TRUE(main->isVisible());
    struct Case {
        const char* item;
        QAction* action;
    };
    QMenu* boards = wiring->Quotes()->PriceConfigMenu(quotes::kBoardF1);
    profit::ui::TfrmRealPL* bar = wiring->Profit().Bar();
    ASSERT_NE(bar, nullptr);
    const Case cases[] = {{"settings menu", main->mniStayOnTop},
                          {"quote boards' menu", boards->findChild<QAction*>(QStringLiteral("mniStayOnTop"))},
                          {"profit bar's menu", bar->mniStayOnTop}};
    ASSERT_EQ(items().size(), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_NE(c.action, nullptr);
        ASSERT_TRUE(items().contains(c.action));
        ASSERT_FALSE(main->StayOnTop());
        EXPECT_FALSE(gridDialogOnTop());
        EXPECT_FALSE(chainDialogOnTop());

        c.action->trigger();
        EXPECT_TRUE(main->StayOnTop());
        EXPECT_TRUE(main->isVisible()) << "switching keeps the window on screen";
        for (QAction* other : items()) EXPECT_TRUE(other->isChecked()) << other->parent()->objectName().toStdString();
        EXPECT_TRUE(gridDialogOnTop());
        EXPECT_TRUE(chainDialogOnTop());

        c.action->trigger();
        EXPECT_FALSE(main->StayOnTop());
        for (QAction* other : items()) EXPECT_FALSE(other->isChecked());
    }
}

}  // namespace
