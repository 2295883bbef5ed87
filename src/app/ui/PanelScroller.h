#pragma once
// A scroll area around one panel of the main window: it asks for the panel's
// whole size, so a window with room shows the panel without a scroll bar, yet
// lets a splitter make it lower (the panel then scrolls) instead of the panel's
// minimum height deciding the splitter. It shows and hides with its panel,
// which other parts switch directly. GUI thread.
#include <QScrollArea>

namespace pravex::app {

class PanelScroller final : public QScrollArea {
public:
    PanelScroller(QWidget* panel, QWidget* parent);
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void fitWidth();
};

}  // namespace pravex::app
