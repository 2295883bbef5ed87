/*
 * Connects the plug-in host to the main window and the login sessions. The host is built over the
 * plug-in folder with this object as its services, so plug-in requests come back through the Send
 * methods to the sessions, and panels, status lines and the order log go to the main window.
 * SetupPlugins runs after the login and reads the local condition orders before the host loads any
 * plug-in. Shutdown stops the host and only then writes those orders back. The window's event
 * handlers check which plug-ins are active, then forward text or values to them as numbered
 * commands through the host. Plug-in pages in the tabs are made on first use, cached by name in
 * pages_, and deleted when the host releases the panel.
 */
#include "app/ui/PluginWiring.h"

#include <QAction>
#include <QEvent>
#include <QTabWidget>
#include <QWidget>
#include <optional>

#include "app/ConditionFuncIds.h"
#include "app/ui/ufrmMain.h"
#include "base/Gbk.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "plugin/LoadMatrix.h"
#include "plugin/QuoteClickRouting.h"
#include "session/CMdMode.h"
#include "session/CTraderMode.h"
#include "session/login/LoginSessions.h"
#include "vendor/records/Quotes.h"

namespace pravex::app {

// host_ is the last member, so it is built after the callbacks and references it can reach through
// *this. It is also destroyed first of the members, although the destructor has already shut it
// down by then.
PluginWiring::PluginWiring(TfrmMain& main, login::LoginSessions& sessions, QString folder, QString conditionAddress,
                           std::function<void()> unionDone, std::function<void(const QString&)> unionFailed)
    : main_(main),
      sessions_(sessions),
      conditionAddress_(std::move(conditionAddress)),
      unionDone_(std::move(unionDone)),
      unionFailed_(std::move(unionFailed)),
      host_(std::make_unique<plugin::TDllServer>(std::move(folder), *this)) {
    plugin::SharedObjects shared;
    shared.store = nullptr;  // the store's C++ object means nothing to a C plug-in
    host_->SetSharedObjects(shared);
    // From here on the sessions forward to the host, which fills both roles. Per the header, the
    // sessions must therefore be released before this object goes.
    sessions_.SetPluginHost(host_.get(), host_.get());
}

// A second call after an explicit Shutdown finds conditionPath_ empty, so the orders are written
// only once; host_->Shutdown is still called again.
PluginWiring::~PluginWiring() { Shutdown(); }

void PluginWiring::SetupPlugins(const QString& fundAccount, const QString& rights, bool counter20, bool english,
                                const QString& userDir, int tradeDate) {
    {
        // Only fundAccount_ is guarded, because OwnFundAccount reads it under the same mutex.
        // rights_ is written and read without a lock.
        std::lock_guard l(accountMutex_);
        fundAccount_ = fundAccount;
    }
    rights_ = rights;
    plugin::LoadFacts facts;
    facts.rights = rights;
    facts.counter20 = counter20;
    facts.english = english;
    facts.connected = sessions_.Trader().IsConnected();
    // The local condition orders are read before their plug-in loads, which reads them.
    if (rights.contains(QLatin1Char('3')) && !rights.contains(QLatin1Char('2')) && !userDir.isEmpty()) {
        // This branch is reached only with right '3', without right '2' and with a user dir. For
        // example, rights "13" read the file and rights "23" do not.
        conditionPath_ = userDir + QLatin1Char('/') + QString::fromUtf8(plugin::kConditionFileName);
        tradeDate_ = tradeDate;
        // No result means the file could not be taken. In that case conditions_ keeps its old
        // contents and the path is dropped.
        if (auto items = plugin::GetCondition(conditionPath_, tradeDate)) {
            conditions_ = std::move(*items);
            // Each kept order's contract is subscribed for market data, after its fixed-size code
            // field is trimmed.
            for (const plugin::TConditionItem& item : conditions_)
                sessions_.Md().ReqMySubMarketData(fieldTrimmed(item.ContractCode, sizeof item.ContractCode));
        } else {
            conditionPath_.clear();  // held by another process: not written over at exit either
        }
    }
    // Loading comes after conditions_ is filled, because the condition plug-in reads that list
    // when it loads.
    host_->SetupPlugins(facts);
}

// The host stops first, so no plug-in is still working on conditions_ while it is saved. Clearing
// the path makes any later call save nothing.
void PluginWiring::Shutdown() {
    host_->Shutdown();
    if (!conditionPath_.isEmpty()) plugin::SaveCondition(conditionPath_, conditions_, tradeDate_);
    conditionPath_.clear();
}

// The three Send methods only forward. This one goes to the trading session; the next two let
// LoginSessions route by account or for conditions.
int PluginWiring::SendFuncRequest(int functionId, const void* data, int length, int requestId) {
    return sessions_.Trader().SendFuncRequest(functionId, data, length, requestId);
}

int PluginWiring::SendForAccount(const QString& account, int functionId, const void* data, int length, int requestId) {
    return sessions_.SendForAccount(account, functionId, data, length, requestId);
}

int PluginWiring::SendCondition(int functionId, const void* data, int length, int requestId) {
    return sessions_.SendCondition(functionId, data, length, requestId);
}

// This is the host-facing read of the account set in SetupPlugins, and it is empty until that
// call. It takes the same mutex as the writer.
QString PluginWiring::OwnFundAccount() const {
    std::lock_guard l(accountMutex_);
    return fundAccount_;
}

// This uses the condition address fixed at construction, so it takes no lock.
bool PluginWiring::IsConditionFuncId(int functionId) const {
    return app::IsConditionFuncId(conditionAddress_, functionId);
}

// The plug-in's text is passed through the translation lookup before the window shows it.
void PluginWiring::ShowReturnMsg(const QString& text, bool ok) { main_.ShowReturnMsg(GetTransInfo(text), ok); }

void PluginWiring::OrderLog(const QString& text, int level) {
    // The text is dropped when the session has no order log; otherwise it is written as UTF-8 with
    // the given level.
    if (main_.Session.OrderLog) main_.Session.OrderLog->WriteLog(text.toUtf8().constData(), level);
}

void PluginWiring::UnionAccessDone() {
    if (unionDone_) unionDone_();
}

// Records that need no unified access continue the login at once through unionDone_. Otherwise the
// component loads with the trading session's rights and connection state. If loading fails, the
// translated failure text goes to unionFailed_, when one was given.
void PluginWiring::UnifiedAuthLoaded(const std::vector<QByteArray>& records) {
    if (!plugin::unionAccessNeeded(records)) {
        UnionAccessDone();
        return;
    }
    plugin::LoadFacts facts;
    facts.rights = sessions_.Trader().Info().Rights;
    facts.connected = sessions_.Trader().IsConnected();
    // Loaded, the component continues the login itself (request 5001).
    if (!host_->LoadUnionAccessDll(records, facts) && unionFailed_) unionFailed_(GetTransInfo(plugin::unionAccessFailedText()));
}

// A request is served only when a window is set and that window handles it. Otherwise the message
// number is logged at level 4.
void PluginWiring::WindowRequest(int message, const QByteArray& text, int subKind, std::int64_t value) {
    if (window_ && plugin::ServeWindowRequest(*window_, message, text, subKind, value)) return;
    logsys::logLine(QStringLiteral("PluginWiring WindowRequest: %1 not served").arg(message).toUtf8().constData(), 4);
}

namespace {
// The trade pages the plug-ins build, by the Chinese names the routing knows.
const QString kPluginPages[] = {QStringLiteral("条件/止损(盈)单"), QStringLiteral("条件单 "), QStringLiteral("止损盈单"),
                                QStringLiteral("批量下单")};
}  // namespace

// The cached QPointer is tried first. When it is null (never made, or deleted since), the tabs are
// searched for a page whose caption equals the translated name. Failing that, a new page is made.
// Null tabs return null before anything is cached.
QWidget* PluginWiring::page(QTabWidget* tabs, const QString& name) {
    if (!tabs) return nullptr;
    // operator[] inserts a null entry for a new name, so the reference is filled in place and
    // stays cached.
    QPointer<QWidget>& p = pages_[name];
    for (int i = 0; !p && i < tabs->count(); ++i)
        if (tabs->tabText(i) == GetTransInfo(name)) p = tabs->widget(i);  // a page kept for the plug-in
    if (!p) {
        p = new QWidget;
        p->setObjectName(QStringLiteral("pluginPage"));
        // Only the trade tabs use TradePageSlot. A slot of 2 puts the new page third, while -1, an
        // unset slot or other tabs append it at the end.
        const int slot = tabs == main_.pcTrade && TradePageSlot ? TradePageSlot() : -1;
        if (slot >= 0) tabs->insertTab(slot, p, GetTransInfo(name));
        else tabs->addTab(p, GetTransInfo(name));
    }
    return p;
}

// Only the four trade panels and the trade card are pages. Entrust, Center and None give nullopt.
// The trade card's tabs can be null when QuoteTabs is unset or returns null, and page() then gives
// null.
std::optional<std::pair<QTabWidget*, QString>> PluginWiring::pageOf(plugin::Panel panel) const {
    using plugin::Panel;
    switch (panel) {
    case Panel::Condition: return std::pair{main_.pcTrade, kPluginPages[0]};
    case Panel::ServerCon: return std::pair{main_.pcTrade, kPluginPages[1]};
    case Panel::LoseGet: return std::pair{main_.pcTrade, kPluginPages[2]};
    case Panel::BatchOrder: return std::pair{main_.pcTrade, kPluginPages[3]};
    case Panel::TradeCard: return std::pair{QuoteTabs ? QuoteTabs() : nullptr, QStringLiteral("交易卡")};
    case Panel::Entrust:
    case Panel::Center:
    case Panel::None: break;
    }
    return std::nullopt;
}

// Page panels come first. Entrust and Center map to fixed widgets of the main window, and any
// other panel gives null. The widget is handed to the host as void*.
void* PluginWiring::PanelFor(plugin::Panel panel) {
    using plugin::Panel;
    if (const auto p = pageOf(panel)) return page(p->first, p->second);
    switch (panel) {
    case Panel::Entrust: return main_.pnlEntrustInput;
    case Panel::Center: return main_.centralWidget();
    default: break;
    }
    return nullptr;
}

// Only a cached page is released: its entry is dropped, and a still-living widget is taken off its
// tabs and deleted. Non-page panels and pages never made are left alone.
void PluginWiring::ReleasePanel(plugin::Panel panel) {
    const auto p = pageOf(panel);
    if (!p) return;
    const auto it = pages_.find(p->second);
    if (it == pages_.end()) return;
    // The pointer is copied before erase, because the entry it sits in is destroyed.
    QPointer<QWidget> gone = it->second;
    pages_.erase(it);
    // A page already deleted elsewhere leaves nothing to remove.
    if (!gone) return;
    if (QTabWidget* tabs = p->first) {
        const int index = tabs->indexOf(gone);
        if (index >= 0) tabs->removeTab(index);
    }
    delete gone.data();  // with whatever the plug-in left in it
}

std::optional<plugin::BoardQuote> PluginWiring::BoardQuoteOf(const QString& code) {
    return window_ ? window_->BoardQuoteOf(code) : std::nullopt;
}

// This returns an empty name when the trade tabs are missing or empty, or when the front widget is
// none of the cached pages. Otherwise it returns the untranslated map key.
QString PluginWiring::frontPluginPage() const {
    if (!main_.pcTrade || main_.pcTrade->currentIndex() < 0) return {};
    QWidget* front = main_.pcTrade->currentWidget();
    for (const auto& [name, p] : pages_)
        if (p && p == front) return name;
    return {};
}

// The method collects which plug-ins are active, builds the click text from the quote, and lets
// RouteQuoteDoubleClick decide. Each routed text then goes to its library. Zero prices count as
// absent: a BidPrice1 of 0 gives no bid, and a null quote gives none of the five prices.
bool PluginWiring::QuoteDoubleClick(const QString& code, char side, const CQuoteField* quote) {
    using plugin::PluginKind;
    auto active = [&](PluginKind kind) { return host_->IsDllActivate(QString::fromLatin1(plugin::libraryName(kind))); };
    plugin::QuoteClickFacts f;
    f.stpActive = active(PluginKind::StpServer);
    f.lossProfitActive = active(PluginKind::ConditionLossProfit);
    f.conditionActive = active(PluginKind::Condition);
    f.agentTrading = active(PluginKind::CombineTrade);
    // Generic order entry only has to be loaded (index 0 or more), not active.
    f.commLoaded = host_->GetDllObjIndex(QString::fromLatin1(plugin::libraryName(PluginKind::CommTrade))) >= 0;
    f.frontPage = frontPluginPage();
    auto value = [&](double v) { return quote && v != 0 ? std::optional<double>(v) : std::nullopt; };
    const QString text = plugin::QuoteClickText(code, side, value(quote ? quote->BidPrice1 : 0),
                                                value(quote ? quote->AskPrice1 : 0), value(quote ? quote->LastPrice : 0),
                                                value(quote ? quote->UpLimitPrice : 0),
                                                value(quote ? quote->DownLimitPrice : 0));
    const plugin::QuoteClickRoute route = plugin::RouteQuoteDoubleClick(f, text);
    for (const plugin::PluginSend& send : route.sends) {
        QByteArray bytes = send.text.toLocal8Bit();  // zero-terminated for the plug-in
        host_->processExeRequest(bytes.data(), bytes.size(), send.library, send.message);
    }
    // True means the route did not ask for the order panel to be filled.
    return !route.fillPanel;
}

namespace {
QString nameOf(plugin::PluginKind kind) { return QString::fromLatin1(plugin::libraryName(kind)); }
}  // namespace

// This follows the same flow as QuoteDoubleClick, but the router also gets the front page index,
// the trade module, the generic-entry toggle and the panel style.
bool PluginWiring::ChainDoubleClick(const QString& text, bool simplePanel) {
    using plugin::PluginKind;
    auto active = [&](PluginKind kind) { return host_->IsDllActivate(nameOf(kind)); };
    plugin::ChainClickFacts f;
    f.conditionActive = active(PluginKind::Condition);
    f.stpActive = active(PluginKind::StpServer);
    f.lossProfitActive = active(PluginKind::ConditionLossProfit);
    f.agentTrading = active(PluginKind::CombineTrade);
    f.frontPage = frontPluginPage();
    f.frontPageIndex = main_.pcTrade ? main_.pcTrade->currentIndex() : 0;
    // tradeModule is the first loaded of generic and then proxy entry. When both are loaded,
    // generic wins; when neither is loaded, it stays empty.
    for (PluginKind kind : {PluginKind::CommTrade, PluginKind::CombineTrade})
        if (f.tradeModule.isEmpty() && host_->GetDllObjIndex(nameOf(kind)) >= 0) f.tradeModule = nameOf(kind);
    f.commSelected = main_.btnCommEntrust && main_.btnCommEntrust->isChecked();
    f.simplePanel = simplePanel;
    const plugin::QuoteClickRoute route = plugin::RouteChainDoubleClick(f, text);
    for (const plugin::PluginSend& send : route.sends) {
        QByteArray bytes = send.text.toLocal8Bit();  // zero-terminated for the plug-in
        host_->processExeRequest(bytes.data(), bytes.size(), send.library, send.message);
    }
    // A route that asks for the order page brings trade page 0 to the front.
    if (route.toOrderPage && main_.pcTrade) main_.pcTrade->setCurrentIndex(0);
    return !route.fillPanel;
}

// The click is taken only while generic entry is ticked and its library is loaded. False leaves
// the click to the caller.
bool PluginWiring::DepthDoubleClick(const QString& text) {
    const QString comm = nameOf(plugin::PluginKind::CommTrade);
    if (!main_.btnCommEntrust || !main_.btnCommEntrust->isChecked() || host_->GetDllObjIndex(comm) < 0) return false;
    QByteArray bytes = text.toLocal8Bit();  // zero-terminated for the plug-in
    host_->processExeRequest(bytes.data(), bytes.size(), comm, 4002);
    return true;
}

// Unlike the depth click, there is no check that a plug-in is loaded. SendToTradeModule chooses
// the target.
bool PluginWiring::PositionToOrderEntry(const QString& text) {
    if (!main_.btnCommEntrust || !main_.btnCommEntrust->isChecked()) return false;
    QByteArray bytes = text.toLocal8Bit();  // zero-terminated for the plug-in
    host_->SendToTradeModule(bytes.data(), bytes.size(), 4004);
    return true;
}

void PluginWiring::CombinationToOrderEntry(const QString& text) {
    QByteArray bytes = text.toLocal8Bit();  // zero-terminated for the plug-in
    host_->SendToTradeModule(bytes.data(), bytes.size(), 3005);
}

// If generic entry is already active, nothing is reloaded. Otherwise the trade modules are
// unloaded; when that reports an unload, the sessions' object mode is destroyed too. Generic entry
// then loads with the rights kept at setup.
bool PluginWiring::OpenCommTrade() {
    const QString comm = nameOf(plugin::PluginKind::CommTrade);
    if (host_->IsDllActivate(comm)) return true;
    // The two order-entry plug-ins exclude each other; the proxy clients'
    // connections go with the proxy plug-in.
    if (host_->UnLoadTradeModules()) sessions_.DestroyObjMode();
    plugin::LoadFacts facts;
    facts.rights = rights_;
    facts.connected = sessions_.Trader().IsConnected();
    host_->LoadPlugin(plugin::PluginKind::CommTrade, facts);
    // The result only says whether the library exists in the folder, not whether it loaded.
    return plugin::resolveInFolder(host_->Folder(), comm).has_value();
}

bool PluginWiring::TradeModuleActive(bool combine) const {
    return host_->IsDllActivate(nameOf(combine ? plugin::PluginKind::CombineTrade : plugin::PluginKind::CommTrade));
}

// This mirrors OpenCommTrade but returns LoadPlugin's own result.
bool PluginWiring::OpenCombineTrade() {
    const QString combine = nameOf(plugin::PluginKind::CombineTrade);
    if (host_->IsDllActivate(combine)) return true;
    if (host_->UnLoadTradeModules()) sessions_.DestroyObjMode();
    plugin::LoadFacts facts;
    facts.rights = rights_;
    facts.connected = sessions_.Trader().IsConnected();
    return host_->LoadPlugin(plugin::PluginKind::CombineTrade, facts);
}

namespace {

// Sends 4000 with the form kind to the plug-in whose form a panel holds,
// whenever the panel changes size; lives as long as the panel. A panel keeps
// one watch per plug-in and form, however often the plug-in is loaded again.
class PanelResizeWatch final : public QObject {
public:
    // When the panel already has a child watch for the same library and form kind, no new watch is
    // made.
    static void Install(QWidget* panel, plugin::TDllServer& host, const QString& library, int formKind) {
        if (!panel) return;
        // dynamic_cast, not findChildren: without a meta object of its own
        // this class would match every child of the panel.
        for (QObject* child : panel->children())
            if (const auto* w = dynamic_cast<const PanelResizeWatch*>(child))
                if (w->library_ == library && w->formKind_ == formKind) return;
        // The watch is parented to the panel, so Qt deletes it with the panel.
        new PanelResizeWatch(panel, host, library, formKind);
    }

private:
    PanelResizeWatch(QWidget* panel, plugin::TDllServer& host, QString library, int formKind)
        : QObject(panel), host_(host), library_(std::move(library)), formKind_(formKind) {
        panel->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A plug-in unloaded since (its form went with it) hears nothing.
        if (event->type() == QEvent::Resize && watched == parent() && host_.IsDllActivate(library_))
            logsys::guarded("TDllServer", "processExeRequest", [&] {
                // The block is zeroed with only functionId set to the form kind, and its address
                // is sent with length 0.
                PravexPluginBlock block{};
                block.functionId = formKind_;
                host_.processExeRequest(&block, 0, library_, PRAVEX_MSG_RESIZED);
            });
        // The filter always returns false, so the panel still handles its own resize.
        return false;
    }

    // The host is held by reference; the watch does not own it.
    plugin::TDllServer& host_;
    QString library_;
    int formKind_;
};

}  // namespace

// The host reports a built form's parent, which is taken as a QWidget and watched for resizes.
void PluginWiring::FormBuilt(void* parent, const QString& library, int formKind) {
    PanelResizeWatch::Install(static_cast<QWidget*>(parent), *host_, library, formKind);
}

// The condition plug-in is tried first, then the server stop plug-in. The first whose LoadForm
// succeeds gets PRAVEX_MSG_SERVER_LOADED and a resize watch, and the other is not tried. False
// means neither built a form.
bool PluginWiring::BuildSettingsForm(QWidget* panel) {
    using plugin::PluginKind;
    for (PluginKind kind : {PluginKind::Condition, PluginKind::StpServer}) {
        if (!host_->LoadForm(nameOf(kind), panel, PRAVEX_FORM_SETTINGS)) continue;
        host_->processExeRequest(nullptr, 0, nameOf(kind), PRAVEX_MSG_SERVER_LOADED);
        PanelResizeWatch::Install(panel, *host_, nameOf(kind), PRAVEX_FORM_SETTINGS);
        // The server stop plug-in's form shows too: a hidden page could never
        // be reached, nor its selection (3031) be made.
        return true;
    }
    return false;
}

void PluginWiring::SettingsPageSelected() {
    if (host_->IsDllActivate(nameOf(plugin::PluginKind::StpServer)))
        host_->processExeRequest(nullptr, 0, nameOf(plugin::PluginKind::StpServer), 3031);
}

// Command 2004 is sent only to an active proxy plug-in.
bool PluginWiring::RefreshAgentTrading() {
    const QString agent = nameOf(plugin::PluginKind::CombineTrade);
    if (!host_->IsDllActivate(agent)) return false;
    host_->processExeRequest(nullptr, 0, agent, 2004);
    return true;
}

// Command 7 goes to one plug-in only: the condition plug-in if it is active, else the server stop
// plug-in. Batch orders get 3 on their own. The trade-module commands 3 and 2004 are skipped while
// the trading session is down.
void PluginWiring::PreferencesChanged() {
    using plugin::PluginKind;
    const QString condition = nameOf(PluginKind::Condition);
    const QString stop = nameOf(PluginKind::StpServer);
    if (host_->IsDllActivate(condition))
        host_->processExeRequest(nullptr, 0, condition, 7);
    else if (host_->IsDllActivate(stop))
        host_->processExeRequest(nullptr, 0, stop, 7);
    if (host_->IsDllActivate(nameOf(PluginKind::BatchOrder)))
        host_->processExeRequest(nullptr, 0, nameOf(PluginKind::BatchOrder), 3);
    if (!sessions_.Trader().IsConnected()) return;
    host_->SendToTradeModule(nullptr, 0, 3);
    host_->SendToTradeModule(nullptr, 0, 2004);
}

void PluginWiring::StayOnTopChanged(bool on) {
    using plugin::PluginKind;
    // The state is a member, so the address sent with command 6 stays valid after return. It goes
    // only to the first active of the condition and server stop plug-ins.
    stayOnTopValue_ = on ? 1 : 0;
    for (PluginKind kind : {PluginKind::Condition, PluginKind::StpServer}) {
        if (!host_->IsDllActivate(nameOf(kind))) continue;
        host_->processExeRequest(&stayOnTopValue_, sizeof stayOnTopValue_, nameOf(kind), 6);
        break;
    }
    const QString batch = nameOf(PluginKind::BatchOrder);
    if (host_->IsDllActivate(batch))
        host_->processExeRequest(reinterpret_cast<void*>(std::intptr_t(stayOnTopValue_)), 0, batch, 4001);
}

// Loss-profit overrides stop when both are active, and command 2015 then prefers an active
// condition plug-in. For example, with stop and condition active, 3034 goes to stop and 2015 goes
// to condition.
bool PluginWiring::SendStopText(int command, const QString& text) {
    using plugin::PluginKind;
    const QString condition = QString::fromLatin1(plugin::libraryName(PluginKind::Condition));
    QString target;
    for (PluginKind kind : {PluginKind::StpServer, PluginKind::ConditionLossProfit}) {
        const QString name = QString::fromLatin1(plugin::libraryName(kind));
        if (host_->IsDllActivate(name)) target = name;
    }
    if (command == 2015 && host_->IsDllActivate(condition)) target = condition;
    if (target.isEmpty()) return false;
    QByteArray bytes = text.toLocal8Bit();  // zero-terminated for the plug-in
    host_->processExeRequest(bytes.data(), bytes.size(), target, command);
    return true;
}

// The value is kept even without right '3'. With that right, the member's address goes to the
// condition plug-in with length 0.
void PluginWiring::KeepConditionValue(std::int32_t value) {
    conditionValue_ = value;
    if (rights_.contains(QLatin1Char('3')))
        host_->processExeRequest(&conditionValue_, 0, QString::fromLatin1(plugin::libraryName(plugin::PluginKind::Condition)),
                                 4013);
}

}  // namespace pravex::app
