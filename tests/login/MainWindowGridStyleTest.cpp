// "外观自定义" in the logged-in main window against the local-simulation
// counter: colours change on screen at once, and only what OK stored comes
// back after a restart.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include "base/IniFile.h"
#include "config/StatusColors.h"
#include "app/ui/GridStyleWiring.h"
#include "app/ui/QuoteArea.h"
#include "grid/GridSet.h"
#include "grid/ui/GridView.h"
#include "grid/ui/TfrmGridStyleConfig.h"
#include "i18n/Translation.h"
#include "login/LoginFakes.h"
#include "quotes/QuoteColumns.h"
#include "quotes/ui/QuoteBoardsWidget.h"
#include "support/mainwindow/MainWindowHarness.h"

using namespace pravex;
using namespace pravex::login::test;

namespace {

const QColor kChosen(200, 30, 40);
constexpr int kTraded = 9;  // "已成" among the status colours

QColor baseOf(app::LoginWiring& wiring, const char* grid) {
    return wiring.Grids().ViewOf(QLatin1String(grid))->palette().color(QPalette::Base);
}

// Picks the background colour (and the colour of traded orders on the order
// grids), then presses OK or Cancel through the window's menu item.
void restyle(app::LoginWiring& wiring, const char* grid, bool ok) {
    app::GridStyleWiring* style = wiring.GridStyle();
    ASSERT_NE(style, nullptr);
    style->Choosers.color = [](const QColor&, QWidget*) { return std::optional<QColor>(kChosen); };
    style->OnStyleDialog = [ok](grid::TfrmGridStyleConfig& d) {
        d.btn2->click();
        if (d.CbbEntrustStatusColor->count() > 0) {
            d.CbbEntrustStatusColor->setCurrentIndex(kTraded);
            d.pnlDemoStatusClick();
            // The status box as the Status item shows it, for the pictures.
            for (int i = 0; i < d.chklstFiledSelect->count(); ++i)
                if (d.chklstFiledSelect->item(i)->text() == GetTransInfo(QStringLiteral("状态")))
                    emit d.chklstFiledSelect->itemClicked(d.chklstFiledSelect->item(i));
            d.show();
            test::snapshot(d, "grid-style-window.png");
        }
        (ok ? d.btnOK : d.btnCancel)->click();
    };
    grid::TGridView* view = wiring.Grids().ViewOf(QLatin1String(grid));
    ASSERT_NE(view, nullptr);
    QAction* item = view->findChild<QAction*>(QStringLiteral("MenuStyleConfig"));
    ASSERT_NE(item, nullptr) << grid;
    item->trigger();
}

// The foreground of the status cell of a traded order, invalid when none shows.
QVariant tradedStatusColor(grid::TGridModel& m) {
    const int status = m.layout().logicalByName(QStringLiteral("Status"));
    for (int r = 0; r < m.rowCount(); ++r)
        if (m.cell(r, status) == GetTransInfo(QStringLiteral("已成")))
            return m.data(m.index(r, status), grid::TGridModel::ForegroundColorRole);
    return {};
}

}  // namespace

TEST(MainWindowGridStyle, ColoursChangeLiveAndOnlyOkSurvivesARestart) {
    test::MainWindowHarness h;
    h.useStillCounter();
    h.open();
    ASSERT_TRUE(h.logIn());
    ASSERT_NE(h.buyOneLot(), nullptr);
    grid::TGridModel& orders = h.wiring->Grids().Set()->Entrust();
    ASSERT_TRUE(WaitFor([&] { return tradedStatusColor(orders).isValid(); }, 10000));
    const QColor before = baseOf(*h.wiring, "AdvGridQueryBusin");
    ASSERT_NE(before, kChosen);

    restyle(*h.wiring, "AdvGridQueryHold", true);
    EXPECT_EQ(baseOf(*h.wiring, "AdvGridQueryHold"), kChosen);
    restyle(*h.wiring, "AdvGridQueryBusin", false);
    EXPECT_EQ(baseOf(*h.wiring, "AdvGridQueryBusin"), before);
    // Cancel on the order grid: the traded colour shows until the program ends.
    restyle(*h.wiring, "AdvGridEntrust", false);
    EXPECT_EQ(tradedStatusColor(orders).toUInt(), grid::winColor(kChosen));
    const QString myTrade = h.home.file(test::MainWindowHarness::kAccount + QStringLiteral("/MyTrade.ini"));
    EXPECT_FALSE(IniFile(myTrade).sectionExists(QLatin1String(kStatusColorSection)));

    // A restart over the account's files.
    h.close();
    test::MainWindowHarness again;
    again.useStillCounter();
    const QString account = h.home.file(test::MainWindowHarness::kAccount);
    for (QDirIterator it(account, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        const QString relative = path.mid(h.home.path().size() + 1);
        again.options.files.emplace_back(relative, h.home.read(relative));
    }
    again.open();
    ASSERT_TRUE(again.logIn());
    EXPECT_EQ(baseOf(*again.wiring, "AdvGridQueryHold"), kChosen);
    EXPECT_EQ(baseOf(*again.wiring, "AdvGridQueryBusin"), before);

    // OK on the order grid stores the colour.
    ASSERT_NE(again.buyOneLot(), nullptr);
    grid::TGridModel& orders2 = again.wiring->Grids().Set()->Entrust();
    ASSERT_TRUE(WaitFor([&] { return tradedStatusColor(orders2).isValid(); }, 10000));
    EXPECT_NE(tradedStatusColor(orders2).toUInt(), grid::winColor(kChosen));
    restyle(*again.wiring, "AdvGridEntrust", true);
    EXPECT_EQ(tradedStatusColor(orders2).toUInt(), grid::winColor(kChosen));
    EXPECT_EQ(readStatusColors(IniFile(again.home.file(test::MainWindowHarness::kAccount + QStringLiteral("/MyTrade.ini"))))
                  [kTraded],
              std::int32_t(grid::winColor(kChosen)));
}

// The boards' "外观自定义": OK switches grid lines and flashing on every
// board at once and stores them; Cancel changes nothing.
TEST(MainWindowGridStyle, BoardSwitchesTakeEffectOnOk) {
    test::MainWindowHarness h;
    h.useStillCounter();
    h.open();
    ASSERT_TRUE(h.logIn());
    app::QuoteArea* area = h.wiring->Quotes();
    ASSERT_NE(area, nullptr);
    quotes::ui::QuoteBoardsWidget* boards = area->Boards();
    QMenu* menu = area->PriceConfigMenu(quotes::kBoardF2);
    QAction* item = menu->findChild<QAction*>(QStringLiteral("NStyleConfig"));
    ASSERT_NE(item, nullptr);
    const QString myTrade = h.home.file(test::MainWindowHarness::kAccount + QStringLiteral("/MyTrade.ini"));
    // Lines on, flashing off: the defaults.
    ASSERT_TRUE(boards->view(quotes::kBoardF2)->showGrid());
    ASSERT_FALSE(boards->flashTimerActive());

    struct Case {
        const char* what;
        bool lines, flash, ok;
        bool linesAfter, flashAfter;
    };
    const Case cases[] = {
        {"lines off, flashing on, cancelled", false, true, false, true, false},
        {"lines off, flashing on", false, true, true, false, true},
        {"lines on, flashing off", true, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boards->setCurrentIndex(quotes::PageOfBoard(quotes::kBoardF2));
        bool shown = false;
        h.wiring->GridStyle()->OnStyleDialog = [&](grid::TfrmGridStyleConfig& d) {
            shown = !d.chkUseHQGrid->isHidden();
            d.chkUseHQGrid->setChecked(c.lines);
            d.chkUseHQFlash->setChecked(c.flash);
            (c.ok ? d.btnOK : d.btnCancel)->click();
        };
        item->trigger();
        EXPECT_TRUE(shown);
        for (int b = 0; b < quotes::kBoardCount; ++b)
            EXPECT_EQ(boards->view(b)->showGrid(), c.linesAfter) << "board " << b;
        EXPECT_EQ(boards->flashTimerActive(), c.flashAfter);
        const IniFile ini(myTrade);
        EXPECT_EQ(ini.readBool(QStringLiteral("PriceLink"), QStringLiteral("UseQuotationNet"), true), c.linesAfter);
        EXPECT_EQ(ini.readBool(QStringLiteral("PriceLink"), QStringLiteral("UseHQFlash"), false), c.flashAfter);
    }
}
