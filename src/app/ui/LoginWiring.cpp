/*
 * Creates and owns the parts of the main window that depend on a login. Trade grids, login
 * sessions and most feature wirings are made in the constructor, the plug-ins and the login dialog
 * in RunLogin, and the order panel, quote area and account-bound wirings are rebuilt by
 * DoAfterLogin for each user folder. The object serves as the sessions' view and as the
 * after-login chain's main-window steps, so answer lines, link state, progress and ShowMainWindow
 * arrive here. Two timers drive the periodic refresh and reconnection through refresh_ and
 * reconnect_. Members reach one another through lambdas that capture this and test their
 * unique_ptrs for null, and the destructor clears the main window's hooks before tearing the
 * members down.
 */
#include "app/ui/LoginWiring.h"

#include "app/SafeLevel.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>

#include "app/OrderLog.h"
#include "base/Gbk.h"
#include "app/PrivateMessages.h"
#include "app/WindowGeometry.h"
#include "base/IniFile.h"
#include "base/ProgramLayout.h"
#include "app/ShutdownRoutine.h"
#include "app/ui/UpgradeWiring.h"
#include "app/ui/LinkIndicators.h"
#include "app/ui/PluginWindow.h"
#include "app/ui/ufrmMain.h"
#include "config/LoadIniFile_Impl.h"
#include "data/BasicInfoImpl.h"
#include "grid/GridSet.h"
#include "orders/ui/EntrustInputPanel.h"
#include "i18n/LanguageSetting.h"
#include "i18n/LanguageSwitch.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "orders/ui/EntrustConfigDialog.h"
#include "query/ui/QueryWindows.h"
#include "session/CMdMode.h"
#include "session/CTraderMode.h"
#include "session/login/ui/TfrmWaitting.h"
#include "session/login/ui/ufrmLogin.h"
#include "security/ui/ScreenLock.h"
#include "session/sites/CConnectSite.h"

namespace pravex::app {

namespace {
// Class name under which logsys::guarded logs the timer handlers.
constexpr const char* kClass = "TfrmMain";

// The sessions number the trade pages by their hot keys (F3 orders = 0, F4
// order query = 1, F5 trades = 2, F6 funds = 3, F7 positions = 4, F9 bank =
// 6), as the main window's pcTrade orders them.
int tradePageNumber(int tabIndex) { return tabIndex >= 0 && tabIndex <= kPageBank ? tabIndex : -1; }
}  // namespace

// Order matters: grids_ exists before sessions_, which is given grids_.get(), and sessions_ before
// steps_, which takes its trader.
LoginWiring::LoginWiring(TfrmMain& main, TLoadIniFile_Impl& config, data::TBasicInfo_Impl& store, QString home)
    : QObject(&main), main_(main), config_(config), store_(store), home_(std::move(home)) {
    PluginFolder = ProgramLayout::current().pluginDir;
    grids_ = std::make_unique<TradeGrids>(store_);
    // The plug-in window and the query windows are made later, so the listener tests them on each
    // call. A positions refresh subscribes the held codes, and an orders refresh nudges the
    // plug-in's text orders.
    grids_->AddGridListener([this](session::Grid grid) {
        if (grid == session::Grid::Positions) subscribeHoldCodes();
        if (grid == session::Grid::Orders && pluginWindow_) pluginWindow_->TextOrders().OrdersChanged();
        if (queries_) queries_->GridRefreshed(grid);
    });
    sessions_ = std::make_unique<login::LoginSessions>(config_, store_, home_, static_cast<login::ILoginSessionsView*>(this),
                                                       grids_.get());
    sessions_->SetClientVersion(main_.ProgramVersion());
    // The sessions read the page in front and "显示持仓" from their own threads:
    // they keep copies, updated here on every change.
    sessions_->SetActiveTradePage(tradePageNumber(main_.pcTrade->currentIndex()));
    sessions_->SetShowHoldChecked(main_.chkShowHold->isChecked());
    // The sessions get the tab's page number, -1 for a tab past the bank page. The fund journal is
    // asked for only while the session is ready and the trader connected.
    connect(main_.pcTrade, &QTabWidget::currentChanged, this,
            [this](int index) {
                sessions_->SetActiveTradePage(tradePageNumber(index));
                // The fund journal is asked for whenever its page comes to the front.
                if (index == kPageFundJournal && main_.Session.SessionReady && sessions_->Trader().IsConnected())
                    sessions_->Trader().QryFundjour();
            });
    connect(main_.chkShowHold, &QCheckBox::toggled, this, [this](bool on) { sessions_->SetShowHoldChecked(on); });
    // "区分投机套保" likewise. Ticked, positions are queried and shown by hedge
    // type (their own list in the store); a change shows at once with a new query.
    sessions_->SetHoldByHedgeChecked(main_.chkQryHoldByAction->isChecked());
    // The flag goes to the store as well, so the held positions use their by-hedge list; a toggle
    // before the session is ready only sets the flags and sends no query.
    store_.SetHoldsByHedge(main_.chkQryHoldByAction->isChecked());
    connect(main_.chkQryHoldByAction, &QCheckBox::toggled, this, [this](bool on) {
        sessions_->SetHoldByHedgeChecked(on);
        store_.SetHoldsByHedge(on);
        if (main_.Session.SessionReady) sessions_->Trader().QryInvestorposition(false);
    });
    // Preferences are read at play time; until DoAfterLogin has made orders_, default
    // SoundPreferences apply.
    sounds_ = std::make_unique<OrderSounds>(
        [this] { return orders_ ? orders_->Ticket().preferences().Sounds : orders::SoundPreferences{}; });
    sessions_->SetSoundPlayer(sounds_.get());
    main_.Links().SiteAddress = [this](bool trading) {
        const sites::SiteFront& front = trading ? sessions_->Site().Values().Trade : sessions_->Site().Values().Md;
        // DisplayAddress wins when set; otherwise host and port are joined, so host "h" with port
        // 7001 shows as "h:7001".
        return front.DisplayAddress.isEmpty() ? front.Host + QLatin1Char(':') + QString::number(front.Port)
                                              : front.DisplayAddress;
    };
    // The statements get accessors rather than objects, because orders_ and actions_ are replaced
    // at each login.
    statements_ = std::make_unique<StatementWiring>(StatementWiring::Context{
        main_, config_, store_, *sessions_, *grids_, [this] { return orders_.get(); }, [this] { return actions_.get(); }});
    bank_ = std::make_unique<BankWiring>(
        BankWiring::Context{main_, config_, *sessions_, *grids_, [this] { refreshAsF5(); },
                            [this] { return orders_ && orders_->Ticket().preferences().ShowErrorMsg; }});
    schedule_ = std::make_unique<ScheduledTransferWiring>(
        ScheduledTransferWiring::Context{main_, config_, store_, *sessions_, *grids_, *bank_});
    const ProgramLayout layout = ProgramLayout::current();
    upgrade_ = std::make_unique<UpgradeWiring>(
        main_, config_,
        UpgradePaths{QCoreApplication::applicationDirPath(), layout.resDir(), home_, QCoreApplication::applicationFilePath()},
        main_.ProgramVersion());
    main_.OpenUpgrade = [this] { upgrade_->Open(); };
    main_.CheckPendingUpdate = [this] { upgrade_->CheckPendingUpdate(); };
    main_.StartPendingUpdate = [this] { upgrade_->StartDownload(); };
    upgrade_->SiteUpgradeMode = [this] { return sessions_->Site().Values().UpgradeMode; };
    // Profit points count by tick (true) until the order panel's preference is available.
    profit_ = std::make_unique<ProfitWiring>(ProfitWiring::Context{
        main_, store_, *sessions_, *grids_,
        [this] { return orders_ ? orders_->Ticket().preferences().ProfitPointDivPriceStep : true; }});
    alarms_ = std::make_unique<AlarmWiring>(AlarmWiring::Context{main_, store_, *grids_, *profit_, layout.dataDir});
    messages_ = std::make_unique<MessageWiring>(MessageWiring::Context{main_, config_, store_, *sessions_, *grids_});
    // The login's message steps are over (they create the window and may show
    // it) and the trader is not reading it.
    upgrade_->SysMsgIdle = [this] {
        const messages::ui::TfrmSysMsg* window = messages_ ? messages_->SysMsg() : nullptr;
        // True only once the chain has finished, the message window exists and it is hidden.
        return chain_ && chain_->state() == login::AfterLoginChain::State::Finished && window && !window->isVisible();
    };
    steps_ = std::make_unique<login::TAfterLoginSteps>(sessions_->Trader(), store_, static_cast<login::IMainWindowSteps&>(*this));
    chain_ = std::make_unique<login::AfterLoginChain>(*steps_);
    // A one-second tick; tmrRefreshTimer stops it for each tick and starts it again unless refresh
    // is paused.
    tmrRefresh = new QTimer(this);
    tmrRefresh->setInterval(1000);
    connect(tmrRefresh, &QTimer::timeout, this, [this] { logsys::guarded(kClass, "tmrRefreshTimer", [&] { tmrRefreshTimer(); }); });
    tmrReconn = new QTimer(this);
    // Single-shot, first armed with kFirstIntervalMs; tmrReconnTimer re-arms it while reconnect_
    // stays enabled.
    tmrReconn->setSingleShot(true);
    tmrReconn->setInterval(login::TReconnectTimerLogic::kFirstIntervalMs);
    connect(tmrReconn, &QTimer::timeout, this, [this] { logsys::guarded(kClass, "tmrReconnTimer", [&] { tmrReconnTimer(); }); });

    security_ = std::make_unique<SecurityWiring>(main_, *sessions_, store_, config_, [this] { return plugins_.get(); });
    security_->ListenToAnswers(*grids_);
    // The screen lock treats the mini order window as the front window while it exists.
    security_->Lock().FrontWindow = [this]() -> QWidget* { return mini_ ? mini_->Window() : nullptr; };
    main_.RunLogin = [this] { return RunLogin(); };
    main_.SavePreferences = [this] { saveWindowState(); };
    main_.OnStayOnTopChanged = [this](bool on) { stayOnTopChanged(on); };
    main_.OnAfterLogin = [this](std::intptr_t) {
        // Starts the chain only from Idle, so a repeated call neither restarts a running chain nor
        // reruns a finished one.
        if (chain_->state() == login::AfterLoginChain::State::Idle) chain_->Start();
    };
    // The housekeeping tick's keep-alive; its answer carries the counter's trade date.
    main_.KeepAlive = [this] {
        // Sent only while the session is ready and the trader connected.
        if (main_.Session.SessionReady && sessions_->Trader().IsConnected()) sessions_->Trader().ReqFuncSysLogin();
    };
}

// Window state is saved here only if no earlier save ran. Every main-window hook that captures
// this is cleared so nothing calls into a destroyed object. Objects holding the order panel's
// ticket (actions_, mini_, parked_, stops_) go before orders_; plug-ins unload while sessions_ and
// security_ still exist; grids_, referenced by most wirings, goes last.
LoginWiring::~LoginWiring() {
    // Unless the shutdown routine has done it already (the widgets may be gone by then).
    if (!windowStateSaved_ && main_.isVisible()) logsys::guarded(kClass, "SavePreferences", [&] { saveWindowState(); });
    main_.SavePreferences = nullptr;
    main_.OnStayOnTopChanged = nullptr;
    main_.RunLogin = nullptr;
    main_.OnAfterLogin = nullptr;
    main_.KeepAlive = nullptr;
    main_.OpenEntrustConfig = nullptr;
    main_.OpenUpgrade = nullptr;
    main_.CheckPendingUpdate = nullptr;
    main_.StartPendingUpdate = nullptr;
    main_.Links().SiteAddress = nullptr;
    statements_.reset();
    messages_.reset();
    alarms_.reset();
    profit_.reset();
    schedule_.reset();
    bank_.reset();
    gridStyle_.reset();
    optionChain_.reset();
    quotes_.reset();
    actions_.reset();
    // The tray hook that calls the mini window is dropped before the mini window itself.
    main_.RestoreMiniWindow = nullptr;
    mini_.reset();
    proxyClients_.reset();
    stops_.reset();
    parked_.reset();
    orders_.reset();
    chain_.reset();
    steps_.reset();
    // Runs before sessions_ is reset, since it closes the sessions' proxy connections and
    // condition channel.
    UnloadPlugins();
    security_.reset();
    sessions_.reset();
    plugins_.reset();
    grids_.reset();  // saves the grid layouts
}

void LoginWiring::UnloadPlugins() {
    // The proxy clients' connections and the condition channel feed the
    // plug-ins: they close first.
    if (sessions_) {
        sessions_->DestroyObjMode();
        sessions_->ConditionChannel().Destroy();
    }
    // Each step tests its object, so unloading after a partial setup or a second time does nothing
    // for the parts that are gone.
    if (plugins_) plugins_->Shutdown();
}

void LoginWiring::RefreshTradePages() { refreshTradingData(); }

bool LoginWiring::openCommEntrust() {
    // Needs the plug-ins, a visible window and right '5'. The plug-in window records its
    // order-entry state before the module opens.
    if (!plugins_ || !main_.isVisible() || !hasRight(QLatin1Char('5'))) return false;
    if (pluginWindow_) pluginWindow_->RememberOrderEntryState();
    const bool on = plugins_->OpenCommTrade();
    // When the module did not become active the menus are told the entry closed; true here matches
    // TradeModuleActive(true), false is used for the combined entry.
    if (menus_ && !plugins_->TradeModuleActive(true)) menus_->OrderEntryClosed(true);
    main_.pcTrade->setCurrentIndex(kPageOrders);
    return on;
}

// Right "1": the account trades for proxy clients.
bool LoginWiring::isAgent() const { return hasRight(QLatin1Char('1')); }

// Read from the trader's session info at each call, so rights always follow the current login.
bool LoginWiring::hasRight(QChar right) const { return sessions_->Trader().Info().HasRight(right); }

bool LoginWiring::openCombineEntrust() {
    if (!plugins_ || !isAgent()) return false;
    const sites::SiteFront trade = sessions_->Site().Values().Trade;
    // A site using SSL with a national cipher kind is refused with a warning before the window and
    // link checks.
    if (trade.SafeMode.trimmed() == QLatin1String("ssl") && IsNationalCipherKind(trade.GmKind)) {
        QMessageBox::warning(&main_, GetTransInfo(QStringLiteral("操作提示")),
                             GetTransInfo(QStringLiteral("代理委托不支持国密站点！")));
        return false;
    }
    if (!main_.isVisible()) return false;
    if (!sessions_->Trader().IsConnected()) {
        QMessageBox::warning(&main_, GetTransInfo(QStringLiteral("操作提示")),
                             GetTransInfo(QStringLiteral("交易服务器断开连接，请稍候重试！")));
        return false;
    }
    const bool on = plugins_->OpenCombineTrade();
    if (menus_ && !plugins_->TradeModuleActive(false)) menus_->OrderEntryClosed(false);
    main_.pcTrade->setCurrentIndex(kPageOrders);
    return on;
}

bool LoginWiring::quoteToPlugins(const QString& code, quotes::FillSide side) {
    if (!plugins_) return false;
    const std::optional<data::TQuoteRecord> quote = store_.GetMarketDataInfo(toGbk(code), false);
    // Sell gives 'B', Buy gives 'A', any other side 0; without a stored quote the plug-ins get a
    // null pointer.
    const char clicked = side == quotes::FillSide::Sell ? 'B' : side == quotes::FillSide::Buy ? 'A' : 0;
    return plugins_->QuoteDoubleClick(code, clicked, quote ? &*quote : nullptr);
}

// The plug-ins and their window are made on the first call and kept for later logins; the
// pre-login upgrade check runs once per object. Returns false on Cancel or a language switch, and
// on success copies the session's account data into main_.Session.
bool LoginWiring::RunLogin() {
    if (!plugins_) {
        plugins_ = std::make_unique<PluginWiring>(
            main_, *sessions_, PluginFolder, config_.ConditionAdress, [this] { AfterLoginMessage(); },
            [this](const QString& why) { chain_->Fail(105, why); });
        grids_->AddEventListener([this](session::WindowEvent event, const QByteArray&) {
            if (event == session::WindowEvent::UnifiedAuthLoaded && plugins_)
                plugins_->UnifiedAuthLoaded(store_.Answers(data::AnswerList::PluginAnswers));
        });
        plugins_->QuoteTabs = [this]() -> QTabWidget* { return quotes_ ? quotes_->Boards() : nullptr; };
        // Plug-in pages come before the exercise page, which so ends up fourteenth.
        plugins_->TradePageSlot = [this] { return options_ && options_->Page() ? main_.pcTrade->indexOf(options_->Page()) : -1; };
        pluginWindow_ = std::make_unique<PluginWindow>(main_, *this);
        pluginWindow_->OnConditionValue = [this](std::int32_t value) { plugins_->KeepConditionValue(value); };
        pluginWindow_->OnReloadParked = [this] {
            if (parked_) parked_->Reload();
        };
        plugins_->SetWindow(pluginWindow_.get());
    }
    if (!upgradeChecked_) {
        upgradeChecked_ = true;
        upgrade_->StartCheckBeforeLogin();
    }
    login::LoginDialogOptions options;
    options.translate = [](const QString& text) { return GetTransInfo(text); };
    login::TfrmLogin dialog(config_, *sessions_, options, &main_);
    // The sessions hold the dialog's logic only for the length of exec; it is unset afterwards
    // because the dialog is a local.
    sessions_->SetLoginLogic(&dialog.Logic());
    dialog.FillSites([](const QString& text) { return SelectCaptionByLanguage(text); });
    // Switching is offered only with a Shutdown hook, which performs the restart after the dialog
    // closes.
    if (Shutdown) dialog.SwitchLanguage = [this, &dialog] { switchLanguage(dialog); };
    security_->AttachLoginWindow(dialog);
    if (OnLoginDialog) OnLoginDialog(dialog);
    const bool ok = dialog.exec() == QDialog::Accepted;
    sessions_->SetLoginLogic(nullptr);
    // Checked before `ok`: a language switch ends the dialog unaccepted and always leads to a
    // restart.
    if (languageRestart_) {
        Shutdown->RequestShutdown(ShutdownReason::LanguageSwitch, true);
        return false;
    }
    if (!ok) return false;
    sessions_->SetLoggedIn(true);
    // The condition server, when one is configured, gets its own channel
    // logged in with this account.
    if (!config_.ConditionAdress.trimmed().isEmpty()) sessions_->CreateConditionChannel(config_.ConditionAdress);
    const session::TradeSessionInfo info = sessions_->Trader().Info();
    main_.Session.FundAccount = info.FundAccount;
    main_.Session.ClientName = info.ClientName;
    main_.Session.LoginAccount = dialog.Logic().AcceptedAccount();
    // With the account login type the caption shows the account typed at login, otherwise the fund
    // account.
    main_.Session.CaptionAccount =
        dialog.Logic().LoginType() == QLatin1String(login::kLoginTypeAccount) ? dialog.Logic().AcceptedAccount() : info.FundAccount;
    main_.Session.CounterVersion = info.CounterVersion;
    main_.Session.LoginKind = info.LoginKind;
    // Kept as decimal text; the order panel, parked orders and plug-ins read it back with toInt().
    main_.Session.TradeDate = QString::number(info.TradeDate);
    return true;
}

// The login window's language picture: English <-> Chinese, stored for the
// next start; the dialog closes and the program restarts in the new language.
void LoginWiring::switchLanguage(login::TfrmLogin& dialog) {
    // The local routine only records that a restart was asked for; the real restart comes from
    // RunLogin via Shutdown once exec has returned. If the setting cannot be saved, the dialog
    // stays open and the failure is logged.
    const int current = i18n::Translator::current().language();
    const i18n::LanguageSwitch languageSwitch(home_, i18n::defaultLocalesDir(), current);
    struct Restart final : i18n::IShutdownRoutine {
        bool requested = false;
        void shutdownAndRestart() override { requested = true; }
    } restart;
    if (!languageSwitch.apply(i18n::LanguageSwitch::toggledLanguage(current), restart) || !restart.requested) {
        logsys::logLine("[语言切换]无法保存语言设置", 1);
        return;
    }
    languageRestart_ = true;
    // Ends exec unaccepted; RunLogin then sees languageRestart_.
    dialog.EndDialog(false);
}

void LoginWiring::StartUpgrade(const QString& front, const QString& account) {
    upgrade_->StartCheckForSite(front, account);
}

// ---- the chain

void LoginWiring::CheckVersion() {
    const sites::SiteConnectionValues site = sessions_->Site().Values();
    // The upgrade checks run against the version info and required files of the connected site.
    upgrade_->CheckVersion(site.Options.VersionInfo, site.Options.RequiredFiles);
}

void LoginWiring::DoAfterLogin() {
    // The account names a folder: CreateUserDir refuses what is not a plain name.
    main_.Session.UserDir = config_.CreateUserDir(main_.Session.FundAccount);
    main_.Session.OrderLog = OpenOrderLog(main_.Session.UserDir, QDate::currentDate(), config_.Debug, config_.LogLevel);
    config_.LoadEntrustStatusColor();
    config_.LoadTradeDisplayValues();
    // A non-zero user language overrides the client's; 1033 counts as English.
    const bool english = (config_.UserLType ? config_.UserLType : config_.ClientLType) == 1033;
    // With an empty user folder nothing is rebuilt; the progress window and the system timer still
    // start.
    if (!main_.Session.UserDir.isEmpty()) {
        // Their pages show the grids about to be replaced.
        options_.reset();
        combinations_.reset();
        grids_->Attach(main_.Session.UserDir, main_.pcTrade, english, main_.chkShowHold);
        actions_.reset();  // holds the panel's ticket
        mini_.reset();     // so does the mini order window
        parked_.reset();   // so does the parked-order page
        stops_.reset();    // its buttons sit on the pages about to be replaced
        // Made only after everything that held the previous panel's ticket has been reset.
        orders_ = std::make_unique<OrderPanel>(main_, store_, sessions_->Trader(), main_.Session.OrderLog);
        orders_->Attach(main_.Session.UserDir, config_.programDir(), english, main_.Session.TradeDate.toInt());
        if (TradePages* pages = grids_->Pages()) {
            pages->SetShowTotalHolds(orders_->Ticket().preferences().ShowTotalHolds, english);
            // Captures the folder by value, so the switch keeps writing to this account's
            // MyTrade.ini.
            pages->OnShowTotalHoldsChanged = [dir = main_.Session.UserDir](bool on) {
                IniFile(dir + QStringLiteral("/MyTrade.ini")).writeBool(QStringLiteral("Param"), QStringLiteral("ShowTotalHolds"), on);
            };
        }
        orders_->Listen(*grids_);
        profit_->SetPointsByTick(orders_->Ticket().preferences().ProfitPointDivPriceStep);
        orders_->StoreMarket().setQuoteWanted([this](const QString& code) { subscribeCode(code); });
        actions_ = std::make_unique<ActionWiring>(main_, store_, *sessions_, *orders_, *grids_);
        // Dropped here and remade below once quotes_ exists, because AttachMenus takes the quote
        // area.
        gridStyle_.reset();
        parked_ = std::make_unique<ParkedWiring>(main_, *orders_, sessions_->Trader(), main_.Session.UserDir,
                                                 main_.Session.TradeDate.toInt());
        stops_ = std::make_unique<StopHandOffWiring>(
            StopHandOffWiring::Context{main_, *grids_, [this] { return plugins_.get(); }});
        actions_->OnHoldDoubleClick = [this](int row, int column) {
            if (stops_) stops_->HoldDoubleClicked(row, column);
        };
        actions_->CommonOrderFirst = [this](const QString& text) {
            return plugins_ && plugins_->PositionToOrderEntry(text);
        };
        optionChain_.reset();  // over the quote area about to be replaced
        quotes_ = std::make_unique<QuoteArea>(QuoteArea::Context{main_, store_, sessions_->Md(), *grids_, [this] { return orders_.get(); },
                                                                 main_.Session.UserDir, config_.programDir(), english,
                                                                 [this](const QString& exchange) {
                                                                     return int(sessions_->Host().ExchangeMillisOfDay(exchange));
                                                                 },
                                                                 [this](const QString& code, quotes::FillSide side) {
                                                                     return quoteToPlugins(code, side);
                                                                 },
                                                                 [this](const QString& text) {
                                                                     return plugins_ && plugins_->DepthDoubleClick(text);
                                                                 }});
        attachAccountMenus(english);
        // The previous account's menus are destroyed before a new set is built with this account's
        // rights.
        delete menus_.data();
        menus_ = new AccountMenus(main_, main_.Session.UserDir,
                                  AccountMenus::Hooks{[this] { refreshAsF5(); }, [this] { showNormalEntrust(); }, {},
                                                      [this] { if (mini_) mini_->mniMiniEntrustClick(); },
                                                      [this] { return openCommEntrust(); },
                                                      [this] { return openCombineEntrust(); }, isAgent(),
                                                      hasRight(QLatin1Char('5'))});
        // The level-price box of the new quote area is linked to the menus.
        if (quotes_) menus_->LinkLevelPrice(quotes_->ShowLevelPriceBox());
        if (quotes_) quotes_->OfferCombinationBoard(hasRight(QLatin1Char('5')));
        options_ = std::make_unique<OptionWiring>(OptionWiring::Context{main_, store_, *sessions_, *grids_,
                                                                        orders_->Ticket().preferences().OpenDropTodayAndHis});
        combinations_ = std::make_unique<CombinationWiring>(CombinationWiring::Context{main_, store_, *sessions_, *grids_});
        // Refresh pauses while the option grid has focus and resumes when it loses it.
        options_->OnGridFocus = [this](bool focused) { PauseRefresh(focused); };
        combinations_->ToOrderEntry = [this](const QString& text) {
            if (!plugins_) return;
            // Closing a combination happens in generic order entry: opened first when it is not.
            if (!plugins_->TradeModuleActive(false) && main_.btnCommEntrust) main_.btnCommEntrust->trigger();
            plugins_->CombinationToOrderEntry(text);
        };
        // A change of the exercise page's look pushes the colours to the grids again.
        options_->OnLookChanged = [this] {
            if (gridStyle_) gridStyle_->PushColors();
        };
        // One quote request shared by the boards and the option chain, both going through
        // options_.
        const auto askQuote = [this](const QString& code) {
            if (options_) options_->AskQuote(code);
        };
        if (quotes_) quotes_->AskQuote = askQuote;
        // The option chain sits over the quote area and is built only with one.
        if (quotes_)
            optionChain_ = std::make_unique<OptionChainWiring>(OptionChainWiring::Context{
                main_, store_, sessions_->Md(), *grids_, *quotes_, [this] { return orders_.get(); }, main_.Session.UserDir,
                askQuote, [this](const QString& text) {
                    return plugins_ && plugins_->ChainDoubleClick(
                                           text, orders_ && orders_->Ticket().preferences().SimpleEntrustPanel);
                }});
        attachMiniEntrust();
        // The explicit reset destroys the old wiring before the new one is built; a plain
        // assignment would build first.
        proxyClients_.reset();
        proxyClients_ = std::make_unique<ProxyClientWiring>(ProxyClientWiring::Context{
            main_, store_, sessions_->Trader(), *grids_, isAgent(),
            sessions_->Site().Values().Options.ProxyClientAllowed.value_or(false)});
        // Built after the quote area so its menus reach the boards; the colours are pushed at
        // once.
        gridStyle_ = std::make_unique<GridStyleWiring>(GridStyleWiring::Context{
            main_, config_, *grids_, main_.Session.UserDir, english, [this] { takeQuoteSwitches(); }});
        gridStyle_->AttachMenus(quotes_.get());
        gridStyle_->PushColors();
        attachQueryWindows(english);
        bank_->Attach(main_.Session.UserDir);
        alarms_->Attach(main_.Session.UserDir, english);
        messages_->Attach();
        // Scheduled transfers only when the bank page exists.
        if (bank_->Page()) schedule_->Attach(main_.Session.UserDir, english);
    }
    waitting2_ = std::make_unique<login::TfrmWaitting2>();
    waitting2_->show();
    // Shows the first four after-login progress entries.
    for (int i = 0; i < 4; ++i) progress(i);
    main_.EnableSysTimer(true);
}

// Called for each positions refresh; subscribeCode drops codes already subscribed.
void LoginWiring::subscribeHoldCodes() {
    for (const data::THoldRecord& hold : store_.GetHoldList()) subscribeCode(getField(hold.ContractCode));
}

void LoginWiring::subscribeCode(const QString& code) {
    // An unknown contract is not remembered, so a later call subscribes it once the contract is
    // known.
    if (code.isEmpty() || subscribedCodes_.contains(code)) return;
    if (!store_.GetFutuContract(toGbk(code))) return;  // not (yet) a known contract
    subscribedCodes_.insert(code);
    sessions_->Md().ReqSubHold(code);
}

// The account's menu items and boxes, once its preferences are loaded.
void LoginWiring::attachAccountMenus(bool english) {
    // setChecked emits toggled only on a change; the constructor's handler then updates the
    // sessions and the store and, if ready, queries positions.
    main_.chkQryHoldByAction->setChecked(orders_->Ticket().preferences().HoldByHedge);
    main_.OpenEntrustConfig = [this, english] { openEntrustConfig(english); };
    main_.mniEntrustConfig->setEnabled(true);
    security_->AttachAfterLogin(orders_->Ticket().preferences());
}

// "交易参数设置": the window edits MyTrade.ini; once saved, the order panel
// and the sounds use the values read back from the file.
void LoginWiring::openEntrustConfig(bool english) {
    // OnEntrustConfig receives the filled dialog in place of exec, and its result() decides; only
    // on acceptance are the plug-ins, panel, idle lock, profit bar, parked orders, boards and
    // flash updated.
    if (!orders_) return;
    orders::ui::TfrmEntrustConfig dialog(&main_);
    dialog.SetIniFile(main_.Session.UserDir + QStringLiteral("/MyTrade.ini"));
    dialog.SetInUse(orders_->Ticket().preferences());
    dialog.SetSoundOutput(&sounds_->Output());
    dialog.SetEnglish(english);
    dialog.SetReverseAllowed(sessions_->Site().Values().Options.ReverseAllowed);
    dialog.FormShow();
    if (plugins_) {
        dialog.ShowStopConfigPage(plugins_->BuildSettingsForm(dialog.StopConfigPanel()));
        dialog.OnStopConfigSelected = [this] {
            if (plugins_) plugins_->SettingsPageSelected();
        };
    }
    if (OnEntrustConfig) OnEntrustConfig(dialog);
    const bool accepted = OnEntrustConfig ? dialog.result() == QDialog::Accepted : dialog.exec() == QDialog::Accepted;
    if (!accepted || !orders_) return;
    if (plugins_) plugins_->PreferencesChanged();
    orders_->LoadPreferences();  // also the price links and their switch
    security_->ApplyIdlePreferences(orders_->Ticket().preferences());
    profit_->ApplyPreferences(orders_->Ticket().preferences().bShowFundBar,
                              orders_->Ticket().preferences().ProfitPointDivPriceStep);
    if (orders_->Panel()) orders_->Panel()->SetEntrustOrder();
    if (parked_) parked_->ApplyPreferences();
    if (quotes_) quotes_->ApplyPreferences(orders_->Ticket().preferences());
    if (optionChain_) optionChain_->ApplyFlash();
}

// The context hooks give a refresh, a hot-key reload, the option chain's dock as a window while it
// floats and is visible, and whether the combined plug-in module is active for an agent.
void LoginWiring::attachMiniEntrust() {
    mini_ = std::make_unique<MiniEntrustWiring>(MiniEntrustWiring::Context{
        main_, *orders_, main_.Session.UserDir, [this] { refreshTradingData(); },
        [this] {
            if (menus_) menus_->LoadMenuHotKeys();
        },
        [this]() -> QWidget* {
            QDockWidget* dock = optionChain_ ? optionChain_->Dock() : nullptr;
            return dock && dock->isFloating() && dock->isVisible() ? dock : nullptr;
        },
        [this] { return plugins_ && isAgent() && plugins_->TradeModuleActive(true); },
        [this](int command, void* data) {
            // Forwards the command and data pointer, with the size of a pointer, to the
            // combined-trade plug-in.
            if (plugins_)
                plugins_->Host().processExeRequest(data, std::intptr_t(sizeof(void*)),
                                                   QString::fromLatin1(plugin::libraryName(plugin::PluginKind::CombineTrade)),
                                                   command);
        }});
    // The tray's left click brings the mini window back while it is open.
    main_.RestoreMiniWindow = [this] { return mini_ && mini_->RestoreFromTray(); };
}

// The boards' "PriceLink" switches after the style window's OK: grid lines
// and flashing from MyTrade.ini, the flash timer started or stopped.
void LoginWiring::takeQuoteSwitches() {
    // Preferences are reread from MyTrade.ini before being applied; without an order panel nothing
    // changes.
    if (!orders_) return;
    orders_->LoadPreferences();
    if (quotes_) quotes_->ApplyPreferences(orders_->Ticket().preferences());
    if (optionChain_) optionChain_->ApplyFlash();
}

// "F5刷新": agent trading refreshes through its plug-in, anything else by
// querying the trading data again.
void LoginWiring::refreshAsF5() {
    // The plug-in may take F5 itself; only when it declines are the trading data queried.
    if (plugins_ && plugins_->RefreshAgentTrading()) return;
    refreshTradingData();
}

void LoginWiring::refreshTradingData() {
    // The grid set's page count goes back to 1 even while disconnected.
    if (grid::TGridSet* set = grids_->Set()) set->renderer().pageCount = 1;
    if (!sessions_->Trader().IsConnected()) return;
    // The paging gates open before the queries, so the order and trade scans start again.
    SetQueryGates();
    sessions_->Trader().QryOrder();
    sessions_->Trader().QryTrade();
    sessions_->Trader().QryInvestorposition(false);
    sessions_->Trader().QryTradingaccount();
}

void LoginWiring::showNormalEntrust() {
    main_.pcTrade->setCurrentIndex(kPageOrders);
    // The code box is found by object name; without it nothing takes the focus.
    if (orders_ && orders_->Panel())
        if (QWidget* code = orders_->Panel()->findChild<QWidget*>(QStringLiteral("cbbEntrustCode"))) code->setFocus();
}

namespace {
// Keys under [Param] in the account's MyTrade.ini.
const QString kParam = QStringLiteral("Param");
const QString kPricePage = QStringLiteral("PricePageIndex");
const QString kShowLevelPrice = QStringLiteral("ShowLevelPrice");
const QString kStayOnTop = QStringLiteral("StayOnTop");
}  // namespace

void LoginWiring::stayOnTopChanged(bool on) {
    // The plug-ins are told at any time; the file is written only while logged in with a user
    // folder.
    if (plugins_) plugins_->StayOnTopChanged(on);
    if (main_.Session.UserDir.isEmpty() || !main_.Session.LoggedIn) return;
    IniFile myTrade(main_.Session.UserDir + QStringLiteral("/MyTrade.ini"));
    if (!myTrade.writeInteger(kParam, kStayOnTop, on ? 1 : 0))
        logsys::logLine(("cannot write " + myTrade.path()).toUtf8().constData(), 1);
}

void LoginWiring::saveWindowState() {
    if (main_.Session.UserDir.isEmpty() || !main_.Session.LoggedIn) return;
    // Set before writing, so the destructor does not save again even when a write failed.
    windowStateSaved_ = true;
    IniFile myTrade(main_.Session.UserDir + QStringLiteral("/MyTrade.ini"));
    // When maximized, the normal geometry is kept so a restore gives back the unmaximized size.
    const QRect normal = main_.isMaximized() ? main_.normalGeometry() : main_.geometry();
    bool ok = StoreWindowGeometry(myTrade, normal, main_.pnlPrice->height(), main_.isMaximized());
    if (quotes_ && quotes_->Boards()) {
        // Each write comes before `&& ok`, so it runs even after an earlier failure.
        ok = myTrade.writeInteger(kParam, kPricePage, quotes_->Boards()->currentIndex()) && ok;
        ok = myTrade.writeInteger(kParam, kShowLevelPrice, quotes_->ShowLevelPriceBox()->isChecked() ? 1 : 0) && ok;
    }
    if (!ok) logsys::logLine(("cannot write " + myTrade.path()).toUtf8().constData(), 1);
}

void LoginWiring::restoreWindowState() {
    const IniFile myTrade(main_.Session.UserDir + QStringLiteral("/MyTrade.ini"));
    const MainGeometry g = ReadMainGeometry(myTrade);
    // A stored size of zero or less leaves the window where it is.
    if (g.width > 0 && g.height > 0) {
        QRect wanted(g.left, g.top, g.width, g.height);
        // A place on a screen that is gone moves to the primary screen's corner.
        if (!QGuiApplication::screenAt(wanted.topLeft()))
            if (const QScreen* screen = QGuiApplication::primaryScreen())
                wanted.moveTopLeft(screen->availableGeometry().topLeft());
        main_.setGeometry(wanted);
    }
    if (quotes_ && quotes_->Boards()) {
        const int page = myTrade.readInteger(kParam, kPricePage, 0);
        quotes_->ShowPage(page);  // a page the account is not offered stays behind
    }
    if (g.maximized) main_.showMaximized();
    else main_.show();
    // Only the stored value 1 turns stay-on-top on.
    if (myTrade.readInteger(kParam, kStayOnTop, 0) == 1) main_.SetStayOnTop(true);
    if (g.priceHeight > 0) {
        const QList<int> sizes = main_.splMain->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        // The price pane gets its stored height only with two panes taller in total; sizes 300 and
        // 500 with height 250 give {250, 550}.
        if (sizes.size() == 2 && total > g.priceHeight) main_.splMain->setSizes({g.priceHeight, total - g.priceHeight});
    }
}

void LoginWiring::progress(int index) {
    const auto& p = login::kAfterLoginProgress[index];
    if (waitting2_) waitting2_->SetProgress(GetTransInfo(QString::fromUtf8(p.text)), p.percent);
    // Events other than user input are processed so the progress window paints during the blocking
    // login steps.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString LoginWiring::siteDisplayName() const {
    return SelectCaptionByLanguage(sessions_->Site().Values().SiteName);
}

void LoginWiring::ShowMainWindow() {
    // The site panel shows the site's name in the current language.
    main_.pnlChangeSite->setText(siteDisplayName());
    refreshPaused_ = false;
    tmrRefresh->start();
    // The progress window closes before the window reaches full opacity.
    if (waitting2_) waitting2_->close();
    waitting2_.reset();
    main_.setWindowOpacity(1.0);
    main_.SetCaption(main_.Session.ClientName);
    // The profit bar first: the window's kept size already includes it.
    if (!main_.Session.UserDir.isEmpty())
        profit_->ShowRealPL(main_.Session.UserDir, !orders_ || orders_->Ticket().preferences().bShowFundBar);
    restoreWindowState();
    main_.raise();
    if (menus_) menus_->LoadMenuHotKeys();
    // Set after the state is restored and hot keys loaded; checks elsewhere, such as the
    // keep-alive, start only now.
    main_.Session.SessionReady = true;
    upgrade_->ShowTipAfterLogin();
    if (plugins_) {
        const session::TradeSessionInfo info = sessions_->Trader().Info();
        // Same language rule as in DoAfterLogin.
        const bool english = (config_.UserLType ? config_.UserLType : config_.ClientLType) == 1033;
        plugins_->SetupPlugins(main_.Session.FundAccount, info.Rights, info.IsCounter20(), english, main_.Session.UserDir,
                               main_.Session.TradeDate.toInt());
    }
}

void LoginWiring::PrepareSysMsg() { messages_->PrepareSysMsg(0); }
void LoginWiring::OpenMessageWindow() { messages_->OpenAtLogin(); }

void LoginWiring::ChainFinished() {
    // Stop buttons refresh once the chain is done.
    if (stops_) stops_->RefreshButtons();  // the plug-ins are loaded by now
    if (OnReady) OnReady();
}

// The progress window is dropped before the error box, and the program then quits.
void LoginWiring::LoginFailed(int, const QString& text) {
    waitting2_.reset();
    QMessageBox::critical(&main_, GetTransInfo(QStringLiteral("错误信息")), text);
    main_.mniQuitClick();
}

void LoginWiring::FundPassChecked() { PostMarkedMessage(&main_, WM_FUND_PASS_CHECKED); }

bool LoginWiring::UnifiedAuthOn() const { return sessions_->Site().Values().Options.UnifiedAuth; }

// A plug-in's after-login message resumes the chain at the step it is on.
void LoginWiring::AfterLoginMessage() { chain_->Continue(chain_->CurrentStep()); }

// ---- lines, links, prompts

void LoginWiring::ShowReturnMsg(const QString& text, bool success) {
    // The main window shows the translated text; the OnAnswerLine hook gets it untranslated.
    main_.ShowReturnMsg(GetTransInfo(text), success);
    if (OnAnswerLine) OnAnswerLine(text, success);
}
void LoginWiring::ShowEntrustHint(const QString& text, bool success) { main_.ShowEntrustHint(text, success); }
void LoginWiring::ShowMiniEntrustLine(const QString& text, bool success) {
    if (mini_) mini_->ShowInsertAnswer(text, success);
}
// Order and trade events go to the message page and the order log; an order
// turned down after its acceptance also shows in red on the answer line.
void LoginWiring::OrderEvent(const QString& text, bool error) {
    main_.AddEventLine(text, error);
    // Written to the order log as GBK, with a different level for errors.
    if (main_.Session.OrderLog) main_.Session.OrderLog->WriteLog(toGbk(text).constData(), error ? 6 : 5, 1, 0, 0);
    if (error) main_.ShowReturnMsg(text, false);
}

void LoginWiring::ShowLinkState(bool trading, bool connected) {
    QLabel* label = trading ? main_.imgNet : main_.imgInfoNet;
    // Tag 1 marks the link as down, as LinkIndicators reads it; the label shows a filled circle
    // when connected and a hollow one when not.
    label->setProperty("tag", connected ? 0 : 1);
    label->setText(QStringLiteral("%1 %2").arg(GetTransInfo(trading ? QStringLiteral("交易") : QStringLiteral("主推")),
                                              connected ? QStringLiteral("●") : QStringLiteral("○")));
}

void LoginWiring::EnableReconnectTimer() {
    reconnect_.LinkLost();
    // A running countdown is not restarted by further losses.
    if (!tmrReconn->isActive()) tmrReconn->start(reconnect_.Interval());
}

void LoginWiring::MessageBox(const QString& text, const QString& caption) {
    QMessageBox::information(&main_, caption, text);
}

void LoginWiring::Terminate() { main_.mniQuitClick(); }

void LoginWiring::NewTradeDay(int tradeDate) {
    logsys::logLine(QStringLiteral("[交易]新交易日%1，重新启动").arg(tradeDate).toUtf8().constData(), 1);
    refreshPaused_ = false;
    // Both timers stop and the pause flag is cleared, so neither PauseRefresh nor the reconnect
    // logic starts them again before the restart.
    tmrRefresh->stop();
    tmrReconn->stop();
    PostMarkedMessage(&main_, WM_NEW_TRADE_DAY, tradeDate);
}

// ---- refresh timer

void LoginWiring::tmrRefreshTimer() {
    // Stopped during the tick and started again afterwards unless refresh was paused.
    tmrRefresh->stop();
    refresh_.Tick(*this);
    // A plug-in's close that waits for its cancels gives up after a while even without order reports.
    if (pluginWindow_) pluginWindow_->TextOrders().OrdersChanged();
    if (!refreshPaused_) tmrRefresh->start();
}

void LoginWiring::PauseRefresh(bool paused) {
    if (paused) {
        // Only a running timer is paused: one stopped for a new day stays stopped.
        if (!tmrRefresh->isActive()) return;
        refreshPaused_ = true;
        tmrRefresh->stop();
    } else if (refreshPaused_) {
        refreshPaused_ = false;
        tmrRefresh->start();
    }
}

void LoginWiring::SetQueryGates() {
    // Both paging gates open before the order and trade queries that follow.
    sessions_->Trader().Paging().SetOrderQueryReady();
    sessions_->Trader().Paging().SetTradeQueryReady();
}

// Unlike refreshTradingData, no position query is sent.
void LoginWiring::RefreshQueryPage() {
    SetQueryGates();
    sessions_->Trader().QryOrder();
    sessions_->Trader().QryTrade();
    sessions_->Trader().QryTradingaccount();
}

bool LoginWiring::MarginLoaded() const { return sessions_->Trader().Paging().MarginLoaded(); }
// The margin query continues from the paging's current position.
void LoginWiring::QueryMarginPage() { sessions_->Trader().QryFutuContractbail(sessions_->Trader().Paging().MarginPosition()); }
bool LoginWiring::ComboLoaded() const { return sessions_->Trader().ComboLoaded(); }
void LoginWiring::QueryCombinations() { sessions_->Trader().QryArginstrument(QString(), QString()); }
void LoginWiring::CheckOptionExpiry() { sessions_->Trader().CheckOptionExpiry(false); }

// ---- reconnect timer

void LoginWiring::tmrReconnTimer() {
    reconnect_.Tick(*this);
    const int interval = reconnect_.Interval();
    // The logic's retry interval is swapped for ReconnectRetryMs; other intervals are used as
    // given, and the timer is re-armed only while reconnect_ is enabled.
    tmrReconn->setInterval(interval == login::TReconnectTimerLogic::kRetryIntervalMs ? ReconnectRetryMs : interval);
    if (reconnect_.Enabled()) tmrReconn->start();
}

bool LoginWiring::TradeConnected() const { return sessions_->Trader().IsConnected(); }
bool LoginWiring::MdConnected() const { return sessions_->Md().IsMdConnected(); }
void LoginWiring::IsChangeSite() { sessions_->Site().IsChangeSite(); }
void LoginWiring::QryTrade() { sessions_->Trader().QryTrade(); }
void LoginWiring::QryInvestorposition() { sessions_->Trader().QryInvestorposition(false); }
void LoginWiring::QryOrderFromStart() {
    // A query in flight when the link dropped never gets its answer: its gate
    // would stay closed until the next periodic reset.
    sessions_->Trader().Paging().RestartOrderScan();
    // The gate opens again after the scan restarts, so the query below is sent.
    sessions_->Trader().Paging().SetOrderQueryReady();
    sessions_->Trader().QryOrder();
}
void LoginWiring::QryTradingaccount() { sessions_->Trader().QryTradingaccount(); }
void LoginWiring::ReConnectSite() { sessions_->Site().ReConnectSite(); }
void LoginWiring::ReconnectChannels() { sessions_->ReconnectChannels(); }

}  // namespace pravex::app
