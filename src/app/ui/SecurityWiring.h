#pragma once
// Plugs the password windows and the screen lock into the main window and
// the login window: "修改密码" after login, "改  密" before it, "锁定" and the
// idle lock, the tray held while locked, and the main window's result display
// of a password change (the session's credentials follow a new trade
// password, in memory only). Lives on the GUI thread as long as the login
// wiring.
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <utility>
#include <vector>

#include "security/ui/PasswordWindowPorts.h"

class QAction;
class QShortcut;

namespace pravex {
class TLoadIniFile_Impl;
}
namespace pravex::data {
class TBasicInfo_Impl;
}
namespace pravex::login {
class LoginSessions;
class TfrmLogin;
}  // namespace pravex::login
namespace pravex::orders {
struct TradePreferences;
}
namespace pravex::security::ui {
class ScreenLock;
class TfrmChangePass;
class TfrmChangePassNew;
}  // namespace pravex::security::ui

namespace pravex::app {

class TfrmMain;
class PluginWiring;
class TradeGrids;

class SecurityWiring final : public QObject {
public:
    SecurityWiring(TfrmMain& main, login::LoginSessions& sessions, data::TBasicInfo_Impl& store, TLoadIniFile_Impl& config,
                   std::function<PluginWiring*()> plugins);
    ~SecurityWiring() override;

    // The session's answers to password changes sent without waiting reach
    // the open "修改密码" window through the grids' events.
    void ListenToAnswers(TradeGrids& grids);
    // The login window's "改  密".
    void AttachLoginWindow(login::TfrmLogin& dialog);
    // After login: "修改密码", "锁定" and the idle lock as the preferences say.
    void AttachAfterLogin(const orders::TradePreferences& preferences);
    // The idle lock follows "系统在 … 分钟内无操作自动锁屏".
    void ApplyIdlePreferences(const orders::TradePreferences& preferences);

    security::ui::ScreenLock& Lock();
    void OpenChangePass();

private:
    security::ui::ChangePassPorts changePorts();
    void showResult(bool ok, const TRspInfo& info, security::PasswordKind kind, const QString& newPassword);
    void openChangePassNew(login::TfrmLogin& dialog);
    // While locked no menu, toolbar or page key of the main window answers;
    // unlocking gives every one back as it was.
    void holdShortcuts(bool locked);

    TfrmMain& main_;
    login::LoginSessions& sessions_;
    data::TBasicInfo_Impl& store_;
    TLoadIniFile_Impl& config_;
    std::function<PluginWiring*()> plugins_;
    QPointer<security::ui::ScreenLock> lock_;  // child of the main window
    QPointer<security::ui::TfrmChangePass> changePass_;  // while "修改密码" is open
    std::vector<std::pair<QPointer<QAction>, QList<QKeySequence>>> heldShortcuts_;
    std::vector<QPointer<QShortcut>> heldKeys_;
};

}  // namespace pravex::app
