#pragma once
// Combinations in the main window: "持仓组合" on the position page opens the
// combine window for the current position, the trade page "组合/拆分" lists
// the registered combinations ("拆分持仓" splits the current one), and the
// combination-changed push refills them, as does a fill of a combination
// order while they show on the position page. The position page also shows the
// combination positions built from the position details ("组合持仓", with
// the margin before the preference on request) or the emergency positions
// ("应急持仓") in place of the positions; a double click on a combination
// position closes it through order entry. Made after login with the grids;
// GUI thread.
#include <QPointer>
#include <QString>
#include <QSet>
#include <functional>
#include <memory>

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
    // Hands the closing text of a combination position to order entry
    // (command 3005), generic order entry opened first when it is not.
    std::function<void(const QString& text)> ToOrderEntry;

    QPushButton* btnComb() const { return btnComb_.data(); }
    QWidget* Page() const { return page_.data(); }
    grid::TGridView* AdvGridCombHold() const { return combHold_.data(); }

    // "持仓组合" on the current row of the position grid.
    void btnCombClick();
    // "拆分持仓" on the current row of AdvGridCombHold.
    void btnsplitClick();
    // "组合持仓" or "应急持仓" ticked or unticked: the view of the position page.
    void chkShowArbitCodeClick();
    // "显示优惠前保证金" ticked or unticked.
    void chkShowArbitHoldBalanceClick();
    // A double click on a row of the combination positions.
    void AdvGridQueryArbitHoldDblClickCell(int row);

private:
    QVector<orders::CombPosition> positions() const;
    QVector<orders::CombLeg> legs() const;
    void send(const orders::CombRequestInput& request);
    void log(const QString& text);
    bool arbitShown() const;
    // The combination positions again from the position details and the last prices.
    void rebuildArbitHolds();
    // The position details asked for again (the combination positions follow their answer).
    void queryDetails();

    Context ctx_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    QSet<QString> shownLegs_;  // the contracts of the combination positions shown
    orders::CombLegRequests legRequests_;
    QPointer<QPushButton> btnComb_;
    QPointer<QWidget> page_;
    QPointer<grid::TGridView> combHold_;
};

}  // namespace pravex::app
