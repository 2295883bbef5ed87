#pragma once
// CConnectSite: the site component. Given a site of the configured list it
// asks the site's login server or name server for the trading and
// market-data fronts, chooses the fastest ones, fills the connection values
// and tells the login window (or, after a lost link, the reconnect logic)
// that the sessions can connect.
//
// Threads: ConnectSite, ReConnectSite, DisConnectSite and the getters may be
// called from the GUI thread; the login-server outcome arrives on the
// connection's worker thread and the name-server answers on the trader
// API's network thread. Shared state is guarded by one mutex that is never
// held while the callback or the host are called.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "config/SiteEntry.h"
#include "session/sites/CLoginSvrMode.h"
#include "session/sites/CVornMode.h"
#include "session/sites/FrontChoice.h"
#include "session/sites/SiteHost.h"
#include "base/DottedVersion.h"

namespace pravex {
class TLoadIniFile_Impl;
}

namespace pravex::sites {

struct ConnectSiteOptions {
    TraderApiFactory apiFactory = defaultTraderApiFactory();
    std::shared_ptr<IFrontProber> prober;  // default: ApiFrontProber on apiFactory
    LoginSvrTimeouts timeouts;
    int probeTimeoutMs = kFrontProbeTimeoutMs;
};

class CConnectSite final : private ILoginSvrEvents {
public:
    static constexpr int kMdReconnectLimit = 3;

    CConnectSite(TLoadIniFile_Impl& config, ISiteHost& host, ConnectSiteOptions options = {});
    ~CConnectSite() override;
    CConnectSite(const CConnectSite&) = delete;
    CConnectSite& operator=(const CConnectSite&) = delete;

    void RegisterSpi(IConnectSiteSpi* spi);
    // Account and password of the coming login (the password is kept for the
    // data store's login parameters only, and wiped with the object).
    void SetLoginAccount(const QString& account, const QString& password);

    // Remembers the index and connects, when the site list is not empty.
    void ConnectSite(int index);
    void ConnectToSite();
    void DisConnectSite();
    // Reconnection after a lost link (does nothing while Connecting).
    void ReConnectSite();
    // Both links are back: close the site connections and say so.
    void IsChangeSite();
    void ConnectTradeAndMd();

    // Index of the fastest front of kind '0', '1', '3' or '4', or -1.
    int GetFastFrontAddress(char kind);
    // Takes the name server's answer into the connection values; true when
    // both fronts were found.
    bool DealVornInfo();

    // Login-server answer handling (the text as received, still scrambled).
    bool validateRecv(const QByteArray& text);
    void SaveRecvInfo(const QByteArray& text);

    // ---- state
    bool Connecting() const { return connecting_; }
    int SiteIndex() const;
    TSiteEntry Site() const;
    QString SiteType() const;
    SiteConnectionValues Values() const;
    int ReconnectCount() const { return reconnectCount_; }
    std::vector<CFrontInfoField> TradeFronts() const;
    std::vector<CFrontInfoField> MdFronts() const;
    std::vector<CFrontInfoField> UpgradeFronts() const;
    CLoginSvrMode& LoginSvr() { return loginSvr_; }
    CVornMode& Vorn() { return vorn_; }

private:
    // ILoginSvrEvents (worker thread)
    void OnLoginSvrConnect() override;
    void OnLoginSvrDisconnect(int code) override;
    void OnLoginSvrReceived(const QByteArray& text) override;

    // Name-server handlers (network thread)
    void onVornConnected();
    void onVornDisconnected(int reason, const QString& text);
    void onVornFront(const CFrontInfoField* record, const TRspInfo* info, int requestId, bool isLast);
    void onVornParam(const CSiteParamField* record, const TRspInfo* info, int requestId, bool isLast);
    void finishVorn();
    void pickUpgradeFront();

    void connectLoginServer(const TSiteEntry& entry);
    void connectNameServer(const TSiteEntry& entry);
    void connectEmbedded();
    void storeRefusal(const LoginSvrRefusal& refusal, const QString& siteAddress);
    void siteError(const QString& text);
    // False (and the site error reported) when the answer asks for a weaker
    // trading-front security than the site's pin; pins TLS the first time.
    bool keepsFrontPin(const LoginSvrSiteInfo& site);
    void ready();
    IConnectSiteSpi* spi() const { return spi_.load(); }

    TLoadIniFile_Impl& config_;
    ISiteHost& host_;
    ConnectSiteOptions options_;
    std::atomic<IConnectSiteSpi*> spi_{nullptr};
    CLoginSvrMode loginSvr_;
    CVornMode vorn_;

    mutable std::mutex mutex_;
    int siteIndex_ = 0;
    TSiteEntry site_{};
    QString siteType_;
    QString account_;
    QByteArray password_;  // GBK; wiped on change and destruction
    SiteConnectionValues values_;
    std::vector<CFrontInfoField> tradeFronts_;
    std::vector<CFrontInfoField> mdFronts_;
    std::vector<CSiteParamField> siteParams_;
    std::vector<CFrontInfoField> upgradeFronts_;
    int completedLists_ = 0;
    bool vornFailed_ = false;

    std::atomic<bool> connecting_{false};
    std::atomic<int> reconnectCount_{0};
};

}  // namespace pravex::sites
