#pragma once
// Client versions are four dotted numbers ("6.1.3.230"); the login server
// refuses clients older than its minimum and the terminal reports a site's
// minimum that is newer than its own.
#include <QString>

namespace pravex::sites {

// -1 / 0 / 1 for four dotted numbers (missing parts count as 0).
int compareVersions(const QString& a, const QString& b);

}  // namespace pravex::sites
