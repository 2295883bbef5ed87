#include "quotes/QuoteBoard.h"

#include <algorithm>

#include "quotes/QuoteText.h"

namespace pravex::quotes {

namespace {
const QString kEmpty;
}

void QuoteBoard::clear() {
    rows_.clear();
    codes_.clear();
    rowOf_.clear();
    current_ = 0;
    dirtyFirst_ = dirtyLast_ = 0;
}

int QuoteBoard::addRow(const QString& code) {
    Row r;
    r.text.fill(kDash);
    rows_.push_back(std::move(r));
    codes_.append(code);
    const int row = int(rows_.size());
    if (!rowOf_.contains(code)) rowOf_.insert(code, row);
    return row;
}

int QuoteBoard::rowOfCode(const QString& code) const { return rowOf_.value(code, -1); }

QString QuoteBoard::codeOfRow(int row) const { return valid(row) ? codes_[row - 1] : QString(); }

const QString& QuoteBoard::text(int row, int tag) const {
    if (!valid(row) || tag < 0 || tag >= kMaxTag) return kEmpty;
    return rows_[row - 1].text[tag];
}

bool QuoteBoard::setText(int row, int tag, const QString& text) {
    if (!valid(row) || tag < 0 || tag >= kMaxTag) return false;
    QString& cell = rows_[row - 1].text[tag];
    if (cell == text) return false;
    cell = text;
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

void QuoteBoard::setVisible(int topRow, int visibleRows) {
    top_ = std::max(1, topRow);
    visible_ = std::max(0, visibleRows);
}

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
