/*
 * Builds the quote tabs: pages 0 to 8 each get a table view and model for the board BoardOfPage
 * returns, and page 9 gets an empty widget. A 16 ms frame timer flushes the front board's dirty
 * rows and polls the subscription. Scrolling, viewport resizes and page changes report the visible
 * rows to the page. Header moves and resizes are copied into the board's layout unless applying_
 * is set. While flashing is on, the flash timer repaints the front board.
 */
#include "quotes/ui/QuoteBoardsWidget.h"

#include <QHeaderView>
#include <QPalette>
#include <QScrollBar>

#include "grid/GridStyleFile.h"
#include "grid/ui/GridView.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "quotes/ui/BoardLayouts.h"
#include "quotes/ui/QuoteCellDelegate.h"
#include "quotes/ui/ResizeReportingView.h"

namespace pravex::quotes::ui {

namespace {
constexpr const char* kClass = "QuoteBoardsWidget";
// About 60 frames a second.
constexpr int kFrameMs = 16;
// Extra pixels added to a code's measured text width in fitColumns.
constexpr int kCellPadding = 10;

}  // namespace

QuoteBoardsWidget::QuoteBoardsWidget(QuotePage& page, QWidget* parent) : QTabWidget(parent), page_(page) {
    for (int p = 0; p <= 8; ++p) {
        const int b = BoardOfPage(p);
        auto* view = new ResizeReportingView(this);
        // The view is the model's parent, so the model is destroyed with it.
        auto* model = new QuoteBoardModel(page_.grid(), b, view);
        view->setObjectName(GridNameOfBoard(b));
        view->setModel(model);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // reportVisible reads this default height to work out how many rows fit on screen.
        view->verticalHeader()->setDefaultSectionSize(20);
        view->verticalHeader()->hide();
        // Colours by palette, not by style sheet: a style sheet routes every
        // cell of every frame through rule matching. No eliding or wrapping:
        // the columns are sized for their numbers and a cell is one line.
        QPalette pal = view->palette();
        pal.setColor(QPalette::Base, Qt::black);
        pal.setColor(QPalette::Window, Qt::black);
        pal.setColor(QPalette::Text, Qt::white);
        view->setPalette(pal);
        view->setTextElideMode(Qt::ElideNone);
        view->setWordWrap(false);
        view->setItemDelegate(new QuoteCellDelegate(view));
        view->horizontalHeader()->setSectionsMovable(true);
        // These arrays are indexed by board number; the tab index is the page number.
        views_[std::size_t(b)] = view;
        models_[std::size_t(b)] = model;
        layouts_[std::size_t(b)] = BoardDesignLayout(b);
        // The design layout is applied before the header signals are connected, so this first
        // apply does not reach keepSection.
        grid::applyLayoutTo(*view, layouts_[std::size_t(b)]);
        connect(view->horizontalHeader(), &QHeaderView::sectionMoved, this, [this, b] { keepSection(b); });
        connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, [this, b] { keepSection(b); });
        view->onResize = [this, b] { reportVisible(b); };
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, b] { reportVisible(b); });
        connect(view, &QTableView::clicked, this, [this, b](const QModelIndex& i) {
            logsys::guarded(kClass, "AdvGridPrice_SelectClickCell", [&] {
                // +1 turns the 0-based model row into the board's 1-based row.
                page_.Click(b, i.row() + 1);
                emit quoteClicked(page_.grid().board(b).codeOfRow(i.row() + 1));
            });
        });
        connect(view, &QTableView::doubleClicked, this, [this, b, model](const QModelIndex& i) {
            logsys::guarded(kClass, "AdvGridPrice_SelectDblClickCell", [&] {
                QString code;
                // DoubleClick is given the board row and the column's name, and fills in the code;
                // the handler runs only when a fill comes back and a handler has been set.
                const auto fill = page_.DoubleClick(b, i.row() + 1, model->column(i.column()).name, &code);
                if (fill && onDoubleClick_) onDoubleClick_(code, *fill);
            });
        });
        addTab(view, GetTransInfo(PageCaption(p)));
    }
    // BoardOfPage(9) is not used here; onPageChanged reports visible rows only when the board it
    // gets is 0 or more.
    addTab(new QWidget(this), GetTransInfo(PageCaption(9)));
    connect(this, &QTabWidget::currentChanged, this, &QuoteBoardsWidget::onPageChanged);
    frameTimer_.setInterval(kFrameMs);
    connect(&frameTimer_, &QTimer::timeout, this, &QuoteBoardsWidget::frame);
    // The frame timer runs from construction on; the flash timer starts only through setFlash.
    frameTimer_.start();
    connect(&flashTimer_, &QTimer::timeout, this, [this] {
        logsys::guarded(kClass, "tmrRefreshHQTimer", [&] {
            page_.grid().markNow();
            const int b = page_.frontBoard();
            // No board is repainted when none is in front (b < 0).
            if (b >= 0) views_[std::size_t(b)]->viewport()->update();
        });
    });
}

void QuoteBoardsWidget::showLayout(int board, const grid::TGridLayout& layout) {
    // While applying_ is set, the header signals that applyLayoutTo causes are ignored by
    // keepSection, so a shown layout is not copied back as the trader's.
    applying_ = true;
    grid::applyLayoutTo(*views_[std::size_t(board)], layout);
    applying_ = false;
    // A new layout can change which rows are on screen, so the subscription is refreshed.
    reportVisible(board);
}

void QuoteBoardsWidget::applyLayout(int board) {
    showLayout(board, layouts_[std::size_t(board)]);
    // A preview skips this step, so it shows the layout's widths exactly.
    fitColumns(board);
}

void QuoteBoardsWidget::previewLayout(int board, const grid::TGridLayout& layout) { showLayout(board, layout); }

bool QuoteBoardsWidget::loadLayout(int board, const QString& userDir, bool english) {
    grid::StyleOptions options;
    options.english = english;
    // The layout is shown even when the file could not be read.
    const bool read = grid::ApplyGridStyle(layouts_[std::size_t(board)], userDir, options);
    applyLayout(board);
    return read;
}

void QuoteBoardsWidget::loadLayouts(const QString& userDir, bool english) {
    if (userDir.isEmpty()) return;  // no account folder: the design stays
    // A missing file is logged at level 3 and the remaining boards still load.
    for (int b = 0; b < kBoardCount; ++b)
        if (!loadLayout(b, userDir, english))
            logsys::logLine(qPrintable(QStringLiteral("%1 loadLayouts: no layout file for %2")
                                           .arg(QLatin1String(kClass), GridNameOfBoard(b))),
                            3);
}

void QuoteBoardsWidget::saveLayouts(const QString& userDir) const {
    if (userDir.isEmpty()) return;
    for (const grid::TGridLayout& layout : layouts_)
        if (!grid::SaveGridStyle(layout, userDir))
            logsys::logLine(qPrintable(QStringLiteral("%1 saveLayouts: %2 not written")
                                           .arg(QLatin1String(kClass), layout.gridName())),
                            3);
}

// A column the trader dragged or sized (or the fit widened) keeps its place and width.
void QuoteBoardsWidget::keepSection(int board) {
    if (applying_) return;
    logsys::guarded(kClass, "keepSection", [&] {
        const QHeaderView* h = views_[std::size_t(board)]->horizontalHeader();
        grid::TGridLayout& L = layouts_[std::size_t(board)];
        // Order and widths are copied only when the header and the layout have the same column
        // count.
        if (h->count() != L.columnCount()) return;
        std::vector<int> order;
        // order[v] is the logical column shown at position v; dragging column 2 to the front gives
        // {2, 0, 1, ...}.
        for (int v = 0; v < h->count(); ++v) order.push_back(h->logicalIndex(v));
        L.setOrder(order);
        for (int l = 0; l < L.columnCount(); ++l)
            if (!h->isSectionHidden(l) && h->sectionSize(l) > 0) L.column(l).Width = h->sectionSize(l);
    });
}

void QuoteBoardsWidget::reloadBoard(int board) {
    models_[std::size_t(board)]->reload();
    // Fitting comes after the reset so that the new rows' codes are measured.
    fitColumns(board);
    reportVisible(board);
}

// Codes and names never cut (an option code differs from its neighbour only
// at the end); no header cut either. Columns only grow.
void QuoteBoardsWidget::fitColumns(int board) {
    logsys::guarded(kClass, "fitColumns", [&] {
        QTableView* v = views_[std::size_t(board)];
        const QuoteBoardModel* m = models_[std::size_t(board)];
        const QuoteBoard& bd = page_.grid().board(board);
        const QFontMetrics fm(v->font());
        QHeaderView* h = v->horizontalHeader();
        for (int c = 0; c < m->columnCount(); ++c) {
            if (v->isColumnHidden(c)) continue;
            const QuoteColumn& col = m->column(c);
            // Starting from the header's size hint keeps the header from being cut.
            int need = h->sectionSizeHint(c);
            if (col.name == QLatin1String("Code") || col.name == QLatin1String("CodeName") ||
                col.name == QLatin1String("FirstCode") || col.name == QLatin1String("SecondCode")) {
                // Every row of the board is measured, not only the visible ones.
                for (int row = 1; row <= bd.rowCount(); ++row)
                    need = std::max(need, fm.horizontalAdvance(bd.text(row, col.tag)) + kCellPadding);
            }
            // With a width of 80 and a need of 95 the column becomes 95; with a need of 60 it
            // stays at 80.
            if (need > v->columnWidth(c)) v->setColumnWidth(c, need);
        }
    });
}

void QuoteBoardsWidget::setFlash(const FlashSettings& s) {
    page_.grid().setFlash(s);
    for (QTableView* view : views_) {
        // The palette's Mid colour is what the style draws grid lines in.
        QPalette pal = view->palette();
        // The grid-line colour is always maroon; only whether the lines show follows the settings.
        pal.setColor(QPalette::Mid, QColor(0x80, 0, 0));
        view->setPalette(pal);
        view->setShowGrid(s.quotationNet);
        // The current row is outlined exactly when grid lines are on.
        if (auto* cells = dynamic_cast<QuoteCellDelegate*>(view->itemDelegate())) cells->setFrameCurrentRow(s.quotationNet);
        view->viewport()->update();
    }
    if (s.on) {
        // The interval is never below 100 ms, so a duration of 40 gives 100.
        flashTimer_.start(std::max(100, s.durationMs));
    } else {
        flashTimer_.stop();
    }
}

void QuoteBoardsWidget::frame() {
    logsys::guarded(kClass, "frame", [&] {
        const int b = page_.frontBoard();
        // Other boards' dirty ranges stay pending until their board is in front or is reloaded.
        if (b >= 0) models_[std::size_t(b)]->flush();
        // The subscription is polled every frame, even when no board is in front.
        page_.subscription().poll();
    });
}

void QuoteBoardsWidget::reportVisible(int board) {
    logsys::guarded(kClass, "AdvGridPrice_SelectTopLeftChanged", [&] {
        QTableView* v = views_[std::size_t(board)];
        // The lower bound of 1 keeps the division from being by zero.
        const int rowH = std::max(1, v->verticalHeader()->defaultSectionSize());
        // rowAt(0) is -1 when no row is at the top, such as on an empty board, so top is clamped
        // to 0.
        const int top = std::max(0, v->rowAt(0));
        // A viewport of 205 px with 20 px rows gives 10 + 1 = 11 rows; the extra row covers one
        // that is partly shown. top + 1 converts to the board's 1-based numbering.
        const int count = v->viewport()->height() / rowH + 1;
        page_.SetVisibleRows(board, top + 1, count);
    });
}

void QuoteBoardsWidget::onPageChanged(int p) {
    logsys::guarded(kClass, "pgcPriceChange", [&] {
        // The page learns of every change, including page 9, which has no board view.
        page_.SetPage(p);
        const int b = BoardOfPage(p);
        if (b >= 0) reportVisible(b);
    });
}

}  // namespace pravex::quotes::ui
