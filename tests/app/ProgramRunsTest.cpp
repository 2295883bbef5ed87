// The executables as a user starts them: --help and --version without a
// display, and a copy of the build's bin folder that runs and logs in on its
// own. scripts/check-relocation.sh runs the copy test again with the build
// folder renamed away.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "base/BuildInfo.h"
#include "support/ProgramRun.h"
#include "support/TempHome.h"

#if defined(PRAVEX_EXECUTABLE) && defined(PRAVEX_COUNTER_EXECUTABLE)
namespace pravex::test {
namespace {

TEST(ProgramRuns, HelpAndVersionNeedNoDisplay) {
    TempHome home;
    QProcessEnvironment env = programEnvironment(home.path());
    env.remove("QT_QPA_PLATFORM");  // a GUI start would need a display
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    const struct {
        const char* program;
        const char* option;
        const char* says;
    } cases[] = {
        {PRAVEX_EXECUTABLE, "--help", "Usage: pravex [--home DIR]"},
        {PRAVEX_EXECUTABLE, "--version", "pravex "},
        {PRAVEX_EXECUTABLE, "-v", "pravex "},
        {PRAVEX_COUNTER_EXECUTABLE, "--help", "usage: pravex-counter [--home DIR] [--config FILE]"},
        {PRAVEX_COUNTER_EXECUTABLE, "--version", "pravex-counter "},
    };
    for (const auto& c : cases) {
        ProgramRun run(QString::fromUtf8(c.program), {QString::fromUtf8(c.option)}, env);
        EXPECT_EQ(run.finish(), 0) << c.program << " " << c.option << ": " << run.errors().toStdString();
        EXPECT_TRUE(run.output().startsWith(QString::fromUtf8(c.says))) << run.output().toStdString();
        if (QString::fromUtf8(c.option) != QLatin1String("--help")) {
            EXPECT_EQ(run.output().trimmed().section(' ', 1), QString::fromUtf8(build::kVersion));
        }
    }
    EXPECT_TRUE(QDir(home.path()).isEmpty()) << "nothing written for an answer";
}

// Copies a folder with its subfolders.
bool copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    QDir().mkpath(to);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(source, target)) return false;
    }
    return true;
}

TEST(ProgramRuns, CopiedBinFolderStartsAndLogsIn) {
    // The build's bin folder, found from this test's own place (build/tests/app)
    // so that the test runs the same from a renamed build folder.
    const QString bin = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../../bin");
    ASSERT_TRUE(QFileInfo(bin + "/pravex").isExecutable()) << bin.toStdString();
    TempHome root;
    const QString copy = root.file("elsewhere/bin");
    ASSERT_TRUE(copyTree(bin, copy));
    // A writable copy is its own home: no state of the original comes along.
    for (const char* state : {"Client.ini", "UserInfo.ini", "counter", "Log", "100001"})
        QFileInfo(copy + "/" + state).isDir() ? (void)QDir(copy + "/" + state).removeRecursively()
                                              : (void)QFile::remove(copy + "/" + state);

    TempHome user;
    QProcessEnvironment env = programEnvironment(user.path());
    env.insert("PRAVEX_TEST_LOGIN_FILE", writeLoginFile(root, "100001", "demo100001"));
    ProgramRun run(copy + "/pravex", {}, env);
    ASSERT_TRUE(run.waitForOutput("pravex: logged in as 100001", 90000)) << run.errors().toStdString();
    EXPECT_EQ(run.terminate(), 0) << run.errors().toStdString();
    EXPECT_TRUE(QFileInfo::exists(copy + "/Client.ini")) << "the copy is the home";
    EXPECT_TRUE(QFileInfo::exists(copy + "/counter/counter.ini")) << "the embedded counter's sample came from bin/res";
    EXPECT_FALSE(QFileInfo::exists(user.file(".local/share/pravex"))) << "nothing in the user's data folder";
}

}  // namespace
}  // namespace pravex::test
#endif
