#pragma once
// The page "预埋挂单": the parked orders newest first with a tick box each,
// "全选", "发送选中", "删除选中", the pop-up item "修改" and a double click
// that loads an order into the order panel. Thin: what the buttons do is
// the owner's (callbacks). GUI thread.
#include <QVector>
#include <QWidget>
#include <functional>

#include "orders/parked/ParkedOrder.h"

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace pravex::orders::parked::ui {

class TParkedOrdersPage : public QWidget {
    Q_OBJECT
public:
    explicit TParkedOrdersPage(QWidget* parent = nullptr);

    // Column names of the grid, in order.
    static const QStringList& ColumnNames();

    // Shows the list (file order) newest first; the current row stays where it was.
    void Load(const QVector<ParkedOrder>& orders);
    // Numbers of the ticked rows, from the top down.
    QStringList TickedNumbers() const;
    // Ticks or unticks every row ("全选").
    void TickAll(bool on);
    // The order of a row as loaded; null outside the list.
    const ParkedOrder* OrderAt(int row) const;
    int RowCount() const;
    // Text of a cell by column name, as shown.
    QString CellText(int row, const QString& column) const;

    std::function<void()> OnSend;
    std::function<void()> OnDelete;
    std::function<void(int row)> OnModify;
    std::function<void(int row)> OnDoubleClick;

    QCheckBox* chkSelectAll = nullptr;
    QPushButton* btnSendPreEntrust = nullptr;
    QPushButton* btnDeletePreEntrust = nullptr;
    QTableWidget* AdvGridPreEntrust = nullptr;
    QAction* mniPreMody = nullptr;
    QLabel* lblPreEntrustNote = nullptr;

private:
    QVector<ParkedOrder> shown_;  // row order
};

}  // namespace pravex::orders::parked::ui
