#pragma once
// The depth frame: a black panel with the code box and the 13-row level grid
// drawn from TLevelPriceFrame. refresh() repaints after the logic changed.
#include <QAbstractTableModel>
#include <QLineEdit>
#include <QTableView>
#include <QWidget>
#include <array>
#include <functional>

#include "quotes/TLevelPriceFrame.h"

class QFrame;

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
    // The code box and every row down to "昨结", which must never be cut;
    // rows are 20 pixels high, 16 when the quote panel is short.
    static constexpr int kCodeHeight = 24;
    static constexpr int kRowHeight = 20;
    static constexpr int kMinRowHeight = 16;
    static constexpr int kMinFullHeight = kCodeHeight + TLevelPriceFrame::kRows * kMinRowHeight + 2;
    void refresh();
    QTableView* grid() const { return grid_; }
    // LevelPriceDblClick: the main window decides what the row fills.
    void setDoubleClickHandler(std::function<void(int row)> h) { onDoubleClick_ = std::move(h); }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void placeRows(int rowHeight);
    void fitLabels();

    TLevelPriceFrame& frame_;
    std::array<QFrame*, 2> lines_{};
    QLineEdit* edtCode_;
    QTableView* grid_;
    LevelPriceModel* model_;
    std::function<void(int)> onDoubleClick_;
};

}  // namespace pravex::quotes::ui
