#pragma once
// A table view that reports resizes of its viewport, which change the rows
// on screen and so the visible-row subscription.
#include <QTableView>
#include <functional>

namespace pravex::quotes::ui {

class ResizeReportingView : public QTableView {
public:
    std::function<void()> onResize;
    using QTableView::QTableView;

protected:
    void resizeEvent(QResizeEvent* e) override {
        QTableView::resizeEvent(e);
        if (onResize) onResize();
    }
};

}  // namespace pravex::quotes::ui
