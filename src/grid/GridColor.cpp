#include "grid/GridColor.h"

#include "config/StatusColors.h"

namespace pravex::grid {
namespace {

struct SystemColor {
    const char* name;
    WinColor value;
};

// System colours as a standard desktop shows them; the names are the ones
// layout files may hold besides the plain colour names.
constexpr SystemColor kSystemColors[] = {
    {"clGradientInactiveCaption", kGradientInactiveCaption},
    {"clGradientActiveCaption", 0xEAD1B9},
    {"clInactiveCaption", 0xDBCDBF},
    {"clActiveCaption", 0xD1B499},
    {"clBtnFace", 0xF0F0F0},
    {"clWindow", 0xFFFFFF},
    {"clWindowText", 0x000000},
    {"clHighlight", 0xFF9933},
    {"clHighlightText", 0xFFFFFF},
    {"clInfoBk", 0xE1FFFF},
    {"clMenu", 0xF0F0F0},
    {"clNone", 0x1FFFFFFF & 0xFFFFFF},
};

}  // namespace

WinColor colorFromText(const QString& text, WinColor def) {
    const QString t = text.trimmed();
    for (const SystemColor& s : kSystemColors)
        if (t.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0) return s.value;
    return WinColor(parseColor(t, std::int32_t(def))) & 0xFFFFFFFFu;
}

QString colorText(WinColor color) {
    return QStringLiteral("$%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

}  // namespace pravex::grid
