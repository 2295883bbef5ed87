/*
 * Builds the sessions a login drives and relays their reports to the GUI thread. The constructor
 * makes the refresh manager first, then the trading session on its queue, then the market-data
 * session, whose snapshot requests go through the trading session, then the site component, and
 * then the proxy-client and condition connections. Reports from network or worker threads pass
 * through gui(), which queues them on this object's thread. The site listener that is registered
 * decides who hears site events: the login window's, the password-change listener, or the
 * reconnect listener that reconnects both sessions.
 */
#include "session/login/LoginSessions.h"

#include <QPointer>
#include <openssl/crypto.h>
#include <QTime>
#include <algorithm>
#include <cstring>

#include "base/BuildInfo.h"
#include "base/Gbk.h"
#include "config/LoadIniFile_Impl.h"
#include "data/BasicInfoImpl.h"
#include "logsys/AppLog.h"
#include "session/CMdMode.h"
#include "session/CTraderMode.h"
#include "session/TRCThreadManager.h"
#include "session/sites/CConnectSite.h"
#include "vendor/records/Proxy.h"

namespace pravex::login {

namespace {
// Gives the "host:port" text, for example Host "front" and Port 7001 give "front:7001".
QString frontText(const sites::SiteFront& f) { return f.Host + QLatin1Char(':') + QString::number(f.Port); }
}  // namespace

LoginSessions::LoginSessions(TLoadIniFile_Impl& config, data::TBasicInfo_Impl& store, QString home,
                             ILoginSessionsView* view, session::IGridView* grids)
    : config_(config), store_(store), view_(view), grids_(grids),
      embedded_(home, EmbeddedSite::DefaultSampleConfig()) {
    home_ = home;
    session::SessionPorts ports{this, this, this, this, this, grids_, this, nullptr, this};
    // The two context lambdas dereference trader_ only when they are called, and trader_ is set a
    // few steps later, so the manager must not call them before then.
    manager_ = std::make_unique<session::TRCThreadManager>(
        store_, ports,
        session::TRefreshHandlers::Context{[this] { return trader_->Info().FundAccount; },
                                           [this] { return trader_->Info().TradeDate; }});
    manager_->CreateThreads();
    manager_->SetReady(true);
    // The trading session queues its records on the manager's queue, so the manager has to exist
    // and its threads run before this.
    trader_ = std::make_unique<session::CTraderMode>(ports, &store_, &manager_->Queue(), session::CTraderMode::Options{});
    session::CMdMode::Options mdOptions;
    // A combination code asks the trading session for QryArgquote and any other code asks for
    // QryFutuContracthq, so market-data snapshots need the trading link.
    mdOptions.snapshot = [this](const QString& code, bool combination) {
        if (combination)
            trader_->QryArgquote(code);
        else
            trader_->QryFutuContracthq(code);
    };
    md_ = std::make_unique<session::CMdMode>(ports, &manager_->Queue(), mdOptions);
    // The cast picks the private ISiteHost base, which is the interface the site component reports
    // through.
    site_ = std::make_unique<sites::CConnectSite>(config_, static_cast<sites::ISiteHost&>(*this));
    proxyClients_ = std::make_unique<sites::ProxyClientConnections>(objPorts());
    condition_ = std::make_unique<sites::CConditionChannel>(objPorts());
}

// The extra connections close first. The site listener is unregistered before the site
// disconnects, so no site event runs during teardown. The sessions disconnect before their objects
// are freed, and the manager, whose queue they use, goes after them.
LoginSessions::~LoginSessions() {
    condition_->Destroy();
    proxyClients_->DestroyObjMode();
    site_->RegisterSpi(nullptr);
    site_->DisConnectSite();
    md_->DisconnectMd();
    trader_->DisconnectTrade();
    site_.reset();
    md_.reset();
    trader_.reset();
    manager_.reset();
    embedded_.Stop();
}

void LoginSessions::gui(std::function<void()> work) {
    // If this object is destroyed before the queued call runs, the guard turns null and the work
    // is dropped; anything the work throws is handled by logsys::guarded.
    QPointer<LoginSessions> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, work = std::move(work)] {
            if (self) logsys::guarded("LoginSessions", "gui", work);
        },
        Qt::QueuedConnection);
}

void LoginSessions::SetLoginLogic(LoginDialogLogic* logic) {
    loginLogic_ = logic;
    // A null logic brings back reconnectSpi_, so after the login window closes, a site that
    // becomes ready again reconnects the sessions.
    site_->RegisterSpi(logic ? &logic->Spi() : &reconnectSpi_);
}

void LoginSessions::SetOrderFlow(session::IOrderFlow* flow) {
    // The refresh handlers are given to the trading session before the order flow is set.
    trader_->SetRefreshHandlers(&manager_->Handlers());
    trader_->SetOrderFlow(flow);
}

void LoginSessions::ReconnectSpi::OnSiteReady() {
    owner_.gui([this] {
        logsys::logLine("[站点]重连完成", 2);
        owner_.ConnectSessions(QString(), QString());
    });
}

// ---- the extra trading connections

sites::ObjModePorts LoginSessions::objPorts() {
    sites::ObjModePorts p;
    p.forward = [this](const session::PluginPacket& packet) { Forward(packet); };
    p.showReturnMsg = [this](const QString& text, bool ok) { ShowReturnMsg(text, ok); };
    // Proxy-client and condition records share the sessions' refresh queue.
    p.queue = [this](int kind, const void* record, int size) { manager_->Queue().AddBuffer(kind, record, true, size); };
    // Connection objects may call this from network threads, so the timer is only enabled on the
    // GUI thread.
    p.enableReconnectTimer = [this] { gui([this] { EnableReconnectTimer(); }); };
    // Uses the trading session's own factory and log level; an empty configured log directory
    // gives an empty path, otherwise the given directory in local 8-bit encoding.
    p.createApi = [this](const QString& logDir) {
        const session::CTraderMode::Options& o = trader_->ConnectionOptions();
        return o.factory(o.logDir.isEmpty() ? QByteArray() : logDir.toLocal8Bit(), o.logLevel);
    };
    return p;
}

// The proxy clients connect to the same front and through the same proxy and safe level as the
// main trading session, and log under the home directory.
sites::ProxyClientConnections::Link LoginSessions::proxyLink() const {
    sites::ProxyClientConnections::Link link;
    link.front = trader_->FrontAddress();
    link.proxy = trader_->ConnectionOptions().proxy;
    link.safeLevel = trader_->ConnectionOptions().safeLevel;
    link.logRoot = home_;
    return link;
}

sites::CConditionChannel::Link LoginSessions::conditionLink() const {
    sites::CConditionChannel::Link link;
    link.proxy = trader_->ConnectionOptions().proxy;
    link.safeLevel = trader_->ConnectionOptions().safeLevel;
    link.logRoot = home_;
    return link;
}

// Each record is copied into a zeroed field: a record shorter than the field leaves the rest zero,
// and a longer one is cut at the field's size.
void LoginSessions::ProxyClientsArrived(const std::vector<QByteArray>& records) {
    std::vector<CFutuProxyClientField> clients;
    for (const QByteArray& r : records) {
        CFutuProxyClientField c;
        std::memset(&c, 0, sizeof c);
        std::memcpy(&c, r.constData(), std::min(sizeof c, std::size_t(r.size())));
        clients.push_back(c);
    }
    // created counts the connections made by this call; the log line is written only when at least
    // one was made.
    const int created = proxyClients_->CreatConnTrade(clients, trader_->Info().FundAccount, proxyLink());
    // Only the local copies' passwords are wiped, after the connections were made from them.
    for (CFutuProxyClientField& c : clients) OPENSSL_cleanse(c.Password, sizeof c.Password);
    if (created > 0)
        logsys::logLine(("[代理]新建代理客户连接:" + QString::number(created)).toUtf8().constData(), 2);
}

int LoginSessions::SendForAccount(const QString& account, int functionId, const void* data, int length, int requestId) {
    return proxyClients_->SendFuncRequest(account, functionId, data, requestId, length);
}

void LoginSessions::DestroyObjMode() {
    proxyClients_->DestroyObjMode();
    // The stored proxy-client answer list is emptied along with the connections, so both stay in
    // step.
    store_.ClearAnswers(data::AnswerList::ProxyClients);
}

void LoginSessions::CreateConditionChannel(const QString& address) {
    const data::LoginParams lp = store_.GetLoginParams();
    // Logs in with the stored account converted from GBK and the stored encoded password, then
    // connects at once instead of waiting for a reconnect tick.
    condition_->Create(address, fromGbk(lp.Account), lp.Encoded);
    condition_->ReConnectConditionObj(conditionLink());
}

int LoginSessions::SendCondition(int functionId, const void* data, int length, int requestId) {
    return condition_->SendRequest(functionId, data, length, requestId, nullptr);
}

void LoginSessions::ReconnectChannels() {
    proxyClients_->ReconnectAll(trader_->Info().FundAccount, proxyLink());
    condition_->ReConnectConditionObj(conditionLink());
}

// ---- the password change before login

void LoginSessions::ConnectForPasswordChange(int index, const QString& account, const QString& password,
                                             std::function<void()> tradeConnected,
                                             std::function<void(const QString&)> failed) {
    // The callbacks are stored before the listener is registered and the site connects, so site
    // events that arrive at once find them.
    passwordConnected_ = std::move(tradeConnected);
    passwordFailed_ = std::move(failed);
    passwordWindowOpen_ = true;
    site_->RegisterSpi(&passwordSpi_);
    site_->SetLoginAccount(account, password);
    site_->ConnectSite(index);
}

void LoginSessions::EndPasswordChange() {
    passwordWindowOpen_ = false;
    passwordConnected_ = nullptr;
    passwordFailed_ = nullptr;
    // Same fallback as SetLoginLogic: with no login window, the reconnect listener takes site
    // events.
    site_->RegisterSpi(loginLogic_ ? &loginLogic_->Spi() : &reconnectSpi_);
}

void LoginSessions::PasswordSpi::OnSiteReady() {
    owner_.gui([this] {
        // The check runs when the queued work runs, so a site that becomes ready after
        // EndPasswordChange connects nothing.
        if (owner_.passwordWindowOpen_) owner_.ConnectSessions(QString(), QString());
    });
}

void LoginSessions::PasswordSpi::OnSiteDisconnected(int) {
    owner_.gui([this] {
        // passwordFailed_ is checked because EndPasswordChange may have cleared it before this
        // queued work runs.
        if (owner_.passwordFailed_)
            owner_.passwordFailed_(QStringLiteral("由于网络或其他原因导致不能连接登录服务器,请更换其它站点重试！"));
    });
}

void LoginSessions::PasswordSpi::OnSiteError(int, const QString& text) {
    owner_.gui([this, text] {
        if (owner_.passwordFailed_) owner_.passwordFailed_(text);
    });
}

// ---- ILoginServices

void LoginSessions::ConnectSite(int index, const QString& account, const QString& password) {
    site_->SetLoginAccount(account, password);
    site_->ConnectSite(index);
}

// The arguments are not used; the fronts come from the site's current values. Both sessions are
// disconnected before their fronts change, then both connect again.
void LoginSessions::ConnectSessions(const QString&, const QString&) {
    const sites::SiteConnectionValues v = site_->Values();
    trader_->DisconnectTrade();
    md_->DisconnectMd();
    trader_->SetFrontAddress(frontText(v.Trade));
    md_->SetFrontAddress(frontText(v.Md));
    logsys::logLine(("[连接地址]" + frontText(v.Trade)).toUtf8().constData(), 2);
    trader_->ConnectTrade();
    md_->ConnectMD();
    logsys::logLine(("[连接结束]" + frontText(v.Trade)).toUtf8().constData(), 2);
}

void LoginSessions::ReleaseTrade() { trader_->ReleaseTrade(); }
QString LoginSessions::LastLoginError() const { return trader_->Info().LastLoginError; }
QString LoginSessions::DisconnectReason() const { return trader_->DisconnectReason(); }

void LoginSessions::EndProgram(bool) {
    if (view_) view_->Terminate();
}

// ---- ISiteHost

void LoginSessions::ShowReturnMsg(const QString& text, bool success) {
    gui([this, text, success] {
        if (view_) view_->ShowReturnMsg(text, success);
    });
}

void LoginSessions::ReleaseSessionApis() {
    trader_->DisconnectTrade();
    md_->DisconnectMd();
}

// The password passes only through this GBK copy, which is wiped once the store has taken it.
void LoginSessions::StoreLoginParams(const QString& account, const QString& password, const QString&) {
    data::LoginParams lp;
    lp.Account = toGbk(account);
    lp.Password = toGbk(password);
    store_.SetLoginParams(lp);
    OPENSSL_cleanse(lp.Password.data(), std::size_t(lp.Password.size()));  // the store kept its encoded form only
}

// Each session is switched only while it is down, so a link that is still up is not dropped; a
// down session is released, pointed at its new front, then connected.
void LoginSessions::ConnectTradeAndMd(const sites::SiteConnectionValues& values) {
    gui([this, values] {
        if (!trader_->IsConnected()) {
            if (view_) view_->ShowReturnMsg(QStringLiteral("正在尝试切换主推服务器..."), false);
            trader_->ReleaseTrade();
            trader_->SetFrontAddress(frontText(values.Trade));
            trader_->ConnectTrade();
        }
        if (!md_->IsMdConnected()) {
            if (view_) view_->ShowReturnMsg(QStringLiteral("正在尝试切换主推服务器..."), false);
            md_->ReleaseMd();
            md_->SetFrontAddress(frontText(values.Md));
            md_->ConnectMD();
        }
    });
}

bool LoginSessions::TradeConnected() const { return trader_->IsConnected(); }
bool LoginSessions::MdConnected() const { return md_->IsMdConnected(); }

void LoginSessions::ShowLinkState(bool tradeUp, bool mdUp) {
    gui([this, tradeUp, mdUp] {
        if (!view_) return;
        // The first call shows the trading link and the second the market-data link.
        view_->ShowLinkState(true, tradeUp);
        view_->ShowLinkState(false, mdUp);
    });
}

void LoginSessions::SetClientVersion(const QString& version) {
    std::lock_guard lock(versionMutex_);
    clientVersion_ = version;
}

// The site component asks from its worker.
QString LoginSessions::ClientVersion() const {
    std::lock_guard lock(versionMutex_);
    return clientVersion_;
}

std::optional<sites::SiteConnectionValues> LoginSessions::StartEmbeddedSite() { return embedded_.Start(); }

void LoginSessions::StartUpgrade(const sites::SiteFront& front, const QString& account) {
    const QString address = front.Address();
    gui([this, address, account] {
        if (view_) view_->StartUpgrade(address, account);
    });
}

// ---- IWindowMessages (any thread)

void LoginSessions::Post(session::Window, int message, std::intptr_t lParam) {
    // AfterLogin and FundPassChecked reach the view whether or not a login window is open.
    // FrontReconnected runs the password callback only while that window is open. Every other
    // message needs the login logic; a LoginResult with lParam 0 marks the program logged in
    // before the logic sees it.
    gui([this, message, lParam] {
        if (message == session::msg::AfterLogin) {
            if (view_) view_->AfterLoginMessage();
            return;
        }
        if (message == session::msg::FundPassChecked) {
            if (view_) view_->FundPassChecked();
            return;
        }
        if (message == session::msg::FrontReconnected && passwordWindowOpen_) {
            if (passwordConnected_) passwordConnected_();
            return;
        }
        if (!loginLogic_) return;
        switch (message) {
        case session::msg::LoginResult:
            if (lParam == 0) loggedIn_ = true;
            loginLogic_->WMLoginResult(lParam);
            break;
        case session::msg::WeakPassword: loginLogic_->WMWeakPassword(); break;
        case session::msg::TradeDisconnected: loginLogic_->WMTradeDisconnected(int(lParam)); break;
        default: break;
        }
    });
}

// ---- ISessionHost

void LoginSessions::EnableReconnectTimer() {
    if (view_) view_->EnableReconnectTimer();
}

void LoginSessions::SetLinkPicture(bool trading, bool connected) {
    if (view_) view_->ShowLinkState(trading, connected);
}

void LoginSessions::DisConnectSite() { site_->DisConnectSite(); }

void LoginSessions::SetExchangeOffset(const QString& exchange, std::int32_t offsetMs) {
    // The map is shared with ExchangeMillisOfDay, which may read it from another thread.
    std::lock_guard lock(offsetMutex_);
    offsets_[exchange] = offsetMs;
}

std::int32_t LoginSessions::ExchangeMillisOfDay(const QString& exchange) const {
    std::int32_t offset = 0;
    {
        std::lock_guard lock(offsetMutex_);
        const auto it = offsets_.find(exchange);
        if (it != offsets_.end()) offset = it->second;
    }
    // Kept within one day: an exchange ahead of the local clock passes midnight first.
    constexpr std::int32_t kDayMs = 24 * 60 * 60 * 1000;
    // Example: local 23:59:59.500 is 86399500 ms; an offset of +1000 gives 86400500, and the
    // remainder is 500. Local 00:00:00.200 with −1000 gives −800, which stays negative after %, so
    // one day is added: 86399200.
    const std::int32_t ms = (QTime::currentTime().msecsSinceStartOfDay() + offset) % kDayMs;
    return ms < 0 ? ms + kDayMs : ms;
}

void LoginSessions::NewTradeDate(int tradeDate) {
    // The config keeps the new date even if the write fails; guarded catches the failure and the
    // view is still told.
    config_.CurrentTradeDate = QString::number(tradeDate);
    logsys::guarded("LoginSessions", "NewTradeDate", [&] {
        config_.WriteTradeString(QStringLiteral("Param"), QStringLiteral("CurrentTradeDate"), config_.CurrentTradeDate);
    });
    if (view_) view_->NewTradeDay(tradeDate);
}

// ---- ISoundPlayer

void LoginSessions::PlayEntrustSound(char status) {
    // The pointer is loaded once, so the player that was checked is the one called, even if it is
    // unset meanwhile.
    if (session::ISoundPlayer* player = sounds_.load()) player->PlayEntrustSound(status);
}

void LoginSessions::PlaySound(int soundId) {
    if (session::ISoundPlayer* player = sounds_.load()) player->PlaySound(soundId);
}

// ---- IOutputLines, IPrompt

void LoginSessions::ShowLine(session::Line line, const QString& text, bool ok) {
    if (!view_) return;
    // Each Line value shows on its own view line; a value not listed shows nothing.
    switch (line) {
    case session::Line::Answer: view_->ShowReturnMsg(text, ok); return;
    case session::Line::EntrustHint: view_->ShowEntrustHint(text, ok); return;
    case session::Line::MiniEntrust: view_->ShowMiniEntrustLine(text, ok); return;
    }
}

void LoginSessions::EventLine(const QString& text, bool error) {
    if (view_) view_->OrderEvent(text, error);
}

void LoginSessions::MessageBox(const QString& text, const QString& caption, session::PromptIcon) {
    if (view_) view_->MessageBox(text, caption);
}

void LoginSessions::Terminate() {
    if (view_) view_->Terminate();
}

}  // namespace pravex::login
