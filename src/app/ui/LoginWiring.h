#pragma once
// Plugs the login into the main window: the modal login dialog behind
// TfrmMain::RunLogin, the after-login chain behind its first after-login
// message, the waiting window, the refresh and reconnect timers and the link
// indicators. Lives on the GUI thread as long as the main window.
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

#include "session/login/AfterLoginChain.h"
#include "session/login/LoginSessions.h"
#include "session/login/SessionTimers.h"
#include "session/login/TAfterLoginSteps.h"
#include "app/ui/AccountMenus.h"
#include "app/ui/BankWiring.h"
#include "app/ui/ScheduledTransferWiring.h"
#include "app/ui/ActionWiring.h"
#include "app/ui/MiniEntrustWiring.h"
#include "app/ui/OrderPanel.h"
#include "app/ui/ParkedWiring.h"
#include "app/ui/StopHandOffWiring.h"
#include "app/ui/OrderSounds.h"
#include "app/ui/PluginWiring.h"
#include "app/ui/GridStyleWiring.h"
#include "app/ui/CombinationWiring.h"
#include "app/ui/OptionChainWiring.h"
#include "app/ui/OptionWiring.h"
#include "app/ui/ProfitWiring.h"
#include "app/ui/ProxyClientWiring.h"
#include "app/ui/AlarmWiring.h"
#include "app/ui/MessageWiring.h"
#include "app/ui/QuoteArea.h"
#include "app/ui/SecurityWiring.h"
#include "app/ui/StatementWiring.h"
#include "app/ui/TradeGrids.h"
#include "query/ui/QueryWindows.h"

class QTimer;

namespace pravex {
class TLoadIniFile_Impl;
}
namespace pravex::data {
class TBasicInfo_Impl;
}
namespace pravex::orders::ui {
class TfrmEntrustConfig;
}
namespace pravex::login {
class TfrmLogin;
class TfrmWaitting2;
}  // namespace pravex::login

namespace pravex::app {

class IShutdown;
class TfrmMain;
class UpgradeWiring;
class PluginWindow;

class LoginWiring final : public QObject,
                          private login::ILoginSessionsView,
                          private login::IMainWindowSteps,
                          private login::IRefreshTarget,
                          private login::IReconnectTarget {
public:
    LoginWiring(TfrmMain& main, TLoadIniFile_Impl& config, data::TBasicInfo_Impl& store, QString home);
    ~LoginWiring() override;

    // Called with the open login dialog before it is shown (scripted runs, tests).
    std::function<void(login::TfrmLogin&)> OnLoginDialog;
    // Every answer-line text the sessions report (observers, tests).
    std::function<void(const QString& text, bool success)> OnAnswerLine;
    // Called with the trading-preferences window instead of running it
    // modally (tests); its result() then stands for the user's answer.
    std::function<void(orders::ui::TfrmEntrustConfig&)> OnEntrustConfig;
    // Called once the chain has finished.
    std::function<void()> OnReady;

    login::LoginSessions& Sessions() { return *sessions_; }
    // The trade pages' grids (attached by the first after-login step).
    TradeGrids& Grids() { return *grids_; }
    // The order panel, null before the first after-login step.
    OrderPanel* Orders() const { return orders_.get(); }
    // "迷你委托" (after login, with the order panel).
    MiniEntrustWiring* MiniEntrust() const { return mini_.get(); }
    // "代理客户设置" (after login).
    ProxyClientWiring* ProxyClients() const { return proxyClients_.get(); }
    // The parked orders and their page, null before the first after-login step.
    ParkedWiring* Parked() const { return parked_.get(); }
    // "止损/盈" and "条件单" on the position pages, null before the first after-login step.
    StopHandOffWiring* StopHandOff() const { return stops_.get(); }
    // The order actions of the grids, null before the first after-login step.
    ActionWiring* Actions() const { return actions_.get(); }
    // The quote area, null before the first after-login step.
    QuoteArea* Quotes() const { return quotes_.get(); }
    OptionChainWiring* OptionChain() const { return optionChain_.get(); }
    // "外观自定义" of the grids' and boards' menus, null before the first after-login step.
    GridStyleWiring* GridStyle() const { return gridStyle_.get(); }
    // Exercise, quote requests and hedge settings; combinations (null before the first after-login step).
    OptionWiring* Options() const { return options_.get(); }
    CombinationWiring* Combinations() const { return combinations_.get(); }
    login::AfterLoginChain& Chain() { return *chain_; }
    // The account's menu entries, null before the first after-login step.
    AccountMenus* Menus() const { return menus_.data(); }
    // The settlement statement's query, window and confirmation.
    StatementWiring* Statements() const { return statements_.get(); }
    // The "查询" menu's query windows, null before the first after-login step.
    query::ui::QueryWindows* Queries() const { return queries_.data(); }
    // The transfer page's wiring (its page exists after login with right "7").
    BankWiring& Bank() { return *bank_; }
    // The scheduled transfers "预约转账" (after login, with the transfer page).
    ScheduledTransferWiring& Schedule() { return *schedule_; }
    // The real-time profit bar in pnlPL (shown after login).
    ProfitWiring& Profit() { return *profit_; }
    // The account alarms and the alarm sound (attached after login).
    AlarmWiring& Alarms() { return *alarms_; }
    // The counter's messages: pop-up, message window, full list.
    MessageWiring& Messages() { return *messages_; }
    // The order sounds the sessions play.
    OrderSounds& Sounds() { return *sounds_; }
    // The password windows and the screen lock.
    SecurityWiring& Security() { return *security_; }
    // Help "在线升级" and the automatic upgrade checks.
    UpgradeWiring& Upgrade() { return *upgrade_; }
    // The plug-in host's wiring, made when the login window opens (null before).
    PluginWiring* Plugins() const { return plugins_.get(); }
    // The folder plug-ins are loaded from (the program's; tests set their own before the login).
    QString PluginFolder;
    // The shell's unload step: the host's worker stops, the plug-ins are destroyed.
    void UnloadPlugins();
    // The main window as the plug-ins see it (made with the host; null before).
    PluginWindow* PluginSide() const { return pluginWindow_.get(); }
    // The trade pages refreshed as the menu "刷新" does, without its rate check.
    void RefreshTradePages();
    // Interval of the reconnect attempts after the first (tests shorten it).
    int ReconnectRetryMs = login::TReconnectTimerLogic::kRetryIntervalMs;
    QTimer* tmrRefresh = nullptr;
    QTimer* tmrReconn = nullptr;
    // The shell's shutdown routine: the login window's language switch
    // restarts through it. None: the login window offers no switch.
    IShutdown* Shutdown = nullptr;

    bool RunLogin();
    void tmrRefreshTimer();
    void tmrReconnTimer();
    // While the exercise page's grids have the focus the trade refresh waits:
    // true stops a running refresh timer, false starts it again.
    void PauseRefresh(bool paused);

private:
    // ILoginSessionsView
    void ShowReturnMsg(const QString& text, bool success) override;
    void ShowEntrustHint(const QString& text, bool success) override;
    void ShowMiniEntrustLine(const QString& text, bool success) override;
    void OrderEvent(const QString& text, bool error) override;
    void ShowLinkState(bool trading, bool connected) override;
    void EnableReconnectTimer() override;
    void AfterLoginMessage() override;
    void FundPassChecked() override;
    void MessageBox(const QString& text, const QString& caption) override;
    void Terminate() override;
    void NewTradeDay(int tradeDate) override;
    void StartUpgrade(const QString& front, const QString& account) override;
    // IMainWindowSteps
    void DoAfterLogin() override;
    void ShowMainWindow() override;
    void PrepareSysMsg() override;
    void OpenMessageWindow() override;
    void CheckVersion() override;
    bool UnifiedAuthOn() const override;
    void ChainFinished() override;
    void LoginFailed(int code, const QString& text) override;
    // IRefreshTarget
    void SetQueryGates() override;
    void RefreshQueryPage() override;
    bool MarginLoaded() const override;
    void QueryMarginPage() override;
    bool ComboLoaded() const override;
    void QueryCombinations() override;
    void CheckOptionExpiry() override;
    // IReconnectTarget
    bool TradeConnected() const override;
    bool MdConnected() const override;
    void IsChangeSite() override;
    void QryTrade() override;
    void QryInvestorposition() override;
    void QryOrderFromStart() override;
    void QryTradingaccount() override;
    void ReConnectSite() override;
    void ReconnectChannels() override;

    void progress(int index);
    void attachAccountMenus(bool english);
    // The history, margin and fee windows behind their "查询" entries (QueryWiring.cpp).
    void attachQueryWindows(bool english);
    query::ui::HistoryPorts historyPorts();
    // Subscribes the quotes of position contracts and of the order panel's
    // contract (the quick actions and the panel price from them); the set only
    // grows, as the sessions' own.
    void subscribeHoldCodes();
    void subscribeCode(const QString& code);
    // "通用委托": generic order entry opened; true when it is on.
    bool openCommEntrust();
    // "代理委托": proxy order entry opened (only for an agent, not on a
    // national-cipher site, only with the trading session connected); true
    // when it is on.
    bool openCombineEntrust();
    bool isAgent() const;
    bool hasRight(QChar right) const;  // a character of the login answer's rights
    // A board double click offered to the plug-ins first (true: they took it).
    bool quoteToPlugins(const QString& code, quotes::FillSide side);
    void openEntrustConfig(bool english);
    // "迷你委托" over the new order panel; the tray brings its window back.
    void attachMiniEntrust();
    // "F5刷新": the first page of orders and trades again, and every trading query.
    void refreshTradingData();
    void refreshAsF5();
    void takeQuoteSwitches();
    // "普通委托": the order page and the panel's contract box to the front.
    void showNormalEntrust();
    // The window's size and place, the quote panel's height, the board in
    // front and "行情盘口", kept in the account's MyTrade.ini for the next start.
    void saveWindowState();
    void restoreWindowState();
    // "总在最前" was switched: kept in MyTrade.ini and told to the plug-ins.
    void stayOnTopChanged(bool on);
    bool windowStateSaved_ = false;
    bool upgradeChecked_ = false;  // the check before the first login has started
    bool refreshPaused_ = false;   // tmrRefresh stopped while an exercise grid has the focus
    void switchLanguage(login::TfrmLogin& dialog);
    QString siteDisplayName() const;

    TfrmMain& main_;
    TLoadIniFile_Impl& config_;
    data::TBasicInfo_Impl& store_;
    QString home_;
    // Before the sessions: they hold it as their grid port.
    std::unique_ptr<TradeGrids> grids_;
    std::unique_ptr<OrderSounds> sounds_;  // the sessions' sound player
    std::unique_ptr<login::LoginSessions> sessions_;
    std::unique_ptr<PluginWiring> plugins_;  // after the sessions, which forward to it
    std::unique_ptr<PluginWindow> pluginWindow_;  // the plug-ins' window requests
    std::unique_ptr<SecurityWiring> security_;  // password windows and the screen lock
    std::unique_ptr<OrderPanel> orders_;
    std::unique_ptr<MiniEntrustWiring> mini_;  // over the panel's ticket: goes first
    std::unique_ptr<ProxyClientWiring> proxyClients_;  // over the trading session
    std::unique_ptr<ActionWiring> actions_;  // over the grids, the panel and the sessions
    std::unique_ptr<ParkedWiring> parked_;   // over the panel and the trading session
    std::unique_ptr<StopHandOffWiring> stops_;  // over the trade pages and the plug-in host
    // The quote boards and the depth frame (after the order panel, whose ticket they fill).
    std::unique_ptr<QuoteArea> quotes_;
    std::unique_ptr<OptionChainWiring> optionChain_;  // over the quote area
    std::unique_ptr<GridStyleWiring> gridStyle_;      // over the grids and the quote area
    std::unique_ptr<OptionWiring> options_;           // over the grids
    std::unique_ptr<CombinationWiring> combinations_;
    QPointer<AccountMenus> menus_;  // child of the main window
    std::unique_ptr<StatementWiring> statements_;
    QPointer<query::ui::QueryWindows> queries_;  // child of the main window
    std::unique_ptr<BankWiring> bank_;
    std::unique_ptr<ScheduledTransferWiring> schedule_;
    std::unique_ptr<UpgradeWiring> upgrade_;
    std::unique_ptr<ProfitWiring> profit_;
    std::unique_ptr<AlarmWiring> alarms_;
    std::unique_ptr<MessageWiring> messages_;
    std::unique_ptr<login::TAfterLoginSteps> steps_;
    std::unique_ptr<login::AfterLoginChain> chain_;
    std::unique_ptr<login::TfrmWaitting2> waitting2_;
    login::TRefreshTimerLogic refresh_;
    login::TReconnectTimerLogic reconnect_;
    bool languageRestart_ = false;
    QSet<QString> subscribedCodes_;
};

}  // namespace pravex::app
