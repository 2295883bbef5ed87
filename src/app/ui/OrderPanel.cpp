#include "app/ui/OrderPanel.h"

#include <QDir>
#include <QGroupBox>
#include <QLayout>
#include <cstring>

#include "app/ui/TradeGrids.h"
#include "app/ui/ufrmMain.h"
#include "base/Gbk.h"
#include "base/IniFile.h"
#include "data/toolkit/BusinessToolKit.h"
#include "orders/TradePreferences.h"
#include "orders/ui/EntrustInputPanel.h"
#include "session/CTraderMode.h"
#include "vendor/records/Orders.h"
#include "vendor/records/Trades.h"

namespace pravex::app {

OrderPanel::OrderPanel(TfrmMain& main, data::TBasicInfo_Impl& store, session::CTraderMode& trader, LogSysPtr orderLog)
    : main_(main), trader_(trader), market_(store), session_(trader), log_(std::move(orderLog)), prompts_(&main) {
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
    userDir_ = userDir;
    programDir_ = programDir;
    english_ = english;
    // Keys the panel changes by itself (price mode, hedge box, delivery prompt).
    const QString myTrade = QDir(userDir).filePath(QStringLiteral("MyTrade.ini"));
    ticket_->setParamWriter([myTrade](const QString& key, const QString& value) {
        IniFile ini(myTrade);
        ini.reload();
        ini.writeString(QStringLiteral("Param"), key, value);
    });
    LoadPreferences();
    orders::TicketSession s;
    s.fundAccount = main_.Session.FundAccount;
    s.tradeDate = tradeDate;
    // Opening orders wait for the statement when the login answer asks for its
    // confirmation and the right "-" does not waive it; nothing confirms it
    // in this session yet (the statement window does).
    const session::TradeSessionInfo info = trader_.Info();
    s.needConfirmBill = info.NeedConfirmBill == '1' && !info.HasRight(QLatin1Char('-'));
    s.billConfirmed = !s.needConfirmBill;
    ticket_->setSession(s);
    // Read now when the store has the day's contracts, else when they arrive (Listen).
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

void OrderPanel::LoadPreferences() {
    const orders::TradePreferences prefs = orders::LoadTradeConfig({userDir_, programDir_}, english_);
    ticket_->setPreferences(prefs);
    ticket_->setUsePriceLink(prefs.UsePriceLink);
    // A missing file leaves the table empty: no price-link defaults.
    ticket_->priceLinks().load(QDir(userDir_).filePath(QStringLiteral("DefaultAmount.csv")));
}

void OrderPanel::Listen(TradeGrids& grids) {
    std::weak_ptr<int> alive = alive_;
    grids.AddEventListener([this, alive](session::WindowEvent event, const QByteArray& data) {
        if (alive.lock()) OnWindowEvent(event, data);
    });
    // The funds and holdings the panel shows follow the counter's answers;
    // the order history is read once the day's contracts are in the store.
    grids.AddGridListener([this, alive](session::Grid grid) {
        if (!alive.lock()) return;
        if (grid == session::Grid::Funds || grid == session::Grid::Positions) ticket_->RefreshAccountInfo();
        if (grid == session::Grid::ContractBoards) ticket_->contractsArrived();
    });
}

void OrderPanel::OnWindowEvent(session::WindowEvent event, const QByteArray& data) {
    if (event == session::WindowEvent::MaxVolume) {
        CMaxordervolumeRspField r;
        if (std::size_t(data.size()) < sizeof r) return;
        std::memcpy(&r, data.constData(), sizeof r);
        ticket_->SetMaxEntrustAmount(r.EnableAmount, r.MaxAmount);
    } else if (event == session::WindowEvent::ClosingOrderPrefill) {
        CQhRealPushField r;
        if (std::size_t(data.size()) < sizeof r) return;
        std::memcpy(&r, data.constData(), sizeof r);
        // Only a trade of an opening order prepares its closing order; the
        // ticket itself checks AutoFillClosing.
        if (r.EntrustKP != '1' || r.RealAmount <= 0) return;
        ticket_->FillClosingOrder(getField(r.ContractCode), TBusinessToolKit::HedgeText(r.Hedge), r.RealAmount,
                                  getField(r.ExchType), getField(r.FutuAccount),
                                  TBusinessToolKit::DirectionText(r.EntrustBS));
    }
}

void OrderPanel::RefillOrder(const actions::RefillOrder& order) {
    ticket_->RefillOrder(order.ContractCode, order.Direction, order.Offset, order.Volume);
}

void OrderPanel::SetPromptParent(QWidget* parent) { prompts_.setParent(parent ? parent : &main_); }

void OrderPanel::ShowReturnMsg(int kind, const QString& text) {
    if (linesOverride_) linesOverride_->ShowReturnMsg(kind, text);
    else main_.ShowReturnMsg(text, kind == 1);
}

void OrderPanel::ShowEntrustHint(int kind, const QString& text) {
    if (linesOverride_) linesOverride_->ShowEntrustHint(kind, text);
    else main_.ShowEntrustHint(text, kind == 0);
}

}  // namespace pravex::app
