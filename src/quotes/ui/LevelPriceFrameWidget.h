#pragma once
// The depth frame: a black panel with the code box and the 13-row level grid
// drawn from TLevelPriceFrame. refresh() repaints after the logic changed.
#include <QAbstractTableModel>
#include <QLineEdit>
#include <QTableView>
#include <QWidget>
#include <functional>

#include "quotes/TLevelPriceFrame.h"

namespace pravex::quotes::ui {

class LevelPriceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LevelPriceModel(const TLevelPriceFrame& frame, QObject* parent = nullptr)
        : QAbstractTableModel(parent), frame_(frame) {}
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : TLevelPriceFrame::kRows; }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : TLevelPriceFrame::kCols; }
    QVariant data(const QModelIndex& index, int role) const override;
    void refresh() { emit dataChanged(index(0, 0), index(TLevelPriceFrame::kRows - 1, TLevelPriceFrame::kCols - 1)); }

private:
    const TLevelPriceFrame& frame_;
};

class LevelPriceFrameWidget : public QWidget {
    Q_OBJECT
public:
    explicit LevelPriceFrameWidget(TLevelPriceFrame& frame, QWidget* parent = nullptr);
    void refresh();
    QTableView* grid() const { return grid_; }
    // LevelPriceDblClick: the main window decides what the row fills.
    void setDoubleClickHandler(std::function<void(int row)> h) { onDoubleClick_ = std::move(h); }

private:
    TLevelPriceFrame& frame_;
    QLineEdit* edtCode_;
    QTableView* grid_;
    LevelPriceModel* model_;
    std::function<void(int)> onDoubleClick_;
};

}  // namespace pravex::quotes::ui
