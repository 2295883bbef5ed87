#pragma once
// Table model over one quote board. Quotes change rows in place: the model
// never resets for a quote; flush() reports the rows written since the last
// frame as one dataChanged range. Only rows the view asks for are formatted
// (the texts are already made by the renderer, and only for visible rows).
#include <QAbstractTableModel>
#include <QPalette>
#include <vector>

#include "quotes/TRCPriceGrid.h"

namespace pravex::quotes::ui {

class QuoteBoardModel : public QAbstractTableModel {
    Q_OBJECT
public:
    QuoteBoardModel(TRCPriceGrid& grid, int board, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int board() const { return board_; }
    // Column of the model -> tag and name of the board.
    const QuoteColumn& column(int c) const { return columns_[std::size_t(c)]; }
    // The rows were rebuilt (list reload, exchange fill).
    void reload();
    // One repaint range for everything written since the last frame.
    bool flush();

private:
    TRCPriceGrid& grid_;
    int board_;
    std::vector<QuoteColumn> columns_;
    QPalette palette_;
};

}  // namespace pravex::quotes::ui
