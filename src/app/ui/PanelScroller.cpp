/*
 * Wraps one panel in a frameless scroll area that scrolls only vertically. Its size hint asks for
 * the panel's whole size, and an event filter on the panel copies the panel's show and hide onto
 * the scroller and fits the minimum width again whenever the panel's layout changes.
 */
#include "app/ui/PanelScroller.h"

#include <QEvent>
#include <QScrollBar>

namespace pravex::app {

PanelScroller::PanelScroller(QWidget* panel, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setWidget(panel);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    panel->installEventFilter(this);
    // isHidden reads the panel's own hide flag, so this works before the scroller itself is shown.
    setVisible(!panel->isHidden());
    fitWidth();
}

QSize PanelScroller::sizeHint() const {
    const QWidget* panel = widget();
    // Takes the largest of hint, minimum hint and minimum size, so a panel whose minimum exceeds
    // its hint is still asked for whole.
    return panel ? panel->sizeHint().expandedTo(panel->minimumSizeHint()).expandedTo(panel->minimumSize())
                 : QScrollArea::sizeHint();
}

bool PanelScroller::eventFilter(QObject* watched, QEvent* e) {
    const bool handled = QScrollArea::eventFilter(watched, e);
    if (watched == widget()) {
        switch (e->type()) {
        case QEvent::ShowToParent: setVisible(true); break;
        case QEvent::HideToParent: setVisible(false); break;
        case QEvent::LayoutRequest: fitWidth(); break;
        default: break;
        }
    }
    return handled;
}

void PanelScroller::fitWidth() {
    // The panel keeps its width; only the height scrolls.
    const QWidget* panel = widget();
    if (!panel) return;
    const int width = std::max(panel->minimumSizeHint().width(), panel->minimumWidth());
    // The vertical bar's width is added so the panel need not shrink when the bar appears.
    setMinimumWidth(width + verticalScrollBar()->sizeHint().width());
    updateGeometry();
}

}  // namespace pravex::app
