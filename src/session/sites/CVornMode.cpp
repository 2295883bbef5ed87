/*
 * Wraps one trader-API instance as a name-server client. ConnectVorn releases any earlier
 * instance, creates one from the factory, registers the GBK address and itself as the callback
 * sink, and starts it with the proxy and the safety strings. Queries return -1 while no instance
 * exists. Each callback forwards to its std::function handler when one is set, inside
 * logsys::guarded. OnFrontConnected first copies the client information under infoMutex_ so that
 * ClientInfo can read it from another thread. SetAddress and SetSafeStrings must come before
 * ConnectVorn, which reads their values.
 */
#include "session/sites/CVornMode.h"

#include <cstring>

#include "base/Gbk.h"
#include "logsys/AppLog.h"

namespace pravex::sites {

CVornMode::CVornMode(TraderApiFactory factory) : factory_(std::move(factory)) {}

CVornMode::~CVornMode() { DisConnectVorn(); }

void CVornMode::SetSafeStrings(const QString& mode, const QString& second) {
    safeMode_ = mode;
    safeString2_ = second;
}

bool CVornMode::ConnectVorn(const TProxyInfo& proxy) {
    return logsys::guarded("CVornMode", "ConnectVorn", [&] {
        // Reconnecting always releases the previous instance first, so only one instance is held
        // at a time.
        DisConnectVorn();
        api_ = factory_ ? factory_() : nullptr;
        if (!api_) return false;
        api_->RegisterFront(toGbk(address_).constData(), 0);
        api_->RegisterSpi(this);
        CSafeLevelInfo safe{};
        copyTextField(safe.SafeMode, sizeof safe.SafeMode, safeMode_);
        copyTextField(safe.SafeString2, sizeof safe.SafeString2, safeString2_);
        safe.Enabled = 1;
        // Only an Init result of 0 counts as a successful start.
        return api_->Init(&proxy, &safe) == 0;
    });
}

void CVornMode::DisConnectVorn() {
    logsys::guarded("CVornMode", "DisConnectVorn", [&] {
        if (!api_) return;
        // api_ is cleared before the release, so later queries see no instance and return -1.
        IKestrinTraderApi* api = api_;
        api_ = nullptr;
        // The sink is unregistered before Release so the instance stops calling back into this
        // object.
        api->RegisterSpi(nullptr);
        api->Release();
    });
}

int CVornMode::QryFront(const QString& account, char kind) {
    if (!api_) return -1;
    CFrontQryReqField req;
    // Zeroing the whole request leaves the unused bytes of each fixed-size field at zero after
    // setField.
    std::memset(&req, 0, sizeof req);
    setField(req.Account, account.trimmed());
    req.FrontKind = kind;
    return api_->ReqFuncFrontQry(&req, kind == '3' ? kUpgradeFrontRequest : 0);
}

int CVornMode::QrySiteParam(const QString& account, int requestId) {
    if (!api_) return -1;
    CSiteParamQryReqField req;
    std::memset(&req, 0, sizeof req);
    setField(req.Account, account.trimmed());
    return api_->ReqFuncSiteParamQry(&req, requestId);
}

QString CVornMode::ClientInfo() const {
    std::lock_guard lock(infoMutex_);
    return fromGbk(clientInfo_);
}

void CVornMode::OnFrontConnected() {
    logsys::guarded("CVornMode", "OnFrontConnected", [&] {
        // Without an OnConnected handler the client information is not refreshed either.
        if (!OnConnected) return;
        if (IKestrinTraderApi* api = api_) {
            const CKestrinLoginParams* params = api->GetLoginParams();
            std::lock_guard lock(infoMutex_);
            // When the API gives no login parameters, the stored client information becomes empty.
            clientInfo_ = params ? getFieldBytes(params->ClientInfo) : QByteArray();
        }
        OnConnected();
    });
}

void CVornMode::OnFrontDisconnected(int reason, const char* text) {
    logsys::guarded("CVornMode", "OnFrontDisconnected", [&] {
        // A null text from the API is passed on as an empty string.
        if (OnDisconnected) OnDisconnected(reason, QString::fromUtf8(text ? text : ""));
    });
}

void CVornMode::OnRspFuncFrontQry(const CFrontInfoField* record, const TRspInfo* info, int requestId, bool isLast) {
    logsys::guarded("CVornMode", "OnRspFuncFrontQry", [&] {
        if (OnFront) OnFront(record, info, requestId, isLast);
    });
}

void CVornMode::OnRspFuncSiteParamQry(const CSiteParamField* record, const TRspInfo* info, int requestId, bool isLast) {
    logsys::guarded("CVornMode", "OnRspFuncSiteParamQry", [&] {
        if (OnSiteParam) OnSiteParam(record, info, requestId, isLast);
    });
}

}  // namespace pravex::sites
