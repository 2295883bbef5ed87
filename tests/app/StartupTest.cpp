// Runs the pravex executable on a temporary home: it starts, creates its
// folders and log, shows the shell and ends cleanly through the shutdown
// routine when the system asks it to terminate.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QThread>
#include <csignal>

#include "support/TempHome.h"

#ifdef PRAVEX_EXECUTABLE
namespace {

QString logText(const pravex::test::TempHome& home) {
    const QStringList logs = QDir(home.file("Log")).entryList({"App*.log"}, QDir::Files);
    return logs.isEmpty() ? QString() : QString::fromUtf8(home.read("Log/" + logs.first()));
}

TEST(Startup, StartsOnItsHomeAndEndsCleanlyOnTerminate) {
    pravex::test::TempHome home;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("PRAVEX_HOME");
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(PRAVEX_EXECUTABLE), {"--home", home.path()});
    ASSERT_TRUE(process.waitForStarted(10000));
    // Wait until the program has logged its start.
    for (int i = 0; i < 200 && !logText(home).contains("程序启动"); ++i) QThread::msleep(50);
    ASSERT_TRUE(logText(home).contains("程序启动")) << process.readAllStandardError().toStdString();
    QThread::msleep(200);  // let the main window show
    ::kill(pid_t(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    const QString log = logText(home);
    EXPECT_TRUE(log.contains("程序退出")) << log.toStdString();
    EXPECT_TRUE(QDir(home.file("res")).exists());
    EXPECT_TRUE(QFile::exists(home.file("Client.ini")));
}

}  // namespace
#endif
