#include "config/VersionTip.h"

#include <QStringList>

namespace pravex {

std::array<int, 4> parseVersion(const QString& text) {
    std::array<int, 4> v{-1, -1, -1, -1};
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    for (qsizetype i = 0; i < parts.size() && i < 4; ++i) {
        bool ok = false;
        const int n = parts[i].trimmed().toInt(&ok);
        if (ok && n >= 0) v[std::size_t(i)] = n;
    }
    return v;
}

int compareVersions(const QString& a, const QString& b) {
    const auto va = parseVersion(a);
    const auto vb = parseVersion(b);
    for (std::size_t i = 0; i < 4; ++i)
        if (va[i] != vb[i]) return va[i] < vb[i] ? -1 : 1;
    return 0;
}

bool upgradeTipDue(const QString& lastTipVersion, const QString& programVersion) {
    return compareVersions(lastTipVersion, programVersion) < 0;
}

}  // namespace pravex
