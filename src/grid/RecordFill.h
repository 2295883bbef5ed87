#pragma once
// Shared plumbing of the fills that read the counter's raw answer records:
// a row writer addressing cells by column Tag, and a fill that copies each
// record before formatting it and shows the list newest (last received)
// first. Failures are logged with the renderer's class and the fill's name.
#include <QByteArray>
#include <QString>
#include <cstring>
#include <vector>

#include "grid/GridModel.h"
#include "logsys/AppLog.h"

namespace pravex::grid::fill {

inline constexpr const char* kClass = "TRCCommnGrid";

struct RowWriter {
    const TGridLayout& layout;
    TGridModel::Row row;
    explicit RowWriter(const TGridModel& grid) : layout(grid.layout()), row(grid.blankRow()) {}
    // Sets the cell of the column with `tag`, when the grid has one.
    void put(int tag, QString text) {
        const int l = layout.logicalByTag(tag);
        if (l >= 0) row.cells[std::size_t(l)] = std::move(text);
    }
};

// How a record's size is checked. Lists the store pads to one record size
// take any record at least that long; a list that keeps records as they
// arrive and may hold several kinds (the history list) takes exact sizes only.
enum class SizeRule { AtLeast, Exact };

template <class T>
bool readRecord(const QByteArray& bytes, T& out, SizeRule rule = SizeRule::AtLeast) {
    const qsizetype need = qsizetype(sizeof(T));
    if (bytes.size() < need || (rule == SizeRule::Exact && bytes.size() != need)) return false;
    std::memcpy(static_cast<void*>(&out), bytes.constData(), sizeof(T));
    return true;
}

// Rows from the records of type T, newest first; records that do not fit
// are skipped.
template <class T, class Fn>
void fillFrom(TGridModel& grid, const std::vector<QByteArray>& records, const char* method, Fn&& write,
              SizeRule rule = SizeRule::AtLeast) {
    logsys::guarded(kClass, method, [&] {
        std::vector<TGridModel::Row> rows;
        rows.reserve(records.size());
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            T rec;
            if (!readRecord(*it, rec, rule)) continue;
            RowWriter w(grid);
            write(w, rec);
            rows.push_back(std::move(w.row));
        }
        grid.setRows(std::move(rows));
    });
}

inline QString charText(char c) { return c ? QString(QLatin1Char(c)) : QString(); }

}  // namespace pravex::grid::fill
