// The grid style window's widgets over its logic, with the font and colour
// choosers replaced.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "grid/GridStyleFile.h"
#include "grid/ui/GridView.h"
#include "grid/ui/TfrmGridStyleConfig.h"
#include "support/TempHome.h"

using namespace pravex;
using namespace pravex::grid;

namespace {

// Each test gets a temporary home with the user directory "7" under it. The choosers never open a
// dialog: they return nextFont or nextColor at once, so a button click applies a known value.
struct StyleDialogFixture : ::testing::Test {
    test::TempHome home;
    QString userDir() const { return home.path() + QStringLiteral("/7"); }
    QColor nextColor{0x11, 0x22, 0x33};
    QFont nextFont{QStringLiteral("Courier"), 14};
    StyleChoosers choosers() {
        StyleChoosers c;
        // The lambdas capture this and read the fields at call time. Changing nextFont or
        // nextColor before a click therefore changes what that click applies, and the fixture must
        // outlive the dialog.
        c.font = [this](const QFont&, QWidget*) { return std::optional<QFont>(nextFont); };
        c.color = [this](const QColor&, QWidget*) { return std::optional<QColor>(nextColor); };
        return c;
    }
    // Linear search of the logic's field list by name. Returns -1 when no field has that name,
    // which callers assert against.
    static int rowOf(const TGridStyleConfig& logic, const QString& name) {
        for (int i = 0; i < int(logic.fields().size()); ++i)
            if (logic.fields()[std::size_t(i)].name == name) return i;
        return -1;
    }
};

TEST_F(StyleDialogFixture, ControlsFollowTheGrid) {
    struct Case {
        const char* grid;
        bool switches;      // the two board boxes shown
        bool selectedRow;   // the selected-row button shown
        int statusItems;    // entries of the status box
    };
    const Case cases[] = {
        {"AdvGridPrice_SH", true, false, 0},
        {"AdvGridEntrust", false, true, kStatusColorCount},
        {"AdvGridQueryHold", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        const QString grid = QLatin1String(c.grid);
        // Quote board grids are built from their name with an empty field list; every other grid
        // comes from its design layout.
        const TGridLayout l = isQuoteBoardGrid(grid) ? TGridLayout(grid, {}) : TGridLayout::fromDesign(grid);
        TGridStyleConfig logic(l, {userDir()});
        // Open must report no error, which is an empty string, before the dialog is built on top
        // of it.
        ASSERT_TRUE(logic.Open().isEmpty());
        TfrmGridStyleConfig dialog(logic, choosers());
        // Fill copies the logic's state into the widgets, so every check below depends on it
        // running first.
        dialog.Fill();
        EXPECT_EQ(dialog.chkUseHQGrid->isVisibleTo(&dialog), c.switches);
        EXPECT_EQ(dialog.chkUseHQFlash->isVisibleTo(&dialog), c.switches);
        EXPECT_EQ(dialog.btnSelRowColor->isVisibleTo(&dialog), c.selectedRow);
        // Only the entrust grid gets kStatusColorCount status entries. In all three cases the box
        // starts hidden until the Status field is clicked.
        EXPECT_EQ(dialog.CbbEntrustStatusColor->count(), c.statusItems);
        EXPECT_FALSE(dialog.CbbEntrustStatusColor->isVisibleTo(&dialog));
        ASSERT_EQ(dialog.chklstFiledSelect->count(), int(logic.fields().size()));
        // Each list item is enabled exactly when its field is enabled in the logic, row for row.
        for (int i = 0; i < dialog.chklstFiledSelect->count(); ++i)
            EXPECT_EQ(dialog.chklstFiledSelect->item(i)->flags().testFlag(Qt::ItemIsEnabled),
                      logic.fields()[std::size_t(i)].enabled);
    }
}

TEST_F(StyleDialogFixture, ChoosersChangeSamplesAndStatusColourAtOnce) {
    const TGridLayout l = TGridLayout::fromDesign(QStringLiteral("AdvGridQueryEntrust"));
    StatusColors live = defaultStatusColors();
    TGridStyleConfig::Context ctx{userDir()};
    ctx.statusColorsChanged = [&](const StatusColors& colors) { live = colors; };
    TGridStyleConfig logic(l, ctx);
    ASSERT_TRUE(logic.Open().isEmpty());
    TfrmGridStyleConfig dialog(logic, choosers());
    dialog.Fill();

    dialog.btnFont->click();
    EXPECT_EQ(logic.choice().cellFont.name, nextFont.family());
    EXPECT_EQ(logic.choice().cellFont.size, 14);
    EXPECT_EQ(dialog.pnlDemo->font().pointSize(), 14);
    dialog.btn1->click();
    EXPECT_EQ(logic.choice().headerBackground, winColor(nextColor));
    EXPECT_EQ(dialog.pnlDemoHeader->palette().color(QPalette::Window), nextColor);

    // The status box shows for the Status item only.
    const int status = rowOf(logic, QStringLiteral("Status"));
    ASSERT_GE(status, 0);
    // The signal is emitted directly to stand in for a mouse click, with no widget geometry
    // involved.
    emit dialog.chklstFiledSelect->itemClicked(dialog.chklstFiledSelect->item(status));
    EXPECT_TRUE(dialog.CbbEntrustStatusColor->isVisibleTo(&dialog));
    // Clicks any other row: row 1 when Status sits at row 0, otherwise row 0.
    emit dialog.chklstFiledSelect->itemClicked(dialog.chklstFiledSelect->item(status == 0 ? 1 : 0));
    EXPECT_FALSE(dialog.CbbEntrustStatusColor->isVisibleTo(&dialog));

    // Entry 9 is chosen, then the sample click runs the colour chooser. The new array reaches live
    // through the statusChangedcallback, with the colour stored as winColor converted to int32.
    dialog.CbbEntrustStatusColor->setCurrentIndex(9);
    dialog.pnlDemoStatusClick();
    EXPECT_EQ(live[9], std::int32_t(winColor(nextColor)));
    EXPECT_EQ(dialog.pnlDemoStatus->palette().color(QPalette::WindowText), nextColor);

    // Unticking through the list reaches the logic.
    dialog.chklstFiledSelect->item(0)->setCheckState(Qt::Unchecked);
    // Changing the check state on the widget alone is enough to untick the first field in the
    // logic.
    EXPECT_FALSE(logic.fields().front().checked);
}

}  // namespace
