#pragma once
// Program and file versions as dotted numbers ("6.1.3.230"). Any thread.
#include <QString>

namespace pravex {

// <0, 0, >0 as a is older than, equal to or newer than b, comparing the
// numbers part by part from the left as numbers ("1.10" is newer than "1.9").
// A missing part counts as 0 ("1.2" equals "1.2.0.0"); a part that is not a
// number counts as -1, older than any number.
int compareDottedVersions(const QString& a, const QString& b);

}  // namespace pravex
