/*
 * Connects the password windows and the screen lock to the main window and the login window. The
 * constructor builds the ScreenLock, whose unlock check reads the trader session's login password
 * and whose exit ends the program. It hands that lock to the main window through IsLocked and
 * OpenLock, which the destructor clears. changePorts turns the trader session into the callbacks
 * both password windows use. showResult reports an outcome and, for a new trade password, updates
 * the stored login parameters and both sessions. ListenToAnswers routes the grids' password events
 * to "修改密码" only while OpenChangePass has it open.
 */
#include "app/ui/SecurityWiring.h"

#include "app/ui/PluginWiring.h"
#include "app/ui/TradeGrids.h"
#include "app/ui/ufrmMain.h"
#include "base/Gbk.h"
#include "config/LoadIniFile_Impl.h"
#include "config/SiteEntry.h"
#include "data/BasicInfoImpl.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "orders/TradePreferences.h"
#include "security/ui/ScreenLock.h"
#include "security/ui/TfrmChangePass.h"
#include "security/ui/TfrmChangePassNew.h"
#include "security/ui/WindowCommon.h"
#include "session/CTraderMode.h"
#include "session/login/LoginSessions.h"
#include "session/login/ui/ufrmLogin.h"
#include "session/sites/CConnectSite.h"

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

namespace pravex::app {

namespace {
constexpr const char* kClass = "TfrmMain";
constexpr int kServerStopMessage = 3033;  // the server condition-order plug-in: a new trade password
constexpr const char* kServerConditionPlugin = "c_stpServer.dll";
}  // namespace

SecurityWiring::SecurityWiring(TfrmMain& main, login::LoginSessions& sessions, data::TBasicInfo_Impl& store,
                               TLoadIniFile_Impl& config, std::function<PluginWiring*()> plugins)
    : QObject(&main), main_(main), sessions_(sessions), store_(store), config_(config), plugins_(std::move(plugins)) {
    // The lock is parented to the main window, so Qt deletes it with that window; lock_ is a
    // QPointer, which is why the hooks below test it before use.
    lock_ = new security::ui::ScreenLock(
        &main_, [this] { return sessions_.Trader().GetLoginPassword(); },
        [this] { main_.EndProgram(ShutdownReason::LockExit); });
    // Each lock change also holds or restores the shortcuts, so the keyboard is cut off together
    // with the tray items.
    lock_->OnLockChanged = [this](bool locked) {
        holdShortcuts(locked);
        // The tray brings nothing back and quits nothing while locked.
        if (main_.mniShowWindow) main_.mniShowWindow->setEnabled(!locked);
        if (main_.mniQuit) main_.mniQuit->setEnabled(!locked);
    };
    // Both hooks capture this.
    main_.IsLocked = [this] { return lock_ && lock_->Locked(); };
    main_.OpenLock = [this] {
        if (lock_) lock_->LockScreen();
    };
    if (QAction* change = main_.findChild<QAction*>(QStringLiteral("mniChangePass")))
        connect(change, &QAction::triggered, this, [this] { logsys::guarded(kClass, "mniChangePassClick", [&] { OpenChangePass(); }); });
}

SecurityWiring::~SecurityWiring() {
    // The hooks capture this, so they are reset here; otherwise the main window could call into a
    // destroyed object.
    main_.OpenLock = nullptr;
    main_.IsLocked = nullptr;
}

security::ui::ScreenLock& SecurityWiring::Lock() { return *lock_; }

void SecurityWiring::holdShortcuts(bool locked) {
    if (locked) {
        // Locking remembers each action's shortcut list and then empties it.
        for (QAction* a : main_.findChildren<QAction*>()) {
            if (a->shortcuts().isEmpty()) continue;
            heldShortcuts_.emplace_back(a, a->shortcuts());
            a->setShortcuts({});
        }
        for (QShortcut* key : main_.findChildren<QShortcut*>()) {
            // Only enabled keys are remembered and disabled, so unlocking does not turn on a key
            // that was already off before the lock.
            if (!key->isEnabled()) continue;
            heldKeys_.emplace_back(key);
            key->setEnabled(false);
        }
        return;
    }
    // Unlocking skips actions and keys deleted while locked, since their QPointers are null. The
    // lists are then cleared so the next lock starts empty.
    for (auto& [action, keys] : heldShortcuts_)
        if (action) action->setShortcuts(keys);
    for (const QPointer<QShortcut>& key : heldKeys_)
        if (key) key->setEnabled(true);
    heldShortcuts_.clear();
    heldKeys_.clear();
}

void SecurityWiring::ListenToAnswers(TradeGrids& grids) {
    // The grids may outlive this object.
    grids.AddEventListener([self = QPointer<SecurityWiring>(this)](session::WindowEvent event, const QByteArray& data) {
        // Two guards apply: the listener does nothing once this object is gone, and nothing while
        // no "修改密码" window is open.
        if (!self) return;
        const QPointer<security::ui::TfrmChangePass>& changePass_ = self->changePass_;
        if (!changePass_) return;
        if (event == session::WindowEvent::PasswordWindowClose) {
            // The authorization code was accepted (the session shows the box).
            changePass_->AnswerArrived(true);
        } else if (event == session::WindowEvent::PasswordResult) {
            // Only the payload "1" counts as acceptance; any other bytes are appended to the
            // failure message as its reason.
            const bool accepted = data == "1";
            if (!accepted)
                QMessageBox::critical(changePass_, security::ui::tr("错误信息"),
                                      security::ui::tr("密码修改失败！") + QString::fromUtf8(data));
            changePass_->AnswerArrived(accepted);
        }
    });
}

void SecurityWiring::AttachLoginWindow(login::TfrmLogin& dialog) {
    // The hook only opens "改  密" through openChangePassNew, which itself does nothing unless the
    // login window is visible.
    dialog.PasswordChange = [this, &dialog] {
        logsys::guarded("TfrmLogin", "btnPasswordClick", [&] { openChangePassNew(dialog); });
    };
    dialog.btnPassword->setEnabled(true);
}

void SecurityWiring::AttachAfterLogin(const orders::TradePreferences& preferences) {
    // Locking and changing the password only become available here, after login.
    main_.mniLock->setEnabled(true);
    if (QAction* change = main_.findChild<QAction*>(QStringLiteral("mniChangePass"))) change->setEnabled(true);
    ApplyIdlePreferences(preferences);
}

void SecurityWiring::ApplyIdlePreferences(const orders::TradePreferences& preferences) {
    main_.Idle().SetAutoLockMinutes(preferences.AutoLockMinutes);
    main_.Idle().SetEnabled(preferences.UseAutoLock);
}

security::ui::ChangePassPorts SecurityWiring::changePorts() {
    security::ui::ChangePassPorts p;
    session::CTraderMode* trader = &sessions_.Trader();
    // The ports capture the trader session pointer, so every password window built from them talks
    // to that same CTraderMode object.
    p.TradeConnected = [trader] { return trader->IsConnected(); };
    p.SendChange = [trader](const QString& account, char type, const QByteArray& oldEncoded, const QByteArray& newEncoded,
                            TRspInfo* info) { return trader->SynClientPwdMod(account, type, oldEncoded, newEncoded, info); };
    p.SendAuthorizationCode = [trader](std::int32_t code) { return trader->ImpowerCodeMod(code); };
    p.ShowResult = [this](bool ok, const TRspInfo& info, security::PasswordKind kind, const QString& newPassword) {
        showResult(ok, info, kind, newPassword);
    };
    // Sends message 3033 to the server condition-order plug-in through the plug-in host; nothing
    // is sent while the plug-in wiring is not available.
    p.TellServerPlugin = [this] {
        if (PluginWiring* plugins = plugins_ ? plugins_() : nullptr)
            plugins->Host().processExeRequest(nullptr, 0, QString::fromLatin1(kServerConditionPlugin), kServerStopMessage);
    };
    return p;
}

// Only while the main window shows: the window takes the store's fund account.
void SecurityWiring::OpenChangePass() {
    // No window opens while the main window is hidden or fully transparent (opacity 0).
    if (!main_.isVisible() || main_.windowOpacity() == 0) return;
    // The dialog lives on the stack and exec blocks. When it is destroyed on return, changePass_
    // becomes null, so later password events are dropped.
    security::ui::TfrmChangePass dialog(store_.FundAccount().trimmed(), config_.bCheckCode, changePorts(), &main_);
    changePass_ = &dialog;
    dialog.exec();
}

void SecurityWiring::showResult(bool ok, const TRspInfo& info, security::PasswordKind kind, const QString& newPassword) {
    if (!ok) {
        // The counter's message is trimmed to its field size. With a nonzero ErrorID, the reason
        // comes from GetTransInfo keyed by the error number; with ErrorID 0, the counter text is
        // shown as is.
        const QString counterText = fieldTrimmed(info.ErrorMsg, sizeof info.ErrorMsg);
        const QString reason =
            info.ErrorID ? GetTransInfo(QString::number(info.ErrorID), i18n::kTransErrNo, counterText) : counterText;
        QMessageBox::critical(&main_, security::ui::tr("错误信息"), security::ui::tr("密码修改失败！") + reason);
        return;
    }
    // Credentials change only after a successful trade-password change with a non-empty new
    // password. Other kinds only show the success box.
    if (kind == security::PasswordKind::Trade && !newPassword.isEmpty()) {
        // The lock and a re-login use the new password from now on.
        data::LoginParams lp = store_.GetLoginParams();
        // When the stored login parameters carry no account, the store's fund account is used
        // instead.
        const QString account = lp.Account.isEmpty() ? store_.FundAccount() : fromGbk(lp.Account);
        lp.Password = toGbk(newPassword);
        store_.SetLoginParams(lp);
        // The GBK copy of the new password is zeroed once the store has it.
        lp.Password.fill('\0');
        // The trader session keeps the encoded form, while the site session gets the plain account
        // and password.
        sessions_.Trader().SetLoginPassword(security::ui::EncodedOf(newPassword));
        sessions_.Site().SetLoginAccount(account, newPassword);
    }
    QMessageBox::information(&main_, security::ui::tr("操作提示"), security::ui::tr("密码修改成功！请牢记新密码！"));
}

void SecurityWiring::openChangePassNew(login::TfrmLogin& dialog) {
    // Acts only while the login window is visible.
    if (!dialog.isVisible()) return;
    const int site = dialog.Logic().SelectedSite();
    bool pinAsked = false;
    // A PIN is asked only when the selected site index lies inside LoginServers and its secure
    // channel is one of the two named channels; otherwise pinAsked stays false.
    if (site >= 0 && std::size_t(site) < config_.LoginServers.size()) {
        const QString channel = siteSecureChannel(config_.LoginServers[std::size_t(site)]);
        pinAsked = channel == QLatin1String(kSecureChannelGer) || channel == QLatin1String(kSecureChannelXasj);
    }
    security::ui::ChangePassNewPorts ports;
    ports.change = changePorts();
    QPointer<security::ui::TfrmChangePassNew> window;
    // The callbacks test the QPointer, so a connect answer that arrives after the window has
    // closed is dropped.
    ports.ConnectSite = [this, &window](int index, const QString& account, const QString& oldPassword) {
        sessions_.ConnectForPasswordChange(
            index, account, oldPassword,
            [&window] {
                if (window) logsys::guarded("TfrmChangePassNew", "WMFrontConnected", [&] { window->OnTradeConnected(); });
            },
            [&window](const QString& text) {
                if (window) window->OnConnectFailed(GetTransInfo(text));
            });
    };
    security::ui::TfrmChangePassNew change(dialog.edtFundAccount->text().trimmed(), site, pinAsked, std::move(ports), &dialog);
    // window is set only after the dialog exists, so ConnectSite, which runs during exec, sees it.
    window = &change;
    change.exec();
    // The password-change connection is ended after exec returns, whatever the outcome.
    sessions_.EndPasswordChange();
}

}  // namespace pravex::app
