#pragma once
// TGridModel: the table model behind every business grid. It holds the
// rows as display texts (a fill rebuilds them from the store, a push changes
// single cells), finds order rows by their number through a hash index, keeps
// pinned rows (the position subtotals) on top through sorts, and applies the
// sort state after every refill.
//
// Colours are given as 0x00BBGGRR integers in ForegroundColorRole and
// BackgroundColorRole; the widget layer paints them. GUI thread only.
#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "grid/GridColor.h"
#include "grid/GridLayout.h"
#include "grid/SortState.h"

namespace pravex::grid {

class TGridModel;

struct CellColors {
    std::optional<WinColor> foreground;
    std::optional<WinColor> background;
    // A cell of "/"-separated figures painted figure by figure: one colour
    // per figure, the separators black. Empty: the text in one colour.
    std::vector<WinColor> figures;
};
// Colours of one cell (row 0-based over all rows, logical column).
using ColorRule = std::function<CellColors(const TGridModel& model, int row, int logical)>;

class TGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Roles {
        ForegroundColorRole = Qt::UserRole + 1,  // uint 0x00BBGGRR
        BackgroundColorRole,
        RowKeyRole,     // qint64, -1 when the row has no key
        PinnedRowRole,  // bool: a subtotal row
        ColumnNameRole, // header: the column's Name
        ColumnWidthRole,// header: width in pixels, 0 hidden
        FigureColorsRole,  // QVariantList of uint, one per "/"-separated figure; invalid when none
    };

    struct Row {
        std::vector<QString> cells;  // by logical column
        qint64 key = -1;             // order number, or -1
        bool pinned = false;
    };

    explicit TGridModel(std::shared_ptr<TGridLayout> layout, QObject* parent = nullptr);

    TGridLayout& layout() { return *layout_; }
    const TGridLayout& layout() const { return *layout_; }
    std::shared_ptr<TGridLayout> layoutPtr() const { return layout_; }
    const QString& gridName() const { return layout_->gridName(); }

    // ---- QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // ---- rows
    // Replaces the data rows (pinned rows are dropped too): rows are reused in
    // place, surplus rows removed and new ones appended, so selections by row
    // survive; then the sort state is applied.
    void setRows(std::vector<Row> rows);
    void clearRows() { setRows({}); }
    const Row& row(int r) const { return rows_[std::size_t(r)]; }
    // Empty row of the right width.
    Row blankRow() const { return Row{std::vector<QString>(std::size_t(layout_->columnCount())), -1, false}; }

    // Row of a key, -1 when not shown. Constant time.
    int findRow(qint64 key) const { return keyIndex_.value(key, -1); }
    const QString& cell(int r, int logical) const;
    // By column Name or Tag; an empty text when the column does not exist.
    QString cellByName(int r, const QString& name) const;
    QString cellByTag(int r, int tag) const;
    void setCell(int r, int logical, const QString& text);
    bool setCellByName(int r, const QString& name, const QString& text);
    // Writes the whole row and emits one change for it.
    void setRowCells(int r, std::vector<QString> cells);
    void appendRow(Row row);

    // ---- pinned rows (subtotals)
    int pinnedCount() const { return pinned_; }
    void insertPinnedRows(std::vector<Row> rows);
    void removePinnedRows();

    // ---- sorting
    SortState& sortState() { return sort_; }
    const SortState& sortState() const { return sort_; }
    // Header click on a logical column: advances the sort state and applies it.
    // Ignored (false) when the grid has fewer than two data rows.
    bool clickHeader(int logical);
    // Sorts by the sort state; direction 0 leaves the order as it is.
    void applySort();

    // ---- colours
    void setColorRule(ColorRule rule) { colorRule_ = std::move(rule); }
    // A column drawn right-aligned whatever its layout says (off: the layout's
    // alignment again). Survives restyling: the set is by logical column.
    void setRightAligned(int logical, bool on);

    // Re-reads headers and widths from the layout (after a style change).
    void layoutChangedExternally();

signals:
    // Emitted after a refill (setRows) so views can restore their selection.
    void refilled();

private:
    void replaceKeepingPersistent(std::vector<Row> rows);
    void rebuildIndex();
    void sortRange(int logical, bool descending);

    std::shared_ptr<TGridLayout> layout_;
    std::vector<Row> rows_;
    QHash<qint64, int> keyIndex_;
    int pinned_ = 0;
    SortState sort_;
    ColorRule colorRule_;
    std::vector<bool> rightAligned_;  // by logical column
    static const QString kEmpty;
};

}  // namespace pravex::grid
