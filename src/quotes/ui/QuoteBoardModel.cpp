/*
 * Adapts one board of the shared price grid to a Qt table. Model rows and columns index the
 * board's rows and its headed columns, and data() reads text and colours from the grid for each
 * role. The grid marks written rows as dirty; reload() drops that range and resets the model,
 * while flush() turns it into a single dataChanged signal.
 */
#include "quotes/ui/QuoteBoardModel.h"

#include "i18n/Translation.h"
#include "quotes/ui/QuoteColorsUi.h"

namespace pravex::quotes::ui {

QuoteBoardModel::QuoteBoardModel(TRCPriceGrid& grid, int board, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), board_(board) {
    // Only columns with a non-empty header are kept, so model column c is the c-th headed column,
    // not the board's own column number; column() and headerData() both index this filtered list.
    for (const QuoteColumn& c : ColumnsOfBoard(board))
        if (!c.header.isEmpty()) columns_.push_back(c);
}

int QuoteBoardModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_.board(board_).rowCount();
}

int QuoteBoardModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant QuoteBoardModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // Board rows count from 1, so model row 0 is board row 1.
    const int row = index.row() + 1;
    const QuoteColumn& col = columns_[std::size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole: return grid_.board(board_).text(row, col.tag);
    case Qt::TextAlignmentRole:
        return int((col.rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        // The arbitrage board takes its colours from the combination cells; every other board uses
        // its quote cells.
        const CellColors c = board_ == kBoardArbit ? grid_.GetCombCellColor(row, col.tag)
                                                   : grid_.GetQuoteCellColor(board_, row, col.tag);
        // A cell without a colour of its own takes the board's text colour.
        if (role == Qt::ForegroundRole) return c.font == FontColor::Styled ? QVariant() : FontColorValue(c.font);
        // The palette is only used for the Highlight background.
        return BackgroundValue(c.background, palette_);
    }
    default: return {};
    }
}

QVariant QuoteBoardModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= int(columns_.size()))
        return {};
    return GetTransInfo(columns_[std::size_t(section)].header);
}

void QuoteBoardModel::reload() {
    beginResetModel();
    // The pending dirty range is dropped here, so the next flush() does not emit a range the reset
    // has already covered.
    grid_.board(board_).takeDirty();
    endResetModel();
}

bool QuoteBoardModel::flush() {
    const std::optional<DirtyRange> d = grid_.board(board_).takeDirty();
    // With no columns there is nothing to emit, since the last column index would be -1.
    if (!d || columns_.empty()) return false;
    // Board rows 3 to 7 become model rows 2 to 6, across every model column.
    emit dataChanged(index(d->firstRow - 1, 0), index(d->lastRow - 1, int(columns_.size()) - 1),
                     {Qt::DisplayRole, Qt::ForegroundRole, Qt::BackgroundRole});
    return true;
}

}  // namespace pravex::quotes::ui
