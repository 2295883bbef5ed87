#pragma once
// CVornMode: the name-server session of a "Vorn" site. It connects a
// trader-API instance to the name server and asks for fronts and site
// parameters; the owning site component fills the handlers. Every other
// trader callback does nothing here.
//
// Handlers run on the API's network thread.
#include <QByteArray>
#include <QString>
#include <functional>
#include <mutex>

#include "session/sites/FrontChoice.h"
#include "vendor/KestrinTraderApi.h"

namespace pravex::sites {

inline constexpr int kUpgradeFrontRequest = 9999;
inline constexpr int kSiteParamRequest = 9998;

class CVornMode final : public IKestrinTraderSpi {
public:
    using Connected = std::function<void()>;
    using Disconnected = std::function<void(int reason, const QString& text)>;
    using FrontAnswer = std::function<void(const CFrontInfoField* record, const TRspInfo* info, int requestId, bool isLast)>;
    using ParamAnswer = std::function<void(const CSiteParamField* record, const TRspInfo* info, int requestId, bool isLast)>;

    explicit CVornMode(TraderApiFactory factory = defaultTraderApiFactory());
    ~CVornMode();
    CVornMode(const CVornMode&) = delete;
    CVornMode& operator=(const CVornMode&) = delete;

    // Handlers; set before ConnectVorn.
    Connected OnConnected;
    Disconnected OnDisconnected;
    FrontAnswer OnFront;
    ParamAnswer OnSiteParam;

    void SetAddress(const QString& hostAndPort) { address_ = hostAndPort; }
    const QString& Address() const { return address_; }
    // The site's security mode and second string for the name-server link.
    void SetSafeStrings(const QString& mode, const QString& second);

    // Creates the instance and starts connecting; false when it cannot start.
    bool ConnectVorn(const TProxyInfo& proxy);
    void DisConnectVorn();
    // kind '0', '1' or '3'; the request number is 9999 for '3', else 0.
    int QryFront(const QString& account, char kind);
    int QrySiteParam(const QString& account, int requestId = kSiteParamRequest);
    IKestrinTraderApi* GetApi() const { return api_; }
    // The API's client-information text copied at connect.
    QString ClientInfo() const;

    // ---- trader callbacks
    void OnFrontConnected() override;
    void OnFrontDisconnected(int reason, const char* text) override;
    void OnRspFuncFrontQry(const CFrontInfoField* record, const TRspInfo* info, int requestId, bool isLast) override;
    void OnRspFuncSiteParamQry(const CSiteParamField* record, const TRspInfo* info, int requestId, bool isLast) override;

private:
    TraderApiFactory factory_;
    IKestrinTraderApi* api_ = nullptr;
    QString address_;
    QString safeMode_, safeString2_;
    mutable std::mutex infoMutex_;
    QByteArray clientInfo_;
};

}  // namespace pravex::sites
