#pragma once
// TGridView: the table view of a business grid. Header sections can be
// dragged (the layout keeps the new order), resized (the layout keeps the
// width) and clicked (sort cycling ascending, descending, off). Cells are
// painted with the model's colour roles. In-place row updates keep the
// selection; refills keep the selected row position.
#include <QStyledItemDelegate>
#include <QTableView>

#include "grid/GridModel.h"

namespace pravex::grid {

// Colours and fonts of the layout files as the widgets take them.
QColor qcolor(uint bgr);
WinColor winColor(const QColor& color);
QFont fontOf(const GridFont& font);
// The font's name, size and style codes with the given colour text and character set.
GridFont gridFontOf(const QFont& font, const QString& color, int charSet);

// Shows `layout` on a table view whose model's columns are the layout's
// logical columns: display order, widths and hidden columns, the fonts of
// the first shown column, row and header heights, and the colours (grid,
// cell text, selected row, header).
void applyLayoutTo(QTableView& view, const TGridLayout& layout);

// Paints the 0x00BBGGRR colours of the model's colour roles. A cell with
// figure colours ("a/b") is painted white with each figure in its own
// colour and a black "/" between them.
class TGridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    void paintFigures(QPainter* painter, const QStyleOptionViewItem& option, const QString& text,
                      const QVariantList& colors) const;
};

class TGridView : public QTableView {
    Q_OBJECT
public:
    explicit TGridView(QWidget* parent = nullptr);

    void setGridModel(TGridModel* model);
    TGridModel* gridModel() const { return model_; }
    // Re-applies widths, order, fonts and row heights from the model's layout.
    void applyLayout();
    // Logical row of the current selection, -1 when none.
    int selectedRow() const;
    // Widens the columns that would cut their texts in rows first..last
    // (inclusive) and keeps the new widths in the layout. Contract codes and
    // names always fit: a cut code cannot be told from its neighbour. Other
    // columns fit their contents while the user has not sized them (their
    // width is still the design width), and their header text always.
    void fitColumns(int firstRow, int lastRow);
    // Columns (by Name) that widen to every value they show, also after the
    // user sized them: the value's width plus 10 pixels.
    void setAlwaysFit(const QStringList& names);

signals:
    // Page Down or Page Up on the last row: the owner shows 1,000 more rows.
    void nextPageRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onSectionClicked(int logical);
    void onSectionMoved(int logical, int oldVisual, int newVisual);
    void onSectionResized(int logical, int oldSize, int newSize);
    void updateSortIndicator();
    void fitAll();

    TGridModel* model_ = nullptr;
    QMetaObject::Connection fitReset_, fitInsert_, fitChange_;
    std::vector<bool> userSized_;  // by logical column: resized by the user in this run
    std::vector<bool> fitted_;     // by logical column: widened here in this run
    QStringList alwaysFit_;
    bool applying_ = false;
};

}  // namespace pravex::grid
