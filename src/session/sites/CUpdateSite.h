#pragma once
// CUpdateSite: finds the upgrade front of a name-server site. Its own
// name-server session asks for the upgrade fronts; on the last one the
// fastest is handed with the account to the upgrade session. When no front
// answers the probe nothing is chosen and nothing is reported.
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "session/sites/CVornMode.h"
#include "session/sites/FrontChoice.h"
#include "sitewire/LoginSvrAnswer.h"

namespace pravex::sites {

class CUpdateSite {
public:
    using StartUpgrade = std::function<void(const SiteFront& front, const QString& account)>;

    CUpdateSite(StartUpgrade startUpgrade, TraderApiFactory factory = defaultTraderApiFactory(),
                std::shared_ptr<IFrontProber> prober = nullptr, int probeTimeoutMs = kFrontProbeTimeoutMs);
    ~CUpdateSite();
    CUpdateSite(const CUpdateSite&) = delete;
    CUpdateSite& operator=(const CUpdateSite&) = delete;

    // Connects to the name server "host:port" and asks for the upgrade fronts.
    bool ConnectUpdateSite(const QString& address, const QString& account, const TProxyInfo& proxy);
    void DisConnectUpdateSite();
    std::vector<CFrontInfoField> UpgradeFronts() const;
    CVornMode& Vorn() { return vorn_; }

private:
    void onFront(const CFrontInfoField* record, const TRspInfo* info, int requestId, bool isLast);

    StartUpgrade startUpgrade_;
    std::shared_ptr<IFrontProber> prober_;
    int probeTimeoutMs_;
    CVornMode vorn_;
    mutable std::mutex mutex_;
    QString account_;
    std::vector<CFrontInfoField> fronts_;
};

// A SiteFront from a name-server front record.
SiteFront siteFrontFromRecord(const CFrontInfoField& record);

}  // namespace pravex::sites
