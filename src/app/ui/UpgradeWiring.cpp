/*
 * Moves one upgrade session at a time through a check, a prompt and a hand-over to the updater,
 * with at most one upgrade window over it. makeSession builds the session from a front, the key
 * file, the staging folder and the installed tree, and routes its listReady to onListReady.
 * startCheck marks a session as an automatic check; Open and forceUpgrade open the window over it
 * directly. The flags are shared by every entry point: pending_ is set when a check starts and
 * cleared once its prompt is due or dropped. running_ is never cleared, so StartDownload and
 * CheckVersion prompt at most once per program run. The pre-login probe runs on probe_ and answers
 * through a queued call to probed on the GUI thread.
 */
#include "app/ui/UpgradeWiring.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>

#include "app/PrivateMessages.h"
#include "app/ShutdownRoutine.h"
#include "app/ui/ufrmMain.h"
#include "base/MessageNumbers.h"
#include "config/LoadIniFile_Impl.h"
#include "data/toolkit/DictText.h"
#include "logsys/AppLog.h"
#include "net/ServiceWire.h"
#include "session/sites/FrontChoice.h"
#include "upgrade/Installer.h"
#include "upgrade/UpgradePrompt.h"
#include "upgrade/UpgradeSession.h"
#include "upgrade/ui/ufrmDownLoadFormMC.h"

namespace pravex::app {

namespace {
// Class name under which logsys::guarded logs failures, paired with each method's own label.
const char* const kClass = "UpgradeWiring";
QString tr2(const char* text) { return dict::translated(QString::fromUtf8(text)); }

// A text of several lines, each translated on its own.
QString translatedLines(const QString& text) {
    // Each line is looked up on its own, so "A\nB" becomes translated(A) + "\n" + translated(B); a
    // dictionary keyed by single lines still matches a multi-line prompt.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) line = dict::translated(line);
    return lines.join(QLatin1Char('\n'));
}

// The first "host:port" of the configured upgrade addresses.
QString firstAddress(const QString& addresses) {
    // SkipEmptyParts drops the gaps of ";;", and the trim skips entries of spaces only: "
    // ;host:8000;other" gives "host:8000". The empty result when nothing is left makes makeSession
    // fail.
    for (const QString& entry : addresses.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!entry.trimmed().isEmpty()) return entry.trimmed();
    return {};
}
}  // namespace

UpgradeWiring::UpgradeWiring(TfrmMain& main, TLoadIniFile_Impl& config, UpgradePaths paths, QString programVersion)
    : main_(main), config_(config), paths_(std::move(paths)), programVersion_(std::move(programVersion)) {
    // The default starts the updater with QProcess; tests replace StartDetached and Warn after
    // construction.
    StartDetached = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    // Parented to the main window, so the warning is modal over it.
    Warn = [this](const QString& title, const QString& text) { QMessageBox::warning(&main_, title, text); };
    prober_ = std::make_shared<sites::ApiFrontProber>();
}

// join blocks until the probe returns, which may take the probe's whole time-out.
UpgradeWiring::~UpgradeWiring() {
    // Its answer, posted to this object, is dropped with it.
    if (probe_.joinable()) probe_.join();
}

// An empty name, or one that net::isPlainFileName rejects, falls back to update-key.pem; either
// way the file is looked up in resDir only.
QString UpgradeWiring::publicKeyPath() const {
    const QString name = config_.UpgradeKeyFile.trimmed();
    const bool plain = !name.isEmpty() && net::isPlainFileName(name.toStdString());
    return QDir(paths_.resDir).filePath(plain ? name : QStringLiteral("update-key.pem"));
}

QString UpgradeWiring::stagingDir() const { return QDir(paths_.homeDir).filePath(QStringLiteral("DownLoad")); }

// Fails without touching the current session when the front is empty or the key cannot be read.
// The old window, built over the old session, is dropped before that session is replaced. A new
// session counts as manual until startCheck sets checking_.
bool UpgradeWiring::makeSession(const QString& front) {
    QFile key(publicKeyPath());
    if (front.isEmpty() || !key.open(QIODevice::ReadOnly)) return false;
    upgrade::UpgradeSettings settings;
    settings.front = front;
    settings.stagingDir = stagingDir();
    settings.logDir = QDir(paths_.homeDir).filePath(QStringLiteral("Log"));
    settings.publicKey = key.readAll().toStdString();
    settings.installed = upgrade::installedTree(paths_.programDir);
    window_.reset();
    session_ = std::make_unique<upgrade::UpgradeSession>(settings);
    checking_ = false;
    // The connection has this as its context object, so it ends when this object goes.
    connect(session_.get(), &upgrade::UpgradeSession::listReady, this,
            [this] { logsys::guarded(kClass, "OnRecvFileList", [&] { onListReady(); }); });
    return true;
}

// A visible window is only raised, never rebuilt over a new session.
void UpgradeWiring::Open() {
    logsys::guarded(kClass, "NUpdateClick", [&] {
        if (window_ && window_->isVisible()) {
            window_->raise();
            return;
        }
        // An automatic check under way, or one that found files to fetch, is
        // shown as it is; otherwise a new session asks the configured address.
        if (session_ && checking_ && (!session_->listComplete() || !session_->rows().empty())) {
            pending_ = false;
            openWindow(false);
            return;
        }
        if (!makeSession(firstAddress(config_.UpgradeAddress))) {
            if (main_.ShowMessage) main_.ShowMessage(tr2("操作提示"), tr2("没有需要升级的文件！"));
            return;
        }
        // The window is created over the session before start, so it is in place from the
        // session's first step.
        openWindow(false);
        session_->start();
    });
}

void UpgradeWiring::openWindow(bool automatic) {
    // Assigning replaces and destroys any earlier window.
    window_ = std::make_unique<upgrade::TfrmDownLoadFormMC>(*session_, automatic, &main_);
    window_->setWindowModality(Qt::ApplicationModal);
    forced_ = automatic;
    connect(window_.get(), &upgrade::TfrmDownLoadFormMC::installRequested, this,
            [this] { logsys::guarded(kClass, "CloseAfterUpdate", [&] { handOver(); }); });
    // The forced upgrade cannot be put off: closing its window ends the program.
    connect(window_.get(), &QDialog::finished, this, [this] {
        // forced_ is read when the window finishes, not when it opens; handOver clears it first,
        // so closing for the hand-over does not end the program here.
        if (forced_) logsys::guarded(kClass, "FormClose", [&] { main_.EndProgram(ShutdownReason::Upgrade); });
    });
    window_->show();
}

void UpgradeWiring::startCheck(const QString& front, bool beforeLogin) {
    // A check never replaces the session under a visible window.
    if (window_ && window_->isVisible()) return;
    // Files left from an earlier run are never taken for this one.
    QDir(stagingDir()).removeRecursively();
    if (!makeSession(front)) return;
    checking_ = true;
    beforeLogin_ = beforeLogin;
    pending_ = true;
    session_->start();
}

void UpgradeWiring::StartCheckBeforeLogin() {
    logsys::guarded(kClass, "StartCheck", [&] {
        const QString addresses = config_.UpgradeAddress;
        // probe_ is joined only in the destructor, so it stays joinable after the thread ends: at
        // most one probe runs per object. The address list and the prober are copied into the
        // thread, so a later setting or SetProber does not affect a running probe.
        if (firstAddress(addresses).isEmpty() || probe_.joinable()) return;
        pending_ = true;
        probing_ = true;
        // The probe waits for every address up to its time-out: not here.
        probe_ = std::thread([this, addresses, prober = prober_] {
            QString front;
            logsys::guarded("TConnectThd", "Process", [&] { front = sites::fastestUpgradeAddress(addresses, *prober); });
            // The result goes back as a queued call, so probed and everything after it run on the
            // GUI thread.
            QMetaObject::invokeMethod(
                this, [this, front] { logsys::guarded(kClass, "StartCheck", [&] { probed(front); }); },
                Qt::QueuedConnection);
        });
    });
}

void UpgradeWiring::probed(const QString& front) {
    // Runs on the GUI thread once the probe has answered.
    probing_ = false;
    // The site's own check, once started, stands for this one: its prompt
    // waits for the login to be over.
    if (session_ && checking_ && !beforeLogin_) {
        logsys::logLine(("[登录前升级]" + front + " (site check under way)").toUtf8().constData(), 2);
        return;
    }
    if (front.isEmpty()) {  // no address answered: no check
        pending_ = false;
        return;
    }
    logsys::logLine(("[登录前升级]" + front).toUtf8().constData(), 2);
    startCheck(front, true);
    // startCheck may not start a check (the window is showing, or no session could be made);
    // pending_ is then cleared, so the tick waits for nothing.
    if (!session_ || !checking_) pending_ = false;
}

void UpgradeWiring::StartCheckForSite(const QString& front, const QString& account) {
    logsys::guarded(kClass, "StartCheck", [&] {
        logsys::logLine(("[升级服务器]" + front + " " + account).toUtf8().constData(), 2);
        // beforeLogin is false, so the prompt waits for the housekeeping tick rather than coming
        // from onListReady.
        startCheck(front, false);
    });
}

void UpgradeWiring::onListReady() {
    // Manual sessions (Help "在线升级", the version prompt) never prompt from here.
    if (!checking_) return;
    // Before login the prompt comes at once; after login the tick brings it.
    if (beforeLogin_) StartDownload();
}

bool UpgradeWiring::ListComplete() const { return session_ && session_->listComplete(); }

void UpgradeWiring::CheckPendingUpdate() {
    // Only a check after login with its complete list is waited for.
    if (!pending_ || beforeLogin_ || !session_ || !session_->listComplete()) return;
    // Unset IsLocked or SysMsgIdle means no wait.
    if (main_.IsLocked && main_.IsLocked()) return;  // the prompt waits for the unlock
    if (SysMsgIdle && !SysMsgIdle()) return;         // and for the messages to be read
    // Cleared before posting, so one finished check posts at most once; with running_ already set
    // nothing is posted but the wait still ends.
    pending_ = false;
    if (!running_) PostMarkedMessage(&main_, WM_START_UPDATE);
}

void UpgradeWiring::StartDownload() {
    logsys::guarded(kClass, "StartDownload", [&] {
        // running_ makes this a no-op after the first prompt of the run.
        if (!checking_ || !session_ || !session_->listComplete() || running_) return;
        // Cleared once the list is complete, even when nothing is offered.
        pending_ = false;
        if (session_->rows().empty()) return;  // everything current: nothing to say
        // Set before the prompt, so a second call while it shows returns at once.
        running_ = true;
        // Unset SiteUpgradeMode passes an empty mode to promptForOffer.
        const upgrade::Prompt prompt = upgrade::promptForOffer(SiteUpgradeMode ? SiteUpgradeMode() : QString());
        const QString text = translatedLines(upgrade::promptText(prompt));
        switch (prompt) {
        case upgrade::Prompt::Notice:
            if (main_.ShowMessage) main_.ShowMessage(tr2("系统提示"), text);
            break;
        case upgrade::Prompt::Question:
            // The window opens only on a yes; a notice never opens it.
            if (main_.AskYesNo && main_.AskYesNo(tr2("系统提示"), text)) openWindow(false);
            break;
        case upgrade::Prompt::Forced:
            Warn(tr2("系统提示"), text);
            openWindow(true);
            break;
        case upgrade::Prompt::None:
            break;
        }
    });
}

void UpgradeWiring::CheckVersion(const QString& versionInfo, const QString& requiredFiles) {
    logsys::guarded(kClass, "CheckVersion", [&] {
        // Shares running_ with StartDownload: a check prompt already shown suppresses this one and
        // the other way round.
        if (running_) return;
        const upgrade::VersionCheck check{versionInfo, requiredFiles, programVersion_,
                                          upgrade::installedTree(paths_.programDir)};
        const QString behind = upgrade::behindSite(check);
        if (behind.isEmpty()) return;
        logsys::logLine(("[版本检查]" + behind).toUtf8().constData(), 2);
        running_ = true;
        const upgrade::Prompt prompt = upgrade::promptForVersion(check);
        const QString text = translatedLines(upgrade::promptText(prompt));
        switch (prompt) {
        case upgrade::Prompt::Notice:
            if (main_.ShowMessage) main_.ShowMessage(tr2("系统提示"), text);
            break;
        case upgrade::Prompt::Question:
            // Open reuses an automatic check under way or makes a new session.
            if (main_.AskYesNo && main_.AskYesNo(tr2("系统提示"), text)) Open();
            break;
        case upgrade::Prompt::Forced:
            Warn(tr2("系统提示"), text);
            forceUpgrade();
            break;
        case upgrade::Prompt::None:
            break;
        }
    });
}

void UpgradeWiring::forceUpgrade() {
    // The check under way, or one that found files, runs in the forced window;
    // otherwise a new one against the configured address. With no front to
    // upgrade from the program still ends: it may not run at this version.
    if (!session_ || (session_->listComplete() && session_->rows().empty())) {
        if (!makeSession(firstAddress(config_.UpgradeAddress))) {
            main_.EndProgram(ShutdownReason::Upgrade);
            return;
        }
        openWindow(true);
        session_->start();
        return;
    }
    pending_ = false;
    openWindow(true);
}

void UpgradeWiring::handOver() {
    const QString staging = stagingDir();
    QString error;
    // On failure the window stays open and the program keeps running; only the log records it.
    if (!upgrade::writeHandover(staging, session_->verifiedFiles(), error)) {
        logsys::logLine(("[在线升级]" + error).toUtf8().constData(), 3);
        return;
    }
    const QString updater = QDir(paths_.programDir).filePath(QStringLiteral("pravex-updater"));
    // The updater waits for this process's pid to end, installs the verified staging files with
    // the same public key and starts the executable again.
    const QStringList arguments = {QStringLiteral("--program"), paths_.programDir,
                                   QStringLiteral("--staging"), staging,
                                   QStringLiteral("--key"),     publicKeyPath(),
                                   QStringLiteral("--wait-pid"), QString::number(QCoreApplication::applicationPid()),
                                   QStringLiteral("--restart"), paths_.executable};
    if (!StartDetached(updater, arguments)) {
        logsys::logLine(("[在线升级]" + QStringLiteral("cannot start ") + updater).toUtf8().constData(), 3);
        return;
    }
    forced_ = false;  // the window closes for the hand-over, which closes the program itself
    window_->close();
    PostMarkedMessage(&main_, WM_CLOSE_FOR_UPDATE);
}

void UpgradeWiring::ShowTipAfterLogin() {
    logsys::guarded(kClass, "ShowUpgradeTip", [&] {
        // Whether the tip is due for this version is decided by the configuration; without
        // ShowMessage nothing is shown.
        if (!config_.LoadMainFormConfig(programVersion_).ShowUpgradeTip || !main_.ShowMessage) return;
        main_.ShowMessage(tr2("系统提示"), tr2("客户端已升级至%1版本").arg(programVersion_));
    });
}

}  // namespace pravex::app
