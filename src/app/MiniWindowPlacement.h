#pragma once
// Where the mini order window opens. MyTrade.ini keeps its place in section
// "Position": MiniX holds the top and MiniY the left (the pairing the main
// window's MainX/MainY use), both 0 until the window was first closed.
// Pure functions; any thread.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace pravex {
class IniFile;
}

namespace pravex::app {

struct MiniPosition {
    int top = 0;
    int left = 0;
    bool stored() const { return top != 0 || left != 0; }
    bool operator==(const MiniPosition&) const = default;
};

MiniPosition ReadMiniPosition(const IniFile& myTrade);
// False when the file cannot be written.
bool StoreMiniPosition(IniFile& myTrade, const MiniPosition& position);

// The top-left corner of a window of `size`: the stored place when its
// top-left corner lies on one of `screens` (their full geometries), else the
// window centred in `primaryArea` (the primary screen's available area). A
// place on a monitor that has since been removed, or a position never
// stored, therefore opens the window where the trader can reach it.
QPoint PlaceMiniWindow(const MiniPosition& stored, const QSize& size, const QList<QRect>& screens,
                       const QRect& primaryArea);

}  // namespace pravex::app
