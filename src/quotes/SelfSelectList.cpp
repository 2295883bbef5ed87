/*
 * Reads, writes, parses and edits the self-select list files. Files are GBK text with CRLF line
 * ends, read and written whole, and every edit works on the in-memory line list that the caller
 * writes back. Lines are matched by their first "|" field, the trimmed code, so lines that differ
 * only in later fields still count as the same contract.
 */
#include "quotes/SelfSelectList.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "base/Gbk.h"

namespace pravex::quotes {

QString ListFileName(ListMode mode) {
    switch (mode) {
    case ListMode::Combination: return QStringLiteral("SelectArbiPriceCode.ini");
    case ListMode::Option: return QStringLiteral("SelectOpionCode.ini");
    // Normal mode, and any value not listed, uses the plain price list file.
    case ListMode::Normal: break;
    }
    return QStringLiteral("SelectPriceCode.ini");
}

QString ListFilePath(const QString& userDir, ListMode mode) { return QDir(userDir).filePath(ListFileName(mode)); }

QStringList ReadListFile(const QString& path) {
    QStringList out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return out;
    const QByteArray all = f.readAll();
    for (const QByteArray& raw : all.split('\n')) {
        // Trimming also removes the "\r" left over from CRLF line ends.
        const QString line = fromGbk(raw).trimmed();
        if (!line.isEmpty()) out.append(line);
    }
    return out;
}

bool WriteListFile(const QString& path, const QStringList& lines) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QByteArray all;
    for (const QString& l : lines) all += toGbk(l) + "\r\n";
    // A short write cancels the save, which keeps the old file in place.
    if (f.write(all) != all.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

QString FirstField(const QString& line) { return line.section(QLatin1Char('|'), 0, 0).trimmed(); }

ListEntry ParseListLine(const QString& line) {
    const QStringList f = line.split(QLatin1Char('|'));
    // A missing field reads as an empty string, so "code" alone gives an empty name.
    return {f.value(0).trimmed(), f.value(1).trimmed()};
}

CombEntry ParseCombLine(const QString& line) {
    const QStringList f = line.split(QLatin1Char('|'));
    CombEntry e;
    e.code = f.value(0).trimmed();
    // "code|F4" gives "F4"; a line with three to six fields has no seventh field and gives an
    // empty exchange.
    e.exchange = (f.size() > 2 ? f.value(6) : f.value(1)).trimmed();
    return e;
}

std::vector<ListEntry> ParseList(const QStringList& lines) {
    std::vector<ListEntry> out;
    out.reserve(std::size_t(lines.size()));
    for (const QString& l : lines) out.push_back(ParseListLine(l));
    return out;
}

std::vector<CombEntry> ParseCombList(const QStringList& lines) {
    std::vector<CombEntry> out;
    QStringList seen;
    for (const QString& l : lines) {
        CombEntry e = ParseCombLine(l);
        // Lines with an empty code are dropped as well.
        if (e.code.isEmpty() || seen.contains(e.code)) continue;
        seen.append(e.code);
        out.push_back(std::move(e));
    }
    return out;
}

namespace {
bool listed(const QStringList& lines, const QString& code) {
    for (const QString& l : lines)
        if (FirstField(l) == code) return true;
    return false;
}
}  // namespace

bool AddToSelect(QStringList& lines, const QString& code, const QString& name) {
    const QString c = code.trimmed();
    // A blank code is rejected, so no line starts with an empty field.
    if (c.isEmpty() || listed(lines, c)) return false;
    lines.append(c + QLatin1Char('|') + name.trimmed());
    return true;
}

bool DeleteFromSelect(QStringList& lines, const QString& code) {
    const QString c = code.trimmed();
    // Stops after the first match; later lines with the same code stay.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (FirstField(lines[i]) == c) {
            lines.removeAt(i);
            return true;
        }
    }
    return false;
}

int AddHoldsToSelect(QStringList& lines, const std::vector<HoldCode>& holds) {
    int added = 0;
    // Walking backwards appends the last position's contract first.
    for (auto it = holds.rbegin(); it != holds.rend(); ++it) {
        if (it->name.isEmpty()) continue;  // contract unknown to the store
        // Compared by code, not by whole line: a line written by the editor
        // carries the exchange too and must not be listed twice.
        if (AddToSelect(lines, it->code, it->name)) ++added;
    }
    return added;
}

}  // namespace pravex::quotes
