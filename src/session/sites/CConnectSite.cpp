/*
 * Connects to one configured login site and turns its answer into the trade and market-data fronts
 * that the host then connects to. ConnectSite and ConnectToSite pick the entry and branch by its
 * kind: an embedded site that the host starts itself, a login server reached through loginSvr_
 * with a scrambled request and answer, or a name server reached through vorn_, whose front lists
 * and site parameters are gathered and speed-probed. Handlers that run on the worker and
 * name-server threads share the site, account, password, front lists and values_ under mutex_,
 * while connecting_ marks an attempt in progress. Every successful path ends in ready(), and
 * failures reach the registered spi through OnSiteError. SetLoginAccount should come before
 * ConnectSite, because every path reads account_ and password_.
 */
#include "session/sites/CConnectSite.h"

#include <QStringList>
#include <cstring>

#include "base/Gbk.h"
#include "base/TextScrambler.h"
#include "config/LoadIniFile_Impl.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "session/SecureZero.h"
#include "session/sites/CUpdateSite.h"
#include "session/sites/FrontPin.h"
#include "session/sites/ProxyConversion.h"
#include "sitewire/LoginSvrWire.h"

namespace pravex::sites {

namespace {

constexpr const char* kClass = "CConnectSite";

// In this file level 1 is used for failures, 2 for progress and 3 for per-front detail.
void siteLog(const QString& text, int level) { logsys::logLine(text.toUtf8().constData(), level); }

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Values from the network go into ini files: no line breaks or other control
// characters that could start a new key.
QString iniSafe(QString text) {
    // Each C0 control character and DEL becomes a space, and then the ends are trimmed. For
    // example, "abc\r\nx=1" becomes "abc  x=1", so a value from the network can never start a new
    // ini line.
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
    return text.trimmed();
}

SiteFront frontFromRecord(const CFrontInfoField& r) { return siteFrontFromRecord(r); }

char flagChar(char c) { return c; }

}  // namespace

CConnectSite::CConnectSite(TLoadIniFile_Impl& config, ISiteHost& host, ConnectSiteOptions options)
    : config_(config), host_(host), options_(std::move(options)), loginSvr_(this), vorn_(options_.apiFactory) {
    // When the caller gives no prober, an ApiFrontProber on the same API factory does the speed
    // probes that GetFastFrontAddress relies on.
    if (!options_.prober) options_.prober = std::make_shared<ApiFrontProber>(options_.apiFactory);
    loginSvr_.SetTimeouts(options_.timeouts);
    // These lambdas capture this, which is why the destructor has to stop vorn_ before any member
    // is destroyed.
    vorn_.OnConnected = [this] { onVornConnected(); };
    vorn_.OnDisconnected = [this](int reason, const QString& text) { onVornDisconnected(reason, text); };
    vorn_.OnFront = [this](const CFrontInfoField* r, const TRspInfo* i, int id, bool last) { onVornFront(r, i, id, last); };
    vorn_.OnSiteParam = [this](const CSiteParamField* r, const TRspInfo* i, int id, bool last) {
        onVornParam(r, i, id, last);
    };
}

CConnectSite::~CConnectSite() {
    spi_ = nullptr;
    // The worker and the name-server thread call into this object: end both first.
    loginSvr_.Stop();
    vorn_.DisConnectVorn();
    // The lock is held during the wipe, so a concurrent SetLoginAccount or reader can never see a
    // half-wiped buffer.
    std::lock_guard lock(mutex_);
    session::secureZero(password_.data(), std::size_t(password_.size()));
}

void CConnectSite::RegisterSpi(IConnectSiteSpi* spi) { spi_ = spi; }

void CConnectSite::SetLoginAccount(const QString& account, const QString& password) {
    std::lock_guard lock(mutex_);
    account_ = account.trimmed();
    // The old GBK bytes are zeroed before the buffer is replaced, so the previous password is not
    // left in memory. Readers convert password_ back with fromGbk.
    session::secureZero(password_.data(), std::size_t(password_.size()));
    password_ = toGbk(password);
}

// Each accessor returns a copy taken under the lock, so callers on other threads get a consistent
// snapshot rather than a reference into changing state.
int CConnectSite::SiteIndex() const {
    std::lock_guard lock(mutex_);
    return siteIndex_;
}

TSiteEntry CConnectSite::Site() const {
    std::lock_guard lock(mutex_);
    return site_;
}

QString CConnectSite::SiteType() const {
    std::lock_guard lock(mutex_);
    return siteType_;
}

SiteConnectionValues CConnectSite::Values() const {
    std::lock_guard lock(mutex_);
    return values_;
}

std::vector<CFrontInfoField> CConnectSite::TradeFronts() const {
    std::lock_guard lock(mutex_);
    return tradeFronts_;
}

std::vector<CFrontInfoField> CConnectSite::MdFronts() const {
    std::lock_guard lock(mutex_);
    return mdFronts_;
}

std::vector<CFrontInfoField> CConnectSite::UpgradeFronts() const {
    std::lock_guard lock(mutex_);
    return upgradeFronts_;
}

void CConnectSite::ConnectSite(int index) {
    logsys::guarded(kClass, "ConnectSite", [&] {
        // With no configured sites, the call does nothing. Any index is accepted here and
        // range-checked in ConnectToSite.
        if (config_.LoginServers.empty()) return;
        {
            std::lock_guard lock(mutex_);
            siteIndex_ = index;
        }
        ConnectToSite();
    });
}

void CConnectSite::ConnectToSite() {
    logsys::guarded(kClass, "ConnectToSite", [&] {
        if (config_.LoginServers.empty()) return;
        // connecting_ stays true until a failure path or ready() clears it. ReConnectSite does
        // nothing while it is set, and onVornDisconnected uses it to tell a failed attempt from a
        // normal close.
        connecting_ = true;
        TSiteEntry entry;
        {
            std::lock_guard lock(mutex_);
            // An out-of-range index falls back to the first site. With three sites, for example,
            // index 5 or -1 becomes 0, and siteIndex_ is rewritten, so SiteIndex() then reports 0.
            if (siteIndex_ < 0 || siteIndex_ >= int(config_.LoginServers.size())) siteIndex_ = 0;
            site_ = config_.LoginServers[std::size_t(siteIndex_)];
            // A copy is taken so that the rest of the method can use the entry without holding
            // mutex_ during network calls.
            entry = site_;
        }
        host_.ClearContinuation();
        const QString name = siteName(entry);
        // The answer line is translated as a whole, which a text built around
        // the site's name never matches: with a translation active it is put
        // together from the translated part and the name in that language.
        const bool translated = i18n::Translator::current().active();
        host_.ShowReturnMsg(GetTransInfo(u("正在连接服务器：[")) + (translated ? SelectCaptionByLanguage(name) : name) + u("]..."),
                            true);
        siteLog(u("正在连接服务器：[") + name + u("]类型：[") + siteKind(entry) + u("]..."), 2);
        // The embedded check comes first, then the name-server kind. Any other kind is handled as
        // a login server.
        if (isEmbeddedSite(entry))
            connectEmbedded();
        else if (siteKind(entry) == QLatin1String(kSiteKindNameServer))
            connectNameServer(entry);
        else
            connectLoginServer(entry);
    });
}

void CConnectSite::connectLoginServer(const TSiteEntry& entry) {
    // The previous exchange is ended and the host's session APIs are released before the new
    // address is set.
    loginSvr_.DisConnectLoginSvr();
    host_.ReleaseSessionApis();
    {
        std::lock_guard lock(mutex_);
        siteType_ = QString::fromLatin1(kSiteKindLoginServer);
    }
    loginSvr_.SetServer(siteAddress(entry), entry.Port);
    net::ProxySettings proxy = toNetProxy(config_.Proxy);
    loginSvr_.SetProxy(proxy);
    // The local proxy copy is wiped as soon as it has been handed to the link.
    wipe(proxy);
    if (!loginSvr_.ConnectLoginSvr()) {
        // The previous exchange could not be ended; the caller hears of it.
        connecting_ = false;
        siteError(u("[LoginSvr]连接失败！原因：上一次连接尚未结束"));
    }
}

void CConnectSite::connectNameServer(const TSiteEntry& entry) {
    // The lists and counters are reset so that fronts or a failure from an earlier site cannot mix
    // into this attempt.
    host_.ReleaseSessionApis();
    {
        std::lock_guard lock(mutex_);
        tradeFronts_.clear();
        mdFronts_.clear();
        siteParams_.clear();
        upgradeFronts_.clear();
        completedLists_ = 0;
        vornFailed_ = false;
        siteType_ = QString::fromLatin1(kSiteKindNameServer);
    }
    vorn_.DisConnectVorn();
    vorn_.SetAddress(siteAddress(entry) + QLatin1Char(':') + QString::number(entry.Port));
    TProxyInfo proxy = toProxyInfo(config_.Proxy);
    const bool started = vorn_.ConnectVorn(proxy);
    wipe(proxy);
    if (!started) {
        connecting_ = false;
        siteError(u("[Vorn]连接失败！原因：") + u("无法创建连接"));
    }
}

void CConnectSite::connectEmbedded() {
    host_.ReleaseSessionApis();
    // The embedded site is handled entirely within this call: no network callback follows, and the
    // method ends directly in ready().
    std::optional<SiteConnectionValues> v = host_.StartEmbeddedSite();
    if (!v) {
        connecting_ = false;
        siteError(u("本地模拟站点无法启动"));
        return;
    }
    QString account, password;
    {
        std::lock_guard lock(mutex_);
        siteType_ = QString::fromLatin1(kSiteKindLoginServer);
        // The values are labelled as a login-server site, so later code treats them like a
        // login-server answer.
        v->SiteType = siteType_;
        v->SiteName = siteName(site_);
        values_ = *v;
        account = account_;
        password = fromGbk(password_);
    }
    host_.StoreLoginParams(account, password, v->SiteName);
    // Values() takes the lock itself, so it is called only after the locked block above has ended.
    host_.InitSafeLevelInfo(Values());
    // An upgrade is started only before login, and only when the embedded values name an upgrade
    // host.
    if (!v->Upgrade.Host.isEmpty() && !host_.LoggedIn()) host_.StartUpgrade(v->Upgrade, account);
    ready();
}

void CConnectSite::DisConnectSite() {
    logsys::guarded(kClass, "DisConnectSite", [&] {
        loginSvr_.DisConnectLoginSvr();
        vorn_.DisConnectVorn();
    });
}

void CConnectSite::ReConnectSite() {
    logsys::guarded(kClass, "ReConnectSite", [&] {
        // The method acts only when the user is logged in and no attempt is running. If the trade
        // link is down, the whole site is contacted again for fresh fronts. If only market data is
        // down, the stored values are reused up to kMdReconnectLimit times before falling back to
        // a full site connect. With a limit of 3, for example, calls one to three reconnect the
        // fronts, the fourth reconnects the site, and the count starts again.
        if (!host_.LoggedIn() || connecting_) return;
        if (!host_.TradeConnected()) {
            host_.ShowLinkState(false, false);
            siteLog(u("[站点]重连  ReConnectSite"), 2);
            ConnectToSite();
            reconnectCount_ = 0;
            return;
        }
        if (host_.MdConnected()) return;
        if (reconnectCount_ < kMdReconnectLimit) {
            host_.ShowLinkState(true, false);
            siteLog(u("[接入]重连  ReConnectSite"), 2);
            ConnectTradeAndMd();
            ++reconnectCount_;
        } else {
            ConnectToSite();
            reconnectCount_ = 0;
        }
    });
}

void CConnectSite::IsChangeSite() {
    logsys::guarded(kClass, "IsChangeSite", [&] {
        // Both links are closed, and nothing new is connected here.
        DisConnectSite();
        host_.ShowReturnMsg(u("切换服务器完成！"), true);
    });
}

void CConnectSite::ConnectTradeAndMd() {
    logsys::guarded(kClass, "ConnectTradeAndMd", [&] { host_.ConnectTradeAndMd(Values()); });
}

void CConnectSite::siteError(const QString& text) {
    // Every site error is reported with code -1.
    if (IConnectSiteSpi* s = spi()) s->OnSiteError(-1, text);
}

void CConnectSite::ready() {
    // During a reconnect the host connects trade and market data straight from the new values.
    // Before login, the spi is told the site is ready instead.
    connecting_ = false;
    if (host_.LoggedIn())
        host_.ConnectTradeAndMd(Values());
    else if (IConnectSiteSpi* s = spi())
        s->OnSiteReady();
}

// ---------------------------------------------------------------- login server

void CConnectSite::OnLoginSvrConnect() {
    siteLog(u("[LoginSvr]连接成功"), 2);
    if (IConnectSiteSpi* s = spi()) s->OnSiteConnected();
    // The host's stored comm key is used first; only when it is empty is the key read again.
    QString key = host_.CommKey();
    if (key.isEmpty()) {
        siteLog(u("[FsCommKey]为空重新获取"), 2);
        key = host_.ReadCommKey();
    }
    QString account;
    {
        std::lock_guard lock(mutex_);
        account = account_;
    }
    QByteArray request = buildLoginSvrRequestText(key, account, host_.ClientVersion());
    const QByteArray scrambled = TextScrambler().encodeBytes(request);
    // The plain request is zeroed once it has been scrambled, so only the scrambled bytes are kept
    // and sent.
    session::secureZero(request.data(), std::size_t(request.size()));
    loginSvr_.SynQryLoginSvrInfo(scrambled);
}

void CConnectSite::OnLoginSvrDisconnect(int code) {
    logsys::guarded(kClass, "OnLoginSvrDisconnect", [&] {
        connecting_ = false;
        siteLog(u("[LoginSvr]连接断开 ") + QString::number(code), 2);
        if (IConnectSiteSpi* s = spi()) s->OnSiteDisconnected(code);
    });
}

void CConnectSite::OnLoginSvrReceived(const QByteArray& text) {
    logsys::guarded(kClass, "OnLoginSvrReceived", [&] {
        // Validation can reject the answer through the front pin or a refusal. SaveRecvInfo then
        // parses the same text again, and ready() follows only for an accepted site answer.
        if (!validateRecv(text)) return;
        SaveRecvInfo(text);
        ready();
    });
}

bool CConnectSite::validateRecv(const QByteArray& text) {
    return logsys::guarded(kClass, "validateRecv", [&] {
        // The answer is unscrambled, converted from GBK and parsed into one of three outcomes: a
        // site, invalid, or a refusal.
        const LoginSvrAnswer a = parseLoginSvrAnswer(fromGbk(TextScrambler().decodeBytes(text)));
        // Even a well-formed site answer must still pass the stored front-pin check.
        if (a.kind == LoginSvrAnswer::Site) return keepsFrontPin(a.site);
        connecting_ = false;
        if (a.kind == LoginSvrAnswer::Invalid) {
            siteLog(u("[LoginSvr]应答无效：") + a.problem, 1);
            siteError(u("[LoginSvr]站点应答格式错误，请选择其他站点尝试登陆！"));
            return false;
        }
        siteLog(u("[LoginSvr]站点拒绝登录：") + a.refusal.Message, 1);
        storeRefusal(a.refusal, siteAddress(Site()));
        // The spi hears 1 when the refusal offers an upgrade and 0 otherwise, together with the
        // site's message.
        if (IConnectSiteSpi* s = spi()) s->OnVersionCheck(a.refusal.UpgradeOffered ? 1 : 0, a.refusal.Message);
        return false;
    });
}

// The first accepted answer records its trade-channel security in the client ini under a key for
// this site. Later answers are compared with that record, and weakerThanPin returns an empty
// string when the offer is acceptable or the reason it is not. An offer with an empty mode is
// never recorded, so such a site stays unpinned.
bool CConnectSite::keepsFrontPin(const LoginSvrSiteInfo& site) {
    const QString section = QString::fromLatin1(kFrontPinSection);
    const QString key = frontPinKey(Site());
    const FrontSecurity offered = frontSecurity(site.Trade);
    if (const auto pin = parseFrontPin(config_.ReadClientString(section, key, QString()))) {
        const QString why = weakerThanPin(*pin, offered);
        if (why.isEmpty()) return true;
        connecting_ = false;
        siteLog(u("[LoginSvr]站点应答降低交易通道安全设置，已拒绝：") + why, 1);
        siteError(u("[LoginSvr]站点应答要求降低交易通道的安全设置（") + why + u("），已拒绝连接，请联系期货公司！"));
        return false;
    }
    if (!offered.mode.isEmpty()) config_.WriteClientString(section, key, formatFrontPin(offered));
    return true;
}

void CConnectSite::storeRefusal(const LoginSvrRefusal& r, const QString& siteAddress) {
    if (!r.UpgradeOffered) return;
    const QString type = iniSafe(r.DownloadType);
    const QString url = iniSafe(type == QLatin1String("3") ? siteAddress + QLatin1Char(' ') + r.DownloadAddress
                                                           : r.DownloadAddress);
    config_.DownloadType = type;
    config_.URL = url;
    const QString section = u("在线升级");
    // The values go both into the in-memory config and into the client ini, so they outlive this
    // session.
    config_.WriteClientString(section, QStringLiteral("DownloadType"), type);
    config_.WriteClientString(section, QStringLiteral("URL"), url);
}

void CConnectSite::SaveRecvInfo(const QByteArray& text) {
    logsys::guarded(kClass, "SaveRecvInfo", [&] {
        // The text is parsed again rather than reusing validateRecv's result. Only site answers
        // are stored.
        const LoginSvrAnswer a = parseLoginSvrAnswer(fromGbk(TextScrambler().decodeBytes(text)));
        if (a.kind != LoginSvrAnswer::Site) return;
        const LoginSvrSiteInfo& s = a.site;
        QString account, password, name, address;
        {
            std::lock_guard lock(mutex_);
            account = account_;
            password = fromGbk(password_);
            name = siteName(site_);
            address = siteAddress(site_);
            // values_ is rebuilt from scratch, so nothing from a previous site survives into the
            // new values.
            values_ = SiteConnectionValues{};
            values_.SiteType = siteType_;
            values_.SiteName = name;
            values_.Trade = s.Trade;
            values_.Md = s.Md;
            values_.Options = s;
        }
        host_.StoreLoginParams(account, password, name);
        config_.AutoLogin = s.AutoLogin;
        // Every text that came from the network passes through iniSafe before it reaches the
        // config. The two flags are copied as they are.
        config_.QueryType = iniSafe(s.QueryType);
        config_.CommFiled = iniSafe(s.CommFiled);
        config_.MoveHint = iniSafe(s.MoveHint);
        config_.DownloadType = iniSafe(s.DownloadType);
        config_.URL = iniSafe(s.DownloadType == QLatin1String("3") ? address + QLatin1Char(' ') + s.DownloadAddress
                                                                   : s.DownloadAddress);
        config_.UseConfirmCode = s.UseConfirmCode;
        config_.ConfirmCodeType = iniSafe(s.ConfirmCodeType);
        siteLog(u("[LoginSvr][登录交易接入]") + s.Trade.Address() + u(" [登录行情接入]") + s.Md.Address(), 2);
        // InitSafeLevelInfo receives a fresh locked snapshot, taken after values_ has been fully
        // written.
        host_.InitSafeLevelInfo(Values());
    });
}

// ---------------------------------------------------------------- name server

void CConnectSite::onVornConnected() {
    siteLog(u("[Vorn]连接成功"), 2);
    if (IConnectSiteSpi* s = spi()) s->OnSiteConnected();
    QString account;
    {
        std::lock_guard lock(mutex_);
        const QString info = vorn_.ClientInfo();
        // The client info is split at the first ';'. For example, "a;b;c" gives "a" and "b;c".
        values_.ClientInfo1 = info.section(QLatin1Char(';'), 0, 0);
        values_.ClientInfo2 = info.section(QLatin1Char(';'), 1);
        // The counter is reset here as well, because every new connection queries the lists again.
        completedLists_ = 0;
        account = account_;
    }
    // The name server knows the account only; no password goes there.
    if (IKestrinTraderApi* api = vorn_.GetApi()) {
        if (CKestrinLoginParams* p = api->GetLoginParams()) {
            setField(p->FundAccount, account);
            setField(p->LoginAccount, account);
        }
    }
    // Upgrade fronts are asked for only before login. Site parameters, trade fronts and
    // market-data fronts are always requested.
    if (!host_.LoggedIn()) vorn_.QryFront(account, '3');
    vorn_.QrySiteParam(account);
    vorn_.QryFront(account, '0');
    vorn_.QryFront(account, '1');
}

void CConnectSite::onVornDisconnected(int reason, const QString& text) {
    // When no text is given, the API's error text for the reason code is used instead.
    const QString why = text.isEmpty() && vorn_.GetApi() ? QString::fromUtf8(vorn_.GetApi()->GetErrorText(reason)) : text;
    // After the answer has been taken a closed name-server link is no error.
    if (!connecting_.exchange(false)) {
        siteLog(u("[Vorn]连接断开：") + why, 2);
        return;
    }
    siteError(u("[Vorn]连接失败！原因：") + why);
}

void CConnectSite::onVornFront(const CFrontInfoField* record, const TRspInfo* info, int requestId, bool isLast) {
    // A failed upgrade-front request is only logged. Any other failure sets vornFailed_ and ends
    // the attempt, and only the first failure in an attempt reaches the spi.
    if (info && info->ErrorID != 0) {
        const QString text = getField(info->ErrorMsg);
        siteLog(u("[Vorn]获得站点信息失败：") + text, 1);
        if (requestId == kUpgradeFrontRequest) return;
        bool first = false;
        {
            std::lock_guard lock(mutex_);
            first = !vornFailed_;
            vornFailed_ = true;
        }
        connecting_ = false;
        if (first) siteError(u("[Vorn]获得站点信息失败：") + text);
        return;
    }
    if (record) {
        const SiteFront f = frontFromRecord(*record);
        std::lock_guard lock(mutex_);
        switch (record->FrontKind) {
            case '0': {
                siteLog(u("[Vorn][交易接入全部]") + f.Address(), 3);
                const QString secure = siteSecureChannel(site_);
                // Only trade fronts are filtered. An empty secure-channel setting accepts every
                // trade front; otherwise only fronts with a matching GmKind are kept. Market-data
                // and upgrade fronts are kept as they come.
                if (secure.isEmpty() || secure == f.GmKind) {
                    tradeFronts_.push_back(*record);
                    siteLog(u("[Vorn][交易接入]") + f.Address() + u(" 运营商:") + f.NetOperator + u(" 国密:") + f.GmKind +
                                u(" sks:") + f.CertStore,
                            2);
                }
                break;
            }
            case '1':
                mdFronts_.push_back(*record);
                siteLog(u("[Vorn][行情接入]") + f.Address() + u(" 运营商") + f.NetOperator, 2);
                break;
            case '3':
                upgradeFronts_.push_back(*record);
                siteLog(u("[Vorn][升级接入]") + f.Address(), 2);
                break;
            default:
                siteLog(u("[Vorn]未知接入类型：") + f.Address(), 3);
        }
    }
    // A list is finished only at its last record. The upgrade-front request then picks an upgrade
    // front, and only lists with request id 0 are counted. The second counted list, with no
    // failure, completes the name-server step: for example, trade last gives 1 and market-data
    // last gives 2, which calls finishVorn.
    if (!isLast) return;
    if (requestId == kUpgradeFrontRequest) return pickUpgradeFront();
    if (requestId != 0) return;
    bool complete = false;
    {
        std::lock_guard lock(mutex_);
        complete = ++completedLists_ == 2 && !vornFailed_;
    }
    if (complete) finishVorn();
}

void CConnectSite::onVornParam(const CSiteParamField* record, const TRspInfo* info, int, bool) {
    // A failed parameter query is only logged and does not end the attempt. The records collect
    // here, and DealVornInfo uses only the first one.
    if (info && info->ErrorID != 0) {
        siteLog(u("[Vorn]获得站点参数失败：") + getField(info->ErrorMsg), 2);
        return;
    }
    if (!record) return;
    std::lock_guard lock(mutex_);
    siteParams_.push_back(*record);
}

void CConnectSite::pickUpgradeFront() {
    const int i = GetFastFrontAddress('3');
    if (i < 0) return;  // no upgrade front answered: nothing to do
    SiteFront f;
    QString account;
    {
        std::lock_guard lock(mutex_);
        // The index is checked again under the lock, because the probe ran without it.
        if (i >= int(upgradeFronts_.size())) return;
        f = frontFromRecord(upgradeFronts_[std::size_t(i)]);
        account = account_;
    }
    siteLog(u("[Vorn][登录升级接入]") + f.Address(), 2);
    host_.StartUpgrade(f, account);
}

void CConnectSite::finishVorn() {
    if (DealVornInfo()) {
        host_.InitSafeLevelInfo(Values());
        ready();
        return;
    }
    connecting_ = false;
    // A failed reconnect after login raises no site error; only a failure before login is
    // reported.
    if (!host_.LoggedIn()) siteError(u("交易或行情站点全部测速失败，请选择其他站点尝试登陆！"));
}

int CConnectSite::GetFastFrontAddress(char kind) {
    // One probe per front is built under the lock from its address and network operator, and then
    // the probes run without the lock. The result is chooseFastestFront's index, which uses
    // MyOperator, into the list as it was when probed. Kind '4' probes the configured upgrade
    // addresses instead of a stored list. An unknown kind or an empty list gives -1.
    return logsys::guarded(kClass, "GetFastFrontAddress", [&]() -> int {
        std::vector<CProbeField> probes;
        if (kind == '4') {
            probes = upgradeAddressProbes(config_.UpgradeAddress);
        } else {
            std::lock_guard lock(mutex_);
            const std::vector<CFrontInfoField>* list =
                kind == '0' ? &tradeFronts_ : kind == '1' ? &mdFronts_ : kind == '3' ? &upgradeFronts_ : nullptr;
            if (!list) return -1;
            for (const CFrontInfoField& r : *list) probes.push_back(makeProbe(getField(r.Address), getField(r.NetOperator)));
        }
        if (probes.empty()) return -1;
        options_.prober->Probe(probes, options_.probeTimeoutMs);
        return chooseFastestFront(probes, kind, config_.MyOperator);
    });
}

bool CConnectSite::DealVornInfo() {
    return logsys::guarded(kClass, "DealVornInfo", [&]() -> bool {
        QString account, password, name, secure;
        bool tradeEmpty = false, mdEmpty = false, mdProbe = false;
        {
            std::lock_guard lock(mutex_);
            account = account_;
            password = fromGbk(password_);
            name = siteName(site_);
            secure = siteSecureChannel(site_);
            tradeEmpty = tradeFronts_.empty();
            mdEmpty = mdFronts_.empty();
            // Market-data fronts are probed only when the first one's CertStore holds fewer than 2
            // characters; otherwise the first market-data front is used as it is.
            mdProbe = !mdEmpty && fieldLength(mdFronts_[0].CertStore, sizeof mdFronts_[0].CertStore) < 2;
        }
        host_.StoreLoginParams(account, password, name);
        // With a secure channel set, the first kept trade front is taken without probing. For
        // example, with no secure channel and three fronts, the probe picks the index, say 2; with
        // a secure channel it is 0.
        const int t = tradeEmpty ? -1 : !secure.isEmpty() ? 0 : GetFastFrontAddress('0');
        if (t < 0) {
            siteLog(u("[交易测速全部失败]"), 1);
            return false;
        }
        const int m = mdEmpty ? -1 : mdProbe ? GetFastFrontAddress('1') : 0;
        if (m < 0) {
            siteLog(u("[行情测速全部失败]"), 1);
            return false;
        }
        QString minVersion;
        {
            std::lock_guard lock(mutex_);
            SiteConnectionValues& v = values_;
            v.SiteType = siteType_;
            v.SiteName = name;
            v.Trade = frontFromRecord(tradeFronts_[std::size_t(t)]);
            v.Md = frontFromRecord(mdFronts_[std::size_t(m)]);
            // The name server sends no login-server option block, so fixed defaults are filled in,
            // and the first site-parameter record then overrides some of them.
            v.Options = LoginSvrSiteInfo{};
            v.Options.ReverseAllowed = true;
            v.Options.HasDormantTexts = true;
            v.Options.DormantText1 = u("账户已休眠,请与期货公司联系规范客户资料和办理激活手续,激活后的第二个交易日可正常交易");
            v.Options.DormantText2 = u("账户已休眠,请与期货公司联系规范客户资料");
            v.Options.Option25 = QStringLiteral("0;0;;");
            v.Options.Option26 = QStringLiteral("0");
            v.Options.Option27 = QStringLiteral("15");
            if (!siteParams_.empty()) {
                const CSiteParamField& p = siteParams_.front();
                v.ParkedOrderChannel = flagChar(p.ParkedOrderChannel);
                v.Notice = getField(p.Notice);
                v.Options.ProxyClientAllowed = p.ProxyAllowed == '1';
                v.DisplayOption1 = p.DisplayOption1;
                v.DisplayOption2 = p.DisplayOption2;
                v.Options.UnifiedAuth = p.UnifiedAuth == '1';
                // An UpgradeMode of 0 gives an empty text; any other character becomes a
                // one-character string.
                v.Options.VersionInfo = p.UpgradeMode ? QString(QLatin1Char(p.UpgradeMode)) : QString();
                v.UpgradeMode = v.Options.VersionInfo;
                v.MinClientVersion = getField(p.MinClientVersion);
                v.SiteParamOption = p.Option;
                v.Options.RiskRatio = p.RiskRatioFlag == '1';
                minVersion = v.MinClientVersion;
            }
            siteLog(u("[Vorn][登录交易接入]") + v.Trade.Address(), 2);
            siteLog(u("[Vorn][登录行情接入]") + v.Md.Address(), 2);
        }
        // A minimum version that compareDottedVersions ranks above the client's version is
        // reported with code 0. The method still returns true, so the connection goes ahead.
        if (!minVersion.isEmpty() && compareDottedVersions(minVersion, host_.ClientVersion()) > 0)
            if (IConnectSiteSpi* s = spi()) s->OnVersionCheck(0, minVersion);
        return true;
    });
}

}  // namespace pravex::sites
