#pragma once
// The quote tab control: one page per board plus the trade-card page. It
// reports scrolling, resizing and page changes to the quote page, repaints
// once per frame what the boards wrote, runs the flash repaint timer and
// hands clicks and double clicks on.
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <array>
#include <functional>

#include "quotes/QuotePage.h"
#include "quotes/ui/QuoteBoardModel.h"

namespace pravex::quotes::ui {

class QuoteBoardsWidget : public QTabWidget {
    Q_OBJECT
public:
    using DoubleClickHandler = std::function<void(const QString& code, const FillResult& fill)>;

    explicit QuoteBoardsWidget(QuotePage& page, QWidget* parent = nullptr);

    QTableView* view(int board) const { return views_[std::size_t(board)]; }
    QuoteBoardModel* model(int board) const { return models_[std::size_t(board)]; }
    // After a list reload or an exchange fill.
    void reloadBoard(int board);
    // Flashing (its repaint timer runs only while it is on) and the grid
    // lines: maroon lines with UseQuotationNet, none without.
    void setFlash(const FlashSettings& s);
    bool flashTimerActive() const { return flashTimer_.isActive(); }
    void setDoubleClickHandler(DoubleClickHandler h) { onDoubleClick_ = std::move(h); }
    // Runs one frame at once (tests; the frame timer does it otherwise).
    void frame();

signals:
    void quoteClicked(const QString& code);

private:
    void reportVisible(int board);
    void fitColumns(int board);
    void onPageChanged(int page);

    QuotePage& page_;
    std::array<QTableView*, kBoardCount> views_{};
    std::array<QuoteBoardModel*, kBoardCount> models_{};
    QTimer frameTimer_;
    QTimer flashTimer_;
    DoubleClickHandler onDoubleClick_;
};

}  // namespace pravex::quotes::ui
