/*
 * Runs the extra trader connections beside the user's own session. Each CObjMode owns one
 * reference-counted API instance: it fills the login parameters, registers itself as the callback,
 * starts the connect, and logs in once the front connects (except in the certificate role).
 * Answers and pushes are filtered by slot and handed to the plug-ins through the optional ports.
 * ProxyClientConnections keeps one CObjMode per account in a map, and CConditionChannel keeps a
 * single one. The instance pointer is guarded by apiMutex_ and the password by mutex_; holdApi
 * adds a reference so callers can use the instance outside the lock.
 */
#include "session/sites/CObjMode.h"

#include <algorithm>
#include <cstring>

#include "base/Gbk.h"
#include "base/TextScrambler.h"
#include "logsys/AppLog.h"
#include "session/RequestHead.h"
#include "session/SecureZero.h"
#include "vendor/FunctionIds.h"
#include "vendor/FunctionTable.h"
#include "vendor/PasswordEncoding.h"
#include "vendor/records/Login.h"

namespace pravex::sites {

namespace {

// Passes the text to the log as UTF-8; callers use level 1 for failures and 2 for the condition
// channel's success line.
void objLog(const QString& text, int level) { logsys::logLine(text.toUtf8().constData(), level); }

// The certificate role logs under its own class name, so its lines can be told apart from the
// other roles.
const char* className(CObjMode::Role role) { return role == CObjMode::Role::Certificate ? "CGmMode" : "CObjMode"; }

// Answers a proxy-client connection only passes on to the plug-ins, with the
// function id and size of the function table, as the trading session does.
constexpr int kForwardSlots[] = {17, 44, 46, 50, 55, 56, 62, 63, 88, 90, 91, 92, 95,
                                 96, 97, 98, 108, 112, 140, 141, 142, 143, 144, 145, 146, 147};

// The forwarded bytes: the record, zero-padded to what the plug-ins take.
QByteArray pluginBytes(const TraderFunctionInfo& fi, const void* record, int size) {
    // The buffer starts zero-filled at the full plug-in size, so copyPluginRecord only writes what
    // it copies and the tail stays zero.
    QByteArray bytes(size, '\0');
    copyPluginRecord(fi, record, bytes.data(), std::size_t(size));
    return bytes;
}

// onPush drops a push from any slot not in this list.
constexpr int kPushSlots[] = {159, 160, 178, 181, 182};

// A connection's library log folder below the program home; none without a home.
QString logDirOf(const QString& root, const QString& account) {
    // For example, root "/home/p" and account "A1" give "/home/p/A1/Log/"; an empty root gives an
    // empty folder.
    return root.isEmpty() ? QString() : root + QLatin1Char('/') + account + QStringLiteral("/Log/");
}

// The condition channel's subscription, answered in slot 149.
constexpr int kConditionSubscribe = FunctionId::FuncReserved149;

}  // namespace

// Two checks must both pass: the slot is in kForwardSlots and the function table has an entry for
// it. Otherwise onAnswer drops the answer.
std::optional<ForwardEntry> objForwardEntry(int slot) {
    if (std::find(std::begin(kForwardSlots), std::end(kForwardSlots), slot) == std::end(kForwardSlots))
        return std::nullopt;
    const TraderFunctionInfo* fi = findTraderFunctionBySlot(slot);
    if (!fi) return std::nullopt;
    return ForwardEntry{fi->pluginFunctionId, int(fi->pluginRecordSize)};
}

// The plain password is held until wipePassword; fillPassword encodes it each time it is needed.
CObjMode::CObjMode(Role role, QString account, QByteArray password, ObjModePorts ports)
    : role_(role), account_(std::move(account)), password_(std::move(password)), ports_(std::move(ports)) {}

// The encoded form is kept as given and copied verbatim into every login field.
CObjMode::CObjMode(Role role, QString account, const EncodedPassword& encoded, ObjModePorts ports)
    : role_(role), account_(std::move(account)), encoded_(encoded), ports_(std::move(ports)) {}

CObjMode::~CObjMode() { ReleaseConnection(); }

// True until ReleaseConnection wipes both forms.
bool CObjMode::HoldsPassword() const {
    std::lock_guard lock(mutex_);
    return !password_.isEmpty() || encoded_.has_value();
}

// The bytes are zeroed before the containers are cleared, so the released memory does not keep
// them; HoldsPassword is false afterwards.
void CObjMode::wipePassword() {
    std::lock_guard lock(mutex_);
    session::secureZero(password_.data(), std::size_t(password_.size()));
    password_.clear();
    if (encoded_) session::secureZero(encoded_->data(), encoded_->size());
    encoded_.reset();
}

// The encoded form wins when both are held. The lock keeps a concurrent wipe from zeroing the
// source halfway through the copy.
void CObjMode::fillPassword(char (&field)[kEncodedPasswordSize]) const {
    std::lock_guard lock(mutex_);
    if (encoded_)
        std::memcpy(field, encoded_->data(), kEncodedPasswordSize);
    else
        encodePasswordInto(field, password_);
}

// The reference is added under apiMutex_, so a concurrent DisConnectTrade that releases api_
// cannot free the instance while the caller uses it. Every caller must call Release.
IKestrinTraderApi* CObjMode::holdApi() const {
    std::lock_guard lock(apiMutex_);
    if (api_) api_->AddRef();
    return api_;
}

bool CObjMode::HasApi() const {
    std::lock_guard lock(apiMutex_);
    return api_ != nullptr;
}

// Gives -1000 only when there is no instance; the login check is left to ProxyClientConnections
// and CConditionChannel.
int CObjMode::SendFuncRequest(int functionId, const void* data, int requestId, int length) {
    IKestrinTraderApi* api = holdApi();
    if (!api) return -1000;
    // The request head carries this connection's own client.
    const int rc = session::SendWithHead(*api, functionId, data, length, requestId);
    api->Release();
    return rc;
}

// Acts only while connected. The callback is unregistered first, so the Disconnect below raises no
// OnFrontDisconnected, which means no failure line and no reconnect timer. api_ stays set until
// DisConnectTrade.
void CObjMode::DisconnectLink() {
    if (!connected_) return;
    if (IKestrinTraderApi* api = holdApi()) {
        // A close on purpose: no failure line, no reconnect.
        api->RegisterSpi(nullptr);
        connected_ = false;
        loggedIn_ = false;
        api->Disconnect(0);
        api->Release();
    }
}

// The order is: drop any previous instance, create a new one, register the front and the callback,
// fill the login parameters, store the instance, then Init. False when there is no factory, the
// factory yields null, or Init returns nonzero.
bool CObjMode::Connect(const QString& logDir, const QString& front, const TProxyInfo& proxy,
                       const CSafeLevelInfo& safeLevel) {
    return logsys::guarded(className(role_), "ConnectObj", [&] {
        DisConnectTrade();
        IKestrinTraderApi* api = ports_.createApi ? ports_.createApi(logDir) : nullptr;
        if (!api) return false;
        // The front string goes to the API GBK-encoded.
        api->RegisterFront(toGbk(front).constData(), 0);
        api->RegisterSpi(this);
        if (CKestrinLoginParams* p = api->GetLoginParams()) {
            setField(p->FundAccount, account_);
            setField(p->LoginAccount, account_);
            fillPassword(p->Password);
            p->EntrustWay = '7';
        }
        {
            // api_ takes its own reference; the caller's reference is released once Init returns,
            // so the stored one keeps the instance alive.
            std::lock_guard lock(apiMutex_);
            api_ = api;
            api->AddRef();
        }
        // Outside the lock: a library may report a failed connect from Init.
        const int rc = api->Init(&proxy, &safeLevel);
        api->Release();
        return rc == 0;
    });
}

// The flags are cleared first, so LoggedIn turns false before the instance goes. The pointer is
// swapped out under the lock and released outside it, and the callback is cleared so no later
// callback reaches this object.
void CObjMode::DisConnectTrade() {
    connected_ = false;
    loggedIn_ = false;
    IKestrinTraderApi* api = nullptr;
    {
        std::lock_guard lock(apiMutex_);
        api = api_;
        api_ = nullptr;
    }
    if (!api) return;
    api->RegisterSpi(nullptr);
    api->Release();
}

// Runs from the destructor too; the connection is dropped before the password is wiped.
void CObjMode::ReleaseConnection() {
    DisConnectTrade();
    wipePassword();
}

// The request is zeroed before filling and after sending, so the password bytes do not linger on
// the stack. Gives -1 when there is no instance.
int CObjMode::loginAfterTest() {
    IKestrinTraderApi* api = holdApi();
    if (!api) return -1;
    CClientLoginReqField req;
    std::memset(&req, 0, sizeof req);
    req.EntrustWay = '7';
    req.PasswordKind = '2';
    req.AccountKind = '1';
    setField(req.Account, account_);
    fillPassword(req.Password);
    const int rc = api->ReqFuncClientLogin(&req, 0);
    session::secureZero(&req, sizeof req);
    api->Release();
    return rc;
}

// Only the condition role resets failCount_ here, so its limit counts failures since its last
// successful connect.
void CObjMode::OnFrontConnected() {
    logsys::guarded(className(role_), "OnFrontConnected", [&] {
        connected_ = true;
        if (role_ == Role::Condition) {
            failCount_ = 0;
            objLog(account_ + QStringLiteral("指令中台连接成功:"), 2);
        }
        if (role_ != Role::Certificate) loginAfterTest();
    });
}

// Both flags are cleared for every role before the role-specific handling.
void CObjMode::OnFrontDisconnected(int, const char*) {
    logsys::guarded(className(role_), "OnFrontDisconnected", [&] {
        connected_ = false;
        loggedIn_ = false;
        switch (role_) {
            case Role::ProxyClient:
                objLog(account_ + QStringLiteral("obj连接失败!!!!:"), 1);
                if (ports_.enableReconnectTimer) ports_.enableReconnectTimer();
                break;
            case Role::Condition:
                // Trace: the sixth failure in a row makes the count 6, which resets it to 0 and
                // returns with no log and no timer. The seventh counts as 1 and enables the timer
                // again.
                if (++failCount_ > 5) {
                    failCount_ = 0;
                    return;
                }
                objLog(account_ + QStringLiteral("指令中台连接失败:"), 1);
                if (ports_.enableReconnectTimer) ports_.enableReconnectTimer();
                break;
            case Role::Certificate:
                objLog(QStringLiteral("国密连接失败！"), 1);
                break;
        }
    });
}

// Slot 19 carries the login result for every role. Slot 149 is the condition subscription's
// answer. The certificate role stops there; every other slot goes through the forwarding rules.
void CObjMode::onAnswer(int slot, const void* record, const TRspInfo* info, int requestId, bool isLast) {
    logsys::guarded(className(role_), "OnRspFunc", [&] {
        // A null info counts as accepted.
        const bool refused = info && info->ErrorID != 0;
        const QString text = info ? getField(info->ErrorMsg) : QString();
        if (slot == 19) {
            loggedIn_ = !refused;
            if (refused) {
                objLog(account_ + QStringLiteral("登录失败:") + text, 1);
            } else if (role_ == Role::Condition) {
                // The server takes requests from a logged-in session only:
                // the channel subscribes once its login is accepted.
                if (IKestrinTraderApi* api = holdApi()) {
                    // The subscription is sent with an all-zero request, and its send result is
                    // not checked.
                    CKestrinEmptyReqField empty;
                    std::memset(&empty, 0, sizeof empty);
                    session::SendWithHead(*api, kConditionSubscribe, &empty, int(sizeof empty), 0);
                    api->Release();
                }
            }
            return;
        }
        if (slot == 149) {
            if (role_ == Role::Condition && refused) objLog(account_ + QStringLiteral("指令中台登录失败:") + text, 1);
            return;
        }
        // Certificate connections forward nothing.
        if (role_ == Role::Certificate) return;
        // An accepted record is queued as kind 25. Refused or not, the answer is forwarded raw (no
        // table entry) under fixed ids.
        if (slot == 72 && role_ == Role::ProxyClient) {
            if (refused) {
                if (ports_.showReturnMsg) ports_.showReturnMsg(QStringLiteral("代理客户信息验证失败！") + text, false);
            } else if (record && ports_.queue) {
                ports_.queue(25, record, int(sizeof(CFutuProxyClientCheckField)));
            }
            forwardAnswer(338408, record, 88, nullptr, requestId, isLast, info);
            return;
        }
        // The condition role also reaches this point, so its answers are forwarded when
        // objForwardEntry lists the slot.
        const std::optional<ForwardEntry> f = objForwardEntry(slot);
        if (!f) return;
        forwardAnswer(f->functionId, record, f->size, findTraderFunctionBySlot(slot), requestId, isLast, info);
    });
}

// With fi, the record is copied and padded through the function table; otherwise size raw bytes
// are copied. A null record or zero size leaves the record empty. The info is copied, so the
// packet does not depend on the callback's buffers.
void CObjMode::forwardAnswer(int functionId, const void* record, int size, const TraderFunctionInfo* fi, int requestId,
                             bool isLast, const TRspInfo* info) {
    if (!ports_.forward) return;
    session::PluginPacket p;
    p.functionId = functionId;
    if (record && size > 0) {
        if (fi)
            p.record = pluginBytes(*fi, record, size);
        else
            p.record = QByteArray(static_cast<const char*>(record), size);
    }
    p.isLast = isLast;
    p.requestId = requestId;
    if (info) p.info = *info;
    ports_.forward(p);
}

// A push needs a record, a forward port, a listed slot and a table entry; its size comes from the
// table.
void CObjMode::onPush(int slot, const void* record) {
    logsys::guarded(className(role_), "OnRtnFunc", [&] {
        if (!record || !ports_.forward) return;
        if (std::find(std::begin(kPushSlots), std::end(kPushSlots), slot) == std::end(kPushSlots)) return;
        const TraderFunctionInfo* fi = findTraderFunctionBySlot(slot);
        if (!fi) return;
        session::PluginPacket p;
        p.functionId = fi->pluginFunctionId;
        p.record = pluginBytes(*fi, record, int(fi->pluginRecordSize));
        p.push = true;
        // Another account's order and trade reports: the store never takes them.
        if (slot == 159) p.pushKind = session::plugin::kOrderPushKind;
        if (slot == 160) p.pushKind = session::plugin::kTradePushKind;
        ports_.forward(p);
    });
}

// ------------------------------------------------------------ proxy clients

int ProxyClientConnections::CreatConnTrade(const std::vector<CFutuProxyClientField>& clients,
                                           const QString& fundAccount, const Link& link) {
    // Skips clients not of kind '2', empty accounts, the session's own trimmed account, and
    // accounts that already have a connection. A connection is stored even when Connect fails, so
    // ReconnectAll can retry it later.
    return logsys::guarded("TnexImpl", "CreatConnTrade", [&] {
        int created = 0;
        for (const CFutuProxyClientField& c : clients) {
            if (c.Kind != '2') continue;
            const QString account = getField(c.FundAccount);
            if (account.isEmpty() || account == fundAccount.trimmed()) continue;
            {
                std::lock_guard lock(mutex_);
                if (connections_.count(account)) continue;
            }
            const QByteArray scrambled = getFieldBytes(c.Password).trimmed();
            // An empty scrambled field gives an empty password; otherwise it is decoded, handed
            // over and then zeroed.
            QByteArray password = scrambled.isEmpty() ? QByteArray() : SeedScrambler().decodeBytes(scrambled);
            auto obj = std::make_unique<CObjMode>(CObjMode::Role::ProxyClient, account, password, ports_);
            session::secureZero(password.data(), std::size_t(password.size()));
            obj->Connect(logDirOf(link.logRoot, account), link.front, link.proxy, link.safeLevel);
            std::lock_guard lock(mutex_);
            connections_.emplace(account, std::move(obj));
            ++created;
        }
        return created;
    });
}

// Connect drops the account's previous instance before creating a new one.
bool ProxyClientConnections::ConnectObj(const QString& account, const QString& fundAccount, const Link& link) {
    return logsys::guarded("TnexImpl", "ConnectObj", [&] {
        CObjMode* obj = GetObjMode(account);
        if (!obj) return false;
        return obj->Connect(logDirOf(link.logRoot, fundAccount), link.front, link.proxy, link.safeLevel);
    });
}

// Accounts are collected under the lock and reconnected outside it; the result counts the Connect
// calls that returned true.
int ProxyClientConnections::ReconnectAll(const QString& fundAccount, const Link& link) {
    std::vector<QString> down;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [account, obj] : connections_)
            if (!obj->Connected()) down.push_back(account);
    }
    int n = 0;
    for (const QString& a : down) n += ConnectObj(a, fundAccount, link);
    return n;
}

// The map is swapped out under the lock, so each connection is closed quietly and released outside
// it.
void ProxyClientConnections::DestroyObjMode() {
    std::map<QString, std::unique_ptr<CObjMode>> gone;
    {
        std::lock_guard lock(mutex_);
        gone.swap(connections_);
    }
    for (auto& [account, obj] : gone) {
        obj->DisconnectLink();
        obj->ReleaseConnection();
    }
}

// The key is trimmed; the pointer stays valid only until DestroyObjMode.
CObjMode* ProxyClientConnections::GetObjMode(const QString& account) const {
    std::lock_guard lock(mutex_);
    const auto it = connections_.find(account.trimmed());
    return it == connections_.end() ? nullptr : it->second.get();
}

int ProxyClientConnections::Count() const {
    std::lock_guard lock(mutex_);
    return int(connections_.size());
}

int ProxyClientConnections::SendFuncRequest(const QString& account, int functionId, const void* data, int requestId,
                                            int length) {
    std::lock_guard lock(mutex_);
    const auto it = connections_.find(account.trimmed());
    if (it == connections_.end() || !it->second->LoggedIn()) return -1000;
    return it->second->SendFuncRequest(functionId, data, requestId, length);
}

// ------------------------------------------------------------ condition channel

void CConditionChannel::Create(const QString& address, const QString& account, const EncodedPassword& password) {
    // Destroy runs before the lock because it takes mutex_ itself. The new holder is not
    // connected; ReConnectConditionObj connects it.
    Destroy();
    std::lock_guard lock(mutex_);
    address_ = address.trimmed();
    channel_ = std::make_unique<CObjMode>(CObjMode::Role::Condition, account, password, ports_);
}

bool CConditionChannel::Exists() const {
    std::lock_guard lock(mutex_);
    return channel_ != nullptr;
}

// False when there is no holder or it is already connected; the holder's account names the log
// folder and the stored address is the front.
bool CConditionChannel::ReConnectConditionObj(const Link& link) {
    return logsys::guarded("TnexImpl", "ReConnectConditionObj", [&] {
        std::lock_guard lock(mutex_);
        if (!channel_ || channel_->Connected()) return false;
        return channel_->Connect(logDirOf(link.logRoot, channel_->Account()), address_, link.proxy, link.safeLevel);
    });
}

bool CConditionChannel::Available() const {
    std::lock_guard lock(mutex_);
    return channel_ && channel_->LoggedIn();
}

TRspInfo CConditionChannel::NoChannelAnswer() {
    TRspInfo info{};
    info.ErrorID = kNoChannelError;
    setField(info.ErrorMsg, QStringLiteral("指令中台未连接，请求未发送"));
    return info;
}

// Every failure (no channel, not logged in, or a nonzero send result) becomes kNoChannelError with
// the fixed refusal.
int CConditionChannel::SendRequest(int functionId, const void* data, int length, int requestId, TRspInfo* refusal) {
    {
        std::lock_guard lock(mutex_);
        if (channel_ && channel_->LoggedIn() && channel_->SendFuncRequest(functionId, data, requestId, length) == 0)
            return 0;
    }
    if (refusal) *refusal = NoChannelAnswer();
    return kNoChannelError;
}

// The holder is swapped out under the lock and torn down outside it, as in DestroyObjMode.
void CConditionChannel::Destroy() {
    std::unique_ptr<CObjMode> gone;
    {
        std::lock_guard lock(mutex_);
        gone.swap(channel_);
    }
    if (!gone) return;
    gone->DisconnectLink();
    gone->ReleaseConnection();
}

// The pointer stays valid only until the next Destroy or Create.
CObjMode* CConditionChannel::Obj() const {
    std::lock_guard lock(mutex_);
    return channel_.get();
}

QString CConditionChannel::Address() const {
    std::lock_guard lock(mutex_);
    return address_;
}

}  // namespace pravex::sites
