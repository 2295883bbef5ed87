#pragma once
// Plugs the online upgrade into the main window: Help "在线升级" opens the
// upgrade window over a session with the configured upgrade address; when
// every planned file has downloaded and verified, the verified list is handed
// to pravex-updater (beside the executable), which waits for this process to
// end, installs and starts the program again, and the main window closes
// without asking. After login, the tip after an upgrade is shown once per new
// version.
//
// Automatic checks: before login against the fastest of the configured
// upgrade addresses (probed on a worker thread, which may take the probe's
// whole time-out; the answer comes back queued), and once the site has named
// its upgrade front. A check that finds files to fetch prompts by the site's
// upgrade mode (notice, question, or forced: the upgrade window runs by itself
// and closing it ends the program) - before login at once, after login from
// the housekeeping tick through WM_START_UPDATE, once the login's message
// steps are over and the system-message window is not showing (the prompt
// waits for that, it is not dropped). After login the site's version field and required files are
// compared with the program (CheckVersion). One prompt at a time.
// GUI thread.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <thread>

namespace pravex {
class TLoadIniFile_Impl;
}
namespace pravex::sites {
class IFrontProber;
}
namespace pravex::upgrade {
class UpgradeSession;
class TfrmDownLoadFormMC;
}  // namespace pravex::upgrade

namespace pravex::app {

class TfrmMain;

// Where the upgrade finds the program, its key and the updater.
struct UpgradePaths {
    QString programDir;  // the executable's folder: what the updater replaces
    QString resDir;      // the shipped res/ folder that holds the public key
    QString homeDir;     // holds the "DownLoad" staging folder and the log
    QString executable;  // started again by the updater
};

class UpgradeWiring final : public QObject {
public:
    UpgradeWiring(TfrmMain& main, TLoadIniFile_Impl& config, UpgradePaths paths, QString programVersion);
    ~UpgradeWiring() override;

    // Help "在线升级".
    void Open();
    // The check before login, against the fastest configured upgrade address.
    void StartCheckBeforeLogin();
    // The check against the upgrade front the site named.
    void StartCheckForSite(const QString& front, const QString& account);
    // The housekeeping tick: a finished check after login posts WM_START_UPDATE.
    void CheckPendingUpdate();
    // WM_START_UPDATE: the prompt for a finished check.
    void StartDownload();
    // After login: the site's version field and required-file list against the program.
    void CheckVersion(const QString& versionInfo, const QString& requiredFiles);
    // The site's upgrade mode for an offer ("1" notice, "2" question, "3" forced).
    std::function<QString()> SiteUpgradeMode;
    // The login's message steps are over and the system-message window is not
    // showing: the prompt after login waits until then (unset: no wait).
    std::function<bool()> SysMsgIdle;
    // The forced prompt, modal (replaced in tests).
    std::function<void(const QString& title, const QString& text)> Warn;
    void SetPaths(UpgradePaths paths) { paths_ = std::move(paths); }
    // What probes the configured upgrade addresses (replaced in tests).
    void SetProber(std::shared_ptr<sites::IFrontProber> prober) { prober_ = std::move(prober); }
    // A check is under way (from the probe on) or its prompt has not been shown yet.
    bool CheckPending() const { return pending_; }
    // The check before login is still probing the configured addresses.
    bool Probing() const { return probing_; }
    // The session's list of offered files has arrived.
    bool ListComplete() const;
    // After login: "客户端已升级至%1版本" once for a version newer than the last one tipped.
    void ShowTipAfterLogin();

    // The public key file: the setting PublicKeyFile of section "在线升级"
    // names a file of res/ (a plain name only), by default update-key.pem.
    QString publicKeyPath() const;
    upgrade::TfrmDownLoadFormMC* Window() const { return window_.get(); }
    // Replaced in tests: starts the updater; true when it started.
    std::function<bool(const QString& program, const QStringList& arguments)> StartDetached;

private:
    void handOver();
    bool makeSession(const QString& front);
    void startCheck(const QString& front, bool beforeLogin);
    void probed(const QString& front);
    void forceUpgrade();
    QString stagingDir() const;
    void onListReady();
    void openWindow(bool automatic);

    TfrmMain& main_;
    TLoadIniFile_Impl& config_;
    UpgradePaths paths_;
    QString programVersion_;
    std::unique_ptr<upgrade::UpgradeSession> session_;
    std::unique_ptr<upgrade::TfrmDownLoadFormMC> window_;
    std::shared_ptr<sites::IFrontProber> prober_;
    std::thread probe_;       // the pre-login probe; joined before this goes
    bool checking_ = false;   // the session is an automatic check
    bool beforeLogin_ = false;
    bool pending_ = false;    // a check after login waits for the tick
    bool probing_ = false;    // the probe before login has not answered yet
    bool running_ = false;    // a prompt of this program run has been shown
    bool forced_ = false;     // the window is the forced upgrade: closing it ends the program
};

}  // namespace pravex::app
