// Connection, login and state of the trading session.
#include "session/CTraderMode.h"

#include <QMetaObject>
#include <QStringList>
#include <cstring>

#include "base/Gbk.h"
#include "data/BasicInfoImpl.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "session/AnswerRules.h"
#include "session/CRefreshThd.h"
#include "session/SecureZero.h"
#include "session/TRefreshHandlers.h"
#include "session/TraderSend.h"
#include "vendor/ErrorCodes.h"
#include "vendor/PasswordEncoding.h"

namespace pravex::session {

namespace {

// Returns null when CreateKestrinTraderApi reports a nonzero result; otherwise returns the
// instance it wrote into `api`.
IKestrinTraderApi* createDefaultApi(const QByteArray& logDir, int logLevel) {
    IKestrinTraderApi* api = nullptr;
    if (CreateKestrinTraderApi(logDir.constData(), logLevel, 0, &api) != 0) return nullptr;
    return api;
}

}  // namespace

// `clock_` is bound after `options_` has been moved in, because `options_` is declared first. It
// falls back to the process-wide system clock when no clock is supplied.
CTraderMode::CTraderMode(SessionPorts ports, data::TBasicInfo_Impl* store, CRefreshThd* queue, Options options)
    : ports_(ports),
      store_(store),
      queue_(queue),
      options_(std::move(options)),
      clock_(options_.clock ? *options_.clock : SystemClock::instance()) {
    // Filling the factory here means ConnectTrade can call it without a null check.
    if (!options_.factory) options_.factory = createDefaultApi;
}

// Disconnects first, so no callback can still read the options. Then it wipes the password and PIN
// bytes kept in the security and proxy records.
CTraderMode::~CTraderMode() {
    DisconnectTrade();
    secureZero(options_.safeLevel.Password, sizeof options_.safeLevel.Password);
    secureZero(options_.safeLevel.CertPin, sizeof options_.safeLevel.CertPin);
    secureZero(options_.proxy.Password, sizeof options_.proxy.Password);
}

// ---- order follow-up -----------------------------------------------------------

void CTraderMode::SetRefreshHandlers(TRefreshHandlers* handlers) {
    // The handlers get the flow stored so far. This lets a flow set before the handlers existed
    // reach them now.
    handlers_ = handlers;
    if (handlers_) handlers_->SetOrderFlow(orderFlow_);
}

void CTraderMode::SetOrderFlow(IOrderFlow* flow) {
    orderFlow_ = flow;
    if (handlers_) handlers_->SetOrderFlow(flow);
}

// ---- helpers -------------------------------------------------------------------

void CTraderMode::ui(std::function<void()> work) {
    // Work is posted through `guiContext_`, so it runs on the thread that constructed the session,
    // in posting order.
    guiContext_.post("CTraderMode", "ui", std::move(work));
}

void CTraderMode::showLine(Line line, const QString& text, bool ok) {
    // A failure is logged at once on the calling thread. Only the display is deferred, and the
    // lambda captures the text by value.
    if (!ok) logsys::logLine(text.toUtf8().constData(), 1);
    ui([this, line, text, ok] {
        if (ports_.lines) ports_.lines->ShowLine(line, text, ok);
    });
}

void CTraderMode::showHint(const QString& text, bool ok) { showLine(Line::EntrustHint, stamp() + text, ok); }

void CTraderMode::post(Window target, int message, std::intptr_t lParam) {
    if (ports_.messages) ports_.messages->Post(target, message, lParam);
}

// Prefixes hints with the clock's time, for example "09:30:05 123 ->".
QString CTraderMode::stamp() const { return clock_.now().toString(QStringLiteral("hh:mm:ss zzz")) + QStringLiteral(" ->"); }

QString CTraderMode::Answer::counterText() const {
    // With no answer information, there is no counter text.
    return info ? getField(info->ErrorMsg) : QString();
}

QString CTraderMode::errorText(const Answer& a) const {
    // The translation is looked up by error number, with the counter's own message passed along.
    return pravex::GetTransInfo(QString::number(a.error()), i18n::kTransErrNo, a.counterText());
}

QString CTraderMode::refusedOrderText(const Answer& a) const {
    // Counter 2.0 answers use the numbered translation. Other counters show their own message,
    // falling back to the number: error 42 with an empty message becomes "42".
    if (Info().IsCounter20()) return errorText(a);
    QString text = a.counterText();
    if (text.isEmpty()) text = QString::number(a.error());
    return pravex::GetTransInfo(text, i18n::kTransErr);
}

// ---- connection ----------------------------------------------------------------

void CTraderMode::SetFrontAddress(const QString& address) {
    // Kept under `apiMutex_` because ConnectTrade reads it under the same lock when registering
    // the front.
    std::lock_guard l(apiMutex_);
    frontAddress_ = address;
}

QString CTraderMode::FrontAddress() const {
    std::lock_guard l(apiMutex_);
    return frontAddress_;
}

void CTraderMode::ConnectTrade() {
    // Does nothing while an instance exists. A failed factory call leaves `api_` null, so a later
    // call tries again.
    logsys::guarded("CTraderMode", "ConnectTrade", [&] {
        IKestrinTraderApi* api = nullptr;
        {
            std::lock_guard l(apiMutex_);
            if (api_) return;
            connected_ = false;
            loggedIn_ = false;
            api_ = options_.factory(options_.logDir, options_.logLevel);
            if (!api_) {
                logsys::logLine("[交易]创建接口失败", 1);
                return;
            }
            api_->RegisterFront(frontAddress_.toLatin1().constData(), 0);
            api_->RegisterSpi(this);
            api = api_;
            // The extra reference, released right after Init, keeps the pointer used outside the
            // lock referenced even if DisconnectTrade swaps `api_` out meanwhile.
            api->AddRef();
        }
        // Outside the lock: a library may report a failed connect from Init.
        api->Init(&options_.proxy, &options_.safeLevel);
        api->Release();
    });
}

void CTraderMode::DisconnectTrade() {
    // Takes the instance out under the lock. A second call, for example ReleaseTrade followed by
    // the destructor, finds null and only resets the flags.
    logsys::guarded("CTraderMode", "DisconnectTrade", [&] {
        IKestrinTraderApi* api = nullptr;
        {
            std::lock_guard l(apiMutex_);
            connected_ = false;
            loggedIn_ = false;
            std::swap(api, api_);
        }
        // Outside the lock: releasing joins the network thread, which may be
        // waiting for the lock inside a callback.
        if (api) {
            // The session is unregistered as callback target before the instance is released.
            api->RegisterSpi(nullptr);
            api->Release();
        }
    });
}

bool CTraderMode::IsConnected() const {
    std::lock_guard l(apiMutex_);
    // Both the connected flag and a live instance are required. A flag left over from a
    // swapped-out instance does not count.
    return connected_ && api_;
}

// `loggedIn_` is read without the lock; the instance check then happens under it in IsConnected.
bool CTraderMode::IsLoggedIn() const { return loggedIn_ && IsConnected(); }

QString CTraderMode::DisconnectReason() const {
    std::lock_guard l(infoMutex_);
    return disconnectReason_;
}

TradeSessionInfo CTraderMode::Info() const {
    std::lock_guard l(infoMutex_);
    return info_;
}

void CTraderMode::ResetDay() {
    // Clears the query positions and the per-login flags. `expiryWarned_` is deliberately kept, so
    // the expiry warning stays once per process.
    paging_.Reset();
    comboLoaded_ = false;
    statementChecked_ = false;
}

void CTraderMode::SetLoginPassword(const QByteArray& encoded16) {
    std::lock_guard l(apiMutex_);
    if (!api_) return;
    CKestrinLoginParams* p = api_->GetLoginParams();
    // The field is zeroed before copying. Shorter input leaves zero bytes after it, and longer
    // input is cut at the field's size.
    std::memset(p->Password, 0, sizeof p->Password);
    std::memcpy(p->Password, encoded16.constData(), std::min<std::size_t>(sizeof p->Password, std::size_t(encoded16.size())));
}

QByteArray CTraderMode::GetLoginPassword() const {
    std::lock_guard l(apiMutex_);
    if (!api_) return {};
    const CKestrinLoginParams* p = api_->GetLoginParams();
    // Returns the whole field, including its trailing zero bytes, or an empty array when there is
    // no instance.
    return QByteArray(p->Password, sizeof p->Password);
}

void CTraderMode::LoginTrade() {
    logsys::guarded("CTraderMode", "LoginTrade", [&] {
        // Without a store there is no account to log in with, so nothing is sent.
        if (!store_) return;
        data::LoginParams lp = store_->GetLoginParams();
        CClientLoginReqField req;
        std::memset(&req, 0, sizeof req);
        req.EntrustWay = '7';
        // Copies exactly the size of the request's password field, so `lp.Encoded` must hold at
        // least that many bytes.
        std::memcpy(req.Password, lp.Encoded.data(), sizeof req.Password);
        req.PasswordKind = '2';
        req.AccountKind = '1';
        setFieldBytes(req.Account, lp.Account);
        {
            // The API's own login parameters are mirrored from the request. Logout and
            // SetLoginPassword later read them from there.
            std::lock_guard l(apiMutex_);
            if (api_) {
                CKestrinLoginParams* p = api_->GetLoginParams();
                p->EntrustWay = '7';
                setFieldBytes(p->FundAccount, lp.Account);
                setFieldBytes(p->LoginAccount, lp.Account);
                std::memcpy(p->Password, req.Password, sizeof p->Password);
            }
        }
        // Both the local encoded password and the request are wiped, the request only after it has
        // been sent.
        secureZero(lp.Encoded.data(), lp.Encoded.size());
        send(&IKestrinTraderApi::ReqFuncClientLogin, req, 0, "LoginTrade");
        secureZero(&req, sizeof req);
    });
}

void CTraderMode::LoginOutTrade() {
    logsys::guarded("CTraderMode", "LoginOutTrade", [&] {
        CClientLogoutReqField req;
        std::memset(&req, 0, sizeof req);
        {
            std::lock_guard l(apiMutex_);
            // With no instance, the logout is not sent at all.
            if (!api_) return;
            const CKestrinLoginParams* p = api_->GetLoginParams();
            req.Reserved = p->Reserved;
            std::memcpy(req.ClientInfo, p->ClientInfo, sizeof req.ClientInfo);
            std::memcpy(req.Account, p->LoginAccount, sizeof req.Account);
            std::memcpy(req.Password, p->Password, sizeof req.Password);
        }
        req.EntrustWay = '7';
        const TradeSessionInfo info = Info();
        // A session number that is not numeric text converts to 0.
        req.SessionNo = info.SessionNo.toInt();
        setField(req.FundAccount, info.FundAccount);
        send(&IKestrinTraderApi::ReqFuncClientLogout, req, 0, "LoginOutTrade");
        secureZero(&req, sizeof req);
    });
}

// ---- connection callbacks --------------------------------------------------------

void CTraderMode::OnFrontConnected() {
    logsys::guarded("CTraderMode", "OnFrontConnected", [&] {
        // While the password window is open, only that window is told. The flags stay unchanged
        // and no login is sent.
        if (ports_.host && ports_.host->IsPasswordWindowOpen()) {
            post(Window::Password, msg::FrontReconnected);
            return;
        }
        ui([this] {
            if (ports_.host) {
                ports_.host->DisConnectSite();
                ports_.host->SetLinkPicture(true, true);
            }
        });
        // Cleared before `connected_` is set, so IsLoggedIn never reports a session left over from
        // the previous link.
        loggedIn_ = false;
        connected_ = true;
        logsys::logLine("[交易][连接成功]", 1);
        QString clientInfo;
        {
            std::lock_guard l(apiMutex_);
            if (api_) clientInfo = getField(api_->GetLoginParams()->ClientInfo);
        }
        {
            std::lock_guard l(infoMutex_);
            // Splits at the first ';'. "a;b;c" gives "a" and "b;c"; text without ';' goes entirely
            // into the first part.
            const int cut = clientInfo.indexOf(QLatin1Char(';'));
            info_.ClientInfo1 = cut < 0 ? clientInfo : clientInfo.left(cut);
            info_.ClientInfo2 = cut < 0 ? QString() : clientInfo.mid(cut + 1);
        }
        LoginTrade();
    });
}

void CTraderMode::OnFrontDisconnected(int reason, const char* text) {
    logsys::guarded("CTraderMode", "OnFrontDisconnected", [&] {
        QString why = text ? QString::fromUtf8(text) : QString();
        // The reason text is taken from the callback text first, then the library's error text,
        // then the built-in text for the code.
        if (why.isEmpty() && reason != 0) {
            std::lock_guard l(apiMutex_);
            if (api_) why = QString::fromUtf8(api_->GetErrorText(reason));
            if (why.isEmpty()) why = QString::fromUtf8(kestrinDisconnectText(reason));
        }
        const QString number = QString::number(reason);
        const QString fromDict = pravex::GetTransInfo(number, i18n::kTransDict);
        // A dictionary entry for the reason number wins. If the lookup returns the number
        // unchanged, the text itself is translated instead.
        why = fromDict != number ? fromDict : pravex::GetTransInfo(why);
        {
            std::lock_guard l(infoMutex_);
            disconnectReason_ = why;
        }
        logsys::logLine(QStringLiteral("[交易]连接失败！原因：%1").arg(reason).toUtf8().constData(), 1);
        connected_ = false;
        loggedIn_ = false;
        if (ports_.host && ports_.host->IsLoginWindowOpen()) {
            // While the login window is open, only a nonzero reason is reported to it, and the
            // reconnect timer is not started.
            if (reason != 0) post(Window::Login, msg::TradeDisconnected, reason);
            return;
        }
        ui([this] {
            if (!ports_.host) return;
            ports_.host->SetLinkPicture(true, false);
            ports_.host->EnableReconnectTimer();
        });
    });
}

void CTraderMode::onLogin(const Answer& a) {
    // A refused login stores the translated error, clears both flags, reports -1 to the login
    // target and shows the text as a failed line.
    if (a.error() != 0) {
        const QString text = errorText(a);
        {
            std::lock_guard l(infoMutex_);
            info_.LastLoginError = text;
        }
        connected_ = false;
        loggedIn_ = false;
        post(Window::LoginTarget, msg::LoginResult, -1);
        showLine(Line::Answer, text, false);
        const bool relogin = !(ports_.host && ports_.host->IsLoginWindowOpen());
        if (relogin && isCredentialError(a.error())) {
            // Retrying with the same credentials cannot succeed and may lock
            // the account: stop the automatic retries and tell the user.
            post(Window::Main, msg::ReloginFailed, a.error());
            return;
        }
        // Other errors, or any error while the login window is open, keep the reconnect timer
        // running.
        ui([this] {
            if (ports_.host) ports_.host->EnableReconnectTimer();
        });
        return;
    }
    // An answer without a record applies nothing and leaves `loggedIn_` false.
    if (!a.record) return;
    const auto& r = *static_cast<const CClientLoginRspField*>(a.record);
    char loginKind = r.LoginKind;
    QString fundAccount;
    {
        std::lock_guard l(infoMutex_);
        // Only the first login sets the trade date; later logins keep it.
        if (info_.TradeDate == 0) info_.TradeDate = r.TradeDate;
        info_.SessionNo = QString::number(r.SessionNo);
        info_.LoginAccount = getField(r.LoginAccount);
        info_.ClientName = getField(r.ClientName);
        info_.FundAccount = getField(r.FundAccount);
        info_.Rights = getField(r.Rights);
        info_.NeedConfirmBill = r.NeedConfirmBill;
        info_.LoginActionValue = QString::number(r.LoginActionValue);
        info_.CounterVersion = getField(r.CounterVersion);
        // A zero login kind becomes empty text rather than a NUL character.
        info_.LoginKind = loginKind ? QString(QChar::fromLatin1(loginKind)) : QString();
        info_.LastLoginDate = r.LastLoginDate;
        info_.LastLoginTime = r.LastLoginTime;
        info_.LastLoginAddress = getField(r.LastLoginAddress);
        // Only the risk codes '1' and '2' are kept; any other value reads as no risk.
        info_.PasswordRisk = r.PasswordRisk == '1' || r.PasswordRisk == '2' ? QString(QChar::fromLatin1(r.PasswordRisk)) : QString();
        info_.LastLoginError.clear();
        fundAccount = info_.FundAccount;
    }
    if (store_) store_->SetFundAccount(fundAccount);
    // Pushes sent while the link was down are lost: read every order again.
    paging_.RestartOrderScan();
    // Login kind '2' stops here. The weak-password prompt is posted, and the session is not marked
    // logged in and no login result is reported.
    if (loginKind == '2') {
        post(Window::Login, msg::WeakPassword, 0);
        return;
    }
    loggedIn_ = true;
    post(Window::LoginTarget, msg::LoginResult, 0);
    ui([this] {
        if (ports_.host) ports_.host->StopSiteAttempts();
    });
}

void CTraderMode::CheckOptionExpiry(bool messageWindowBusy) {
    logsys::guarded("CTraderMode", "CheckOptionExpiry", [&] {
        // Runs at most once per process, and waits while the message window is busy.
        if (messageWindowBusy || expiryWarned_ || !store_) return;
        const int tradeDate = Info().TradeDate;
        const QDate today = QDate::fromString(QString::number(tradeDate), QStringLiteral("yyyyMMdd"));
        // The trade date is read as yyyyMMdd; a 0 or malformed date skips the check.
        if (!today.isValid()) return;
        for (const data::THoldRecord& h : store_->GetHoldList()) {
            // The code's length comes from `fieldLength`, so padding bytes after it are not part
            // of the lookup key.
            const auto contract = store_->GetFutuContract(QByteArray(h.ContractCode, qsizetype(fieldLength(h.ContractCode, sizeof h.ContractCode))));
            // A position whose contract is not (yet) known is skipped: the
            // warning must not depend on the order of the positions.
            if (!contract) continue;
            // Only positions with product kind '2' and a positive total are checked.
            if (h.ProductKind != '2' || h.TotalHold <= 0) continue;
            const QDate last = QDate::fromString(QString::number(contract->LastTradeDate), QStringLiteral("yyyyMMdd"));
            // Warns when the last trade date is at most three days away: three days warns, four
            // does not. An already past date gives a negative count and also warns.
            if (!last.isValid() || today.daysTo(last) > 3) continue;
            expiryWarned_ = true;
            if (ports_.prompt)
                ports_.prompt->MessageBox(pravex::GetTransInfo(QStringLiteral("存在三天内到期的期权持仓，存在被行权风险！")),
                                          pravex::GetTransInfo(QStringLiteral("提示")), PromptIcon::Warning);
            // Stops after the first match, so at most one box is shown.
            return;
        }
    });
}

}  // namespace pravex::session
