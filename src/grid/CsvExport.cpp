/*
 * Turns a grid model into CSV text and writes it to disk in GBK. csvLines walks the layout's
 * visible columns in display order and formats the header row and every data row through csvCell.
 * writeCsv appends "\r\n" to each line and streams it through a QSaveFile, which replaces the
 * target only on commit. exportDefaultName separately maps the exportable grid names to translated
 * default file names.
 */
#include "grid/CsvExport.h"

#include <QRegularExpression>
#include <QSaveFile>

#include "base/Gbk.h"
#include "data/toolkit/DictText.h"

namespace pravex::grid {

QString exportDefaultName(const QString& g, bool allHolds, const QDateTime& now) {
    const char* name = nullptr;
    if (g == u"AdvGridQueryEntrust") name = "委托查询";
    else if (g == u"AdvGridQueryBusin") name = "成交查询";
    else if (g == u"AdvGridQueryHold" || g == u"AdvGridQueryHoldF") name = "持仓查询";
    else if (g == u"AdvGridQueryHisEntrust") name = "历史委托查询";
    else if (g == u"AdvGridQueryHisBusin") name = "历史成交查询";
    else if (g == u"AdvGridQueryHisBank") name = "历史转账查询";
    else if (g == u"AdvGridQueryBail") name = "合约保证金信息";
    else if (g == u"AdvGridQueryFare") name = "手续费查询";
    // Grids missing from this list get an empty name, which the header gives as the sign that the
    // grid is not exported.
    if (!name) return {};
    // A pending all-positions export of a hold grid uses its own translated name followed by a
    // "yyyyMMdd HHmmss" timestamp in brackets.
    if (allHolds && (g == u"AdvGridQueryHold" || g == u"AdvGridQueryHoldF"))
        return dict::translated(QStringLiteral("全部持仓统计")) + u'(' + now.toString(QStringLiteral("yyyyMMdd HHmmss")) +
               u')';
    return dict::translated(QString::fromUtf8(name));
}

QString csvCell(const QString& text) {
    static const QRegularExpression kNumber(QStringLiteral("^-?[0-9][0-9,]*(\\.[0-9]+)?$"));
    // This test runs before the number test, so a code like "0012" keeps its zeros as "'0012".
    // "0.5" still goes on to the number test.
    if (text.size() > 1 && text.startsWith(u'0') && !text.contains(u'.')) return u'\'' + text;
    // Numbers lose their thousands separators: "-1,234.50" is written as "-1234.50".
    if (kNumber.match(text).hasMatch()) {
        QString t = text;
        t.remove(u',');
        return t;
    }
    QString t = text;
    // A leading character from this set gets an apostrophe in front, but a single-character text
    // does not. Negative numbers never reach this point because the number test catches them.
    if (t.size() > 1 && QStringView(u"=+-@\t\r").contains(t.front())) t.prepend(u'\'');
    if (t.contains(u',') || t.contains(u'"') || t.contains(u'\n') || t.contains(u'\r')) {
        t.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        t = u'"' + t + u'"';
    }
    return t;
}

QStringList csvLines(const TGridModel& grid) {
    const TGridLayout& L = grid.layout();
    std::vector<int> cols;
    for (int v = 0; v < L.columnCount(); ++v)
        if (L.column(L.logicalAt(v)).visible()) cols.push_back(L.logicalAt(v));
    QStringList lines;
    QString line;
    for (int l : cols) line += csvCell(L.column(l).Header) + u',';
    lines << line;
    for (int r = 0; r < grid.rowCount(); ++r) {
        line.clear();
        for (int l : cols) line += csvCell(grid.cell(r, l)) + u',';
        lines << line;
    }
    return lines;
}

QString withCsvSuffix(const QString& path) {
    return path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".csv");
}

ExportResult writeCsv(const TGridModel& grid, const QString& path) {
    if (path.trimmed().isEmpty()) return ExportResult::Cancelled;
    QSaveFile file(withCsvSuffix(path));
    if (!file.open(QIODevice::WriteOnly)) return ExportResult::WriteFailed;
    for (const QString& line : csvLines(grid)) {
        const QByteArray bytes = toGbk(line) + "\r\n";
        // A short write discards the temporary file, so an existing target file stays as it was.
        if (file.write(bytes) != bytes.size()) {
            file.cancelWriting();
            return ExportResult::WriteFailed;
        }
    }
    return file.commit() ? ExportResult::Written : ExportResult::WriteFailed;
}

}  // namespace pravex::grid
