/*
 * The Qt view layer of the grids. TGridView shows a TGridModel and puts the model's layout (column
 * order, widths, visibility, fonts, colours) onto the header. It writes the user's column moves
 * and resizes back into that layout, and the applying_ flag keeps its own header changes from
 * being taken as the user's. Columns widen to fit their contents after resets, inserts and data
 * changes but are never narrowed here. TGridCellDelegate takes cell colours from model roles and
 * draws "/"-separated figure cells, each figure in its own colour.
 */
#include "grid/ui/GridView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

#include "logsys/AppLog.h"

namespace pravex::grid {
namespace {

// Columns that name a contract.
bool isCodeColumn(const QString& name) {
    static const QStringList kNames = {QStringLiteral("ContractCode"), QStringLiteral("ArbitCode"),
                                       QStringLiteral("CodeName"),     QStringLiteral("Code1"),
                                       QStringLiteral("Code2"),        QStringLiteral("arbit_code")};
    return kNames.contains(name);
}

// Figure cells: the pair ends 3 pixels from the right edge, 2 below the top;
// the "/" sits 1 pixel after a figure and the next figure 6 pixels after it.
constexpr int kFigureRightMargin = 3;
constexpr int kFigureTopMargin = 2;
constexpr int kSlashGap = 1;
constexpr int kFigureGap = 6;

// Rows measured per fit for the other columns (codes: every row).
constexpr int kFitSampleRows = 300;
constexpr int kCellPadding = 12;
// Columns that always fit their values leave this much beside the text.
constexpr int kValuePadding = 10;

}  // namespace

// Colours are held as 0x00BBGGRR with red in the low byte, e.g. 0x0000FF gives pure red; winColor
// packs them back the same way.
QColor qcolor(uint bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

WinColor winColor(const QColor& c) { return WinColor(c.red()) | WinColor(c.green()) << 8 | WinColor(c.blue()) << 16; }

// The style is a bit pair, 1 bold and 2 italic, so 3 is both. A size of zero or less falls back to
// 9 points; gridFontOf does the reverse.
QFont fontOf(const GridFont& font) {
    QFont f(font.name);
    f.setPointSize(font.size > 0 ? font.size : 9);
    f.setBold(font.style == 1 || font.style == 3);
    f.setItalic(font.style == 2 || font.style == 3);
    return f;
}

GridFont gridFontOf(const QFont& font, const QString& color, int charSet) {
    GridFont g;
    g.name = font.family();
    g.size = font.pointSize() > 0 ? font.pointSize() : 9;
    g.style = (font.bold() ? 1 : 0) + (font.italic() ? 2 : 0);
    g.color = color;
    g.charSet = charSet;
    return g;
}

void TGridCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant fg = index.data(TGridModel::ForegroundColorRole);
    // The palette and background change only when the model supplies a colour role, so other cells
    // keep the view's colours.
    if (fg.isValid()) option->palette.setColor(QPalette::Text, qcolor(fg.toUInt()));
    const QVariant bg = index.data(TGridModel::BackgroundColorRole);
    if (bg.isValid()) option->backgroundBrush = QBrush(qcolor(bg.toUInt()));
}

void TGridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QVariant colors = index.data(TGridModel::FigureColorsRole);
    // Only cells with a figure colour list are drawn by hand; all others take the standard
    // painting.
    if (!colors.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    logsys::guarded("TGridCellDelegate", "paint",
                    [&] { paintFigures(painter, option, index.data().toString(), colors.toList()); });
}

void TGridCellDelegate::paintFigures(QPainter* painter, const QStyleOptionViewItem& option, const QString& text,
                                     const QVariantList& colors) const {
    const QStringList figures = text.split(u'/');
    const QFontMetrics fm(option.font);
    int width = 0;
    // The total width leaves out the slashes, which are drawn inside the gaps. Example: "5/3" with
    // each figure 7 pixels wide gives 7+6+7 = 20, so drawing starts 23 pixels left of the cell's
    // right edge.
    for (int i = 0; i < figures.size(); ++i) width += fm.horizontalAdvance(figures[i]) + (i > 0 ? kFigureGap : 0);
    const QRect r = option.rect;
    painter->save();
    // The cell is filled white and clipped, so the hand-drawn text replaces the standard painting
    // and never spills into neighbours.
    painter->fillRect(r, Qt::white);
    painter->setFont(option.font);
    painter->setClipRect(r);
    int x = r.right() + 1 - kFigureRightMargin - width;
    const int top = r.top() + kFigureTopMargin;
    const int height = r.height() - kFigureTopMargin;
    for (int i = 0; i < figures.size(); ++i) {
        const int w = fm.horizontalAdvance(figures[i]);
        // Figures beyond the colour list are drawn black.
        const uint color = i < colors.size() ? colors[i].toUInt() : kBlack;
        painter->setPen(qcolor(color));
        painter->drawText(QRect(x, top, w, height), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, figures[i]);
        if (i + 1 < figures.size()) {
            painter->setPen(Qt::black);
            painter->drawText(QRect(x + w + kSlashGap, top, kFigureGap + fm.horizontalAdvance(u'/'), height),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QStringLiteral("/"));
        }
        x += w + kFigureGap;
    }
    painter->restore();
}

TGridView::TGridView(QWidget* parent) : QTableView(parent) {
    setItemDelegate(new TGridCellDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);  // the header click drives the model's own cycle
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TGridView::onSectionClicked);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &TGridView::onSectionMoved);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TGridView::onSectionResized);
}

void TGridView::setGridModel(TGridModel* model) {
    // Drops the three stored fit connections of the previous model so it no longer resizes this
    // view's columns.
    for (auto* c : {&fitReset_, &fitInsert_, &fitChange_}) disconnect(*c);
    model_ = model;
    setModel(model);
    // User widths and fit flags describe the old model's columns, so they start empty again.
    userSized_.clear();
    fitted_.clear();
    if (model) {
        connect(model, &QAbstractItemModel::headerDataChanged, this, [this] { applyLayout(); });
        fitReset_ = connect(model, &QAbstractItemModel::modelReset, this, [this] { fitAll(); });
        fitInsert_ = connect(model, &QAbstractItemModel::rowsInserted, this,
                             [this](const QModelIndex&, int first, int last) { fitColumns(first, last); });
        fitChange_ = connect(model, &QAbstractItemModel::dataChanged, this,
                             [this](const QModelIndex& tl, const QModelIndex& br) { fitColumns(tl.row(), br.row()); });
    }
    applyLayout();
}

void TGridView::fitAll() {
    // On an empty model the row range is 0..-1. fitColumns then measures no rows, but the header
    // hints are still applied.
    if (model_) fitColumns(0, model_->rowCount() - 1);
}

void TGridView::fitColumns(int firstRow, int lastRow) {
    if (!model_) return;
    logsys::guarded("TGridView", "fitColumns", [&] {
        TGridLayout& L = model_->layout();
        const int n = L.columnCount();
        // The flag vectors grow with the layout, so a column added later starts neither user-sized
        // nor fitted.
        userSized_.resize(std::size_t(n), false);
        fitted_.resize(std::size_t(n), false);
        const QFontMetrics fm(font());
        QHeaderView* h = horizontalHeader();
        firstRow = std::max(firstRow, 0);
        lastRow = std::min(lastRow, model_->rowCount() - 1);
        for (int l = 0; l < n; ++l) {
            TGridColumn& c = L.column(l);
            if (!c.visible() || h->isSectionHidden(l)) continue;
            const bool code = isCodeColumn(c.Name);
            const bool always = !alwaysFit_.isEmpty() && alwaysFit_.contains(c.Name);
            // Code columns and those named in alwaysFit_ are always measured. Other columns are
            // measured only if the user has not resized them and they were fitted before or still
            // have their design width.
            const bool contents = code || always ||
                                  (!userSized_[std::size_t(l)] && (fitted_[std::size_t(l)] || c.Width == c.DesignWidth));
            const int padding = always ? kValuePadding : kCellPadding;
            // Starting from the header's own hint makes the title fit even when no row has text.
            int need = h->sectionSizeHint(l);
            if (contents) {
                // Other columns sample at most 300 rows from firstRow. Example: after a reset of
                // 1000 rows they measure rows 0..299, while code columns measure all 1000.
                const int last = code || always ? lastRow : std::min(lastRow, firstRow + kFitSampleRows - 1);
                for (int r = firstRow; r <= last; ++r) {
                    const TGridModel::Row& row = model_->row(r);
                    if (std::size_t(l) < row.cells.size() && !row.cells[std::size_t(l)].isEmpty())
                        need = std::max(need, fm.horizontalAdvance(row.cells[std::size_t(l)]) + padding);
                }
            }
            // Only widening happens; a column already wide enough stays as it is.
            if (need <= c.Width) continue;
            // applying_ stops onSectionResized from marking this width as the user's choice.
            applying_ = true;
            h->resizeSection(l, need);
            applying_ = false;
            c.Width = need;
            // The new width goes into the layout, and fitted_ keeps the column measured on later
            // calls even though its width now differs from the design width.
            fitted_[std::size_t(l)] = true;
        }
    });
}

void TGridView::setAlwaysFit(const QStringList& names) {
    alwaysFit_ = names;
    fitAll();
}

void TGridView::applyLayout() {
    if (!model_) return;
    logsys::guarded("TGridView", "applyLayout", [&] {
        // applying_ covers applyLayoutTo so the moves and resizes it causes are not written back
        // as user changes.
        applying_ = true;
        const TGridLayout& L = model_->layout();
        applyLayoutTo(*this, L);
        // The fund grid is a label/value table without a header row.
        horizontalHeader()->setVisible(L.gridName() != u"AdvGridQueryFund");
        applying_ = false;
        updateSortIndicator();
    });
    // Fitting follows the layout, since the stored widths may be narrower than the current
    // contents.
    fitAll();
}

namespace {

// The layout file's colours: grid, cell text, selected row and header.
void applyColors(QTableView& view, const TGridLayout& L) {
    // The grid's fonts and text colours come from the first column in display order.
    const TGridColumn& first = L.column(L.logicalAt(0));
    const GridCommonStyle& common = L.common();
    QPalette p = view.palette();
    p.setColor(QPalette::Base, qcolor(colorFromText(common.BgColor, kWhite)));
    p.setColor(QPalette::Text, qcolor(colorFromText(first.Font.color, kBlack)));
    p.setColor(QPalette::Highlight, qcolor(colorFromText(common.SelRowBgColor, kGradientInactiveCaption)));
    p.setColor(QPalette::HighlightedText, qcolor(colorFromText(first.Font.color, kBlack)));
    view.setPalette(p);
    QHeaderView* h = view.horizontalHeader();
    QPalette hp = h->palette();
    if (!common.HeaderBackGround.isEmpty()) {
        const QColor header = qcolor(colorFromText(common.HeaderBackGround, kWhite));
        hp.setColor(QPalette::Button, header);
        hp.setColor(QPalette::Window, header);
    }
    hp.setColor(QPalette::ButtonText, qcolor(colorFromText(first.HeaderFont.color, kBlack)));
    h->setPalette(hp);
}

}  // namespace

void applyLayoutTo(QTableView& view, const TGridLayout& L) {
    QHeaderView* h = view.horizontalHeader();
    for (int visual = 0; visual < L.columnCount(); ++visual) {
        const int logical = L.logicalAt(visual);
        const int current = h->visualIndex(logical);
        // Moves are made one visual position at a time, and each move shifts the others, so the
        // current visual index is read again for every position.
        if (current != visual) h->moveSection(current, visual);
    }
    for (int l = 0; l < L.columnCount(); ++l) {
        const TGridColumn& c = L.column(l);
        h->setSectionHidden(l, !c.visible());
        // Hidden columns keep whatever size the header had.
        if (c.visible()) h->resizeSection(l, c.Width);
    }
    // With no columns there is no first column to take fonts from, so styling stops here.
    if (L.columnCount() == 0) return;
    const TGridColumn& first = L.column(L.logicalAt(0));
    view.setFont(fontOf(first.Font));
    h->setFont(fontOf(first.HeaderFont));
    view.verticalHeader()->setDefaultSectionSize(L.common().RowHeight);
    h->setFixedHeight(L.common().HeaderRowHeight);
    applyColors(view, L);
}

int TGridView::selectedRow() const {
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    // Selection is single-row, so the first selected row is the only one; -1 when nothing is
    // selected.
    return rows.isEmpty() ? -1 : rows.front().row();
}

void TGridView::keyPressEvent(QKeyEvent* event) {
    const bool paging = event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp;
    // Whether the current row is the last one is read before the base handler moves it. PageUp or
    // PageDown pressed on the last row then asks for the next page.
    const bool onLast = model_ && model_->rowCount() > 0 && currentIndex().row() == model_->rowCount() - 1;
    QTableView::keyPressEvent(event);
    if (paging && onLast) emit nextPageRequested();
}

void TGridView::onSectionClicked(int logical) {
    if (!model_) return;
    logsys::guarded("TGridView", "onSectionClicked", [&] {
        // The model handles the click on its own sort state, and the indicator then mirrors that
        // state.
        model_->clickHeader(logical);
        updateSortIndicator();
    });
}

void TGridView::onSectionMoved(int, int, int) {
    if (!model_ || applying_) return;
    logsys::guarded("TGridView", "onSectionMoved", [&] {
        const QHeaderView* h = horizontalHeader();
        std::vector<int> order;
        // The whole logical order by visual position is stored, not just the moved column, so the
        // layout always holds a full permutation.
        for (int v = 0; v < h->count(); ++v) order.push_back(h->logicalIndex(v));
        model_->layout().setOrder(order);
    });
}

void TGridView::onSectionResized(int logical, int, int newSize) {
    // Resizes made while applying a layout, and columns the layout does not have, are not
    // recorded.
    if (!model_ || applying_ || logical >= model_->layout().columnCount()) return;
    // Resizes of hidden sections are not taken as user widths.
    if (horizontalHeader()->isSectionHidden(logical)) return;
    model_->layout().column(logical).Width = newSize;
    if (std::size_t(logical) >= userSized_.size()) userSized_.resize(std::size_t(logical) + 1, false);
    userSized_[std::size_t(logical)] = true;
}

void TGridView::updateSortIndicator() {
    if (!model_) return;
    const SortState& s = model_->sortState();
    QHeaderView* h = horizontalHeader();
    h->setSortIndicatorShown(s.active());
    // Direction 1 shows ascending and 2 descending; direction 0 or no column hides the indicator.
    if (s.active()) h->setSortIndicator(s.column, s.direction == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

}  // namespace pravex::grid
