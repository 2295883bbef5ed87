#include "session/sites/CObjMode.h"

#include <algorithm>
#include <cstring>

#include "base/Gbk.h"
#include "base/TextScrambler.h"
#include "logsys/AppLog.h"
#include "session/SecureZero.h"
#include "vendor/FunctionTable.h"
#include "vendor/PasswordEncoding.h"
#include "vendor/records/Login.h"

namespace pravex::sites {

namespace {

void objLog(const QString& text, int level) { logsys::logLine(text.toUtf8().constData(), level); }

const char* className(CObjMode::Role role) { return role == CObjMode::Role::Certificate ? "CGmMode" : "CObjMode"; }

// Answers a proxy-client connection only passes on to the plug-ins, with the
// function id and size of the function table, as the trading session does.
constexpr int kForwardSlots[] = {17, 44, 46, 50, 55, 56, 62, 63, 88, 90, 91, 92, 95,
                                 96, 97, 98, 108, 112, 140, 141, 142, 143, 144, 145, 146, 147};

// The forwarded bytes: the record, zero-padded to what the plug-ins take.
QByteArray pluginBytes(const TraderFunctionInfo& fi, const void* record, int size) {
    QByteArray bytes(size, '\0');
    copyPluginRecord(fi, record, bytes.data(), std::size_t(size));
    return bytes;
}

constexpr int kPushSlots[] = {159, 160, 178, 181, 182};

}  // namespace

std::optional<ForwardEntry> objForwardEntry(int slot) {
    if (std::find(std::begin(kForwardSlots), std::end(kForwardSlots), slot) == std::end(kForwardSlots))
        return std::nullopt;
    const TraderFunctionInfo* fi = findTraderFunctionBySlot(slot);
    if (!fi) return std::nullopt;
    return ForwardEntry{fi->pluginFunctionId, int(fi->pluginRecordSize)};
}

CObjMode::CObjMode(Role role, QString account, QByteArray password, ObjModePorts ports)
    : role_(role), account_(std::move(account)), password_(std::move(password)), ports_(std::move(ports)) {}

CObjMode::~CObjMode() { ReleaseConnection(); }

bool CObjMode::HoldsPassword() const {
    std::lock_guard lock(mutex_);
    return !password_.isEmpty();
}

void CObjMode::wipePassword() {
    std::lock_guard lock(mutex_);
    session::secureZero(password_.data(), std::size_t(password_.size()));
    password_.clear();
}

bool CObjMode::Connect(const QString& logDir, const QString& front, const TProxyInfo& proxy,
                       const CSafeLevelInfo& safeLevel) {
    return logsys::guarded(className(role_), "ConnectObj", [&] {
        DisConnectTrade();
        api_ = ports_.createApi ? ports_.createApi(logDir) : nullptr;
        if (!api_) return false;
        api_->RegisterFront(toGbk(front).constData(), 0);
        api_->RegisterSpi(this);
        if (CKestrinLoginParams* p = api_->GetLoginParams()) {
            setField(p->FundAccount, account_);
            setField(p->LoginAccount, account_);
            std::lock_guard lock(mutex_);
            encodePasswordInto(p->Password, password_);
            p->EntrustWay = '7';
        }
        return api_->Init(&proxy, &safeLevel) == 0;
    });
}

void CObjMode::DisConnectTrade() {
    connected_ = false;
    if (!api_) return;
    IKestrinTraderApi* api = api_;
    api_ = nullptr;
    api->RegisterSpi(nullptr);
    api->Release();
}

void CObjMode::ReleaseConnection() {
    DisConnectTrade();
    wipePassword();
}

int CObjMode::loginAfterTest() {
    IKestrinTraderApi* api = api_;
    if (!api) return -1;
    CClientLoginReqField req;
    std::memset(&req, 0, sizeof req);
    req.EntrustWay = '7';
    req.PasswordKind = '2';
    req.AccountKind = '1';
    setField(req.Account, account_);
    {
        std::lock_guard lock(mutex_);
        encodePasswordInto(req.Password, password_);
    }
    const int rc = api->ReqFuncClientLogin(&req, 0);
    session::secureZero(&req, sizeof req);
    return rc;
}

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

void CObjMode::OnFrontDisconnected(int, const char*) {
    logsys::guarded(className(role_), "OnFrontDisconnected", [&] {
        connected_ = false;
        switch (role_) {
            case Role::ProxyClient:
                objLog(account_ + QStringLiteral("obj连接失败!!!!:"), 1);
                if (ports_.enableReconnectTimer) ports_.enableReconnectTimer();
                break;
            case Role::Condition:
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

void CObjMode::onAnswer(int slot, const void* record, const TRspInfo* info, int requestId, bool isLast) {
    logsys::guarded(className(role_), "OnRspFunc", [&] {
        const bool refused = info && info->ErrorID != 0;
        const QString text = info ? getField(info->ErrorMsg) : QString();
        if (slot == 19) {
            if (refused) objLog(account_ + QStringLiteral("登录失败:") + text, 1);
            return;
        }
        if (slot == 149) {
            if (role_ == Role::Condition && refused) objLog(account_ + QStringLiteral("指令中台登录失败:") + text, 1);
            return;
        }
        if (role_ != Role::ProxyClient) return;
        if (slot == 72) {
            if (refused) {
                if (ports_.showReturnMsg) ports_.showReturnMsg(QStringLiteral("代理客户信息验证失败！") + text, false);
            } else if (record && ports_.queue) {
                ports_.queue(25, record, int(sizeof(CFutuProxyClientCheckField)));
            }
            if (ports_.forward) ports_.forward(338408, record, record ? 88 : 0, requestId, isLast, info);
            return;
        }
        const std::optional<ForwardEntry> f = objForwardEntry(slot);
        if (!f || !ports_.forward) return;
        if (!record) {
            ports_.forward(f->functionId, nullptr, 0, requestId, isLast, info);
            return;
        }
        const QByteArray bytes = pluginBytes(*findTraderFunctionBySlot(slot), record, f->size);
        ports_.forward(f->functionId, bytes.constData(), f->size, requestId, isLast, info);
    });
}

void CObjMode::onPush(int slot, const void* record) {
    logsys::guarded(className(role_), "OnRtnFunc", [&] {
        if (!record || !ports_.forward) return;
        if (std::find(std::begin(kPushSlots), std::end(kPushSlots), slot) == std::end(kPushSlots)) return;
        const TraderFunctionInfo* fi = findTraderFunctionBySlot(slot);
        if (!fi) return;
        const QByteArray bytes = pluginBytes(*fi, record, int(fi->pluginRecordSize));
        ports_.forward(fi->pluginFunctionId, bytes.constData(), bytes.size(), 0, true, nullptr);
    });
}

// ------------------------------------------------------------ proxy clients

int ProxyClientConnections::CreatConnTrade(const std::vector<CFutuProxyClientField>& clients,
                                           const QString& fundAccount, const Link& link) {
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
            QByteArray password = scrambled.isEmpty() ? QByteArray() : SeedScrambler().decodeBytes(scrambled);
            auto obj = std::make_unique<CObjMode>(CObjMode::Role::ProxyClient, account, password, ports_);
            session::secureZero(password.data(), std::size_t(password.size()));
            obj->Connect(link.logRoot + QLatin1Char('/') + account + QStringLiteral("/Log/"), link.front, link.proxy,
                         link.safeLevel);
            std::lock_guard lock(mutex_);
            connections_.emplace(account, std::move(obj));
            ++created;
        }
        return created;
    });
}

bool ProxyClientConnections::ConnectObj(const QString& account, const QString& fundAccount, const Link& link) {
    return logsys::guarded("TnexImpl", "ConnectObj", [&] {
        CObjMode* obj = GetObjMode(account);
        if (!obj) return false;
        return obj->Connect(link.logRoot + QLatin1Char('/') + fundAccount + QStringLiteral("/Log/"), link.front,
                            link.proxy, link.safeLevel);
    });
}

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

void ProxyClientConnections::DestroyObjMode() {
    std::map<QString, std::unique_ptr<CObjMode>> gone;
    {
        std::lock_guard lock(mutex_);
        gone.swap(connections_);
    }
    for (auto& [account, obj] : gone) {
        if (obj->Connected() && obj->Api()) obj->Api()->Disconnect(0);
        obj->ReleaseConnection();
    }
}

CObjMode* ProxyClientConnections::GetObjMode(const QString& account) const {
    std::lock_guard lock(mutex_);
    const auto it = connections_.find(account.trimmed());
    return it == connections_.end() ? nullptr : it->second.get();
}

int ProxyClientConnections::Count() const {
    std::lock_guard lock(mutex_);
    return int(connections_.size());
}

// ------------------------------------------------------------ condition channel

TRspInfo CConditionChannel::NoChannelAnswer() {
    TRspInfo info{};
    info.ErrorID = kNoChannelError;
    setField(info.ErrorMsg, QStringLiteral("指令中台未连接，请求未发送"));
    return info;
}

int CConditionChannel::SendRequest(int functionId, const void* data, int length, int requestId, TRspInfo* refusal) {
    if (Available()) {
        if (IKestrinTraderApi* api = channel_->Api()) {
            const int rc = api->SendFuncRequest(functionId, data, requestId, length);
            if (rc == 0) return 0;
        }
    }
    if (refusal) *refusal = NoChannelAnswer();
    return kNoChannelError;
}

}  // namespace pravex::sites
