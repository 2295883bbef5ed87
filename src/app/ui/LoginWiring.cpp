#include "app/ui/LoginWiring.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include "app/OrderLog.h"
#include "app/ui/ufrmMain.h"
#include "config/LoadIniFile_Impl.h"
#include "data/BasicInfoImpl.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "session/CMdMode.h"
#include "session/CTraderMode.h"
#include "session/login/ui/TfrmWaitting.h"
#include "session/login/ui/ufrmLogin.h"
#include "session/sites/CConnectSite.h"

namespace pravex::app {

namespace {
constexpr const char* kClass = "TfrmMain";
}

LoginWiring::LoginWiring(TfrmMain& main, TLoadIniFile_Impl& config, data::TBasicInfo_Impl& store, QString home)
    : QObject(&main), main_(main), config_(config), store_(store), home_(std::move(home)) {
    grids_ = std::make_unique<TradeGrids>(store_);
    sessions_ = std::make_unique<login::LoginSessions>(config_, store_, home_, static_cast<login::ILoginSessionsView*>(this),
                                                       grids_.get());
    steps_ = std::make_unique<login::TAfterLoginSteps>(sessions_->Trader(), store_, static_cast<login::IMainWindowSteps&>(*this));
    chain_ = std::make_unique<login::AfterLoginChain>(*steps_);
    tmrRefresh = new QTimer(this);
    tmrRefresh->setInterval(1000);
    connect(tmrRefresh, &QTimer::timeout, this, [this] { logsys::guarded(kClass, "tmrRefreshTimer", [&] { tmrRefreshTimer(); }); });
    tmrReconn = new QTimer(this);
    tmrReconn->setSingleShot(true);
    tmrReconn->setInterval(login::TReconnectTimerLogic::kFirstIntervalMs);
    connect(tmrReconn, &QTimer::timeout, this, [this] { logsys::guarded(kClass, "tmrReconnTimer", [&] { tmrReconnTimer(); }); });

    main_.RunLogin = [this] { return RunLogin(); };
    main_.OnAfterLogin = [this](std::intptr_t) {
        if (chain_->state() == login::AfterLoginChain::State::Idle) chain_->Start();
    };
}

LoginWiring::~LoginWiring() {
    main_.RunLogin = nullptr;
    main_.OnAfterLogin = nullptr;
    orders_.reset();
    chain_.reset();
    steps_.reset();
    sessions_.reset();
    grids_.reset();  // saves the grid layouts
}

bool LoginWiring::RunLogin() {
    login::LoginDialogOptions options;
    options.translate = [](const QString& text) { return GetTransInfo(text); };
    login::TfrmLogin dialog(config_, *sessions_, options, &main_);
    sessions_->SetLoginLogic(&dialog.Logic());
    dialog.FillSites([](const QString& text) { return SelectCaptionByLanguage(text); });
    if (OnLoginDialog) OnLoginDialog(dialog);
    const bool ok = dialog.exec() == QDialog::Accepted;
    sessions_->SetLoginLogic(nullptr);
    if (!ok) return false;
    sessions_->SetLoggedIn(true);
    const session::TradeSessionInfo info = sessions_->Trader().Info();
    main_.Session.FundAccount = info.FundAccount;
    main_.Session.ClientName = info.ClientName;
    main_.Session.LoginAccount = dialog.Logic().AcceptedAccount();
    main_.Session.CaptionAccount =
        dialog.Logic().LoginType() == QLatin1String(login::kLoginTypeAccount) ? dialog.Logic().AcceptedAccount() : info.FundAccount;
    main_.Session.CounterVersion = info.CounterVersion;
    main_.Session.LoginKind = info.LoginKind;
    main_.Session.TradeDate = QString::number(info.TradeDate);
    return true;
}

// ---- the chain

void LoginWiring::DoAfterLogin() {
    // The account names a folder: CreateUserDir refuses what is not a plain name.
    main_.Session.UserDir = config_.CreateUserDir(main_.Session.FundAccount);
    main_.Session.OrderLog = OpenOrderLog(main_.Session.UserDir, QDate::currentDate(), config_.Debug, config_.LogLevel);
    config_.LoadEntrustStatusColor();
    config_.LoadTradeDisplayValues();
    const bool english = (config_.UserLType ? config_.UserLType : config_.ClientLType) == 1033;
    if (!main_.Session.UserDir.isEmpty()) {
        grids_->Attach(main_.Session.UserDir, main_.pcTrade, english);
        orders_ = std::make_unique<OrderPanel>(main_, store_, sessions_->Trader(), main_.Session.OrderLog);
        orders_->Attach(main_.Session.UserDir, config_.programDir(), english, main_.Session.TradeDate.toInt());
    }
    waitting2_ = std::make_unique<login::TfrmWaitting2>();
    waitting2_->show();
    for (int i = 0; i < 4; ++i) progress(i);
    main_.EnableSysTimer(true);
}

void LoginWiring::progress(int index) {
    const auto& p = login::kAfterLoginProgress[index];
    if (waitting2_) waitting2_->SetProgress(GetTransInfo(QString::fromUtf8(p.text)), p.percent);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString LoginWiring::siteDisplayName() const {
    return SelectCaptionByLanguage(sessions_->Site().Values().SiteName);
}

void LoginWiring::ShowMainWindow() {
    main_.pnlChangeSite->setText(siteDisplayName());
    tmrRefresh->start();
    if (waitting2_) waitting2_->close();
    waitting2_.reset();
    main_.setWindowOpacity(1.0);
    main_.SetCaption(main_.Session.ClientName);
    main_.show();
    main_.raise();
    main_.Session.SessionReady = true;
}

void LoginWiring::ChainFinished() {
    if (OnReady) OnReady();
}

void LoginWiring::LoginFailed(int, const QString& text) {
    waitting2_.reset();
    QMessageBox::critical(&main_, GetTransInfo(QStringLiteral("错误信息")), text);
    main_.mniQuitClick();
}

void LoginWiring::AfterLoginMessage() { chain_->Continue(chain_->CurrentStep()); }

// ---- lines, links, prompts

void LoginWiring::ShowReturnMsg(const QString& text, bool success) {
    main_.ShowReturnMsg(GetTransInfo(text), success);
    if (OnAnswerLine) OnAnswerLine(text, success);
}
void LoginWiring::ShowEntrustHint(const QString& text, bool success) { main_.ShowEntrustHint(text, success); }

void LoginWiring::ShowLinkState(bool trading, bool connected) {
    QLabel* label = trading ? main_.imgNet : main_.imgInfoNet;
    label->setProperty("tag", connected ? 0 : 1);
    label->setText(QStringLiteral("%1 %2").arg(trading ? QStringLiteral("交易") : QStringLiteral("主推"),
                                              connected ? QStringLiteral("●") : QStringLiteral("○")));
}

void LoginWiring::EnableReconnectTimer() {
    reconnect_.LinkLost();
    if (!tmrReconn->isActive()) tmrReconn->start(reconnect_.Interval());
}

void LoginWiring::MessageBox(const QString& text, const QString& caption) {
    QMessageBox::information(&main_, caption, text);
}

void LoginWiring::Terminate() { main_.mniQuitClick(); }

// ---- refresh timer

void LoginWiring::tmrRefreshTimer() {
    tmrRefresh->stop();
    refresh_.Tick(*this);
    tmrRefresh->start();
}

void LoginWiring::SetQueryGates() {
    sessions_->Trader().Paging().SetOrderQueryReady();
    sessions_->Trader().Paging().SetTradeQueryReady();
}

void LoginWiring::RefreshQueryPage() {
    SetQueryGates();
    sessions_->Trader().QryOrder();
    sessions_->Trader().QryTrade();
    sessions_->Trader().QryTradingaccount();
}

bool LoginWiring::MarginLoaded() const { return sessions_->Trader().Paging().MarginLoaded(); }
void LoginWiring::QueryMarginPage() { sessions_->Trader().QryFutuContractbail(sessions_->Trader().Paging().MarginPosition()); }
bool LoginWiring::ComboLoaded() const { return sessions_->Trader().ComboLoaded(); }
void LoginWiring::QueryCombinations() { sessions_->Trader().QryArginstrument(QString(), QString()); }
void LoginWiring::CheckOptionExpiry() { sessions_->Trader().CheckOptionExpiry(false); }

// ---- reconnect timer

void LoginWiring::tmrReconnTimer() {
    reconnect_.Tick(*this);
    const int interval = reconnect_.Interval();
    tmrReconn->setInterval(interval == login::TReconnectTimerLogic::kRetryIntervalMs ? ReconnectRetryMs : interval);
    if (reconnect_.Enabled()) tmrReconn->start();
}

bool LoginWiring::TradeConnected() const { return sessions_->Trader().IsConnected(); }
bool LoginWiring::MdConnected() const { return sessions_->Md().IsMdConnected(); }
void LoginWiring::IsChangeSite() { sessions_->Site().IsChangeSite(); }
void LoginWiring::QryTrade() { sessions_->Trader().QryTrade(); }
void LoginWiring::QryInvestorposition() { sessions_->Trader().QryInvestorposition(false); }
void LoginWiring::ReConnectSite() { sessions_->Site().ReConnectSite(); }

}  // namespace pravex::app
