#pragma once
// The main window as the plug-ins see it: the requests they make of it
// (status and hint lines, logs, pages, subscriptions, stay-on-top, sounds,
// the statement flag, orders by text) carried out on the window's parts.
// GUI thread only; the host queues every request here.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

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
};

}  // namespace pravex::app
