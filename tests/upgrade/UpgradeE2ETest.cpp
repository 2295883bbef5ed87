// An online upgrade end to end: the simulated counter's update service offers
// a signed release, the upgrade session downloads and verifies the changed
// file, the updater installs it into a copy of the program folder and starts
// the program at the new version; every faulty package is refused with its
// message and leaves the installed files byte-for-byte as they were.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <functional>

#include "UpgradeTestSupport.h"
#include "upgrade/Installer.h"
#include "upgrade/UpgradeSession.h"
#include "vendor/UpdateSignature.h"

using namespace pravex;
using namespace pravex::upgrade;
using pravex::test::programScript;
using pravex::test::SignedRelease;
using pravex::test::TempHome;

namespace {

// Runs the event loop until `done` or twenty seconds have passed (a loaded CI machine).
bool waitFor(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// Every file below a folder with its bytes.
QMap<QString, QByteArray> snapshot(const QString& dir) {
    QMap<QString, QByteArray> out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        out.insert(QDir(dir).relativeFilePath(path), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?"));
    }
    return out;
}

class Upgrade : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(release.ok);
        home.write("release-key.pem", QByteArray::fromStdString(release.publicKey));
        // Installed: the program at 1.0 and a library that the release leaves alone.
        test::writeProgram(home, "program/pravex", programScript("1.0"));
        home.write("program/libdemo.so", "library 1.0");
        home.write("program/locales/ZEZAvo1033.tsv", "pack 1.0");
        home.write("program/" + QString::fromLatin1(kInstalledVersionsFile), "libdemo.so=1.0\npravex=1.0\n");
        // The release: a new program, the same library.
        ASSERT_TRUE(release.publish("pravex", programScript("2.0"), "2.0"));
        ASSERT_TRUE(release.publish("libdemo.so", "library 1.0", "1.0"));
        QString error;
        server = release.startCounter(error);
        ASSERT_NE(server, nullptr) << error.toStdString();
        installedBefore = snapshot(home.file("program"));
    }

    std::unique_ptr<UpgradeSession> session() {
        UpgradeSettings s;
        s.front = QStringLiteral("127.0.0.1:%1").arg(server->updatePort());
        s.stagingDir = home.file("DownLoad");
        s.logDir = home.file("Log");
        s.publicKey = release.publicKey;
        s.installed = installedTree(home.file("program"));
        return std::make_unique<UpgradeSession>(s);
    }

    // Lists and downloads; the row states as "name:status", refused names as "name:refused".
    std::vector<std::string> runSession(bool& allVerified, std::vector<PlannedFile>* verified = nullptr) {
        auto s = session();
        bool listed = false, finished = false;
        allVerified = false;
        QObject::connect(s.get(), &UpgradeSession::listReady, [&] { listed = true; });
        QObject::connect(s.get(), &UpgradeSession::finished, [&](bool ok) {
            finished = true;
            allVerified = ok;
        });
        EXPECT_TRUE(s->start());
        EXPECT_TRUE(waitFor([&] { return listed; }));
        if (s->download()) {
            EXPECT_TRUE(waitFor([&] { return finished; }));
        }
        std::vector<std::string> out;
        for (const auto& r : s->rows()) out.push_back((r.file.name + ":" + r.status).toStdString());
        for (const auto& n : s->refused()) out.push_back((n + ":refused").toStdString());
        if (verified) *verified = s->verifiedFiles();
        return out;
    }

    TempHome home;
    SignedRelease release{home};
    std::unique_ptr<counter::SimulatedCounter> server;
    QMap<QString, QByteArray> installedBefore;
};

}  // namespace

TEST_F(Upgrade, OneChangedFileIsDownloadedVerifiedInstalledAndTheProgramStartsAtTheNewVersion) {
    bool allVerified = false;
    std::vector<PlannedFile> verified;
    EXPECT_EQ(runSession(allVerified, &verified), std::vector<std::string>{"pravex:下载完成"});
    ASSERT_TRUE(allVerified);
    QString error;
    ASSERT_TRUE(writeHandover(home.file("DownLoad"), verified, error)) << error.toStdString();
    EXPECT_EQ(snapshot(home.file("program")), installedBefore);  // nothing replaced while the terminal runs

    QProcess updater;
    updater.start(QStringLiteral(PRAVEX_UPDATER_EXECUTABLE),
                  {"--program", home.file("program"), "--staging", home.file("DownLoad"), "--key",
                   home.file("release-key.pem"), "--wait-pid", "0", "--restart", home.file("program/pravex")});
    ASSERT_TRUE(updater.waitForFinished(30000));
    EXPECT_EQ(updater.exitCode(), 0) << updater.readAllStandardError().toStdString();
    EXPECT_EQ(home.read("program/pravex"), programScript("2.0"));
    EXPECT_EQ(home.read("program/libdemo.so"), "library 1.0");
    EXPECT_TRUE(QFileInfo(home.file("program/pravex")).isExecutable());
    ASSERT_TRUE(waitFor([&] { return QFile::exists(home.file("program/started")); }));
    EXPECT_TRUE(waitFor([&] { return home.read("program/started") == "2.0\n"; }));
    EXPECT_EQ(home.read("program/" + QString::fromLatin1(kInstalledVersionsFile)), "libdemo.so=1.0\npravex=2.0\n");

    // The next check finds nothing to fetch.
    EXPECT_TRUE(runSession(allVerified).empty());
}

TEST_F(Upgrade, EveryFaultyPackageIsRefusedWithItsMessageAndTheInstalledFilesStayAsTheyWere) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"wrong size", [&] { server->update()->setFault("pravex", counter::UpdateFault::WrongSize); },
         {"pravex:大小或校验值不符，已拒绝"}},
        {"wrong hash", [&] { server->update()->setFault("pravex", counter::UpdateFault::WrongHash); },
         {"pravex:大小或校验值不符，已拒绝"}},
        {"bad signature", [&] { server->update()->setFault("pravex", counter::UpdateFault::BadSignature); },
         {"pravex:签名无效，已拒绝"}},
        {"unsigned", [&] { QFile::remove(home.file("release/pravex.sig")); }, {"pravex:文件未签名，已拒绝"}},
        {"signed by another key",
         [&] {
             std::string otherPublic;
             updsig::generateKeyPair(release.privateKey, otherPublic);
             release.publish("pravex", programScript("2.0"), "2.0");
         },
         {"pravex:签名无效，已拒绝"}},
        {"a name with ../", [&] { server->update()->setFault("pravex", counter::UpdateFault::EscapingName); },
         {"pravex:下载完成", "../pravex:refused"}},
        {"link dropped mid-file", [&] { server->update()->setFault("pravex", counter::UpdateFault::DropMidFile); },
         {"pravex:下载失败：连接中断"}},
    };
    const std::string releaseKey = release.privateKey;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server->update()->clearFaults();
        release.privateKey = releaseKey;
        release.publish("pravex", programScript("2.0"), "2.0");
        c.arrange();
        bool allVerified = true;
        std::vector<PlannedFile> verified;
        EXPECT_EQ(runSession(allVerified, &verified), c.rows);
        EXPECT_FALSE(allVerified);
        // Only verified files stay staged, and the installed ones are untouched.
        for (const PlannedFile& f : verified) EXPECT_EQ(f.name, "pravex");
        if (verified.empty()) {
            EXPECT_FALSE(QFile::exists(home.file("DownLoad/pravex")));
        }
        EXPECT_EQ(snapshot(home.file("program")), installedBefore);
        QFile::remove(home.file("DownLoad/pravex"));
    }
}

TEST_F(Upgrade, TheUpdaterChecksTheStagedFilesAgainAndReplacesNothingWhenOneFails) {
    bool allVerified = false;
    std::vector<PlannedFile> verified;
    release.publish("ZEZAvo1033.tsv", "pack 2.0", "2.0");
    runSession(allVerified, &verified);
    ASSERT_TRUE(allVerified);
    ASSERT_EQ(verified.size(), 2u);
    QString error;
    ASSERT_TRUE(writeHandover(home.file("DownLoad"), verified, error));
    // Something changes a staged file after the terminal checked it.
    home.write("DownLoad/ZEZAvo1033.tsv", "pack 2.0 with something else");
    const InstallResult refused = installStaged(home.file("program"), home.file("DownLoad"), release.publicKey);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, "ZEZAvo1033.tsv does not verify");
    EXPECT_EQ(snapshot(home.file("program")), installedBefore);

    // A list naming a place outside the program folder is refused as a whole.
    home.write("DownLoad/" + QString::fromLatin1(kPlanFileName), "pravex-upgrade-plan/1\n../pravex\t2.0\t3\tab\tcd\n");
    EXPECT_FALSE(installStaged(home.file("program"), home.file("DownLoad"), release.publicKey).ok);
    EXPECT_EQ(snapshot(home.file("program")), installedBefore);

    // With the staged file as signed, both are installed at once.
    home.write("DownLoad/ZEZAvo1033.tsv", "pack 2.0");
    ASSERT_TRUE(writeHandover(home.file("DownLoad"), verified, error));
    const InstallResult done = installStaged(home.file("program"), home.file("DownLoad"), release.publicKey);
    ASSERT_TRUE(done.ok) << done.message.toStdString();
    EXPECT_EQ(done.installed, (std::vector<QString>{"locales/ZEZAvo1033.tsv", "pravex"}));  // in offer order
    EXPECT_EQ(home.read("program/locales/ZEZAvo1033.tsv"), "pack 2.0");
    EXPECT_TRUE(QDir(home.file("program")).entryList({"*.part", "*.old"}, QDir::Files | QDir::Hidden).isEmpty());
}
