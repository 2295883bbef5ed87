#pragma once
// What the site component needs from the rest of the program and what it
// hands back. The facade implements ISiteHost; the login window implements
// IConnectSiteSpi. Both may be called on the login-server worker thread or
// the name-server's network thread: implementations copy and post.
#include <QString>
#include <optional>

#include "sitewire/LoginSvrAnswer.h"
#include "vendor/KestrinCommon.h"

namespace pravex::sites {

// The connection values the main window takes from a chosen site.
struct SiteConnectionValues {
    QString SiteType;  // "LoginSvr" or "Vorn"
    QString SiteName;  // display name, both languages
    SiteFront Trade;
    SiteFront Md;
    LoginSvrSiteInfo Options;  // site options (name-server sites: defaults and site parameters)
    QString ClientInfo1;       // name-server client information, split at ";"
    QString ClientInfo2;
    // From the name server's site parameters.
    char ParkedOrderChannel = 0;
    QString Notice;
    char DisplayOption1 = 0;
    char DisplayOption2 = 0;
    char SiteParamOption = 0;
    QString MinClientVersion;
    // The upgrade front the site names itself (no host: none) and the site's
    // upgrade mode for offered files ("1" notice, "2" question, "3" forced).
    SiteFront Upgrade;
    QString UpgradeMode;
};

class IConnectSiteSpi {
public:
    virtual ~IConnectSiteSpi() = default;
    virtual void OnSiteConnected() {}
    virtual void OnSiteNotify(int code) {}
    virtual void OnSiteDisconnected(int code) {}
    virtual void OnSiteError(int errorId, const QString& text) {}
    // kind 0: the client may not log in (text says why); 1: an upgrade is offered.
    virtual void OnVersionCheck(int kind, const QString& text) {}
    virtual void OnSiteReady() {}
};

class ISiteHost {
public:
    virtual ~ISiteHost() = default;
    virtual bool LoggedIn() const { return false; }
    // The answer line of the main window.
    virtual void ShowReturnMsg(const QString& text, bool success) {}
    // Trade and order continuation positions of the trading session.
    virtual void ClearContinuation() {}
    // Releases the trading and market-data API instances.
    virtual void ReleaseSessionApis() {}
    // The communication key text; ReadCommKey reads the key file again.
    virtual QString CommKey() { return QString(); }
    virtual QString ReadCommKey() { return QString(); }
    // The running program's four-part version.
    virtual QString ClientVersion() const { return QStringLiteral("1.0.0.0"); }
    // Clears the data store's login parameters and stores account, password
    // and (for login-server sites) the site's display name.
    virtual void StoreLoginParams(const QString& account, const QString& password, const QString& siteName) {}
    // Fills the security records of the connections from the chosen fronts.
    virtual void InitSafeLevelInfo(const SiteConnectionValues& values) {}
    // Reconnects the sessions that are not connected (after a lost link).
    virtual void ConnectTradeAndMd(const SiteConnectionValues& values) {}
    virtual bool TradeConnected() const { return false; }
    virtual bool MdConnected() const { return false; }
    virtual void ShowLinkState(bool tradeUp, bool mdUp) {}
    // Hands the chosen upgrade front and the account to the upgrade session.
    virtual void StartUpgrade(const SiteFront& front, const QString& account) {}
    // The site served by the program itself: starts it and gives its fronts;
    // nothing when it is not available.
    virtual std::optional<SiteConnectionValues> StartEmbeddedSite() { return std::nullopt; }
};

}  // namespace pravex::sites
