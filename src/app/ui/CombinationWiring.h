#pragma once
// Combinations in the main window: "持仓组合" on the position page opens the
// combine window for the current position, the trade page "组合/拆分" lists
// the registered combinations ("拆分持仓" splits the current one), and the
// combination-changed push refills them. Made after login with the grids;
// GUI thread.
#include <QPointer>
#include <QString>
#include <functional>

#include "base/Prompts.h"
#include "orders/combination/CombinationRules.h"

#include <QPushButton>
#include "grid/ui/GridView.h"

namespace pravex::data {
class TBasicInfo_Impl;
}
namespace pravex::login {
class LoginSessions;
}
namespace pravex::orders::ui {
class TfrmComb;
class Tfrmsplit;
}  // namespace pravex::orders::ui

namespace pravex::app {

class TfrmMain;
class TradeGrids;

class CombinationWiring final {
public:
    struct Context {
        TfrmMain& main;
        data::TBasicInfo_Impl& store;
        login::LoginSessions& sessions;
        TradeGrids& grids;
    };
    explicit CombinationWiring(Context context);
    ~CombinationWiring();
    CombinationWiring(const CombinationWiring&) = delete;
    CombinationWiring& operator=(const CombinationWiring&) = delete;

    Prompts prompts;
    // Called with a window before it runs; a window the hook closed is not run again (tests).
    std::function<void(orders::ui::TfrmComb&)> OnCombWindow;
    std::function<void(orders::ui::Tfrmsplit&)> OnSplitWindow;

    QPushButton* btnComb() const { return btnComb_.data(); }
    QWidget* Page() const { return page_.data(); }
    grid::TGridView* AdvGridCombHold() const { return combHold_.data(); }

    // "持仓组合" on the current row of the position grid.
    void btnCombClick();
    // "拆分持仓" on the current row of AdvGridCombHold.
    void btnsplitClick();

private:
    QVector<orders::CombPosition> positions() const;
    QVector<orders::CombLeg> legs() const;
    void send(const orders::CombRequestInput& request);
    void log(const QString& text);

    Context ctx_;
    orders::CombLegRequests legRequests_;
    QPointer<QPushButton> btnComb_;
    QPointer<QWidget> page_;
    QPointer<grid::TGridView> combHold_;
};

}  // namespace pravex::app
