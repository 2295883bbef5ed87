/*
 * Presents ChainBoard rows as a flat table of col::Count columns: texts come from the board,
 * colours from the board's ChainCellColors mapped through the ChainStyle, and headers from
 * kChainColumns through translation. groupOf tells the header view which columns share a group
 * cell. The model keeps no rows of its own, so reload and rowChanged must be called after the
 * board changes for views to see it.
 */
#include "options/ui/ChainTableModel.h"

#include <QApplication>
#include <QPalette>

#include "i18n/Translation.h"
#include "quotes/ui/QuoteColorsUi.h"

namespace pravex::options::ui {

// Same byte order as the look file: red is the low byte, blue the third.
QColor WinQColor(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

QFont ChainQFont(const ChainFont& c) {
    QFont f(c.name, c.size);
    // Style bits combine: 5 gives bold and underline.
    f.setBold(c.style & 1);
    f.setItalic(c.style & 2);
    f.setUnderline(c.style & 4);
    f.setStrikeOut(c.style & 8);
    return f;
}

ChainTableModel::ChainTableModel(ChainBoard& board, QObject* parent)
    : QAbstractTableModel(parent), board_(board), highlight_(QApplication::palette().color(QPalette::Highlight)) {}

// A flat table: any valid parent has no children.
int ChainTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : board_.rowCount(); }

int ChainTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : col::Count; }

QVariant ChainTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row(), c = index.column();
    switch (role) {
    case Qt::DisplayRole: return board_.text(row, c);
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        // Foreground and background come from one call to the board; without a clock the time
        // passed is 0.
        const ChainCellColors colors = board_.Colors(row, c, now_ ? now_() : 0, flashMs_);
        if (role == Qt::ForegroundRole)
            return colors.font == quotes::FontColor::Styled ? QVariant(WinQColor(style_.font.color))
                                                            : quotes::ui::FontColorValue(colors.font);
        switch (colors.shade) {
        case Shade::InTheMoney: return WinQColor(style_.inTheMoney);
        case Shade::OutOfMoney: return WinQColor(style_.outOfTheMoney);
        case Shade::AtTheMoney: return WinQColor(style_.atTheMoney);
        case Shade::Strike: return WinQColor(style_.strike);
        case Shade::Current: return QColor(Qt::darkBlue);
        case Shade::Flash: return highlight_;
        // Grid and anything that falls through get the look file's background colour.
        case Shade::Grid: break;
        }
        return WinQColor(style_.bgColor);
    }
    default: return {};
    }
}

QVariant ChainTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= col::Count) return {};
    const char* header = kChainColumns[std::size_t(section)].header;
    // An empty header string stays empty and is not translated.
    return header[0] ? GetTransInfo(QString::fromUtf8(header)) : QString();
}

ChainTableModel::Group ChainTableModel::groupOf(int c) const {
    // Every column left of the strike falls in the calls group, which spans CLastPrice to
    // CBusinessAmount.
    if (c < col::ExecutePrice) return {col::CLastPrice, col::CBusinessAmount, GetTransInfo(QStringLiteral("看涨期权"))};
    if (c == col::ExecutePrice) {
        const QString series = board_.chain().series;
        // The strike column is a group of its own, titled with the loaded series, or "-" when none
        // is loaded.
        return {c, c, series.isEmpty() ? QStringLiteral("-") : series};
    }
    if (c <= col::PBusinessAmount) return {col::PLastPrice, col::PBusinessAmount, GetTransInfo(QStringLiteral("看跌期权"))};
    // Columns past PBusinessAmount get a one-column group with no text.
    return {c, c, QString()};
}

void ChainTableModel::reload() {
    // An empty reset: the board already holds the new rows, so views query everything again.
    beginResetModel();
    endResetModel();
}

void ChainTableModel::rowChanged(int row) {
    // Rows out of range, such as a negative one, are ignored.
    if (row < 0 || row >= board_.rowCount()) return;
    emit dataChanged(index(row, 0), index(row, col::Count - 1), {Qt::DisplayRole});
}

}  // namespace pravex::options::ui
