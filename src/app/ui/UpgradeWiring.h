#pragma once
// Plugs the online upgrade into the main window: Help "在线升级" opens the
// upgrade window over a session with the configured upgrade address; when
// every planned file has downloaded and verified, the verified list is handed
// to pravex-updater (beside the executable), which waits for this process to
// end, installs and starts the program again, and the main window closes
// without asking. After login, the tip after an upgrade is shown once per new
// version. GUI thread.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace pravex {
class TLoadIniFile_Impl;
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

    TfrmMain& main_;
    TLoadIniFile_Impl& config_;
    UpgradePaths paths_;
    QString programVersion_;
    std::unique_ptr<upgrade::UpgradeSession> session_;
    std::unique_ptr<upgrade::TfrmDownLoadFormMC> window_;
};

}  // namespace pravex::app
