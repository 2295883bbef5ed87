/*
 * Reads and stores the mini window's corner in MyTrade.ini and chooses where the window opens on
 * the current screens.
 */
#include "app/MiniWindowPlacement.h"

#include "base/IniFile.h"

namespace pravex::app {

namespace {
const QString kPosition = QStringLiteral("Position");
const QString kTop = QStringLiteral("MiniX");
const QString kLeft = QStringLiteral("MiniY");
}  // namespace

MiniPosition ReadMiniPosition(const IniFile& ini) {
    return MiniPosition{ini.readInteger(kPosition, kTop, 0), ini.readInteger(kPosition, kLeft, 0)};
}

bool StoreMiniPosition(IniFile& ini, const MiniPosition& p) {
    const bool top = ini.writeInteger(kPosition, kTop, p.top);
    // The top is written first, and the left is written even when that fails; either failure gives
    // false.
    return ini.writeInteger(kPosition, kLeft, p.left) && top;
}

QPoint PlaceMiniWindow(const MiniPosition& stored, const QSize& size, const QList<QRect>& screens,
                       const QRect& primaryArea) {
    // A stored (0, 0) counts as never stored and opens the window centred.
    if (stored.stored()) {
        const QPoint corner(stored.left, stored.top);
        for (const QRect& screen : screens)
            if (screen.contains(corner)) return corner;
    }
    const QPoint centre = primaryArea.center();
    // E.g. a 400 x 300 window whose area centre is (960, 520) opens at (760, 370).
    return {centre.x() - size.width() / 2, centre.y() - size.height() / 2};
}

}  // namespace pravex::app
