#pragma once
// "止损/盈" and "条件单" beside "导出全部持仓" on the position pages: the
// current position row goes to the stop and condition plug-ins (2015 and
// 3034), which own their windows and rules. The position grids' pop-up menus
// carry the same two items. Buttons and items show while the plug-in they
// talk to is active. A double click on a position while "条件单" shows hands
// the position to the server stop plug-in (3035). Made after login; GUI thread.
#include <QObject>
#include <QPointer>
#include <array>
#include <functional>

#include "orders/parked/PositionHandOff.h"

class QAction;
class QPushButton;

namespace pravex::grid {
class TGridView;
}

namespace pravex::app {

class TfrmMain;
class TradeGrids;
class PluginWiring;

class StopHandOffWiring final : public QObject {
public:
    struct Context {
        TfrmMain& main;
        TradeGrids& grids;
        std::function<PluginWiring*()> plugins;
    };
    explicit StopHandOffWiring(Context ctx);
    ~StopHandOffWiring() override;

    // Shows the buttons whose plug-in is active.
    void RefreshButtons();
    // What the buttons hand over for the position row in front now.
    orders::parked::HandOff StopHold() const;
    orders::parked::HandOff ConditionServer() const;
    void btnStopHoldClick();
    void btnConditionServerClick();
    // A double click on `row`, `column` of the position grid in front.
    void HoldDoubleClicked(int row, int column);

    // Shows the "nothing available" warning (tests replace it).
    std::function<void(const QString& title, const QString& text)> Warn;

    // On the position page, then on the order page's position panel.
    std::array<QPointer<QPushButton>, 2> btnStopHold;
    std::array<QPointer<QPushButton>, 2> btnConditionServer;
    // The pop-up items, on the position page's grid, then on the order page's.
    std::array<QPointer<QAction>, 2> mniStopHold;
    std::array<QPointer<QAction>, 2> mniConditionServer;

private:
    grid::TGridView* holdView() const;
    orders::parked::HoldRow currentRow(bool pluginLoaded) const;
    orders::parked::HoldRow rowOf(grid::TGridView* view, int row, bool pluginLoaded) const;
    bool active(const char* library) const;
    void deliver(const orders::parked::HandOff& h);

    Context ctx_;
};

}  // namespace pravex::app
