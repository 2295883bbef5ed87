#pragma once
// TfrmLogin, the modal login dialog. The widgets are thin: every decision
// is taken by LoginDialogLogic, to which this window is the view.
#include <QDialog>
#include <QRandomGenerator>
#include <functional>
#include <memory>

#include "session/login/LoginDialogLogic.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace pravex::sites {
class IFrontProber;
class SiteSpeedTest;
}  // namespace pravex::sites

namespace pravex::login {

class TPasswordEdit;
class TfrmKeyBoard;
class TfrmWaitting;

class TfrmLogin : public QDialog, public ILoginView {
    Q_OBJECT
public:
    TfrmLogin(TLoadIniFile_Impl& config, ILoginServices& services, LoginDialogOptions options = {},
              QWidget* parent = nullptr);
    ~TfrmLogin() override;

    LoginDialogLogic& Logic() { return *logic_; }
    // One line per configured site, in the current language; then RestoreSiteIndex.
    void FillSites(const std::function<QString(const QString&)>& selectLanguage);

    // Message boxes; tests replace them.
    std::function<void(const QString& text, const QString& caption, BoxIcon icon)> ShowBox;
    std::function<bool(const QString& text, const QString& caption)> AskBox;
    std::function<void()> PasswordChange;  // "改  密"; none: the button is disabled
    // The language picture: store the other language and restart; none: the picture is hidden.
    std::function<void()> SwitchLanguage;
    // Probes of the speed test; null: through the trading API (tests replace it).
    std::shared_ptr<sites::IFrontProber> SpeedProber;

    // ---- controls
    QLabel* imgBG = nullptr;
    QLabel* imgClose = nullptr;
    QLabel* img2 = nullptr;
    QLabel* lblCaption = nullptr;
    QLabel* lblIpv6 = nullptr;
    QLabel* lblUserName = nullptr;
    QLineEdit* edtFundAccount = nullptr;
    QCheckBox* chkSaveName = nullptr;
    QLabel* lblUserPass = nullptr;
    TPasswordEdit* edtClientKey = nullptr;
    QLabel* LabelPin = nullptr;
    TPasswordEdit* edtPin = nullptr;
    QLabel* lblPicPass = nullptr;
    QLineEdit* edtPicPass = nullptr;
    QLabel* imgPicPass = nullptr;
    QLabel* lblRefresh = nullptr;
    QPushButton* btnPassword = nullptr;
    QPushButton* btnKeyboard = nullptr;
    QListWidget* lstLoginServer = nullptr;
    QPushButton* btnLogin = nullptr;
    QPushButton* btnTestSpeed = nullptr;
    QPushButton* btnCommConfig = nullptr;
    QPushButton* btn2 = nullptr;
    TfrmKeyBoard* frmKeyBoard = nullptr;
    TfrmWaitting* frmWaitting = nullptr;

    // ---- ILoginView
    LoginInput Input() const override;
    bool SaveNameChecked() const override;
    void ShowUserInfo(bool remember, const QString& lastId) override;
    void MessageBox(const QString& text, const QString& caption, BoxIcon icon) override;
    bool AskYesNo(const QString& text, const QString& caption) override;
    void Focus(LoginField field) override;
    void SetLoginEnabled(bool enabled) override;
    void ShowWaiting(bool visible) override;
    void SetConfirmCode(const QString& code) override;
    void ClearConfirmBox() override;
    void SetLoginTypeLabel(const QString& text) override;
    void SelectSite(int index) override;
    void OpenPasswordChange() override;
    void EndDialog(bool ok) override;

    void btnKeyboardClick();
    void btnLoginClick();
    void btnTestSpeedClick();
    void btnCommConfigClick();
    void img2Click();

    // The background speed test of the automatic fastest-site choice: 0 and
    // 1 start it (made when missing), 2 drops it (waits for running probes).
    void PrepareSpeedTest(int mode);
    bool SpeedTestPresent() const { return autoSpeed_ != nullptr; }
    bool SpeedTestRunning() const;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void build();
    void addSiteLines();
    void lstLoginServerClick();

    TLoadIniFile_Impl& config_;
    std::function<QString(const QString&)> selectLanguage_;
    std::unique_ptr<LoginDialogLogic> logic_;
    std::unique_ptr<sites::SiteSpeedTest> autoSpeed_;
    QRandomGenerator random_;
    QPoint dragFrom_;
    bool shown_ = false;
};

}  // namespace pravex::login
