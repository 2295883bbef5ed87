/*
 * Runs a program through QProcess with an environment from programEnvironment(). Each output(),
 * errors(), finish() or terminate() call adds the new bytes to out_ and err_, since QProcess hands
 * each byte out only once. waitForOutput() searches that accumulated text, and terminate() sends
 * SIGTERM and then waits like finish().
 */
#include "support/ProgramRun.h"

#include <QDeadlineTimer>
#include <QFile>
#include <csignal>

#include "support/TempHome.h"

namespace pravex::test {

QProcessEnvironment programEnvironment(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home);
    for (const char* name : {"PRAVEX_HOME", "PRAVEX_TEST_LOGIN_FILE", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                             "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "LD_LIBRARY_PATH"})
        env.remove(name);
    return env;
}

QString writeLoginFile(const TempHome& dir, const QString& account, const QString& password) {
    const QString path = dir.file("login");
    dir.write("login", QStringLiteral("account=%1\npassword=%2\n").arg(account, password).toUtf8());
    // Permissions are narrowed after the write, leaving only owner read and write.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

ProgramRun::ProgramRun(const QString& executable, const QStringList& arguments,
                       const QProcessEnvironment& environment) {
    process_.setProcessEnvironment(environment);
    process_.start(executable, arguments);
    process_.waitForStarted(10000);
}

ProgramRun::~ProgramRun() {
    // A program still running when the object goes is killed and given 5 s to end.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

void ProgramRun::collect() {
    out_ += process_.readAllStandardOutput();
    err_ += process_.readAllStandardError();
}

QString ProgramRun::output() {
    collect();
    return QString::fromUtf8(out_);
}

QString ProgramRun::errors() {
    collect();
    return QString::fromUtf8(err_);
}

bool ProgramRun::waitForOutput(const QString& text, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!output().contains(text)) {
        // Once the program has ended or time is up, one last read of its output decides.
        if (process_.state() == QProcess::NotRunning || deadline.hasExpired()) return output().contains(text);
        process_.waitForReadyRead(100);
    }
    return true;
}

int ProgramRun::terminate(int timeoutMs) {
    if (process_.state() != QProcess::NotRunning) ::kill(pid_t(process_.processId()), SIGTERM);
    return finish(timeoutMs);
}

int ProgramRun::finish(int timeoutMs) {
    if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(timeoutMs)) return -1;
    collect();
    // A crash, or the timeout above, gives -1 instead of an exit code.
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

}  // namespace pravex::test
