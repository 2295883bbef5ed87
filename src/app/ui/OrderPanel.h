#pragma once
// The order panel in the main window: the ticket over the store, the
// trading session and the account's order log, its widgets in
// pnlEntrustInput, answers on the main window's answer and hint lines.
// Made by the first after-login step; lives on the GUI thread. It is also
// the refill target of the order actions and follows the counter's maximum
// volume answers and new trades through the trade grids' listeners.
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <memory>

#include "base/Clock.h"
#include "orders/EntrustTicket.h"
#include "orders/LogSysOrderLog.h"
#include "orders/SessionOrders.h"
#include "orders/StoreOrderMarket.h"
#include "orders/actions/ActionPorts.h"
#include "orders/ui/QtOrderPorts.h"
#include "session/SessionPorts.h"

namespace pravex::session {
class CTraderMode;
}
#include "orders/ui/EntrustInputPanel.h"

namespace pravex::app {

class TfrmMain;
class TradeGrids;

class OrderPanel final : public actions::IRefillPanel, private orders::IOrderLines {
public:
    OrderPanel(TfrmMain& main, data::TBasicInfo_Impl& store, session::CTraderMode& trader, LogSysPtr orderLog);
    ~OrderPanel() override;

    // Loads the account's trading preferences and puts the panel into pnlEntrustInput.
    void Attach(const QString& userDir, const QString& programDir, bool english, int tradeDate);
    // (Re)reads MyTrade.ini (Default.ini on first use) into the ticket with the
    // price-link switch and DefaultAmount.csv; after login and after the
    // preferences window closes with OK.
    void LoadPreferences();

    // Follows the maximum-volume answers, new trades (closing-order prefill)
    // and the fund and position answers (available funds, holdings).
    void Listen(TradeGrids& grids);
    // One refresh-handler notification (GUI thread).
    void OnWindowEvent(session::WindowEvent event, const QByteArray& data);

    orders::TEntrustTicket& Ticket() { return *ticket_; }
    orders::ui::TEntrustInputPanel* Panel() const { return panel_.data(); }
    // The ticket's ports, shared with the order actions.
    const orders::IOrderMarket& Market() const { return market_; }
    orders::StoreOrderMarket& StoreMarket() { return market_; }
    orders::IOrderLog& Log() { return log_; }
    orders::IOrderPrompts& Prompts() { return prompts_; }
    orders::IOrderLines& Lines() { return *this; }
    // While set, the ticket's answer and hint lines go there instead of the
    // main window's (the mini order window's hint line); null: back to the
    // main window.
    void SetLinesOverride(orders::IOrderLines* lines) { linesOverride_ = lines; }
    // The window the ticket's questions open over; null: the main window.
    void SetPromptParent(QWidget* parent);

    // actions::IRefillPanel ("撤单填单")
    void RefillOrder(const actions::RefillOrder& order) override;

private:
    // IOrderLines
    void ShowReturnMsg(int kind, const QString& text) override;
    void ShowEntrustHint(int kind, const QString& text) override;

    TfrmMain& main_;
    session::CTraderMode& trader_;
    QString userDir_;
    QString programDir_;
    bool english_ = false;
    orders::StoreOrderMarket market_;
    orders::SessionOrders<session::CTraderMode> session_;
    orders::LogSysOrderLog log_;
    orders::ui::QtOrderPrompts prompts_;
    SystemClock clock_;
    std::unique_ptr<orders::TEntrustTicket> ticket_;
    QPointer<orders::ui::TEntrustInputPanel> panel_;  // owned by pnlEntrustInput
    orders::IOrderLines* linesOverride_ = nullptr;
    // Listeners registered on the trade grids check it: they may outlive the panel.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace pravex::app
