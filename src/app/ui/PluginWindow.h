#pragma once
// The main window as the plug-ins see it: the requests they make of it
// (status and hint lines, logs, pages, subscriptions, stay-on-top, sounds,
// the statement flag, orders by text) carried out on the window's parts.
// GUI thread only; the host queues every request here.
#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "plugin/HostRequests.h"
#include "plugin/OrderByText.h"

namespace pravex::app {

class LoginWiring;
class TfrmMain;

class PluginWindow final : public plugin::IPluginWindow, private plugin::IOrderByTextPort {
public:
    PluginWindow(TfrmMain& main, LoginWiring& wiring);
    ~PluginWindow() override;

    // Request 4013's value for the host (kept and handed to the condition plug-in).
    std::function<void(std::int32_t)> OnConditionValue;
    // "预埋挂单" reloads its grid from PreEntrust.ini (set by the parked-order window).
    std::function<void()> OnReloadParked;
    // Warning boxes (tests replace it).
    std::function<void(const QString& text)> Warning;
    // The program's help pages (requests 6 and 3036 name a page below it)
    // and how a page is shown (tests replace both).
    QString HelpDir;
    std::function<bool(const QUrl& url)> OpenUrl;

    // An order-entry plug-in is about to be opened: "行情盘口" and the hedge
    // box as they are now are what requests 3009 and 4021 restore.
    void RememberOrderEntryState();

    plugin::OrderByText& TextOrders() { return *textOrders_; }

    // ---- plugin::IPluginWindow
    void ShowReturnMsg(const QString& text, bool ok) override;
    void ShowEntrustHint(int kind, const QString& text) override;
    void OrderLog(const QString& text, int level) override;
    void AppLog(const QString& text, int level) override;
    void OpenHelp(const QString& topic) override;
    void Subscribe(const QString& codes) override;
    void SubscribeTradeCard(const QString& codes) override;
    void ShowTradePage(plugin::PluginTradePage page) override;
    void ShowCombinationQuotes() override;
    void SelectContract(const QString& code, bool depthToo) override;
    void ReloadParkedOrders() override;
    void SetStayOnTop(bool on) override;
    void ToggleStayOnTop() override;
    void RestoreLevelPrice() override;
    void RestoreHedge() override;
    void HideOrderPanel() override;
    void EnterProgramDirectory() override;
    void StatementConfirmed() override;
    void PlayStatusSound(char status) override;
    void RefreshTradePages() override;
    void ArrangeTradePage() override;
    void KeepConditionValue(std::int32_t value) override;
    void PositionProfits(const QString& code) override;
    std::optional<plugin::BoardQuote> BoardQuoteOf(const QString& code) override;
    void FundFigures(const QString& figures) override;
    void OrderByText(std::int64_t value, const QString& text) override;
    void EndApplication() override;

private:
    // ---- plugin::IOrderByTextPort
    bool TradeConnected() const override;
    void FillPanel(const plugin::TextOrderFill& fill) override;
    plugin::TextSendOutcome SendEntrust(const TEntrustOrderReq& req, bool noConfirm) override;
    plugin::TextSendOutcome SendDropTodayAndHis(const TEntrustOrderReq& req) override;
    std::vector<plugin::TextOrderRow> Orders() const override;
    bool CancelEntrust(int entrustNo) override;
    void ClearStatus() override;
    void Warn(const QString& text) override;
    void HintFailure(const QString& text) override;

    bool showTab(const QString& chineseName);

    TfrmMain& main_;
    LoginWiring& wiring_;
    std::unique_ptr<plugin::OrderByText> textOrders_;
    std::optional<bool> levelPrice_;  // "行情盘口" when an order-entry plug-in was opened
    std::optional<bool> hedge_;       // the hedge box then
};

}  // namespace pravex::app
