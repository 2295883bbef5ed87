#pragma once
// The login window without its widgets: site choice, input check, the
// connection attempt and every answer that ends it. The widget (or a test)
// implements ILoginView; ILoginServices reaches the site component and the
// sessions. Everything runs on the GUI thread; CConnSiteSpi, the site
// component's callback object, moves its calls there.
//
// States: Idle (login button enabled) -> Connecting (button disabled) ->
// Accepted (dialog ends with OK) or back to Idle. Every way out of
// Connecting gives the button back.
#include <QObject>
#include <QRandomGenerator>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

#include "config/SiteEntry.h"
#include "session/login/LoginRules.h"
#include "session/sites/SiteHost.h"

namespace pravex {
class TLoadIniFile_Impl;
}

namespace pravex::login {

enum class BoxIcon { None, Information, Warning, Error };

class ILoginView {
public:
    virtual ~ILoginView() = default;
    virtual LoginInput Input() const = 0;
    virtual bool SaveNameChecked() const = 0;
    // Remember box and account box as stored.
    virtual void ShowUserInfo(bool remember, const QString& lastId) = 0;
    virtual void MessageBox(const QString& text, const QString& caption, BoxIcon icon) = 0;
    virtual bool AskYesNo(const QString& text, const QString& caption) = 0;
    virtual void Focus(LoginField field) = 0;
    virtual void SetLoginEnabled(bool enabled) = 0;
    virtual void ShowWaiting(bool visible) = 0;
    virtual void SetConfirmCode(const QString& code) = 0;  // draws the code
    virtual void ClearConfirmBox() = 0;
    virtual void SetLoginTypeLabel(const QString& text) = 0;
    virtual void SelectSite(int index) = 0;  // -1: none
    virtual void OpenPasswordChange() = 0;
    virtual bool PasswordOrCertWindowShowing() const { return false; }
    virtual void EndDialog(bool ok) = 0;
};

class ILoginServices {
public:
    virtual ~ILoginServices() = default;
    // The site component: remember the credentials, then connect to the site.
    virtual void ConnectSite(int index, const QString& account, const QString& password) = 0;
    // The site is ready: set both sessions' fronts and credentials and run
    // the main window's connect step.
    virtual void ConnectSessions(const QString& account, const QString& password) = 0;
    virtual void ReleaseTrade() = 0;
    virtual QString LastLoginError() const = 0;
    virtual QString DisconnectReason() const = 0;
    // A client too old for the site: end the program, optionally upgrading first.
    virtual void EndProgram(bool upgrade) = 0;
};

struct LoginDialogOptions {
    int vornTimeoutSeconds = 15;
    int vornTickMs = 1000;
    std::function<QString(const QString&)> translate;  // default: the text itself
};

class LoginDialogLogic final : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Connecting, Accepted, Cancelled };

    LoginDialogLogic(TLoadIniFile_Impl& config, ILoginView& view, ILoginServices& services,
                     LoginDialogOptions options = {});
    ~LoginDialogLogic() override;

    // The callback object to register with the site component; its calls may
    // come from any thread.
    sites::IConnectSiteSpi& Spi();

    // ---- showing
    void RestoreSiteIndex();
    void LoadUserInfo();
    void GetPicPass();  // new verification code
    void FormShow();    // LoadUserInfo, code, focus

    // ---- commands
    void SelectSite(int index) { selected_ = index; }
    int SelectedSite() const { return selected_; }
    void StartLogin();
    bool CheckInput();
    void mniAlterLoginTypeClick();
    void Cancel();

    // ---- answers (GUI thread)
    void WMSiteReady();
    void WMLoginResult(std::intptr_t lParam);
    void WMWeakPassword();
    void WMTradeDisconnected(int reason);
    void OnSiteDisconnected(int code);
    void OnSiteError(const QString& text);
    void OnVersionCheck(int kind, const QString& minVersion);
    void tmrVornConnTimer();

    // ---- state
    State state() const { return state_; }
    bool LoginEnabled() const { return loginEnabled_; }
    int FailureCount() const { return failures_; }
    const QString& CurrentCode() const { return code_; }
    const QString& LoginType() const { return loginType_; }
    const QString& AcceptedAccount() const { return account_; }
    bool VornTimerActive() const { return tmrVornConn_.isActive(); }
    int Countdown() const { return countdown_; }
    void SeedRandom(quint32 seed) { random_.seed(seed); }

private:
    class CConnSiteSpi;

    void SaveUserInfo();
    void backToIdle();
    void setLoginEnabled(bool on);
    QString tr(const QString& text) const;
    const TSiteEntry* site(int index) const;

    TLoadIniFile_Impl& config_;
    ILoginView& view_;
    ILoginServices& services_;
    LoginDialogOptions options_;
    std::unique_ptr<CConnSiteSpi> spi_;

    State state_ = State::Idle;
    bool loginEnabled_ = true;
    int selected_ = -1;
    int failures_ = 0;
    int countdown_ = 0;
    QString code_;
    QString loginType_ = QString::fromLatin1(kLoginTypeAccount);
    bool typeToggled_ = false;
    QString account_;
    QString password_;  // wiped when the dialog goes
    QTimer tmrVornConn_;
    QRandomGenerator random_;
};

}  // namespace pravex::login
