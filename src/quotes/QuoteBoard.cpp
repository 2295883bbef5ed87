/*
 * Holds one board's rows in a vector addressed by 1-based row numbers, so row n lives at rows_[n -
 * 1] and every accessor rejects rows outside 1..rowCount(). A cell keeps its own text only after a
 * write; until then reads return kDash. Numbers are parsed lazily and cached per cell with one bit
 * per tag. The code-to-row index is filled lazily on look-up, and each changing setText widens one
 * dirty range that takeDirty hands over and resets.
 */
#include "quotes/QuoteBoard.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "quotes/QuoteText.h"

namespace pravex::quotes {

namespace {
// Out-of-range reads return this by reference, so it needs static storage that outlives every
// caller.
const QString kEmpty;
}

// Resetting indexedRows_ makes the next look-up rebuild rowOf_ from the new code list; the visible
// window and board number stay.
void QuoteBoard::clear() {
    rows_.clear();
    codes_.clear();
    rowOf_.clear();
    indexedRows_ = 0;
    current_ = 0;
    dirtyFirst_ = dirtyLast_ = 0;
}

// The code goes only into the code list; all cells stay unwritten and read as kDash. After clear()
// the first added row is row 1.
int QuoteBoard::addRow(const QString& code) {
    rows_.emplace_back();
    codes_.append(code);
    return int(rows_.size());
}

void QuoteBoard::reserve(int rows) {
    if (rows <= 0) return;
    rows_.reserve(std::size_t(rows));
    codes_.reserve(rows);
}

// Only entries appended since the last look-up are indexed, and an existing key is kept, so
// duplicates map to their first row: codes A, B, A give A→1, B→2.
int QuoteBoard::rowOfCode(const QString& code) const {
    if (indexedRows_ < int(codes_.size())) {
        rowOf_.reserve(codes_.size());
        for (; indexedRows_ < int(codes_.size()); ++indexedRows_) {
            const QString& c = codes_[indexedRows_];
            if (!rowOf_.contains(c)) rowOf_.insert(c, indexedRows_ + 1);
        }
    }
    return rowOf_.value(code, -1);
}

QString QuoteBoard::codeOfRow(int row) const { return valid(row) ? codes_[row - 1] : QString(); }

const QString& QuoteBoard::text(int row, int tag) const {
    if (!valid(row) || tag < 0 || tag >= kMaxTag) return kEmpty;
    const Row& r = rows_[row - 1];
    return (r.written >> tag) & 1u ? r.text[tag] : kDash;
}

// A text that does not read as a number caches NaN, so it is not parsed again and still yields
// nullopt.
std::optional<double> QuoteBoard::number(int row, int tag) const {
    if (!valid(row) || tag < 0 || tag >= kMaxTag) return std::nullopt;
    const Row& r = rows_[row - 1];
    const std::uint64_t bit = std::uint64_t(1) << tag;
    if (!(r.parsed & bit)) {
        r.number[tag] = ReadNumber(text(row, tag)).value_or(std::numeric_limits<double>::quiet_NaN());
        r.parsed |= bit;
    }
    if (std::isnan(r.number[tag])) return std::nullopt;
    return r.number[tag];
}

// The comparison is against the shown text, so writing "-" into an unwritten cell returns false
// and marks nothing. Clearing the parsed bit makes number() reparse the new text.
bool QuoteBoard::setText(int row, int tag, const QString& text) {
    if (!valid(row) || tag < 0 || tag >= kMaxTag) return false;
    Row& r = rows_[row - 1];
    const std::uint64_t bit = std::uint64_t(1) << tag;
    if ((r.written & bit ? r.text[tag] : kDash) == text) return false;
    r.text[tag] = text;
    r.written |= bit;
    r.parsed &= ~bit;
    markDirty(row);
    return true;
}

std::int64_t QuoteBoard::stamp(int row, int tag) const {
    if (!valid(row) || tag < 0 || tag >= kMaxTag) return 0;
    return rows_[row - 1].stamp[tag];
}

void QuoteBoard::setStamp(int row, int tag, std::int64_t ms) {
    if (!valid(row) || tag < 0 || tag >= kMaxTag) return;
    rows_[row - 1].stamp[tag] = ms;
}

// Only clamped below; neither value is checked against rowCount().
void QuoteBoard::setVisible(int topRow, int visibleRows) {
    top_ = std::max(1, topRow);
    visible_ = std::max(0, visibleRows);
}

// Zero means "no dirty rows", which is safe because data rows start at 1. Writes to rows 3 and 9
// give the range 3..9, including the untouched rows between.
void QuoteBoard::markDirty(int row) {
    if (dirtyFirst_ == 0) {
        dirtyFirst_ = dirtyLast_ = row;
    } else {
        dirtyFirst_ = std::min(dirtyFirst_, row);
        dirtyLast_ = std::max(dirtyLast_, row);
    }
}

std::optional<DirtyRange> QuoteBoard::takeDirty() {
    if (dirtyFirst_ == 0) return std::nullopt;
    DirtyRange d{dirtyFirst_, dirtyLast_};
    dirtyFirst_ = dirtyLast_ = 0;
    return d;
}

}  // namespace pravex::quotes
