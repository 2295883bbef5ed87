#pragma once
// The order panel in the main window: the ticket over the store, the
// trading session and the account's order log, its widgets in
// pnlEntrustInput, answers on the main window's answer and hint lines.
// Made by the first after-login step; lives on the GUI thread.
#include <QPointer>
#include <QString>
#include <memory>

#include "base/Clock.h"
#include "orders/EntrustTicket.h"
#include "orders/LogSysOrderLog.h"
#include "orders/SessionOrders.h"
#include "orders/StoreOrderMarket.h"
#include "orders/ui/QtOrderPorts.h"

namespace pravex::session {
class CTraderMode;
}
#include "orders/ui/EntrustInputPanel.h"

namespace pravex::app {

class TfrmMain;

class OrderPanel final : private orders::IOrderLines {
public:
    OrderPanel(TfrmMain& main, data::TBasicInfo_Impl& store, session::CTraderMode& trader, LogSysPtr orderLog);
    ~OrderPanel() override;

    // Loads the account's trading preferences and puts the panel into pnlEntrustInput.
    void Attach(const QString& userDir, const QString& programDir, bool english, int tradeDate);

    orders::TEntrustTicket& Ticket() { return *ticket_; }
    orders::ui::TEntrustInputPanel* Panel() const { return panel_.data(); }

private:
    // IOrderLines
    void ShowReturnMsg(int kind, const QString& text) override;
    void ShowEntrustHint(int kind, const QString& text) override;

    TfrmMain& main_;
    orders::StoreOrderMarket market_;
    orders::SessionOrders<session::CTraderMode> session_;
    orders::LogSysOrderLog log_;
    orders::ui::QtOrderPrompts prompts_;
    SystemClock clock_;
    std::unique_ptr<orders::TEntrustTicket> ticket_;
    QPointer<orders::ui::TEntrustInputPanel> panel_;  // owned by pnlEntrustInput
};

}  // namespace pravex::app
