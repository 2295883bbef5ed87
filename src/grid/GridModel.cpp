/*
 * Holds rows of display text by logical column, a hash from row key to row, a block of pinned rows
 * at the top that sorting leaves in place, and colours from an optional rule. A refill pads rows
 * to the layout width, recounts the pinned block, rebuilds the key index and reapplies the sort
 * state. When views hold persistent indexes, the refill runs through replaceKeepingPersistent,
 * which remaps them by key. sortRange reorders only the rows below the pinned block and remaps
 * persistent indexes row by row.
 */
#include "grid/GridModel.h"

#include <algorithm>
#include <numeric>

namespace pravex::grid {

// A shared empty string lets cell() return a reference even for a missing row or column.
const QString TGridModel::kEmpty;

namespace {

// Number value of a cell for sorting: "1,234.50", "-3", "0.2"; nothing for text.
std::optional<double> numberOf(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    bool ok = false;
    // The first attempt parses the trimmed text as it is, so "1,234.50" fails here and goes on to
    // the comma path.
    double v = QStringView(text).trimmed().toDouble(&ok);
    if (ok) return v;
    // Only texts containing a comma get a second attempt, with every comma removed: "1,234.50"
    // becomes "1234.50", which gives 1234.5.
    if (!text.contains(u',')) return std::nullopt;
    QString t = text.trimmed();
    t.remove(u',');
    v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

}  // namespace

TGridModel::TGridModel(std::shared_ptr<TGridLayout> layout, QObject* parent)
    : QAbstractTableModel(parent), layout_(std::move(layout)) {}

// The model is flat: a valid parent never has children.
int TGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int TGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : layout_->columnCount();
}

QVariant TGridModel::data(const QModelIndex& index, int role) const {
    // The checks cover stale indexes, for example after the layout has lost columns.
    if (!index.isValid() || index.row() >= int(rows_.size()) || index.column() >= layout_->columnCount()) return {};
    const Row& r = rows_[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return std::size_t(index.column()) < r.cells.size() ? r.cells[std::size_t(index.column())] : kEmpty;
    case Qt::TextAlignmentRole: {
        // A column switched on with setRightAligned overrides the layout's alignment.
        if (std::size_t(index.column()) < rightAligned_.size() && rightAligned_[std::size_t(index.column())])
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        const Align a = layout_->column(index.column()).Alignment;
        const int h = a == Align::Right ? Qt::AlignRight : a == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
        return QVariant(h | Qt::AlignVCenter);
    }
    case ForegroundColorRole:
    case BackgroundColorRole: {
        // Without a colour rule, the view falls back to its defaults.
        if (!colorRule_) return {};
        const CellColors c = colorRule_(*this, index.row(), index.column());
        const auto& v = role == ForegroundColorRole ? c.foreground : c.background;
        // A missing colour yields an invalid QVariant rather than a colour value.
        return v ? QVariant(uint(*v)) : QVariant();
    }
    case FigureColorsRole: {
        if (!colorRule_) return {};
        // The rule is evaluated again for each role that asks, so it should be cheap.
        const CellColors c = colorRule_(*this, index.row(), index.column());
        if (c.figures.empty()) return {};
        QVariantList colors;
        for (WinColor f : c.figures) colors << uint(f);
        return colors;
    }
    case RowKeyRole: return r.key;
    case PinnedRowRole: return r.pinned;
    default: return {};
    }
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= layout_->columnCount()) return {};
    const TGridColumn& c = layout_->column(section);
    switch (role) {
    case Qt::DisplayRole: return c.Header;
    case ColumnNameRole: return c.Name;
    // A column that is not visible reports width 0 whatever width it stores.
    case ColumnWidthRole: return c.visible() ? c.Width : 0;
    case Qt::TextAlignmentRole: return QVariant(Qt::AlignCenter);
    default: return {};
    }
}

void TGridModel::setRightAligned(int logical, bool on) {
    if (logical < 0 || logical >= layout_->columnCount()) return;
    // The flag vector grows on demand, and the new entries are false.
    if (rightAligned_.size() <= std::size_t(logical)) rightAligned_.resize(std::size_t(logical) + 1, false);
    if (rightAligned_[std::size_t(logical)] == on) return;
    rightAligned_[std::size_t(logical)] = on;
    // Only the alignment role of this one column is announced as changed.
    if (!rows_.empty()) emit dataChanged(index(0, logical), index(int(rows_.size()) - 1, logical), {Qt::TextAlignmentRole});
}

Qt::ItemFlags TGridModel::flags(const QModelIndex& index) const {
    // Cells can be selected but not edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TGridModel::setRows(std::vector<Row> rows) {
    const int width = layout_->columnCount();
    // Each incoming row is padded or cut to the layout width, so cells can later be indexed by any
    // logical column below columnCount.
    for (Row& r : rows) r.cells.resize(std::size_t(width));
    const int oldCount = int(rows_.size());
    const int newCount = int(rows.size());
    // When views hold persistent indexes (selection, current row), the refill follows record keys
    // instead of reusing rows by position.
    if (!persistentIndexList().isEmpty()) {
        replaceKeepingPersistent(std::move(rows));
        return;
    }
    // Surplus rows are removed before the remaining rows are overwritten in place.
    if (newCount < oldCount) {
        beginRemoveRows({}, newCount, oldCount - 1);
        rows_.resize(std::size_t(newCount));
        endRemoveRows();
    }
    const int common = std::min(oldCount, newCount);
    for (int i = 0; i < common; ++i) rows_[std::size_t(i)] = std::move(rows[std::size_t(i)]);
    if (newCount > oldCount) {
        beginInsertRows({}, oldCount, newCount - 1);
        for (int i = oldCount; i < newCount; ++i) rows_.push_back(std::move(rows[std::size_t(i)]));
        endInsertRows();
    }
    pinned_ = 0;
    while (pinned_ < int(rows_.size()) && rows_[std::size_t(pinned_)].pinned) ++pinned_;
    rebuildIndex();
    // Overwritten rows are announced here; appended rows were already announced by the insert.
    if (common > 0) emit dataChanged(index(0, 0), index(common - 1, width - 1));
    // Reapplying the sort keeps the user's chosen order across refills.
    applySort();
    emit refilled();
}

// The views' selection and current row are persistent indexes: across a
// refill they follow their record's key, so a new order put on top does not
// shift the selection onto another order (a Delete would cancel that one).
void TGridModel::replaceKeepingPersistent(std::vector<Row> rows) {
    const int width = layout_->columnCount();
    const int oldCount = int(rows_.size());
    const int newCount = int(rows.size());
    // Growing first with blank rows means every new row exists before persistent indexes are moved
    // onto it.
    if (newCount > oldCount) {
        beginInsertRows({}, oldCount, newCount - 1);
        rows_.resize(std::size_t(newCount), Row{std::vector<QString>(std::size_t(width)), -1, false});
        endInsertRows();
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes are read after layoutAboutToBeChanged, while they still point at the old
    // rows.
    const QModelIndexList from = persistentIndexList();
    std::vector<qint64> keys;
    keys.reserve(std::size_t(from.size()));
    // Each persistent index's record key is captured before its row is overwritten; a row without
    // a key gives -1.
    for (const QModelIndex& i : from) keys.push_back(i.row() < int(rows_.size()) ? rows_[std::size_t(i.row())].key : -1);
    // Rows past the new count become blank, keyless rows and are removed after the remap.
    for (int i = 0; i < int(rows_.size()); ++i)
        rows_[std::size_t(i)] = i < newCount ? std::move(rows[std::size_t(i)])
                                             : Row{std::vector<QString>(std::size_t(width)), -1, false};
    rebuildIndex();
    QModelIndexList to;
    to.reserve(from.size());
    for (int n = 0; n < from.size(); ++n) {
        const qint64 key = keys[std::size_t(n)];
        // The freshly rebuilt index maps each key to its first row in the new data.
        const int row = key >= 0 ? int(keyIndex_.value(key, -1)) : -1;
        // A record that is gone leaves its row number behind, as before.
        to.append(row >= 0 ? index(row, from[n].column()) : from[n]);
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    // For example, going from 5 rows to 3: rows 0–2 are overwritten, rows 3–4 are blanked, the
    // indexes are remapped, and then rows 3–4 are removed.
    if (newCount < oldCount) {
        beginRemoveRows({}, newCount, oldCount - 1);
        rows_.resize(std::size_t(newCount));
        endRemoveRows();
    }
    pinned_ = 0;
    while (pinned_ < int(rows_.size()) && rows_[std::size_t(pinned_)].pinned) ++pinned_;
    rebuildIndex();
    const int common = std::min(oldCount, newCount);
    if (common > 0) emit dataChanged(index(0, 0), index(common - 1, width - 1));
    applySort();
    emit refilled();
}

const QString& TGridModel::cell(int r, int logical) const {
    // A negative column, which is what lookups by an unknown name or tag produce, returns the
    // empty text.
    if (r < 0 || r >= int(rows_.size()) || logical < 0) return kEmpty;
    const Row& row = rows_[std::size_t(r)];
    return std::size_t(logical) < row.cells.size() ? row.cells[std::size_t(logical)] : kEmpty;
}

QString TGridModel::cellByName(int r, const QString& name) const { return cell(r, layout_->logicalByName(name)); }
QString TGridModel::cellByTag(int r, int tag) const { return cell(r, layout_->logicalByTag(tag)); }

void TGridModel::setCell(int r, int logical, const QString& text) {
    // Out-of-range rows and columns are ignored silently.
    if (r < 0 || r >= int(rows_.size()) || logical < 0 || logical >= layout_->columnCount()) return;
    QString& c = rows_[std::size_t(r)].cells[std::size_t(logical)];
    // Writing an identical text emits no change.
    if (c == text) return;
    c = text;
    const QModelIndex i = index(r, logical);
    emit dataChanged(i, i);
}

bool TGridModel::setCellByName(int r, const QString& name, const QString& text) {
    const int logical = layout_->logicalByName(name);
    // The result is false only for an unknown name; setCell still ignores an out-of-range row.
    if (logical < 0) return false;
    setCell(r, logical, text);
    return true;
}

void TGridModel::setRowCells(int r, std::vector<QString> cells) {
    if (r < 0 || r >= int(rows_.size())) return;
    // The new cells are padded or cut to the layout width before they replace the row.
    cells.resize(std::size_t(layout_->columnCount()));
    rows_[std::size_t(r)].cells = std::move(cells);
    emit dataChanged(index(r, 0), index(r, layout_->columnCount() - 1));
}

void TGridModel::appendRow(Row row) {
    // An appended row is never pinned and is not sorted into place.
    row.cells.resize(std::size_t(layout_->columnCount()));
    row.pinned = false;
    const int r = int(rows_.size());
    beginInsertRows({}, r, r);
    // Because QHash::insert replaces an existing entry, the appended row becomes the one findRow
    // returns for a key already present.
    if (row.key >= 0) keyIndex_.insert(row.key, r);
    rows_.push_back(std::move(row));
    endInsertRows();
}

void TGridModel::insertPinnedRows(std::vector<Row> rows) {
    if (rows.empty()) return;
    const int n = int(rows.size());
    // New pinned rows go directly below the existing pinned block, above the data rows.
    beginInsertRows({}, pinned_, pinned_ + n - 1);
    for (Row& r : rows) {
        r.cells.resize(std::size_t(layout_->columnCount()));
        r.pinned = true;
        // Pinned rows carry no key, so findRow never returns them.
        r.key = -1;
    }
    rows_.insert(rows_.begin() + pinned_, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    pinned_ += n;
    endInsertRows();
    // Every data row moved down by n, so the key index is rebuilt.
    rebuildIndex();
}

void TGridModel::removePinnedRows() {
    if (pinned_ == 0) return;
    // Removing the top block shifts the data rows up, which is why the index is rebuilt
    // afterwards.
    beginRemoveRows({}, 0, pinned_ - 1);
    rows_.erase(rows_.begin(), rows_.begin() + pinned_);
    pinned_ = 0;
    endRemoveRows();
    rebuildIndex();
}

bool TGridModel::clickHeader(int logical) {
    // Pinned rows do not count toward the two data rows needed to sort.
    if (logical < 0 || logical >= layout_->columnCount() || int(rows_.size()) - pinned_ < 2) return false;
    sort_.click(logical);
    applySort();
    return true;
}

void TGridModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= layout_->columnCount()) {
        // An out-of-range column clears the sort state but leaves the rows as they are.
        sort_ = SortState{};
        return;
    }
    sort_.column = column;
    // Direction 1 means ascending and 2 descending, the same encoding applySort tests.
    sort_.direction = order == Qt::AscendingOrder ? 1 : 2;
    applySort();
}

void TGridModel::applySort() {
    // A sort column that is now past the layout width is skipped rather than read out of range.
    if (!sort_.active() || sort_.column >= layout_->columnCount()) return;
    sortRange(sort_.column, sort_.direction == 2);
}

void TGridModel::sortRange(int logical, bool descending) {
    const int n = int(rows_.size());
    if (n - pinned_ < 2) return;
    // Each cell is parsed once; the comparison then only looks at the keys.
    struct Key {
        std::optional<double> number;
        const QString* text;
    };
    const std::size_t col = std::size_t(logical);
    // Key slots for the pinned rows stay unused, so keys can be indexed by row number directly.
    std::vector<Key> keys(static_cast<std::size_t>(n));
    for (int i = pinned_; i < n; ++i) {
        const QString& t = rows_[std::size_t(i)].cells[col];
        // Each key points into its own row, which remains valid until the rows are moved below.
        keys[std::size_t(i)] = Key{numberOf(t), &t};
    }
    // Numbers sort before text and compare by value, while texts compare with QString::compare.
    // For example, "10", "9" and "abc" ascend as 9, 10, abc; descending inverts every comparison,
    // giving abc, 10, 9.
    auto compareKeys = [](const Key& a, const Key& b) {
        if (a.number && b.number) return *a.number < *b.number ? -1 : (*a.number > *b.number ? 1 : 0);
        if (a.number) return -1;
        if (b.number) return 1;
        return a.text->compare(*b.text);
    };
    std::vector<int> perm(std::size_t(n - pinned_));
    std::iota(perm.begin(), perm.end(), pinned_);
    // A stable sort keeps tied rows in their current order, so re-sorting a sorted grid changes
    // nothing.
    std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
        const int c = compareKeys(keys[std::size_t(a)], keys[std::size_t(b)]);
        return descending ? c > 0 : c < 0;
    });
    bool unchanged = true;
    // If the permutation is the identity, no layout signals are emitted.
    for (std::size_t i = 0; i < perm.size() && unchanged; ++i) unchanged = perm[i] == int(i) + pinned_;
    if (unchanged) return;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // newRowOf maps each old row number to its new one; pinned rows keep their own numbers.
    std::vector<int> newRowOf(static_cast<std::size_t>(n));
    for (int i = 0; i < pinned_; ++i) newRowOf[std::size_t(i)] = i;
    std::vector<Row> sorted;
    sorted.reserve(std::size_t(n));
    for (int i = 0; i < pinned_; ++i) sorted.push_back(std::move(rows_[std::size_t(i)]));
    for (std::size_t i = 0; i < perm.size(); ++i) {
        newRowOf[std::size_t(perm[i])] = int(i) + pinned_;
        sorted.push_back(std::move(rows_[std::size_t(perm[i])]));
    }
    rows_ = std::move(sorted);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    // Every persistent index moves with its row to the row's new position.
    for (const QModelIndex& i : from) to.append(index(newRowOf[std::size_t(i.row())], i.column()));
    changePersistentIndexList(from, to);
    rebuildIndex();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TGridModel::rebuildIndex() {
    keyIndex_.clear();
    keyIndex_.reserve(qsizetype(rows_.size()));
    for (int i = int(rows_.size()) - 1; i >= 0; --i) {
        const qint64 k = rows_[std::size_t(i)].key;
        if (k >= 0) keyIndex_.insert(k, i);  // walking backwards leaves the first row of a key
    }
}

void TGridModel::layoutChangedExternally() {
    // With no columns the range is 0 to 0.
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, layout_->columnCount() - 1));
}

}  // namespace pravex::grid
