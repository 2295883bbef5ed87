#pragma once
// "外观自定义" on the pop-up menus of the trade grids and the quote boards:
// opens the grid style window for the grid under the menu and, on OK, has
// the grid read its layout file again, the quote boards take their two
// switches and the order grids their status colours from MyTrade.ini. A
// board shows the window's fonts, colours and ticks while it is open and
// goes back to its own layout on Cancel.
#include <QObject>
#include <QString>
#include <functional>

#include "grid/ui/TfrmGridStyleConfig.h"

class QWidget;

namespace pravex {
class TLoadIniFile_Impl;
}

namespace pravex::app {

class TfrmMain;
class TradeGrids;
class QuoteArea;

class GridStyleWiring final {
public:
    struct Context {
        TfrmMain& main;
        TLoadIniFile_Impl& config;
        TradeGrids& grids;
        QString userDir;
        bool english = false;
        // After OK on a quote board: the boards take the new switches.
        std::function<void()> quoteSwitchesChanged;
    };
    explicit GridStyleWiring(Context context);

    // Adds the item to the trade grids' menus and, with `quotes`, to the boards' menu.
    void AttachMenus(QuoteArea* quotes);
    // MenuStyleConfigClick / NStyleConfigClick: the window for the named grid;
    // true on OK. A name that is no grid of the window opens nothing.
    bool OpenStyleConfig(const QString& gridName);
    // The grids take the configuration's status and profit colours and the
    // exercise page's row look (FutuOptColorSetConfig.ini).
    void PushColors();

    grid::StyleChoosers Choosers = grid::StyleChoosers::system();
    // Called with the filled window instead of running it (tests); its
    // result() then decides.
    std::function<void(grid::TfrmGridStyleConfig&)> OnStyleDialog;

private:
    void afterOk(const grid::TGridStyleConfig& logic);
    Context ctx_;
    QuoteArea* quotes_ = nullptr;  // the boards' area the menus were attached to
    QObject guard_;  // the menu items' connections end with this object
};

}  // namespace pravex::app
