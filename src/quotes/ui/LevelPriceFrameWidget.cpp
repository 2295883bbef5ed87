/*
 * Shows a TLevelPriceFrame as a read-only code box above a level grid. LevelPriceModel reads text
 * and colours from the frame each time a cell is drawn. refresh() therefore only updates the code
 * box, re-fits the label column and reports every cell as changed. The widget shrinks its rows to
 * fit its height, draws two separator lines at fixed row boundaries, and passes double-clicks to a
 * handler set from outside.
 */
#include "quotes/ui/LevelPriceFrameWidget.h"

#include <QFrame>
#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>

#include "logsys/AppLog.h"
#include "quotes/ui/QuoteColorsUi.h"

namespace pravex::quotes::ui {

QVariant LevelPriceModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    // The model holds only a reference, so the frame must outlive it.
    case Qt::DisplayRole: return frame_.text(index.row(), index.column());
    case Qt::ForegroundRole: return FontColorValue(frame_.CellColor(index.row(), index.column()));
    case Qt::TextAlignmentRole:
        // Column 2 is right-aligned; the other columns are left-aligned.
        return int((index.column() == 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default: return {};
    }
}

LevelPriceFrameWidget::LevelPriceFrameWidget(TLevelPriceFrame& frame, QWidget* parent)
    : QWidget(parent), frame_(frame), edtCode_(new QLineEdit(this)), grid_(new QTableView(this)),
      model_(new LevelPriceModel(frame, this)) {
    setObjectName(QStringLiteral("pnlLevelPrice"));
    setStyleSheet(QStringLiteral("background: black;"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    edtCode_->setObjectName(QStringLiteral("edtCode"));
    edtCode_->setReadOnly(true);
    edtCode_->setFrame(false);
    edtCode_->setFixedHeight(kCodeHeight);
    edtCode_->setStyleSheet(QStringLiteral("color: yellow; background: black; font: bold 15px \"SimSun\";"
                                           "border-bottom: 1px solid maroon;"));
    layout->addWidget(edtCode_);
    grid_->setObjectName(QStringLiteral("AdvGrid_LevelPrice"));
    grid_->setModel(model_);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid_->verticalHeader()->setMinimumSectionSize(kMinRowHeight);
    grid_->setColumnWidth(0, 40);
    grid_->setColumnWidth(1, 70);
    grid_->setColumnWidth(2, 60);
    grid_->setShowGrid(false);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setStyleSheet(QStringLiteral("QTableView { background: black; color: yellow; font: bold 13px \"Tahoma\"; }"));
    layout->addWidget(grid_, 1);
    setMinimumHeight(kMinFullHeight);
    // Maroon lines under the asks and under the bids.
    for (QFrame*& line : lines_) {
        line = new QFrame(grid_->viewport());
        line->setStyleSheet(QStringLiteral("background: maroon;"));
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Places the lines before the first resize event arrives.
    placeRows(kRowHeight);
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        logsys::guarded("TfrmLevelPriceFrame", "LevelPriceDblClick", [&] {
            // The handler is optional; without it a double-click does nothing.
            if (onDoubleClick_) onDoubleClick_(i.row());
        });
    });
    refresh();
}

void LevelPriceFrameWidget::placeRows(int rowHeight) {
    grid_->verticalHeader()->setDefaultSectionSize(rowHeight);
    // Each line sits on the last pixel of rows 5 and 10, at y 99 and 199 with 20-pixel rows, and
    // spans the 170 pixels of the three columns.
    lines_[0]->setGeometry(0, 5 * rowHeight - 1, 170, 1);
    lines_[1]->setGeometry(0, 10 * rowHeight - 1, 170, 1);
}

// Rows shrink (down to kMinRowHeight) rather than lose "开盘" and "昨结" below the fold.
void LevelPriceFrameWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The height left after the code box and 2 pixels is shared by all rows; a 250-pixel panel
    // gives (250-24-2)/13 = 17-pixel rows, kept between 16 and 20.
    const int fit = (height() - kCodeHeight - 2) / TLevelPriceFrame::kRows;
    placeRows(std::clamp(fit, int(kMinRowHeight), int(kRowHeight)));
}

void LevelPriceFrameWidget::refresh() {
    // Sets the text only when it differs, which avoids resetting the box on every refresh.
    if (edtCode_->text() != frame_.code()) edtCode_->setText(frame_.code());
    fitLabels();
    model_->refresh();
}

// Longer (translated) labels take their width from the volume column.
void LevelPriceFrameWidget::fitLabels() {
    // Must match the grid's style sheet font, or the label widths are measured wrong.
    QFont font(QStringLiteral("Tahoma"));  // the grid's style sheet font
    font.setPixelSize(13);
    font.setBold(true);
    const QFontMetrics fm(font);
    int widest = 0;
    for (int row = 0; row < TLevelPriceFrame::kRows; ++row) widest = std::max(widest, fm.horizontalAdvance(frame_.text(row, 0)));
    // Adds 8 pixels of padding within 40 to 80, so a widest label of 50 pixels gives 58.
    const int label = std::clamp(widest + 8, 40, 80);
    if (grid_->columnWidth(0) == label) return;
    grid_->setColumnWidth(0, label);
    // Keeps the total at 170: a 58-pixel label leaves 42 for column 2.
    grid_->setColumnWidth(2, 170 - label - 70);
}

}  // namespace pravex::quotes::ui
