#pragma once
// One quote board's rows: the code list in row order, the cell texts by tag,
// the flash stamp of every cell, the visible window and the rows changed
// since the view last drained them. Row 0 is the header; data rows start at 1.
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "quotes/QuoteColumns.h"

namespace pravex::quotes {

struct DirtyRange {
    int firstRow = 0;
    int lastRow = 0;
};

class QuoteBoard {
public:
    explicit QuoteBoard(int board = kBoardSelect) : board_(board) {}
    int board() const { return board_; }

    // Removes every data row and the code list.
    void clear();
    // Appends a row whose cells are "-" except the given code cell; `code` is
    // the row's key in the code list. Returns the row number.
    int addRow(const QString& code);
    // Room for this many data rows (a fill that knows its size).
    void reserve(int rows);
    int rowCount() const { return int(rows_.size()); }  // data rows
    const QStringList& codes() const { return codes_; }
    // Row of the first list entry with this code, or -1.
    int rowOfCode(const QString& code) const;
    QString codeOfRow(int row) const;

    const QString& text(int row, int tag) const;
    // The cell's text read as a number (ReadNumber), parsed once per text:
    // the colour rules ask for it on every paint.
    std::optional<double> number(int row, int tag) const;
    // Writes a cell; true when the text changed (the row is marked dirty).
    bool setText(int row, int tag, const QString& text);
    std::int64_t stamp(int row, int tag) const;
    void setStamp(int row, int tag, std::int64_t ms);

    // Product kind cached for the row (0 when the contract was not found yet).
    char productKind(int row) const { return valid(row) ? rows_[row - 1].productKind : 0; }
    void setProductKind(int row, char kind) {
        if (valid(row)) rows_[row - 1].productKind = kind;
    }

    // The visible window: first data row shown and number of rows that fit.
    void setVisible(int topRow, int visibleRows);
    int topRow() const { return top_; }
    int visibleRows() const { return visible_; }
    bool isVisible(int row) const { return row >= top_ && row < top_ + visible_ && valid(row); }

    int currentRow() const { return current_; }
    void setCurrentRow(int row) { current_ = row; }

    // Rows written since the last call (one range; only visible rows are written).
    std::optional<DirtyRange> takeDirty();
    bool valid(int row) const { return row >= 1 && row <= int(rows_.size()); }

private:
    // A cell never written shows "-"; its text stays unset, so a new row
    // costs no text copies.
    struct Row {
        std::array<QString, kMaxTag> text;
        std::array<std::int64_t, kMaxTag> stamp{};
        std::uint64_t written = 0;  // bit per tag: the cell holds its own text
        mutable std::uint64_t parsed = 0;  // bit per tag: `number` holds the text's number (NaN: none)
        mutable std::array<double, kMaxTag> number{};
        char productKind = 0;
    };
    static_assert(kMaxTag <= 64, "one written bit per tag");
    void markDirty(int row);

    int board_;
    std::vector<Row> rows_;
    QStringList codes_;
    // Code → first row, built on the first look-up after rows were added, so
    // filling a board that is never searched costs no hash inserts.
    mutable QHash<QString, int> rowOf_;
    mutable int indexedRows_ = 0;
    int top_ = 1;
    int visible_ = 0;
    int current_ = 0;
    int dirtyFirst_ = 0;
    int dirtyLast_ = 0;
};

}  // namespace pravex::quotes
