/*
 * Maps the main window's rectangle to the FormSize and Position keys of an INI file and back.
 * MainX carries the top and MainY the left in both directions, so the writer and the reader must
 * change together.
 */
#include "app/WindowGeometry.h"

#include "base/IniFile.h"

namespace pravex::app {

bool StoreMaximizedGeometry(IniFile& ini, const QRect& g, int priceHeight) {
    return StoreWindowGeometry(ini, g, priceHeight, true);
}

bool StoreWindowGeometry(IniFile& ini, const QRect& g, int priceHeight, bool maximized) {
    const QString formSize = QStringLiteral("FormSize");
    const QString position = QStringLiteral("Position");
    // Every write is attempted even after an earlier one fails, and ok ends false if any one
    // failed. For example, a failed MainX write still lets Height and Width be written.
    bool ok = ini.writeInteger(formSize, QStringLiteral("MaxWindow"), maximized ? 1 : 0);
    ok = ini.writeInteger(position, QStringLiteral("MainX"), g.top()) && ok;
    ok = ini.writeInteger(position, QStringLiteral("MainY"), g.left()) && ok;
    ok = ini.writeInteger(formSize, QStringLiteral("Height"), g.height()) && ok;
    ok = ini.writeInteger(formSize, QStringLiteral("Width"), g.width()) && ok;
    ok = ini.writeInteger(formSize, QStringLiteral("PriceH"), priceHeight) && ok;
    return ok;
}

MainGeometry ReadMainGeometry(const IniFile& ini) {
    MainGeometry g;
    // Missing keys read as 0, so an account without stored geometry gets a non-maximized record
    // whose sizes are all zero.
    g.maximized = ini.readInteger(QStringLiteral("FormSize"), QStringLiteral("MaxWindow"), 0) != 0;
    g.top = ini.readInteger(QStringLiteral("Position"), QStringLiteral("MainX"), 0);
    g.left = ini.readInteger(QStringLiteral("Position"), QStringLiteral("MainY"), 0);
    g.height = ini.readInteger(QStringLiteral("FormSize"), QStringLiteral("Height"), 0);
    g.width = ini.readInteger(QStringLiteral("FormSize"), QStringLiteral("Width"), 0);
    g.priceHeight = ini.readInteger(QStringLiteral("FormSize"), QStringLiteral("PriceH"), 0);
    return g;
}

}  // namespace pravex::app
