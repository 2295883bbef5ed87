#pragma once
// TOrderActions: what the user does from the lower grids of the main window
// to working orders (cancel, cancel all, cancel and refill, cancel and
// re-price) and to positions (quick close, reverse open, market reverse,
// lock, fast close). Two-step procedures leave their second step in the
// follow-up list (TProcEntrustList). GUI thread only.
#include <vector>

#include "orders/TradePreferences.h"
#include "orders/actions/ActionDialogs.h"
#include "orders/actions/ActionPorts.h"
#include "orders/actions/OrderRows.h"
#include "orders/actions/OrderSelection.h"
#include "orders/actions/ProcEntrustEngine.h"

namespace pravex::actions {

class TOrderActions {
public:
    struct Ports {
        TProcEntrustList& pending;
        IEntrustPort& entrust;
        IActionSession& session;
        const orders::IOrderMarket& market;
        orders::IOrderLog& log;
        orders::IOrderLines& lines;
        orders::IOrderPrompts& prompts;
        IActionDialogs& dialogs;
        const IClock& clock;
    };
    explicit TOrderActions(Ports ports);

    void setPreferences(const orders::TradePreferences& prefs);
    // The settlement statement must be confirmed and is not: reverse, market reverse and lock refuse.
    void setStatementUnconfirmed(bool on) { statementUnconfirmed_ = on; }
    // The broker-side switch of "反向开仓" and "市价反手" (absent = on).
    void setReverseAllowed(bool on) { reverseAllowed_ = on; }
    bool ReverseAllowed() const { return reverseAllowed_; }
    // "区分投机套保" of the position page: the reverse dialog shows its hedge box.
    void setCheckHedge(bool on) { checkHedge_ = on; }

    // ---- orders
    // Logs and sends one cancel; false when the request did not go out.
    bool CancelEntrust(int entrustNo);
    // Delete, "撤单": the grid's selection. Returns the number of cancels sent.
    int CancelSelected(OrderSelection& selection, const std::vector<OrderRow>& grid);
    // Double click on a data row.
    int CancelByDoubleClick(OrderSelection& selection, const OrderRow& row);
    // "全部撤单" by WithDrawAllType, from the grid and the store's order table.
    int CancelAll(OrderSelection& selection, const std::vector<OrderRow>& grid, const std::vector<OrderRow>& store,
                  bool showHold);
    void RefillAfterCancel(const OrderRow& row);
    // "撤单改价"; true when the cancel went out.
    bool ModiEntrustPrice(OrderSelection& selection, const std::vector<OrderRow>& grid);

    // ---- positions
    void QuickDrop(const HoldRow& row);
    // `market`: "市价反手", else "反向开仓".
    void ReverseHold(const HoldRow& row, bool market);
    void LockHold(const HoldRow& row);
    void QuickLockHold(const HoldRow& row);
    void LockHoldByDialog(const HoldRow& row);
    // The lock dialog's "下单" (fields already checked): F3/F5 closes split
    // over today's openings of the side being closed.
    void SendLockOrder(const QString& exchange, const TEntrustOrderReq& order, int todayLongOpen,
                       int todayShortOpen);
    // Double click on a position with DbFastClose on; `orders` is the store's order table.
    void FastCloseHold(const HoldRow& row, const std::vector<OrderRow>& orders);

private:
    bool connected(const QString& title = QString());
    bool statementOk(const QString& title);
    bool usable(const HoldRow& row);
    void warn(const QString& text, const QString& title = QString());
    QString stamp() const;
    bool send(const TEntrustOrderReq& req, bool noConfirm, int mode, int requestNo = 0);
    void cancelStatusRefused(const OrderRow& row);
    static const OrderRow* find(const std::vector<OrderRow>& rows, int entrustNo);

    Ports p_;
    orders::TradePreferences prefs_;
    bool statementUnconfirmed_ = false;
    bool reverseAllowed_ = true;
    bool checkHedge_ = false;
};

// An order request of the actions: text fields set, the rest zero.
TEntrustOrderReq MakeRequest(const QString& contract, const QString& tradingCode, char direction, char offset,
                             const QString& price, int volume, char hedge);

}  // namespace pravex::actions
