/*
 * Compares dotted versions numerically over four parts and answers at the first part that differs.
 */
#include "sitewire/ClientVersion.h"

#include <QStringList>

namespace pravex::sites {

int compareVersions(const QString& a, const QString& b) {
    const QStringList pa = a.trimmed().split(QLatin1Char('.'));
    const QStringList pb = b.trimmed().split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i) {
        // toInt reads a non-numeric part as 0.
        const int x = i < pa.size() ? pa[i].trimmed().toInt() : 0;
        const int y = i < pb.size() ? pb[i].trimmed().toInt() : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace pravex::sites
