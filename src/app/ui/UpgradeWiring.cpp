#include "app/ui/UpgradeWiring.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include "app/PrivateMessages.h"
#include "app/ui/ufrmMain.h"
#include "base/MessageNumbers.h"
#include "config/LoadIniFile_Impl.h"
#include "data/toolkit/DictText.h"
#include "logsys/AppLog.h"
#include "net/ServiceWire.h"
#include "upgrade/Installer.h"
#include "upgrade/UpgradeSession.h"
#include "upgrade/ui/ufrmDownLoadFormMC.h"

namespace pravex::app {

namespace {
const char* const kClass = "UpgradeWiring";
QString tr2(const char* text) { return dict::translated(QString::fromUtf8(text)); }

// The first "host:port" of the configured upgrade addresses.
QString firstAddress(const QString& addresses) {
    for (const QString& entry : addresses.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!entry.trimmed().isEmpty()) return entry.trimmed();
    return {};
}
}  // namespace

UpgradeWiring::UpgradeWiring(TfrmMain& main, TLoadIniFile_Impl& config, UpgradePaths paths, QString programVersion)
    : main_(main), config_(config), paths_(std::move(paths)), programVersion_(std::move(programVersion)) {
    StartDetached = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
}

UpgradeWiring::~UpgradeWiring() = default;

QString UpgradeWiring::publicKeyPath() const {
    const QString name = config_.UpgradeKeyFile.trimmed();
    const bool plain = !name.isEmpty() && net::isPlainFileName(name.toStdString());
    return QDir(paths_.resDir).filePath(plain ? name : QStringLiteral("update-key.pem"));
}

void UpgradeWiring::Open() {
    logsys::guarded(kClass, "NUpdateClick", [&] {
        if (window_ && window_->isVisible()) {
            window_->raise();
            return;
        }
        const QString front = firstAddress(config_.UpgradeAddress);
        QFile key(publicKeyPath());
        if (front.isEmpty() || !key.open(QIODevice::ReadOnly)) {
            if (main_.ShowMessage) main_.ShowMessage(tr2("操作提示"), tr2("没有需要升级的文件！"));
            return;
        }
        upgrade::UpgradeSettings settings;
        settings.front = front;
        settings.stagingDir = QDir(paths_.homeDir).filePath(QStringLiteral("DownLoad"));
        settings.logDir = QDir(paths_.homeDir).filePath(QStringLiteral("Log"));
        settings.publicKey = key.readAll().toStdString();
        settings.installed = upgrade::installedTree(paths_.programDir);
        window_.reset();
        session_ = std::make_unique<upgrade::UpgradeSession>(settings);
        window_ = std::make_unique<upgrade::TfrmDownLoadFormMC>(*session_, false, &main_);
        window_->setWindowModality(Qt::ApplicationModal);
        connect(window_.get(), &upgrade::TfrmDownLoadFormMC::installRequested, this,
                [this] { logsys::guarded(kClass, "CloseAfterUpdate", [&] { handOver(); }); });
        window_->show();
        session_->start();
    });
}

void UpgradeWiring::handOver() {
    const QString staging = QDir(paths_.homeDir).filePath(QStringLiteral("DownLoad"));
    QString error;
    if (!upgrade::writeHandover(staging, session_->verifiedFiles(), error)) {
        logsys::logLine(("[在线升级]" + error).toUtf8().constData(), 3);
        return;
    }
    const QString updater = QDir(paths_.programDir).filePath(QStringLiteral("pravex-updater"));
    const QStringList arguments = {QStringLiteral("--program"), paths_.programDir,
                                   QStringLiteral("--staging"), staging,
                                   QStringLiteral("--key"),     publicKeyPath(),
                                   QStringLiteral("--wait-pid"), QString::number(QCoreApplication::applicationPid()),
                                   QStringLiteral("--restart"), paths_.executable};
    if (!StartDetached(updater, arguments)) {
        logsys::logLine(("[在线升级]" + QStringLiteral("cannot start ") + updater).toUtf8().constData(), 3);
        return;
    }
    window_->close();
    PostMarkedMessage(&main_, WM_CLOSE_FOR_UPDATE);
}

void UpgradeWiring::ShowTipAfterLogin() {
    logsys::guarded(kClass, "ShowUpgradeTip", [&] {
        if (!config_.LoadMainFormConfig(programVersion_).ShowUpgradeTip || !main_.ShowMessage) return;
        main_.ShowMessage(tr2("系统提示"), tr2("客户端已升级至%1版本").arg(programVersion_));
    });
}

}  // namespace pravex::app
