// The Debian package as a user gets it: unpacked into a temporary folder
// (what installing does, without root), its files in their places, the
// terminal logging in to its embedded simulated counter with the home in the
// user's data folder, and the stand-alone counter serving a trader client and
// the unpacked terminal through its site list.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <memory>
#include <optional>

#include "base/IniFile.h"
#include "counter/TraderClient.h"
#include "support/ProgramRun.h"
#include "support/TempHome.h"

namespace pravex::test {
namespace {

// Runs a tool to its end; its standard output, or nothing when it failed.
std::optional<QString> runTool(const QString& program, const QStringList& arguments) {
    // Waits up to two minutes. A timeout, a crash or a non-zero exit each give nullopt, and only
    // standard output is returned.
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

class Package : public ::testing::Test {
protected:
    // The package path is built in at compile time. dpkg-deb -x lays out the files as installing
    // would, but into the temporary root and without root rights.
    void SetUp() override {
        ASSERT_TRUE(QFileInfo::exists(PRAVEX_PACKAGE_FILE)) << "built by the test package.Build";
        ASSERT_TRUE(runTool("dpkg-deb", {"-x", PRAVEX_PACKAGE_FILE, root.path()}));
    }
    // Maps a path below usr in the unpacked tree.
    QString usr(const QString& relative) const { return root.file("usr/" + relative); }

    TempHome root;  // the unpacked package
};

// Each listed path must be a regular file, and its executable bit must match the list exactly:
// only the two programs are executable.
TEST_F(Package, HoldsItsFilesInTheStandardPlaces) {
    const struct {
        const char* path;
        bool executable;
    } files[] = {
        {"bin/pravex", true},
        {"bin/pravex-counter", true},
        {"lib/pravex/libpravex_traderapi.so", false},
        {"lib/pravex/libpravex_mdapi.so", false},
        {"lib/pravex/libpravex_updateapi.so", false},
        {"lib/pravex/libpravex_logsys.so", false},
        {"lib/pravex/libpravex_base.so", false},
        {"lib/pravex/libpravex_vendor.so", false},
        {"lib/pravex/libpravex_net.so", false},
        {"share/pravex/res/Client.ini", false},
        {"share/pravex/res/UserInfo.ini", false},
        {"share/pravex/res/counter/counter.ini", false},
        {"share/pravex/locales/ZEZAvo1033.tsv", false},
        {"share/applications/org.pravex.Pravex.desktop", false},
        {"share/metainfo/org.pravex.Pravex.metainfo.xml", false},
        {"share/icons/hicolor/48x48/apps/pravex.png", false},
        {"share/icons/hicolor/256x256/apps/pravex.png", false},
        {"share/man/man1/pravex.1.gz", false},
        {"share/man/man1/pravex-counter.1.gz", false},
        {"lib/systemd/user/pravex-counter.service", false},
        {"share/doc/pravex/copyright", false},
    };
    for (const auto& f : files) {
        const QFileInfo info(usr(f.path));
        EXPECT_TRUE(info.isFile()) << f.path;
        EXPECT_EQ(info.isExecutable(), f.executable) << f.path;
    }
    EXPECT_TRUE(QFileInfo(usr("lib/pravex/plugins")).isDir());

    // Debian's runtime packages; the libraries' from the binaries themselves.
    const auto depends = runTool("dpkg-deb", {"-f", PRAVEX_PACKAGE_FILE, "Depends"});
    // Depends is read from the package's control fields, and each runtime package must appear in
    // it as a substring.
    ASSERT_TRUE(depends.has_value());
    for (const char* dependency : {"libqt6core6", "libqt6widgets6", "libqt6multimedia6", "libssl3", "libsqlite3-0",
                                   "zlib1g", "fonts-wqy-microhei", "qt6-qpa-plugins"})
        EXPECT_TRUE(depends->contains(QString::fromUtf8(dependency))) << dependency << " in " << depends->toStdString();
}

TEST_F(Package, TerminalLogsInToTheEmbeddedCounterWithItsHomeInTheUsersDataFolder) {
    TempHome user;
    // The environment points the program's user home at the temporary folder, and the login file
    // supplies the account and password.
    QProcessEnvironment env = programEnvironment(user.path());
    env.insert("PRAVEX_TEST_LOGIN_FILE", writeLoginFile(user, "100001", "demo100001"));
    ProgramRun run(usr("bin/pravex"), {}, env);
    // The logged-in line on output proves the login worked; if it does not come within 90 seconds,
    // the errors are printed.
    ASSERT_TRUE(run.waitForOutput("pravex: logged in as 100001", 90000)) << run.errors().toStdString();
    EXPECT_EQ(run.terminate(), 0) << run.errors().toStdString();

    // The data home lives under the user's .local/share: shipped files are copied there and the
    // log folder is made there, leaving the installed program folder unchanged.
    const QString home = user.file(".local/share/pravex");
    EXPECT_TRUE(QFileInfo::exists(home + "/Client.ini")) << "copied from share/pravex/res";
    EXPECT_TRUE(QFileInfo::exists(home + "/counter/counter.ini")) << "the embedded counter's sample";
    EXPECT_TRUE(QDir(home + "/Log").exists());
    EXPECT_FALSE(QFileInfo::exists(usr("bin/Client.ini"))) << "the program folder stays as installed";
}

// The unpacked pravex-counter on free loopback ports with one account.
class StandAloneCounter : public Package {
protected:
    // Unpacks the package and stops if that failed. It then starts the unpacked counter on a home
    // whose ini listens on loopback, asks for port 0 so the system picks free ports, and holds one
    // account. The trade date line on its output marks it ready.
    void SetUp() override {
        Package::SetUp();
        // An ASSERT inside Package::SetUp only returns from that function, so its failure has to
        // be checked here before going on.
        ASSERT_FALSE(HasFatalFailure());
        counterHome.write("counter.ini",
                          "[Counter]\r\nDatabase=counter.db\r\nListen=127.0.0.1\r\nTradePort=0\r\nMdPort=0\r\n"
                          "AdminPort=0\r\nLoginPort=0\r\nNamePort=0\r\nQuoteIntervalMs=0\r\n[Account.300001]\r\n"
                          "Name=Client\r\nPassword=pw300001\r\nRights=8\r\nBalance=100000\r\nStatus=0\r\n");
        run = std::make_unique<ProgramRun>(usr("bin/pravex-counter"), QStringList{"--home", counterHome.path()},
                                           programEnvironment(counterHome.path()));
        ASSERT_TRUE(run->waitForOutput("trade date", 30000)) << run->errors().toStdString();
    }
    // The address the counter printed for a server ("trading front", "login server").
    QString address(const QString& server) {
        const QRegularExpressionMatch m =
            QRegularExpression(server + " (127\\.0\\.0\\.1:\\d+)").match(run->output());
        return m.hasMatch() ? m.captured(1) : QString();
    }

    TempHome counterHome;
    std::unique_ptr<ProgramRun> run;
};

TEST_F(StandAloneCounter, ServesATraderClient) {
    const QString front = address("trading front");
    ASSERT_FALSE(front.isEmpty()) << run->output().toStdString();
    // A plain trader client logs in with the right password and is refused with a wrong one. The
    // counter must then exit cleanly and leave its database file behind.
    counter::test::TraderClient client;
    ASSERT_TRUE(client.connect(front));
    EXPECT_EQ(client.login("300001", "pw300001"), 0);
    EXPECT_NE(client.login("300001", "wrong"), 0) << "the counter checks what it is sent";
    EXPECT_EQ(run->terminate(), 0) << run->errors().toStdString();
    EXPECT_TRUE(QFileInfo::exists(counterHome.file("counter.db")));
}

TEST_F(StandAloneCounter, UnpackedTerminalLogsInThroughItsSiteList) {
    const QString login = address("login server");
    ASSERT_FALSE(login.isEmpty()) << run->output().toStdString();
    // The user's Client.ini: the shipped one with the counter's login server as the only site.
    TempHome user;
    // Only the LoginServer section of the copied Client.ini changes: one site, pointing at the
    // counter's host and port, selected as index 1.
    const QString home = user.file(".local/share/pravex");
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_TRUE(QFile::copy(usr("share/pravex/res/Client.ini"), home + "/Client.ini"));
    IniFile client(home + "/Client.ini");
    ASSERT_TRUE(client.writeInteger("LoginServer", "Count", 1));
    // The site entry is separated by semicolons: the display name, then the host and port split
    // from the printed address, then the server kind.
    ASSERT_TRUE(client.writeString("LoginServer", "Server1",
                                   QStringLiteral("模拟柜台#Simulated counter;%1;%2;LoginSvr;")
                                       .arg(login.section(':', 0, 0), login.section(':', 1))));
    ASSERT_TRUE(client.writeInteger("LoginServer", "index", 1));

    QProcessEnvironment env = programEnvironment(user.path());
    env.insert("PRAVEX_TEST_LOGIN_FILE", writeLoginFile(user, "300001", "pw300001"));
    ProgramRun terminal(usr("bin/pravex"), {}, env);
    ASSERT_TRUE(terminal.waitForOutput("pravex: logged in as 300001", 90000)) << terminal.errors().toStdString();
    EXPECT_EQ(terminal.terminate(), 0) << terminal.errors().toStdString();
    // With the site list in place, the terminal logs in through the stand-alone counter and does
    // not start its own, so no counter folder appears in its home.
    EXPECT_FALSE(QFileInfo::exists(home + "/counter")) << "no embedded counter was started";
    // The counter is stopped last, after the terminal has exited.
    EXPECT_EQ(run->terminate(), 0) << run->errors().toStdString();
}

}  // namespace
}  // namespace pravex::test
