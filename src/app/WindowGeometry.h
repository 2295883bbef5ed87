#pragma once
// The main window's geometry as stored in the account's MyTrade.ini when the
// user maximises it; the login sequence reads it back with the same pairing
// (MainX holds the top, MainY the left).
#include <QRect>

namespace pravex {
class IniFile;
}

namespace pravex::app {

struct MainGeometry {
    bool maximized = false;
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
    int priceHeight = 0;  // height of the quote panel
};

// Writes FormSize/MaxWindow=1, Position/MainX=top, Position/MainY=left,
// FormSize/Height, Width and PriceH. False when the file cannot be written.
bool StoreMaximizedGeometry(IniFile& myTrade, const QRect& normalGeometry, int priceHeight);
// The same keys at close, with FormSize/MaxWindow from `maximized`.
bool StoreWindowGeometry(IniFile& myTrade, const QRect& normalGeometry, int priceHeight, bool maximized);
MainGeometry ReadMainGeometry(const IniFile& myTrade);

}  // namespace pravex::app
