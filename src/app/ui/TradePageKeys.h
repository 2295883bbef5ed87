#pragma once
// The function keys that bring a trade page to the front from anywhere in the
// main window: F3 "F3委托挂单", F4 "F4委托查询", F7 the position page and F9
// "F9银期转账", as the page titles say. F5 is not among them: it is
// "F5刷新", a menu action. GUI thread only.
#include <Qt>

class QTabWidget;
class QWidget;

namespace pravex::app {

struct TradePageKey {
    Qt::Key key;
    int page;  // TradePage index
};

// The keys, one row per page that carries a key in its title.
extern const TradePageKey kTradePageKeys[4];

// Installs the keys on `window`, the main window that holds `pcTrade`.
void InstallTradePageKeys(QWidget* window, QTabWidget* pcTrade);

}  // namespace pravex::app
