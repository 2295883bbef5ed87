#include "app/ui/OrderPanel.h"

#include <QGroupBox>
#include <QLayout>

#include "app/ui/ufrmMain.h"
#include "orders/TradePreferences.h"
#include "orders/ui/EntrustInputPanel.h"
#include "session/CTraderMode.h"

namespace pravex::app {

OrderPanel::OrderPanel(TfrmMain& main, data::TBasicInfo_Impl& store, session::CTraderMode& trader, LogSysPtr orderLog)
    : main_(main), market_(store), session_(trader), log_(std::move(orderLog)), prompts_(&main) {
    ticket_ = std::make_unique<orders::TEntrustTicket>(
        orders::TEntrustTicket::Ports{market_, session_, log_, prompts_, *this, clock_});
}

OrderPanel::~OrderPanel() {
    if (panel_) {
        ticket_->saveHistory();
        // The widget belongs to the main window and may outlive the ticket.
        delete panel_;
    }
}

void OrderPanel::Attach(const QString& userDir, const QString& programDir, bool english, int tradeDate) {
    if (panel_) return;
    ticket_->setPreferences(orders::LoadTradeConfig({userDir, programDir}, english));
    orders::TicketSession s;
    s.fundAccount = main_.Session.FundAccount;
    s.tradeDate = tradeDate;
    ticket_->setSession(s);
    ticket_->setHistoryPath(userDir + QStringLiteral("/HistoryEntrust.csv"));
    ticket_->loadHistory();

    QLayout* layout = main_.pnlEntrustInput->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    panel_ = new orders::ui::TEntrustInputPanel(*ticket_, main_.pnlEntrustInput);
    panel_->setObjectName(QStringLiteral("EntrustInputPanel"));
    layout->addWidget(panel_);
    panel_->SetEntrustOrder();
}

void OrderPanel::ShowReturnMsg(int kind, const QString& text) { main_.ShowReturnMsg(text, kind == 1); }
void OrderPanel::ShowEntrustHint(int kind, const QString& text) { main_.ShowEntrustHint(text, kind == 0); }

}  // namespace pravex::app
