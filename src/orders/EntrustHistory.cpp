/*
 * Keeps the day's contracts and the working history, both sorted by code without regard to case,
 * plus file entries whose contract is still unknown. load() fills the history from the CSV,
 * setContracts() rebuilds the contract list and moves waiting entries in, count() records an order
 * in both lists, filter() searches, and save() writes the history together with the waiting
 * entries in GBK with quoted fields.
 */
#include "orders/EntrustHistory.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <algorithm>

#include "base/Gbk.h"

namespace pravex::orders {
namespace {

// Every sort and binary search here uses this ordering; findContract and findHistory depend on the
// vectors being sorted by it.
bool lessCode(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; }

// A higher count comes first, and equal counts go by code: (cu,5), (IF,3), (ag,3) sort as cu, ag,
// IF.
bool byUse(const THistoryEntrustItem& a, const THistoryEntrustItem& b) {
    if (a.count != b.count) return a.count > b.count;
    return lessCode(a.code, b.code);
}

}  // namespace

QString CsvQuote(const QString& field) {
    QString s = field;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Quoting starts only at a quote met while the field holds nothing but blanks. After the closing
// quote, text up to the next comma is dropped, so `"ab" x,c` gives ab and c. A quote inside an
// unquoted field is kept as a character, and only unquoted fields are trimmed. An empty line gives
// one empty field.
QStringList CsvSplit(const QString& line) {
    QStringList out;
    QString cur;
    bool quoted = false, wasQuoted = false;
    bool blank = true;  // cur holds blanks only (kept as we go: trimming it per quote was quadratic)
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes, a doubled quote stands for one quote character.
                if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                    cur += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cur += c;
            }
        } else if (c == QLatin1Char('"') && blank && !wasQuoted) {
            quoted = wasQuoted = true;
            cur.clear();
        } else if (c == QLatin1Char(',')) {
            out << (wasQuoted ? cur : cur.trimmed());
            cur.clear();
            wasQuoted = false;
            blank = true;
        } else if (!wasQuoted) {
            cur += c;
            blank = blank && c.isSpace();
        }
    }
    out << (wasQuoted ? cur : cur.trimmed());
    return out;
}

// Counts are reset and then taken again from history_. Each waiting entry is retried, and the
// entries still without a contract return to unmatched_ in their old order.
void EntrustHistory::setContracts(std::vector<THistoryEntrustItem> contracts) {
    all_.clear();
    all_.reserve(contracts.size());
    for (auto& c : contracts) {
        c.count = 0;
        Entry e{c, c.code.toUpper(), c.name.toUpper()};
        all_.push_back(std::move(e));
    }
    std::sort(all_.begin(), all_.end(), [](const Entry& a, const Entry& b) { return lessCode(a.item.code, b.item.code); });
    for (auto& h : history_) {
        const int i = findContract(h.code);
        if (i >= 0) all_[std::size_t(i)].item.count = h.count;
    }
    std::vector<THistoryEntrustItem> waiting;
    waiting.swap(unmatched_);
    for (const auto& u : waiting)
        if (!adopt(u)) unmatched_.push_back(u);
}

// The history copy takes the contract's spelling of code and name. It is not checked against
// history_ for duplicates; load()'s set of folded codes keeps the same code from arriving twice.
bool EntrustHistory::adopt(const THistoryEntrustItem& entry) {
    const int i = findContract(entry.code);
    if (i < 0) return false;
    Entry& e = all_[std::size_t(i)];
    e.item.count = entry.count;
    THistoryEntrustItem h{e.item.code, e.item.name, e.item.count};
    history_.insert(std::lower_bound(history_.begin(), history_.end(), h,
                                     [](const auto& a, const auto& b) { return lessCode(a.code, b.code); }),
                    h);
    return true;
}

// If the first element that is not less differs from the code, ignoring case, the code is absent
// and -1 is returned.
int EntrustHistory::findContract(const QString& code) const {
    auto it = std::lower_bound(all_.begin(), all_.end(), code,
                               [](const Entry& e, const QString& c) { return lessCode(e.item.code, c); });
    if (it == all_.end() || QString::compare(it->item.code, code, Qt::CaseInsensitive) != 0) return -1;
    return int(it - all_.begin());
}

int EntrustHistory::findHistory(const QString& code) const {
    auto it = std::lower_bound(history_.begin(), history_.end(), code,
                               [](const THistoryEntrustItem& e, const QString& c) { return lessCode(e.code, c); });
    if (it == history_.end() || QString::compare(it->code, code, Qt::CaseInsensitive) != 0) return -1;
    return int(it - history_.begin());
}

// State is reset even when the file cannot be opened, so a missing file leaves an empty history,
// loaded() true and fileFound false. The first line is always skipped as the header.
HistoryLoadResult EntrustHistory::load(const QString& path) {
    HistoryLoadResult r;
    loaded_ = true;
    history_.clear();
    unmatched_.clear();
    for (auto& e : all_) e.item.count = 0;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return r;
    r.fileFound = true;
    const QList<QByteArray> lines = f.readAll().split('\n');
    QSet<QString> codes;  // folded codes read so far (in history_ or unmatched_)
    bool first = true;
    for (QByteArray raw : lines) {
        if (raw.endsWith('\r')) raw.chop(1);
        if (first) {  // header
            first = false;
            continue;
        }
        if (raw.trimmed().isEmpty()) continue;
        const QString line = fromGbk(raw);
        const QStringList fields = CsvSplit(line);
        bool ok = false;
        // The count is parsed only when there are exactly three fields. A negative count becomes
        // 0, and an empty code makes the line bad.
        const int n = fields.size() == 3 ? fields[2].trimmed().toInt(&ok) : 0;
        if (fields.size() != 3 || !ok || fields[0].trimmed().isEmpty()) {
            r.badLines << QStringLiteral("Invalid line format: ") + line;
            continue;
        }
        ++r.read;
        const THistoryEntrustItem entry{fields[0].trimmed(), fields[1].trimmed(), std::max(0, n)};
        // A code listed twice counts once, with its first line.
        const QString folded = entry.code.toCaseFolded();
        // Case-folded matching drops "cu2501" after "CU2501", although the repeat line still
        // counts in read.
        if (codes.contains(folded)) continue;
        codes.insert(folded);
        if (adopt(entry))
            ++r.valid;
        else
            unmatched_.push_back(entry);
    }
    return r;
}

// Waiting entries are written together with the history, so no read entry is lost. QSaveFile
// replaces the file only on commit, so a failed write leaves the old file in place.
bool EntrustHistory::save(const QString& path) const {
    std::vector<THistoryEntrustItem> items = history_;
    items.insert(items.end(), unmatched_.begin(), unmatched_.end());
    std::stable_sort(items.begin(), items.end(), byUse);
    QByteArray out = "EntrustCode,EntrustName,EntrustFreq\r\n";
    for (const auto& h : items)
        out += toGbk(CsvQuote(h.code) + QLatin1Char(',') + CsvQuote(h.name) + QLatin1Char(',') +
                     QString::number(h.count)) +
               "\r\n";
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(out);
    return f.commit();
}

// A code found only in the history is counted there, and a code found in neither list is ignored.
// A day's contract new to the history joins it with its count after the increment, for example 0
// becoming 1.
void EntrustHistory::count(const QString& rawCode) {
    const QString code = rawCode.trimmed();
    const int a = findContract(code);
    const int h = findHistory(code);
    if (h >= 0) ++history_[std::size_t(h)].count;
    if (a >= 0) ++all_[std::size_t(a)].item.count;
    if (h < 0 && a >= 0) {
        const auto& item = all_[std::size_t(a)].item;
        THistoryEntrustItem n{item.code, item.name, item.count};
        history_.insert(std::lower_bound(history_.begin(), history_.end(), n,
                                         [](const auto& x, const auto& y) { return lessCode(x.code, y.code); }),
                        n);
    }
}

int EntrustHistory::countOf(const QString& code) const {
    const int h = findHistory(code);
    return h >= 0 ? history_[std::size_t(h)].count : 0;
}

// An empty text returns the working history, which can include codes no longer among the
// contracts. Any other text searches only the day's contracts by uppercased substring, so waiting
// entries never appear in the results.
std::vector<THistoryEntrustItem> EntrustHistory::filter(const QString& text) const {
    std::vector<THistoryEntrustItem> out;
    const QString needle = text.trimmed().toUpper();
    if (needle.isEmpty()) {
        out = history_;
    } else {
        for (const Entry& e : all_)
            if (e.upperCode.contains(needle) || e.upperName.contains(needle)) out.push_back(e.item);
    }
    std::stable_sort(out.begin(), out.end(), byUse);
    return out;
}

QStringList EntrustHistory::filterItems(const QString& text) const {
    QStringList items;
    for (const auto& i : filter(text)) items << i.code + QLatin1Char('|') + i.name;
    return items;
}

}  // namespace pravex::orders
