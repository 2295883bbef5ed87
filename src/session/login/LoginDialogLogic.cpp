/*
 * Drives the login dialog's state machine behind ILoginView and ILoginServices. StartLogin checks
 * the input and asks the site component to connect; the site's callbacks arrive through
 * CConnSiteSpi as queued calls on the owner's thread; WMSiteReady, WMLoginResult and the other
 * answers move the state from Connecting back to Idle or on to Accepted or Cancelled. Several
 * answers check state_ or loginEnabled_ first, so callbacks that arrive after a cancel or time-out
 * are dropped. A one-second timer counts down a name-server connection and gives up when the count
 * runs out. The password is overwritten with zeros before each replacement, after acceptance and
 * on destruction.
 */
#include "session/login/LoginDialogLogic.h"

#include <QDateTime>
#include <QPointer>

#include "base/IniFile.h"
#include "config/LoadIniFile_Impl.h"
#include "logsys/AppLog.h"
#include "session/login/VerificationCode.h"

namespace pravex::login {

// Moves the site component's calls (worker or network thread) to the GUI thread.
class LoginDialogLogic::CConnSiteSpi final : public sites::IConnectSiteSpi {
public:
    explicit CConnSiteSpi(LoginDialogLogic* owner) : owner_(owner) {}
    void OnSiteConnected() override {}
    void OnSiteNotify(int) override {}
    void OnSiteDisconnected(int code) override {
        post([code](LoginDialogLogic& l) { l.OnSiteDisconnected(code); });
    }
    void OnSiteError(int, const QString& text) override {
        post([text](LoginDialogLogic& l) { l.OnSiteError(text); });
    }
    void OnVersionCheck(int kind, const QString& text) override {
        post([kind, text](LoginDialogLogic& l) { l.OnVersionCheck(kind, text); });
    }
    void OnSiteReady() override {
        post([](LoginDialogLogic& l) { l.WMSiteReady(); });
    }

private:
    template <class Work>
    void post(Work work) {
        // The queued lambda checks this pointer before use, so a call that runs after the logic
        // object is gone does nothing.
        QPointer<LoginDialogLogic> target(owner_);
        QMetaObject::invokeMethod(
            owner_,
            [target, work]() {
                // Each forwarded call runs inside logsys::guarded under the class and method names
                // given here.
                if (target) logsys::guarded("CConnSiteSpi", "Callback", [&] { work(*target); });
            },
            Qt::QueuedConnection);
    }
    LoginDialogLogic* owner_;
};

LoginDialogLogic::LoginDialogLogic(TLoadIniFile_Impl& config, ILoginView& view, ILoginServices& services,
                                   LoginDialogOptions options)
    : config_(config), view_(view), services_(services), options_(std::move(options)),
      spi_(std::make_unique<CConnSiteSpi>(this)),
      random_(quint32(QDateTime::currentMSecsSinceEpoch())) {
    // Single-shot with one tick as its interval: tmrVornConnTimer restarts it itself, so each
    // timeout is one countdown step.
    tmrVornConn_.setSingleShot(true);
    tmrVornConn_.setInterval(options_.vornTickMs);
    connect(&tmrVornConn_, &QTimer::timeout, this,
            [this] { logsys::guarded("TfrmLogin", "tmrVornConnTimer", [&] { tmrVornConnTimer(); }); });
}

LoginDialogLogic::~LoginDialogLogic() {
    // The characters are overwritten before the string is cleared, so the password text does not
    // simply stay behind in its memory.
    password_.fill(QChar(0));
    password_.clear();
}

sites::IConnectSiteSpi& LoginDialogLogic::Spi() { return *spi_; }

QString LoginDialogLogic::tr(const QString& text) const { return options_.translate ? options_.translate(text) : text; }

const TSiteEntry* LoginDialogLogic::site(int index) const {
    if (index < 0 || index >= int(config_.LoginServers.size())) return nullptr;
    return &config_.LoginServers[size_t(index)];
}

void LoginDialogLogic::setLoginEnabled(bool on) {
    loginEnabled_ = on;
    view_.SetLoginEnabled(on);
}

void LoginDialogLogic::RestoreSiteIndex() {
    const int index = config_.index;
    const int count = int(config_.LoginServers.size());
    // The stored index is one-based, and 0 or any out-of-range value means none; with 3 sites,
    // index 2 selects row 1 and index 5 selects -1.
    selected_ = (count > 0 && index >= 1 && index <= count) ? index - 1 : -1;
    view_.SelectSite(selected_);
}

void LoginDialogLogic::LoadUserInfo() {
    // The stored account is shown only when remembering is on; otherwise the box gets an empty
    // string.
    view_.ShowUserInfo(config_.SaveId, config_.SaveId ? config_.LastId : QString());
    loginType_ = NormaliseLoginType(config_.LastLoginType);
    typeToggled_ = false;
    view_.SetLoginTypeLabel(tr(LoginTypeLabel(loginType_, false)));
}

void LoginDialogLogic::GetPicPass() {
    code_ = MakeConfirmCode(ConfirmCodeAlphabet(config_.ConfirmCodeType), random_);
    view_.SetConfirmCode(code_);
}

void LoginDialogLogic::FormShow() {
    failures_ = 0;
    LoadUserInfo();
    if (config_.UseConfirmCode) GetPicPass();
    // With the account already filled in, focus goes straight to the password box.
    if (!view_.Input().account.trimmed().isEmpty()) view_.Focus(LoginField::Password);
}

void LoginDialogLogic::mniAlterLoginTypeClick() {
    // Switches between the two types; typeToggled_ makes LoginTypeLabel use its after-toggle
    // wording.
    loginType_ = loginType_ == QLatin1String(kLoginTypeAccount) ? QString::fromLatin1(kLoginTypeClientNo)
                                                                 : QString::fromLatin1(kLoginTypeAccount);
    typeToggled_ = true;
    view_.SetLoginTypeLabel(tr(LoginTypeLabel(loginType_, true)));
}

bool LoginDialogLogic::CheckInput() {
    const LoginInput input = view_.Input();
    // The first problem found is shown and its field focused; the credentials are stored only once
    // all checks pass.
    if (const auto problem = CheckLoginInput(input, code_)) {
        view_.MessageBox(tr(problem->text), tr(QStringLiteral("操作提示")), BoxIcon::Warning);
        view_.Focus(problem->field);
        return false;
    }
    account_ = AcceptedCredential(input.account);
    // The previous password is zeroed before it is replaced.
    password_.fill(QChar(0));
    password_ = AcceptedCredential(input.password);
    // Disables the button for this attempt; every way out of Connecting must enable it again
    // through backToIdle or setLoginEnabled.
    setLoginEnabled(false);
    return true;
}

void LoginDialogLogic::StartLogin() {
    // Once accepted or cancelled the dialog is ending, so a further click does nothing.
    if (state_ == State::Accepted || state_ == State::Cancelled) return;
    if (config_.LoginServers.empty()) {
        view_.MessageBox(tr(QStringLiteral("找不到登录服务器信息，请重新安装客户端程序或联系服务提供商！")),
                         tr(QStringLiteral("错误信息")), BoxIcon::Error);
        return;
    }
    // An out-of-range selection falls back to the first site, so site(selected_) below is never
    // null.
    if (selected_ < 0 || selected_ >= int(config_.LoginServers.size())) {
        selected_ = 0;
        view_.SelectSite(0);
    }
    const TSiteEntry& entry = *site(selected_);
    // Only name-server sites get the countdown. It starts before CheckInput; if the check fails,
    // the button stays enabled and the first tick stops the timer.
    if (siteKind(entry) == QLatin1String(kSiteKindNameServer)) {
        countdown_ = options_.vornTimeoutSeconds;
        tmrVornConn_.start();
    }
    if (!CheckInput()) return;
    state_ = State::Connecting;
    logsys::logLine("[登录发起]", 2);
    services_.ConnectSite(selected_, account_, password_);
}

void LoginDialogLogic::backToIdle() {
    view_.ShowWaiting(false);
    tmrVornConn_.stop();
    // Only Connecting goes back to Idle; Accepted and Cancelled are left as they are.
    if (state_ == State::Connecting) state_ = State::Idle;
    setLoginEnabled(true);
}

void LoginDialogLogic::WMSiteReady() {
    if (state_ != State::Connecting) return;  // a late answer after a time-out or a cancel
    logsys::logLine("[连接发起]", 2);
    if (!view_.PasswordOrCertWindowShowing()) view_.ShowWaiting(true);
    // The saved index is one-based, matching how RestoreSiteIndex reads it back.
    config_.WriteClientInteger(QStringLiteral("LoginServer"), QStringLiteral("index"), selected_ + 1);
    config_.WriteClientInteger(QStringLiteral("LoginServer"), QStringLiteral("autoindex"), selected_ + 1);
    config_.index = selected_ + 1;
    // If ConnectSessions throws, the dialog returns to Idle and shows the reason instead of
    // staying in Connecting.
    try {
        services_.ConnectSessions(account_, password_);
    } catch (const std::exception& e) {
        logsys::logException(e, "TfrmLogin", "WMSiteReady");
        backToIdle();
        view_.MessageBox(tr(QStringLiteral("[交易]连接失败！原因：")) + QString::fromLocal8Bit(e.what()),
                         tr(QStringLiteral("错误信息")), BoxIcon::Error);
    }
}

void LoginDialogLogic::WMLoginResult(std::intptr_t lParam) {
    if (state_ != State::Connecting) return;
    // Zero means success; any other value is a refusal.
    if (lParam == 0) {
        state_ = State::Accepted;
        view_.ShowWaiting(false);
        tmrVornConn_.stop();
        SaveUserInfo();
        // The password is wiped once accepted; the account stays available through
        // AcceptedAccount.
        password_.fill(QChar(0));
        view_.EndDialog(true);
        return;
    }
    view_.ShowWaiting(false);
    tmrVornConn_.stop();
    services_.ReleaseTrade();
    // The count is passed before the increment below, so with failures_ 0 the message numbers this
    // refusal as the first.
    const QString text = FormatLoginError(services_.LastLoginError(), loginType_, failures_, options_.translate);
    state_ = State::Idle;
    setLoginEnabled(true);
    view_.MessageBox(text, tr(QStringLiteral("错误信息")), BoxIcon::Error);
    view_.ClearConfirmBox();
    if (config_.UseConfirmCode) GetPicPass();
    ++failures_;
    // Refusals are counted from the reset in FormShow; reaching kMaxRefusals cancels the dialog
    // after a final message.
    if (failures_ >= kMaxRefusals) {
        view_.MessageBox(tr(QStringLiteral("登录错误次数已达3次,系统将自动退出！")), tr(QStringLiteral("错误信息")),
                         BoxIcon::Error);
        state_ = State::Cancelled;
        view_.EndDialog(false);
    }
}

void LoginDialogLogic::WMWeakPassword() {
    // Runs whatever the state is, then opens the password change window after the message.
    backToIdle();
    view_.MessageBox(tr(QStringLiteral("弱密码需要修改密码后才允许登陆！")), tr(QStringLiteral("注意")), BoxIcon::None);
    view_.OpenPasswordChange();
}

void LoginDialogLogic::WMTradeDisconnected(int reason) {
    if (state_ != State::Connecting) return;
    backToIdle();
    if (reason == -78) {
        // Certificate windows do not exist in this build: the user is told what is missing.
        view_.MessageBox(tr(QStringLiteral("证书不存在或损坏，请点击确认后申请证书！")), tr(QStringLiteral("操作提示")),
                         BoxIcon::Warning);
        return;
    }
    view_.MessageBox(tr(QStringLiteral("[交易]连接失败！原因：")) + services_.DisconnectReason(),
                     tr(QStringLiteral("错误信息")), BoxIcon::Error);
}

void LoginDialogLogic::OnSiteDisconnected(int code) {
    QString text;
    QString caption = tr(QStringLiteral("注意"));
    if (code == -1000) {
        text = QStringLiteral("初始化WInSock库失败!");
        caption = tr(QStringLiteral("错误信息"));
    } else if (code == -1001) {
        text = QStringLiteral("socket创建失败");
    } else {
        text = QStringLiteral("由于网络或其他原因导致不能连接登录服务器,请更换其它站点重试！");
    }
    // The state is read before backToIdle so the message appears only when an attempt was running;
    // at other times a disconnect only resets the view.
    const bool wasConnecting = state_ == State::Connecting;
    backToIdle();
    if (wasConnecting) logsys::guarded("TfrmLogin", "OnSiteDisconnected",
                                       [&] { view_.MessageBox(tr(text), caption, BoxIcon::None); });
}

void LoginDialogLogic::OnSiteError(const QString& text) {
    if (view_.PasswordOrCertWindowShowing()) {
        view_.MessageBox(tr(text), tr(QStringLiteral("错误信息")), BoxIcon::None);
        return;
    }
    // An enabled login button means no attempt is running, so the error is dropped.
    if (loginEnabled_) return;
    backToIdle();
    view_.MessageBox(tr(text), tr(QStringLiteral("错误信息")), BoxIcon::None);
}

void LoginDialogLogic::OnVersionCheck(int kind, const QString& minVersion) {
    backToIdle();
    // Kind 0 refuses and ends without upgrading; any other kind asks, and the answer decides
    // whether EndProgram upgrades. Both paths cancel the dialog.
    if (kind == 0) {
        view_.MessageBox(tr(QStringLiteral("客户端版本低于最低限制版本[%1],系统拒绝登录!")).arg(minVersion),
                         tr(QStringLiteral("错误信息")), BoxIcon::Error);
        state_ = State::Cancelled;
        services_.EndProgram(false);
        return;
    }
    const bool upgrade = view_.AskYesNo(tr(QStringLiteral("客户端版本低于最低限制版本[%1],是否现在升级?")).arg(minVersion),
                                        tr(QStringLiteral("系统提示")));
    state_ = State::Cancelled;
    services_.EndProgram(upgrade);
}

void LoginDialogLogic::tmrVornConnTimer() {
    tmrVornConn_.stop();
    // If the attempt has already ended, the button is enabled again and the timer is not
    // restarted.
    if (loginEnabled_) return;
    // With vornTimeoutSeconds 15, ticks 1 to 14 take the count from 15 down to 1 and restart the
    // timer; tick 15 reaches 0 and gives up.
    if (--countdown_ > 0) {
        tmrVornConn_.start();
        return;
    }
    // The count is reset so the next attempt starts from the full value.
    countdown_ = options_.vornTimeoutSeconds;
    backToIdle();
    view_.MessageBox(tr(QStringLiteral("由于网络或其他原因导致不能连接交易服务器,请更换其它站点重试！")),
                     tr(QStringLiteral("错误信息")), BoxIcon::None);
}

void LoginDialogLogic::Cancel() {
    tmrVornConn_.stop();
    state_ = State::Cancelled;
    view_.ShowWaiting(false);
    view_.EndDialog(false);
}

void LoginDialogLogic::SaveUserInfo() {
    const bool remember = view_.SaveNameChecked();
    config_.SaveId = remember;
    config_.LastId = account_;
    config_.LastLoginType = loginType_;
    try {
        // Forgetting must leave no copy of the account behind in Client.ini either.
        IniFile client(config_.clientIniPath(), false);
        if (remember)
            client.writeString(QStringLiteral("Param"), QStringLiteral("LastId"), account_);
        else
            client.deleteKey(QStringLiteral("Param"), QStringLiteral("LastId"));
        client.save();
        // The in-memory copy follows Client.ini only after the save succeeded.
        config_.ClientLastId = remember ? account_ : QString();
    } catch (const std::exception& e) {
        logsys::logException(e, "TfrmLogin", "SaveUserInfo");
    }
    // The main configuration is saved even when writing Client.ini failed.
    config_.SaveIniFile();
}

}  // namespace pravex::login
