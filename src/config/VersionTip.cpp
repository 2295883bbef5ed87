/*
 * Parses dotted versions into four numbers and decides whether the upgrade tip is due by comparing
 * the last tipped version with the running one.
 */
#include "config/VersionTip.h"

#include <QStringList>

#include "base/DottedVersion.h"

namespace pravex {

std::array<int, 4> parseVersion(const QString& text) {
    std::array<int, 4> v{-1, -1, -1, -1};
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    for (qsizetype i = 0; i < parts.size() && i < 4; ++i) {
        bool ok = false;
        const int n = parts[i].trimmed().toInt(&ok);
        // "6.x.3" gives {6, -1, 3, -1}; parts after the fourth are ignored and negative numbers
        // stay -1.
        if (ok && n >= 0) v[std::size_t(i)] = n;
    }
    return v;
}

bool upgradeTipDue(const QString& lastTipVersion, const QString& programVersion) {
    return compareDottedVersions(lastTipVersion, programVersion) < 0;
}

}  // namespace pravex
