#pragma once
// The sessions a login drives, put together: the site component, the
// refresh queue, the trading and market-data sessions and the embedded
// local-simulation site. It is the login window's ILoginServices and the
// host the sessions and the site component report to; the main window (or
// a test) sees it through ILoginSessionsView.
//
// Threads: created and used on the GUI thread. Posts and reports that come
// from the sessions' network threads or the site component's worker are
// moved to the GUI thread before they reach the login window or the view.
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "session/SessionPorts.h"
#include "session/login/EmbeddedSite.h"
#include "session/login/LoginDialogLogic.h"
#include "session/sites/CObjMode.h"
#include "session/sites/SiteHost.h"

namespace pravex {
class TLoadIniFile_Impl;
}
namespace pravex::data {
class TBasicInfo_Impl;
}
namespace pravex::sites {
class CConnectSite;
}
namespace pravex::session {
class CTraderMode;
class CMdMode;
class TRCThreadManager;
}  // namespace pravex::session

namespace pravex::login {

class ILoginSessionsView {
public:
    virtual ~ILoginSessionsView() = default;
    virtual void ShowReturnMsg(const QString& text, bool success) {}
    virtual void ShowEntrustHint(const QString& text, bool success) {}
    // The line an order insert answer leaves for the mini order window.
    virtual void ShowMiniEntrustLine(const QString& text, bool success) {}
    // An order or trade event line (error: an order turned down).
    virtual void OrderEvent(const QString& text, bool error) {}
    virtual void ShowLinkState(bool trading, bool connected) {}
    virtual void EnableReconnectTimer() {}
    // An answer continues the after-login chain.
    virtual void AfterLoginMessage() {}
    // The counter accepted the fund password (the transfer page's gate).
    virtual void FundPassChecked() {}
    virtual void MessageBox(const QString& text, const QString& caption) {}
    virtual void Terminate() {}
    // The keep-alive answer carried another trade date: the day's data is
    // gone and the program has to start anew.
    virtual void NewTradeDay(int tradeDate) {}
    // The site named its upgrade front ("host:port"): the check for the site.
    virtual void StartUpgrade(const QString& front, const QString& account) {}
};

class LoginSessions final : public QObject,
                            public ILoginServices,
                            private sites::ISiteHost,
                            private session::IWindowMessages,
                            private session::ISessionHost,
                            private session::IOutputLines,
                            private session::ISoundPlayer,
                            private session::IPrompt,
                            private session::IPluginForward,
                            private session::IPluginHandOff {
public:
    LoginSessions(TLoadIniFile_Impl& config, data::TBasicInfo_Impl& store, QString home,
                  ILoginSessionsView* view = nullptr, session::IGridView* grids = nullptr);
    ~LoginSessions() override;

    // The login window's logic while it is open (null afterwards).
    void SetLoginLogic(LoginDialogLogic* logic);
    void SetLoggedIn(bool on) { loggedIn_ = on; }
    // The running program's four-part version, which the site is told and
    // checks against its minimum. GUI thread, before the first connection.
    void SetClientVersion(const QString& version);
    // The order follow-up engine (made after the login; null: none). GUI thread.
    void SetOrderFlow(session::IOrderFlow* flow);
    // The plug-in host the sessions forward answers and pushes to (null:
    // none). GUI thread; the host must outlive the sessions or be unset first.
    void SetPluginHost(session::IPluginForward* forward, session::IPluginHandOff* handOff) {
        pluginForward_ = forward;
        pluginHandOff_ = handOff;
    }

    sites::CConnectSite& Site() { return *site_; }
    session::CTraderMode& Trader() { return *trader_; }
    session::CMdMode& Md() { return *md_; }
    session::TRCThreadManager& Refresh() { return *manager_; }
    EmbeddedSite& Embedded() { return embedded_; }
    // What the sessions ask of the main window (tests read it here).
    const session::ISessionHost& Host() const { return *this; }
    session::ISessionHost& Host() { return *this; }

    // The main window's trade page in front (the page numbers of
    // ISessionHost::ActiveTradePage) and its "显示持仓" box. Set on the GUI
    // thread whenever they change; the sessions read them from any thread.
    void SetActiveTradePage(int page) { activeTradePage_ = page; }
    void SetShowHoldChecked(bool on) { showHold_ = on; }
    // The main window's "区分投机套保" box, kept like "显示持仓".
    void SetHoldByHedgeChecked(bool on) { holdByHedge_ = on; }
    // Where the order-status and numbered sounds go (null: silent). The
    // player must outlive the sessions or be unset first; it is called on
    // the GUI thread.
    void SetSoundPlayer(session::ISoundPlayer* player) { sounds_ = player; }

    // Before login, only to change a password: connects the site with the
    // account and the old password; once the site is ready the trading
    // session connects, and when its link is up `tradeConnected` runs on the
    // GUI thread instead of the login. A site that cannot be reached calls
    // `failed` with the text to show. EndPasswordChange gives the site events
    // back to the login window.
    void ConnectForPasswordChange(int index, const QString& account, const QString& password,
                                  std::function<void()> tradeConnected, std::function<void(const QString&)> failed);
    void EndPasswordChange();

    // ---- the extra trading connections
    // A plug-in request on a proxy client's own connection: -1000 when it
    // has none or it is not logged in. Any thread.
    int SendForAccount(const QString& account, int functionId, const void* data, int length, int requestId);
    // Every proxy-client connection closed and freed, the proxy-client list
    // emptied (logout, the proxy plug-in unloaded). GUI thread.
    void DestroyObjMode();
    sites::ProxyClientConnections& ProxyClients() { return *proxyClients_; }
    // The condition channel to `address` ("host:port"), logged in with the
    // login's account and password; it connects now and, while it is down,
    // at every reconnect tick. GUI thread, after the login.
    void CreateConditionChannel(const QString& address);
    sites::CConditionChannel& ConditionChannel() { return *condition_; }
    // A plug-in request on the condition channel: 0 or the refusal. Any thread.
    int SendCondition(int functionId, const void* data, int length, int requestId);
    // The reconnect timer's share: proxy clients that are not connected and
    // the condition channel. GUI thread.
    void ReconnectChannels();

    // ---- ILoginServices
    void ConnectSite(int index, const QString& account, const QString& password) override;
    void ConnectSessions(const QString& account, const QString& password) override;
    void ReleaseTrade() override;
    QString LastLoginError() const override;
    QString DisconnectReason() const override;
    void EndProgram(bool upgrade) override;

private:
    void gui(std::function<void()> work);

    // ISiteHost
    bool LoggedIn() const override { return loggedIn_; }
    QString ClientVersion() const override;
    void ShowReturnMsg(const QString& text, bool success) override;
    void ReleaseSessionApis() override;
    void StoreLoginParams(const QString& account, const QString& password, const QString& siteName) override;
    void ConnectTradeAndMd(const sites::SiteConnectionValues& values) override;
    bool TradeConnected() const override;
    bool MdConnected() const override;
    void ShowLinkState(bool tradeUp, bool mdUp) override;
    std::optional<sites::SiteConnectionValues> StartEmbeddedSite() override;
    void StartUpgrade(const sites::SiteFront& front, const QString& account) override;
    // IWindowMessages
    void Post(session::Window target, int message, std::intptr_t lParam) override;
    // ISessionHost
    bool IsLoginWindowOpen() const override { return loginLogic_ != nullptr; }
    bool IsPasswordWindowOpen() const override { return passwordWindowOpen_; }
    void EnableReconnectTimer() override;
    void SetLinkPicture(bool trading, bool connected) override;
    void DisConnectSite() override;
    void StopSiteAttempts() override {}
    void ResetMdReconnectCounter() override {}
    void SetExchangeOffset(const QString& exchange, std::int32_t offsetMs) override;
    std::int32_t ExchangeMillisOfDay(const QString& exchange) const override;
    void NewTradeDate(int tradeDate) override;
    int ActiveTradePage() const override { return activeTradePage_; }
    bool ShowHoldChecked() const override { return showHold_; }
    bool HoldByHedgeChecked() const override { return holdByHedge_; }
    void ProxyClientsArrived(const std::vector<QByteArray>& records) override;
    // IOutputLines
    void ShowLine(session::Line line, const QString& text, bool ok) override;
    void EventLine(const QString& text, bool error) override;
    // ISoundPlayer: forwarded to the player set, if any
    void PlayEntrustSound(char status) override;
    void PlaySound(int soundId) override;
    // IPrompt
    void MessageBox(const QString& text, const QString& caption, session::PromptIcon icon) override;
    void Terminate() override;
    // IPluginForward, IPluginHandOff: to the plug-in host, if any
    void Forward(const session::PluginPacket& packet) override {
        if (auto* host = pluginForward_.load()) host->Forward(packet);
    }
    void SendCommand(const char* library, int command, int eventKind, const QByteArray& record) override {
        if (auto* host = pluginHandOff_.load()) host->SendCommand(library, command, eventKind, record);
    }
    void Push(const char* library, int pushId, int pushKind, const QByteArray& record) override {
        if (auto* host = pluginHandOff_.load()) host->Push(library, pushId, pushKind, record);
    }
    bool AnyPluginActive() const override {
        const auto* forward = pluginForward_.load();
        const auto* handOff = pluginHandOff_.load();
        return (forward && forward->AnyPluginActive()) || (handOff && handOff->AnyPluginActive());
    }

    // After the login: a site that is ready again (full reconnect) connects the sessions.
    class ReconnectSpi final : public sites::IConnectSiteSpi {
    public:
        explicit ReconnectSpi(LoginSessions& owner) : owner_(owner) {}
        void OnSiteReady() override;

    private:
        LoginSessions& owner_;
    };
    ReconnectSpi reconnectSpi_{*this};

    // The site's events while the before-login password window connects.
    class PasswordSpi final : public sites::IConnectSiteSpi {
    public:
        explicit PasswordSpi(LoginSessions& owner) : owner_(owner) {}
        void OnSiteReady() override;
        void OnSiteDisconnected(int code) override;
        void OnSiteError(int errorId, const QString& text) override;

    private:
        LoginSessions& owner_;
    };
    PasswordSpi passwordSpi_{*this};
    std::atomic<bool> passwordWindowOpen_{false};
    std::function<void()> passwordConnected_;               // GUI thread
    std::function<void(const QString&)> passwordFailed_;    // GUI thread

    TLoadIniFile_Impl& config_;
    data::TBasicInfo_Impl& store_;
    ILoginSessionsView* view_;
    session::IGridView* grids_;
    EmbeddedSite embedded_;
    LoginDialogLogic* loginLogic_ = nullptr;
    std::atomic<bool> loggedIn_{false};
    std::atomic<int> activeTradePage_{0};
    std::atomic<bool> showHold_{false};
    std::atomic<bool> holdByHedge_{false};
    std::atomic<session::ISoundPlayer*> sounds_{nullptr};
    std::atomic<session::IPluginForward*> pluginForward_{nullptr};
    std::atomic<session::IPluginHandOff*> pluginHandOff_{nullptr};
    mutable std::mutex offsetMutex_;
    mutable std::mutex versionMutex_;
    QString clientVersion_ = QStringLiteral("1.0.0.0");
    std::map<QString, std::int32_t> offsets_;

    std::unique_ptr<session::TRCThreadManager> manager_;
    std::unique_ptr<session::CTraderMode> trader_;
    std::unique_ptr<session::CMdMode> md_;
    std::unique_ptr<sites::CConnectSite> site_;
    // The extra connections: forward to the plug-in host, so they go first.
    sites::ObjModePorts objPorts();
    sites::ProxyClientConnections::Link proxyLink() const;
    sites::CConditionChannel::Link conditionLink() const;
    QString home_;
    std::unique_ptr<sites::ProxyClientConnections> proxyClients_;
    std::unique_ptr<sites::CConditionChannel> condition_;
};

}  // namespace pravex::login
