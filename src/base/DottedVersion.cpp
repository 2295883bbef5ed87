/*
 * Compares two dotted versions part by part, padding the shorter one with zeros, so the first
 * unequal part decides the result.
 */
#include "base/DottedVersion.h"

#include <QStringList>
#include <algorithm>

namespace pravex {

namespace {
long long partAt(const QStringList& parts, qsizetype i) {
    if (i >= parts.size()) return 0;
    bool ok = false;
    const long long n = parts[i].trimmed().toLongLong(&ok);
    // An empty or negative part fails and ranks as -1: "1.2." splits into "1", "2", "", so it is
    // older than "1.2".
    return ok && n >= 0 ? n : -1;
}
}  // namespace

int compareDottedVersions(const QString& a, const QString& b) {
    const QStringList pa = a.trimmed().split(QLatin1Char('.'));
    const QStringList pb = b.trimmed().split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const long long x = partAt(pa, i), y = partAt(pb, i);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace pravex
