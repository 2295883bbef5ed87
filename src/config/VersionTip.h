#pragma once
// Four-part program versions ("6.1.3.230") and the tip shown after an upgrade.
#include <QString>
#include <array>

namespace pravex {

// The four numbers of a dotted version; a missing or non-numeric part is -1.
std::array<int, 4> parseVersion(const QString& text);

// True when the tip was last shown for an older version than the running one.
bool upgradeTipDue(const QString& lastTipVersion, const QString& programVersion);

inline constexpr const char* kDefaultLastTipVer = "6.1.3.230";

}  // namespace pravex
