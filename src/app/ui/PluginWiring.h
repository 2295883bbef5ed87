#pragma once
// Plugs the plug-in host into the main window: the host over the program's
// plug-in folder, fed by the sessions, sending plug-in requests on the
// trading session, showing their status lines and continuing the login when
// the unified-account plug-in is done. Lives on the GUI thread, inside the
// login wiring; the sessions forward to the host until they are released,
// so they go before it (after Shutdown()).
#include <QPointer>
#include <QString>
#include <map>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "plugin/ConditionFile.h"
#include "plugin/HostRequests.h"
#include "plugin/TDllServer.h"

class QTabWidget;
class QWidget;
namespace pravex {
struct CQuoteField;
}
namespace pravex::login {
class LoginSessions;
}

namespace pravex::app {

class TfrmMain;

class PluginWiring final : public plugin::IPluginHostServices {
public:
    PluginWiring(TfrmMain& main, login::LoginSessions& sessions, QString folder, QString conditionAddress,
                 std::function<void()> unionDone, std::function<void(const QString&)> unionFailed = {});
    ~PluginWiring() override;

    plugin::TDllServer& Host() { return *host_; }
    // After the login: the account's plug-ins as its rights, the counter
    // version and the language say.
    // With right "3" (and not "2") the account's 条件单.csv in `userDir` is
    // read first: the orders of `tradeDate` and later, their contracts subscribed.
    void SetupPlugins(const QString& fundAccount, const QString& rights, bool counter20, bool english,
                      const QString& userDir = {}, int tradeDate = 0);
    // The host's worker stops, then every plug-in is destroyed in load order;
    // the condition orders read at the login are written back.
    void Shutdown();
    // The local condition orders (the condition plug-in's list). GUI thread.
    std::vector<plugin::TConditionItem>& Conditions() { return conditions_; }
    // The window the plug-ins' window requests go to (null: none, logged). GUI thread.
    void SetWindow(plugin::IPluginWindow* window) { window_ = window; }
    // Hands a position or condition text to the stop and condition plug-ins:
    // 2015 to the local condition plug-in when it is active, else to the
    // active server-condition plug-in; 3034 and 3035 to the active
    // server-condition plug-in. False when no plug-in took it. GUI thread.
    bool SendStopText(int command, const QString& text);
    // "通用委托": both order-entry plug-ins are unloaded, then generic order
    // entry is loaded into the order panel (4006 when the trading session is
    // down). True when its library is there (the entries' check follows);
    // a missing library is logged.
    bool OpenCommTrade();
    // "代理委托": both order-entry plug-ins are unloaded (the proxy clients'
    // connections with the proxy one), then proxy order entry is loaded into
    // the window's centre with the quick-code lists. True when it is active;
    // a missing library is logged ("加载代理委托插件失败！").
    bool OpenCombineTrade();
    // Whether generic (false) or proxy (true) order entry is loaded and active.
    bool TradeModuleActive(bool combine) const;
    // The trading-preferences window shows: the local condition plug-in (when
    // active), else the server stop plug-in, builds its settings form in
    // `panel` and gets command 4008; from then on every size change of the
    // panel sends it 4000 (form kind 1). True: a form was built and its page
    // is to be shown.
    bool BuildSettingsForm(QWidget* panel);
    // Agent trading ("代理委托") refreshes through its own plug-in: command
    // 2004 to it when it is active. False when it is not.
    bool RefreshAgentTrading();
    // The page "止损/盈设置" came to the front: command 3031 to the server stop plug-in.
    void SettingsPageSelected();
    // The trading-preferences window closed with OK: command 7 to the condition
    // (else server stop) plug-in, 3 to batch orders and, while connected, to
    // the order-entry plug-in in use.
    void PreferencesChanged();
    // "总在最前" was switched: command 6 with the address of the new state
    // (1 on, 0 off) to the condition plug-in, else the server stop plug-in;
    // 4001 with the state in place of the data to batch orders. Only active
    // plug-ins are told.
    void StayOnTopChanged(bool on);
    // A double click on a quote board: true when the plug-ins took it and the
    // order panel stays as it is. `side`: 'B' the bid was clicked, 'A' the
    // ask, 0 another column; `quote`: the contract's quote, if any. GUI thread.
    bool QuoteDoubleClick(const QString& code, char side, const CQuoteField* quote);
    // A double click on the option chain with its quote text (code ";" side
    // ";" price ";" last ";" up ";" down ";"): true when the plug-ins took
    // it and the order panel stays as it is. GUI thread.
    bool ChainDoubleClick(const QString& text, bool simplePanel);
    // A double click on a depth-frame level with its text for generic order
    // entry: while "通用委托" is ticked and its plug-in is loaded, the text
    // goes to it (4002) and true is returned. GUI thread.
    bool DepthDoubleClick(const QString& text);
    // A double click on a position while "通用委托" is ticked: the position
    // text goes to the order-entry plug-in in use (4004); true when it was
    // sent. GUI thread.
    bool PositionToOrderEntry(const QString& text);
    // The closing text of a combination position goes to the order-entry
    // plug-in in use (3005). GUI thread.
    void CombinationToOrderEntry(const QString& text);
    // The quote boards, where the trade-card plug-in gets its page (null: none yet).
    std::function<QTabWidget*()> QuoteTabs;
    // The trade page the plug-ins' pages go before (-1: after the last page).
    std::function<int()> TradePageSlot;
    // Request 4013: the value is kept and, with right "3", handed to the
    // condition plug-in as command 4013.
    void KeepConditionValue(std::int32_t value);
    std::int32_t ConditionValue() const { return conditionValue_; }

    // IPluginHostServices
    int SendFuncRequest(int functionId, const void* data, int length, int requestId) override;
    int SendForAccount(const QString& account, int functionId, const void* data, int length, int requestId) override;
    int SendCondition(int functionId, const void* data, int length, int requestId) override;
    QString OwnFundAccount() const override;
    bool IsConditionFuncId(int functionId) const override;
    void* PanelFor(plugin::Panel panel) override;
    void ReleasePanel(plugin::Panel panel) override;
    void FormBuilt(void* parent, const QString& library, int formKind) override;
    std::optional<plugin::BoardQuote> BoardQuoteOf(const QString& code) override;
    void ShowReturnMsg(const QString& text, bool ok) override;
    void OrderLog(const QString& text, int level) override;
    void UnionAccessDone() override;
    // The unified-authentication answer is in the store: the login goes on,
    // or the unified-access component takes over; when it cannot be loaded
    // `unionFailed` gets the text. GUI thread.
    void UnifiedAuthLoaded(const std::vector<QByteArray>& records);
    void WindowRequest(int message, const QByteArray& text, int subKind, std::int64_t value) override;

private:
    // The page named `name` of `tabs`, made on first use.
    QWidget* page(QTabWidget* tabs, const QString& name);
    // The tabs a plug-in panel is a page of, and the page's name; none for
    // the panels that are no page.
    std::optional<std::pair<QTabWidget*, QString>> pageOf(plugin::Panel panel) const;
    // The Chinese name of the trade page in front, when it is a plug-in's.
    QString frontPluginPage() const;

    TfrmMain& main_;
    login::LoginSessions& sessions_;
    const QString conditionAddress_;  // set once: read from any thread
    std::function<void()> unionDone_;
    std::function<void(const QString&)> unionFailed_;
    mutable std::mutex accountMutex_;
    QString fundAccount_;
    QString rights_;
    plugin::IPluginWindow* window_ = nullptr;
    std::int32_t conditionValue_ = 0;  // handed to the condition plug-in by address
    std::int32_t stayOnTopValue_ = 0;  // handed by address with command 6
    std::vector<plugin::TConditionItem> conditions_;
    QString conditionPath_;  // empty: nothing to write back
    int tradeDate_ = 0;
    std::map<QString, QPointer<QWidget>> pages_;  // the plug-ins' pages by name
    std::unique_ptr<plugin::TDllServer> host_;
};

}  // namespace pravex::app
