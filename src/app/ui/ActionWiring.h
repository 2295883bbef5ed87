#pragma once
// The order actions in the main window: the follow-up engine and the
// order-actions object over the trading session and the order ticket, the
// 200 ms follow-up timer, the order grid (Delete, double click, paging keys,
// "撤单" / "全部撤单" / "撤单改价") and the position grid ("快捷平仓",
// "反向开仓", "市价反手", "锁仓", double click). The sessions feed the
// engine through session::IOrderFlow. Made by the first after-login step,
// after the grids and the order panel; GUI thread only.
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/Clock.h"
#include "orders/actions/ActionAdapters.h"
#include "orders/actions/OrderActions.h"
#include "orders/actions/PageKeyGate.h"
#include "session/SessionPorts.h"

class QAction;

namespace pravex::data {
class TBasicInfo_Impl;
}
namespace pravex::session {
class CTraderMode;
}
namespace pravex::login {
class LoginSessions;
}
namespace pravex::grid {
class TGridView;
}
namespace pravex::actions::ui {
class ProcEntrustTimer;
class QtActionDialogs;
}  // namespace pravex::actions::ui

namespace pravex::app {

class TfrmMain;
class OrderPanel;
class TradeGrids;

class ActionWiring final : public QObject, public session::IOrderFlow {
public:
    ActionWiring(TfrmMain& main, data::TBasicInfo_Impl& store, login::LoginSessions& sessions, OrderPanel& panel,
                 TradeGrids& grids);
    ~ActionWiring() override;

    actions::TOrderActions& Actions() { return *actions_; }
    actions::TProcEntrustList& Pending() { return *pending_; }
    actions::OrderSelection& Selection() { return selection_; }

    // ---- the order grid (page 0)
    int btnWithDrawClick();      // "撤单", Delete
    int btnWithdrawAllClick();   // "全部撤单"
    bool NModiEntrustPriceClick();  // "撤单改价"
    int AdvGridEntrustDblClickCell(int row);
    void AdvGridEntrustPageKey();

    // ---- the position grid of the page in front, on its current row
    void btnQuickDropClick();
    void btnDropOpenClick();
    void btnQuickDropOpenClick();
    void btnLockHoldClick();
    // `column` is the clicked logical column.
    void AdvGridQueryHoldDblClickCell(int row, int column);
    // Told first of every position double click (the server stop plug-in's hand-off).
    std::function<void(int row, int column)> OnHoldDoubleClick;
    // Offered the position text of a double click in generic order entry
    // (after the fast close): true when the order-entry plug-in took it and
    // the order panel stays as it is.
    std::function<bool(const QString& text)> CommonOrderFirst;

    // ---- rows the actions read, from the store by the grid rows' keys
    std::vector<actions::OrderRow> GridOrders() const;
    std::vector<actions::OrderRow> StoreOrders() const;
    std::optional<actions::HoldRow> HoldAt(int row) const;

    QAction* mniNWithDraw = nullptr;
    QAction* mniNWithDrawAll = nullptr;
    QAction* mniNModiEntrustPrice = nullptr;
    QAction* mniNQuickDrop = nullptr;
    QAction* mniNDropOpen = nullptr;
    QAction* mniNQuickDropOpen = nullptr;
    QAction* mniNLockHold = nullptr;

    // ---- session::IOrderFlow
    void InsertAnswered(const COrderinsertRspField& answer) override;
    void OrderPushed(const CQhEntrustPushField& push) override;
    void TradePushed(const CQhRealPushField& push) override;
    void OrderQueryComplete() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wireOrderGrid(grid::TGridView* view);
    void wireHoldGrid(grid::TGridView* view);
    void syncSelection();
    // The preferences window, the statement confirmation and the position
    // page's hedge box may have changed since the last action.
    void applyPreferences();
    std::optional<actions::HoldRow> currentHold() const;
    const grid::TGridView* holdView() const;
    QAction* addAction(grid::TGridView* view, const char* text, const char* method, std::function<void()> run);

    TfrmMain& main_;
    data::TBasicInfo_Impl& store_;
    login::LoginSessions& sessions_;
    session::CTraderMode& trader_;
    OrderPanel& panel_;
    TradeGrids& grids_;
    actions::EntrustSenderPort entrust_;
    actions::SessionActions<session::CTraderMode> session_;
    std::unique_ptr<actions::ui::QtActionDialogs> dialogs_;
    std::unique_ptr<actions::TProcEntrustList> pending_;
    std::unique_ptr<actions::TOrderActions> actions_;
    actions::ui::ProcEntrustTimer* timer_ = nullptr;
    actions::OrderSelection selection_;
    actions::PageKeyGate pageKeys_;
    SystemClock clock_;
    // The menu items belong to the grid views, which may outlive this object.
    std::vector<QPointer<QAction>> menuItems_;
};

}  // namespace pravex::app
