#pragma once
// The quote tab control: one page per board plus the trade-card page. It
// reports scrolling, resizing and page changes to the quote page, repaints
// once per frame what the boards wrote, runs the flash repaint timer and
// hands clicks and double clicks on. Each board shows its grid layout
// (columns, widths, fonts, colours); columns the trader drags or sizes are
// kept in it.
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <array>
#include <functional>

#include "grid/GridLayout.h"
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

    // The board's layout, as shown unless a preview is up.
    grid::TGridLayout& layout(int board) { return layouts_[std::size_t(board)]; }
    // Shows the board's own layout again (after a change to it, or to end a preview).
    void applyLayout(int board);
    // Shows `layout` on the board without making it the board's own.
    void previewLayout(int board, const grid::TGridLayout& layout);
    // Reads the board's layout file in `userDir` (written from the design
    // when missing) and shows it; false when the file cannot be read or made.
    bool loadLayout(int board, const QString& userDir, bool english);
    void loadLayouts(const QString& userDir, bool english);
    // Writes every board's layout (order, widths, fonts) to its file.
    void saveLayouts(const QString& userDir) const;

signals:
    void quoteClicked(const QString& code);

private:
    void reportVisible(int board);
    void fitColumns(int board);
    void onPageChanged(int page);
    void showLayout(int board, const grid::TGridLayout& layout);
    void keepSection(int board);

    QuotePage& page_;
    std::array<QTableView*, kBoardCount> views_{};
    std::array<QuoteBoardModel*, kBoardCount> models_{};
    std::array<grid::TGridLayout, kBoardCount> layouts_;
    bool applying_ = false;  // a layout is being shown: header changes are not the trader's
    QTimer frameTimer_;
    QTimer flashTimer_;
    DoubleClickHandler onDoubleClick_;
};

}  // namespace pravex::quotes::ui
