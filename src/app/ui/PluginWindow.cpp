/*
 * Carries out the plug-ins' requests on the main window's parts, reached through LoginWiring. The
 * order panel, quotes, actions and statements may be absent, and requests that need them check
 * first and otherwise do nothing or report Failed. Orders by text go through plugin::OrderByText,
 * which calls back into the private port methods here to fill the panel, send through the ticket's
 * sender, list the store's orders and cancel. The restore requests use what
 * RememberOrderEntryState kept, and do nothing until it has run.
 */
#include "app/ui/PluginWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QTabWidget>

#include "app/ShutdownRoutine.h"
#include "app/ui/ActionWiring.h"
#include "app/ui/AlarmWiring.h"
#include "app/ui/LoginWiring.h"
#include "app/ui/OrderPanel.h"
#include "app/ui/QuoteArea.h"
#include "app/ui/StatementWiring.h"
#include "app/ui/TradeGrids.h"
#include "app/ui/TradePages.h"
#include "app/ui/ufrmMain.h"
#include "base/Clock.h"
#include "base/Gbk.h"
#include "base/ProgramLayout.h"
#include "grid/GridSet.h"
#include "grid/ui/GridView.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "orders/EntrustTicket.h"
#include "quotes/ui/QuoteBoardsWidget.h"
#include "session/CMdMode.h"
#include "session/CTraderMode.h"
#include "session/login/LoginSessions.h"

namespace pravex::app {

namespace {

// Sent and Declined map one to one; every other send outcome counts as Failed.
plugin::TextSendOutcome outcomeOf(const orders::SendResult& r) {
    if (r.outcome == orders::SendOutcome::Sent) return plugin::TextSendOutcome::Sent;
    if (r.outcome == orders::SendOutcome::Declined) return plugin::TextSendOutcome::Declined;
    return plugin::TextSendOutcome::Failed;
}

}  // namespace

PluginWindow::PluginWindow(TfrmMain& main, LoginWiring& wiring)
    : main_(main), wiring_(wiring) {
    // The text-order handler gets this object as its port, together with the process-wide clock.
    textOrders_ = std::make_unique<plugin::OrderByText>(static_cast<plugin::IOrderByTextPort&>(*this),
                                                        SystemClock::instance());
    HelpDir = ProgramLayout::current().dataDir + QStringLiteral("/help");
    OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

PluginWindow::~PluginWindow() = default;

// ---- lines and logs

void PluginWindow::ShowReturnMsg(const QString& text, bool ok) { main_.ShowReturnMsg(GetTransInfo(text), ok); }

// Going through the panel's lines means a lines override set there also receives plug-in hints.
// Without the panel, the main window's hint line is used, with kind 0 as its flag.
void PluginWindow::ShowEntrustHint(int kind, const QString& text) {
    if (OrderPanel* orders = wiring_.Orders())
        orders->Lines().ShowEntrustHint(kind, text);
    else
        main_.ShowEntrustHint(text, kind == 0);
}

void PluginWindow::OrderLog(const QString& text, int level) {
    // Dropped while the session has no order log.
    if (main_.Session.OrderLog) main_.Session.OrderLog->WriteLog(text.toUtf8().constData(), level);
}

void PluginWindow::AppLog(const QString& text, int level) { logsys::logLine(text.toUtf8().constData(), level); }

void PluginWindow::OpenHelp(const QString& topic) {
    // With no page for the topic under HelpDir, the miss is logged at level 3 and nothing opens.
    const std::optional<QString> page = plugin::HelpPagePath(HelpDir, topic);
    if (!page) {
        logsys::logLine(("PluginWindow OpenHelp: no help page " + topic).toUtf8().constData(), 3);
        return;
    }
    if (OpenUrl) OpenUrl(QUrl::fromLocalFile(*page));
}

// ---- quotes

void PluginWindow::Subscribe(const QString& codes) {
    // A blank or whitespace-only list is not sent.
    if (!codes.trimmed().isEmpty()) wiring_.Sessions().Md().ReqMySubMarketData(codes);
}

void PluginWindow::SubscribeTradeCard(const QString& codes) { wiring_.Sessions().Md().ReqTradeCardHq(codes, false); }

void PluginWindow::ShowCombinationQuotes() {
    if (QuoteArea* quotes = wiring_.Quotes()) {
        if (QTabWidget* boards = quotes->Boards()) {
            const QString name = GetTransInfo(QStringLiteral("组合行情"));
            // Tabs are matched by translated caption, since the page's index depends on which
            // boards the account has; each matching tab is shown in turn.
            for (int i = 0; i < boards->count(); ++i)
                if (boards->tabText(i) == name) quotes->ShowPage(i);  // not while the account lacks the page
        }
    }
}

void PluginWindow::SelectContract(const QString& code, bool depthToo) {
    QuoteArea* quotes = wiring_.Quotes();
    const QString c = code.trimmed();
    if (!quotes || c.isEmpty()) return;
    quotes->SelectQuoteCode(c);
    // The depth view follows only while btnCommEntrust is checked.
    if (depthToo && main_.btnCommEntrust && main_.btnCommEntrust->isChecked()) quotes->ShowInDepth(c);
}

std::optional<plugin::BoardQuote> PluginWindow::BoardQuoteOf(const QString& code) {
    QuoteArea* quotes = wiring_.Quotes();
    if (!quotes) return std::nullopt;
    // The trade-card page has no board; the combination board has no such row.
    const int b = quotes->Page().frontBoard();
    if (b < 0 || b == quotes::kBoardArbit) return std::nullopt;
    const quotes::QuoteBoard& board = quotes->Page().grid().board(b);
    // Rows run from 1 to rowCount inclusive. Codes are compared trimmed and without case, and the
    // first match wins.
    for (int row = 1; row <= board.rowCount(); ++row) {
        const QString rowCode = board.text(row, quotes::tag::Code).trimmed();
        if (rowCode.compare(code, Qt::CaseInsensitive) != 0) continue;
        return plugin::BoardQuote{rowCode,
                                  board.text(row, quotes::tag::CurrentPrice),
                                  board.text(row, quotes::tag::BuyPrice1),
                                  board.text(row, quotes::tag::SellPrice1),
                                  board.text(row, quotes::tag::DownLimitPrice),
                                  board.text(row, quotes::tag::UpLimitPrice)};
    }
    return std::nullopt;
}

// ---- pages and the window

bool PluginWindow::showTab(const QString& chineseName) {
    if (!main_.pcTrade) return false;
    const QString name = GetTransInfo(chineseName);
    for (int i = 0; i < main_.pcTrade->count(); ++i) {
        // Both captions are trimmed before comparing; the result is false when no tab matches.
        if (main_.pcTrade->tabText(i).trimmed() != name.trimmed()) continue;
        main_.pcTrade->setCurrentIndex(i);
        return true;
    }
    return false;
}

void PluginWindow::ShowTradePage(plugin::PluginTradePage page) {
    switch (page) {
    case plugin::PluginTradePage::Orders:
        // The orders page is picked by its fixed index, and only when that many pages exist.
        if (main_.pcTrade && main_.pcTrade->count() > kPageOrders) main_.pcTrade->setCurrentIndex(kPageOrders);
        break;
    case plugin::PluginTradePage::Parked: showTab(QStringLiteral("预埋挂单")); break;
    case plugin::PluginTradePage::Condition: showTab(QStringLiteral("条件/止损(盈)单")); break;
    }
}

void PluginWindow::ReloadParkedOrders() {
    if (OnReloadParked) OnReloadParked();
}

void PluginWindow::SetStayOnTop(bool on) { main_.SetStayOnTop(on); }

void PluginWindow::ToggleStayOnTop() { main_.SetStayOnTop(!main_.StayOnTop()); }

void PluginWindow::RememberOrderEntryState() {
    // Only values that can be read are kept; a missing part leaves the earlier value in place.
    if (QuoteArea* quotes = wiring_.Quotes(); quotes && quotes->ShowLevelPriceBox())
        levelPrice_ = quotes->ShowLevelPriceBox()->isChecked();
    if (OrderPanel* orders = wiring_.Orders()) hedge_ = orders->Ticket().panel().hedgeChecked;
}

void PluginWindow::RestoreLevelPrice() {
    // Nothing is remembered until an order-entry plug-in was opened.
    QuoteArea* quotes = wiring_.Quotes();
    QCheckBox* box = quotes ? quotes->ShowLevelPriceBox() : nullptr;
    if (!levelPrice_ || !box) return;
    // setChecked emits nothing when the state is unchanged, so in that case the frame is shown or
    // hidden directly.
    if (box->isChecked() != *levelPrice_)
        box->setChecked(*levelPrice_);  // its handler opens or closes the frame
    else
        quotes->ShowLevelPrice(*levelPrice_);
}

void PluginWindow::RestoreHedge() {
    OrderPanel* orders = wiring_.Orders();
    // Applied through the ticket's click handler, so the ticket reacts as it would to a click on
    // the box.
    if (hedge_ && orders) orders->Ticket().chkHedgeClick(*hedge_);
}

void PluginWindow::HideOrderPanel() {
    if (main_.pnlEntrustInput) main_.pnlEntrustInput->setVisible(false);
    ShowTradePage(plugin::PluginTradePage::Condition);
}

// Changes the process's current directory, which every later relative path depends on.
void PluginWindow::EnterProgramDirectory() { QDir::setCurrent(ProgramLayout::current().dataDir); }

void PluginWindow::StatementConfirmed() {
    if (StatementWiring* statements = wiring_.Statements()) statements->statementConfirmed();
}

void PluginWindow::PlayStatusSound(char status) { wiring_.Sounds().PlayEntrustSound(status); }

void PluginWindow::RefreshTradePages() { wiring_.RefreshTradePages(); }

void PluginWindow::ArrangeTradePage() {
    if (main_.RefreshGrids) main_.RefreshGrids();
}

void PluginWindow::KeepConditionValue(std::int32_t value) {
    if (OnConditionValue) OnConditionValue(value);
}

void PluginWindow::PositionProfits(const QString& code) {
    // The rows of the contract show the profit calculator's present figures again.
    if (grid::TGridSet* set = wiring_.Grids().Set()) set->UpdateHoldProfits(code.trimmed());
}

void PluginWindow::FundFigures(const QString& figures) {
    grid::TGridView* view = wiring_.Grids().ViewOf(QStringLiteral("AdvGridQueryFund"));
    // Only a visible fund grid is filled; the alarm check below runs either way.
    if (grid::TGridModel* model = view && view->isVisible() ? view->gridModel() : nullptr) {
        for (const plugin::FundCell& c : plugin::FundFigureCells(figures)) {
            // Cells past the model's rows are skipped, and a captioned cell is written only where
            // the row's first column is not empty.
            if (c.row >= model->rowCount()) continue;
            if (c.captioned && model->cell(c.row, 0).isEmpty()) continue;
            model->setCell(c.row, c.column, c.text);
        }
    }
    wiring_.Alarms().Manager().CheckFundText(figures);
}

void PluginWindow::OrderByText(std::int64_t value, const QString& text) { textOrders_->Request(value, text); }

void PluginWindow::EndApplication() { main_.EndProgram(ShutdownReason::WindowClose); }

// ---- orders by text

bool PluginWindow::TradeConnected() const { return wiring_.Sessions().Trader().IsConnected(); }

void PluginWindow::FillPanel(const plugin::TextOrderFill& fill) {
    OrderPanel* orders = wiring_.Orders();
    if (!orders) return;
    orders::TEntrustTicket& t = orders->Ticket();
    t.cbbEntrustCodeSelect(fill.code);
    // '1' when the hedge box is checked, '0' otherwise.
    t.RefreshCodeInfo(fill.code, false, t.panel().hedgeChecked ? '1' : '0');
    if (fill.direction == QLatin1String("1")) t.cbbEntrustBSChange(GetTransInfo(QStringLiteral("1 买入")));
    if (fill.direction == QLatin1String("2")) t.cbbEntrustBSChange(GetTransInfo(QStringLiteral("2 卖出")));
    // Offsets "1", "2" and "4" pick items 0, 1 and 2. Any other offset, or too short a list,
    // leaves the offset as it is.
    const int offsetIndex = fill.offset == QLatin1String("1") ? 0 : fill.offset == QLatin1String("2") ? 1
                          : fill.offset == QLatin1String("4") ? 2 : -1;
    if (offsetIndex >= 0 && offsetIndex < t.panel().offsetItems.size())
        t.cbbEntrustKPChange(t.panel().offsetItems[offsetIndex]);
    t.edtEntrustPriceChange(fill.price, false);
    // A volume of "0" clears the amount field.
    t.edtEntrustAmountChange(fill.volume == QLatin1String("0") ? QString() : fill.volume);
    t.QueryMaxEntrustAmount();
}

plugin::TextSendOutcome PluginWindow::SendEntrust(const TEntrustOrderReq& req, bool noConfirm) {
    OrderPanel* orders = wiring_.Orders();
    if (!orders) return plugin::TextSendOutcome::Failed;
    // Sent without splitting, with noConfirm passed through.
    return outcomeOf(orders->Ticket().sender().SendEntrust(req, noConfirm, orders::EntrustSender::NoSplit));
}

plugin::TextSendOutcome PluginWindow::SendDropTodayAndHis(const TEntrustOrderReq& req) {
    OrderPanel* orders = wiring_.Orders();
    if (!orders) return plugin::TextSendOutcome::Failed;
    return outcomeOf(orders->Ticket().sender().SendDropTodayAndHis(req));
}

std::vector<plugin::TextOrderRow> PluginWindow::Orders() const {
    std::vector<plugin::TextOrderRow> rows;
    ActionWiring* actions = wiring_.Actions();
    // An empty list until the order actions exist.
    if (!actions) return rows;
    for (const actions::OrderRow& o : actions->StoreOrders())
        rows.push_back({o.EntrustNo, o.ContractCode, o.EntrustBS, o.EntrustKP, o.Status});
    return rows;
}

bool PluginWindow::CancelEntrust(int entrustNo) {
    ActionWiring* actions = wiring_.Actions();
    return actions && actions->Actions().CancelEntrust(entrustNo);
}

void PluginWindow::ClearStatus() { main_.ShowReturnMsg(QString(), true); }

void PluginWindow::Warn(const QString& text) {
    const QString translated = GetTransInfo(text);
    // A Warning hook replaces the box entirely. Without the hook or the order panel, nothing is
    // shown.
    if (Warning) {
        Warning(translated);
        return;
    }
    if (OrderPanel* orders = wiring_.Orders()) orders->Prompts().warn(GetTransInfo(QStringLiteral("操作提示")), translated);
}

void PluginWindow::HintFailure(const QString& text) { ShowEntrustHint(-1, text); }

}  // namespace pravex::app
