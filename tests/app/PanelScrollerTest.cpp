// The scroll area around the order panel: a splitter may make it lower than
// the panel (which then scrolls), a window with room shows the whole panel,
// and it shows and hides with the panel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QSplitter>

#include "app/ui/PanelScroller.h"

using pravex::app::PanelScroller;

namespace {

struct Fixture {
    QSplitter split{Qt::Vertical};
    QWidget* above = new QWidget;
    QWidget* panel = new QWidget;
    PanelScroller* scroller = nullptr;
    Fixture() {
        panel->setMinimumSize(240, 500);
        scroller = new PanelScroller(panel, nullptr);
        split.addWidget(above);
        split.addWidget(scroller);
    }
    void show(int height) {
        split.resize(400, height);
        split.show();
        QApplication::processEvents();
    }
};

TEST(PanelScroller, ASplitterMakesItLowerThanItsPanelWhichThenScrolls) {
    Fixture f;
    f.show(600);
    f.split.setSizes({450, 150});
    QApplication::processEvents();
    EXPECT_LE(f.scroller->height(), 160);
    EXPECT_GE(f.panel->height(), 500);
    EXPECT_GT(f.scroller->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(f.scroller->width(), 240) << "the panel keeps its width";
}

TEST(PanelScroller, WithRoomTheWholePanelShows) {
    Fixture f;
    f.show(900);
    EXPECT_GE(f.scroller->sizeHint().height(), 500);
    f.split.setSizes({100, 800});
    QApplication::processEvents();
    EXPECT_EQ(f.scroller->verticalScrollBar()->maximum(), 0);
}

TEST(PanelScroller, ShowsAndHidesWithItsPanel) {
    Fixture f;
    f.show(600);
    ASSERT_TRUE(f.scroller->isVisible());
    f.panel->setVisible(false);
    EXPECT_FALSE(f.scroller->isVisible());
    f.panel->setVisible(true);
    EXPECT_TRUE(f.scroller->isVisible());
    EXPECT_TRUE(f.panel->isVisible());
}

}  // namespace
