/*
 * Finds where a new self-select line goes in the list. Each line is split on '|': field 0 is the
 * code, and when field 2 parses as a number the line is an option, with its type in field 3 and
 * its underlying month digits in field 4. The scan finds the block of lines whose code contains
 * the entry's first two characters. It places the entry among same-length codes, by code digits
 * for futures, or by option type, month and strike for options.
 */
#include "quotes/CategoryInsert.h"

#include <optional>

namespace pravex::quotes {

namespace {

struct Parsed {
    QString code;
    std::optional<double> strike;  // set for an option line
    QString optionType;
    qint64 underlyingMonth = 0;
    qint64 digits = 0;
};

qint64 digitsOf(const QString& s) {
    QString d;
    for (QChar c : s)
        if (c.isDigit()) d += c;
    // Keeps at most 18 digits so that toLongLong cannot overflow; "ab2409" gives 2409.
    return d.left(18).toLongLong();
}

Parsed parse(const QString& line) {
    const QStringList f = line.split(QLatin1Char('|'));
    Parsed p;
    p.code = f.value(0).trimmed();
    p.digits = digitsOf(p.code);
    bool ok = false;
    // A missing or non-numeric field 2 leaves strike unset, and the line counts as a future.
    const double strike = f.value(2).trimmed().toDouble(&ok);
    if (ok) {
        p.strike = strike;
        p.optionType = f.value(3).trimmed();
        p.underlyingMonth = digitsOf(f.value(4));
    }
    return p;
}

}  // namespace

qsizetype CategoryInsertPosition(const QStringList& list, const QString& entry) {
    const Parsed n = parse(entry);
    const QString category = n.code.left(2);
    // An empty list or an empty code means append.
    if (list.isEmpty() || category.isEmpty()) return list.size();
    bool inBlock = false;
    qsizetype afterSameLength = -1;  // last entry of the same code length passed
    qsizetype afterSameType = -1;    // last option of the same type passed
    // An option goes after the last option of its own type if one was passed, otherwise after the
    // last same-length entry.
    auto follow = [&]() { return n.strike && afterSameType >= 0 ? afterSameType : afterSameLength; };
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Parsed e = parse(list[i]);
        if (!e.code.contains(category)) {
            // Leaving the block: after the last same-length entry if one was passed, else at the
            // block's end.
            if (inBlock) return afterSameLength >= 0 ? follow() + 1 : i;
            continue;
        }
        inBlock = true;
        if (e.code.size() != n.code.size()) {
            // A code of another length after the same-length run ends that run.
            if (afterSameLength >= 0) return follow() + 1;
            continue;
        }
        if (n.strike) {
            if (!e.strike || e.optionType != n.optionType) {
                afterSameLength = i;
                continue;
            }
            // For entry month 2409 and strike 3000, an existing line with 2409 and 3100 sorts
            // after it, so the entry goes before that line.
            const bool before = e.underlyingMonth > n.underlyingMonth ||
                                (e.underlyingMonth == n.underlyingMonth && *e.strike > *n.strike);
            if (before) return i;
            afterSameLength = afterSameType = i;
        } else {
            // Entry "rb2409" (2409) goes before an existing "rb2410" (2410).
            if (e.digits >= n.digits) return i;
            afterSameLength = i;
        }
    }
    // Reached when the block runs to the list's end or no code matched; the entry is appended.
    return list.size();
}

qsizetype InsertEntry(QStringList& list, const QString& entry, bool byCategory) {
    // With byCategory off or an empty list, the entry is appended.
    const qsizetype at = byCategory && !list.isEmpty() ? CategoryInsertPosition(list, entry) : list.size();
    list.insert(at, entry);
    return at;
}

}  // namespace pravex::quotes
