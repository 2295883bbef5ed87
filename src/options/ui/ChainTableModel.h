#pragma once
// The chain grid's model over a ChainBoard: texts, centred, coloured by the
// board's rules and the look file's colours. GUI thread only.
#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <cstdint>
#include <functional>

#include "options/ChainBoard.h"
#include "options/ChainStyle.h"

namespace pravex::options::ui {

// A 0x00BBGGRR colour as a QColor.
QColor WinQColor(int bgr);
// The look file's font (style bits: bold 1, italic 2, underline 4, strike-out 8).
QFont ChainQFont(const ChainFont& font);

class ChainTableModel : public QAbstractTableModel {
public:
    ChainTableModel(ChainBoard& board, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setStyle(const ChainStyle& style) { style_ = style; }
    // Flash duration in ms; 0: no flashing. `now` gives monotonic ms.
    void setFlash(int ms, std::function<std::int64_t()> now) {
        flashMs_ = ms;
        now_ = std::move(now);
    }
    // The series changed: every row anew.
    void reload();
    void rowChanged(int row);
    // Group header above a column ("看涨期权", the series, "看跌期权") and its columns.
    struct Group {
        int first, last;
        QString text;
    };
    Group groupOf(int column) const;

private:
    ChainBoard& board_;
    ChainStyle style_ = ChainStyle::Design(0x808080);
    int flashMs_ = 0;
    std::function<std::int64_t()> now_;
    QColor highlight_;
};

}  // namespace pravex::options::ui
