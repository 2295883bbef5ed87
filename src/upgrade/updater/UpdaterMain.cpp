// pravex-updater: installs the verified files the terminal staged, after the
// terminal has exited, and starts the terminal again.
//
//   pravex-updater --program DIR --staging DIR --key FILE [--wait-pid PID] [--restart PROGRAM]
//
// The key is the program's own public key file; the staged files are checked
// against it again before anything is replaced (upgrade/Installer.h). The
// terminal is restarted whether or not the installation succeeded, so a
// refused update leaves the trader with the program as it was.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <cstdio>

#include "upgrade/Installer.h"

using namespace pravex::upgrade;

namespace {

// Waits up to two minutes for the terminal to end.
void waitForExit(qint64 pid) {
    for (int i = 0; pid > 0 && i < 1200 && ::kill(pid_t(pid), 0) == 0; ++i) QThread::msleep(100);
}

void logLine(const QString& stagingDir, const QString& text) {
    std::fprintf(stderr, "pravex-updater: %s\n", text.toLocal8Bit().constData());
    QFile log(QDir(stagingDir).filePath(QStringLiteral("updater.log")));
    if (log.open(QIODevice::Append))
        log.write((QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ') + text + QLatin1Char('\n')).toUtf8());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString program, staging, keyFile, restart;
    qint64 pid = 0;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        const QString& name = args[i];
        const QString& value = args[i + 1];
        if (name == QLatin1String("--program")) program = value;
        else if (name == QLatin1String("--staging")) staging = value;
        else if (name == QLatin1String("--key")) keyFile = value;
        else if (name == QLatin1String("--wait-pid")) pid = value.toLongLong();
        else if (name == QLatin1String("--restart")) restart = value;
    }
    if (program.isEmpty() || staging.isEmpty() || keyFile.isEmpty()) {
        std::fprintf(stderr, "usage: pravex-updater --program DIR --staging DIR --key FILE [--wait-pid PID] [--restart PROGRAM]\n");
        return 2;
    }
    waitForExit(pid);
    QFile key(keyFile);
    InstallResult result;
    if (!key.open(QIODevice::ReadOnly))
        result.message = QStringLiteral("cannot read the public key %1").arg(keyFile);
    else
        result = installStaged(program, staging, key.readAll().toStdString());
    logLine(staging, result.ok ? QStringLiteral("installed %1 file(s)").arg(result.installed.size())
                               : QStringLiteral("nothing installed: %1").arg(result.message));
    if (!restart.isEmpty() && !QProcess::startDetached(restart, {}))
        logLine(staging, QStringLiteral("cannot start %1").arg(restart));
    return result.ok ? 0 : 1;
}
