// Help "在线升级" on the real main window against the simulated counter's
// update service: the upgrade window lists the changed file with its size,
// downloads and verifies it, hands over to the updater with the program's own
// key and asks the main window to close; a package with a bad signature is
// shown refused and nothing is handed over.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "app/ShutdownRoutine.h"
#include "app/ui/UpgradeWiring.h"
#include "app/ui/ufrmMain.h"
#include "config/LoadIniFile_Impl.h"
#include "../UpgradeTestSupport.h"
#include "upgrade/Installer.h"
#include "upgrade/ui/ufrmDownLoadFormMC.h"
#include "vendor/UpdateSignature.h"

namespace pravex::app {
namespace {

// Runs the event loop in 20 ms slices until done holds or ms pass. done is asked once more on
// return, so a condition met during the last slice still counts.
bool waitFor(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Neither restarts nor exits, so a shutdown for upgrade leaves the test process running and only
// the routine's state shows it.
struct QuietProcess final : IProcessControl {
    bool StartAgain() override { return true; }
    void Exit(int) override {}
};

using test::programScript;

// Members are destroyed in reverse order, so wiring, which holds `*form`, goes before form.
struct UpgradeWindow : ::testing::Test {
    test::TempHome home;
    test::SignedRelease release{home};
    ShutdownRoutine shutdown{std::make_unique<QuietProcess>()};
    std::unique_ptr<counter::SimulatedCounter> server;
    std::unique_ptr<TLoadIniFile_Impl> config;
    std::unique_ptr<TfrmMain> form;
    std::unique_ptr<UpgradeWiring> wiring;
    QStringList messages;
    QString startedProgram;
    QStringList startedArguments;

    // The public key is written before config names it, and the release is published before the
    // counter starts serving release/.
    void SetUp() override {
        ASSERT_TRUE(release.ok);
        home.write("program/res/site-key.pem", QByteArray::fromStdString(release.publicKey));
        test::writeProgram(home, "program/pravex", programScript("1.0"));
        // Only pravex differs from the installed 1.0 script here, so the list has one row unless a
        // test publishes more.
        ASSERT_TRUE(release.publish("pravex", programScript("2.0"), "6.1.3.231"));
        QString error;
        server = release.startCounter(error);
        ASSERT_NE(server, nullptr) << error.toStdString();

        ConfigOptions options;
        options.programDir = home.path();
        config = std::make_unique<TLoadIniFile_Impl>(options);
        config->LoadIniFile();
        config->UpgradeAddress = QStringLiteral("127.0.0.1:%1;127.0.0.1:1").arg(server->updatePort());
        config->UpgradeKeyFile = QStringLiteral("site-key.pem");

        MainFormDeps deps;
        deps.shutdown = &shutdown;
        deps.homeDir = home.path();
        // This is the same version passed to the wiring; the tip test expects it in its text.
        deps.version = "6.1.3.231";
        deps.useTray = false;
        deps.translate = false;
        form = std::make_unique<TfrmMain>(deps);
        // Message boxes are recorded as "title|text" instead of being shown.
        form->ShowMessage = [this](const QString& title, const QString& text) { messages << title + "|" + text; };
        wiring = std::make_unique<UpgradeWiring>(
            *form, *config, UpgradePaths{home.file("program"), home.file("program/res"), home.path(), home.file("program/pravex")},
            "6.1.3.231");
        // Nothing is launched; the program and arguments are kept and success is reported. The
        // first test later runs the real updater with them.
        wiring->StartDetached = [this](const QString& program, const QStringList& arguments) {
            startedProgram = program;
            startedArguments = arguments;
            return true;
        };
        form->OpenUpgrade = [this] { wiring->Open(); };
    }

    // Triggers the help menu's "mniUpdate" action and waits until the grid has rows rows. If the
    // action or window is missing it returns null after recording a failure.
    upgrade::TfrmDownLoadFormMC* openFromHelpMenu(int rows = 1) {
        auto* item = form->findChild<QAction*>(QStringLiteral("mniUpdate"));
        EXPECT_NE(item, nullptr);
        if (!item) return nullptr;
        EXPECT_EQ(item->text(), QStringLiteral("在线升级"));
        item->trigger();
        auto* window = wiring->Window();
        EXPECT_NE(window, nullptr);
        if (window) {
            EXPECT_TRUE(waitFor([&] { return window->grid()->rowCount() == rows; }));
        }
        return window;
    }

    bool closingForUpgrade() const {
        // A shutdown pending for any reason other than Upgrade does not count.
        return shutdown.HasRun() || (shutdown.Pending() && shutdown.PendingReason() == ShutdownReason::Upgrade);
    }

    // Reads columns 0 to 2 of a row: the name, the size text and the state text.
    QStringList rowTexts(upgrade::TfrmDownLoadFormMC* window, int row = 0) const {
        QStringList out;
        for (int c = 0; c < 3; ++c) out << window->grid()->item(row, c)->text();
        return out;
    }
};

TEST_F(UpgradeWindow, HelpMenuDownloadsVerifiesAndHandsOverToTheUpdater) {
    // 1,500,000 bytes shows as "1.43 MB" (1500000 / 1048576 ≈ 1.4305), while the short pravex
    // script shows as "0 KB".
    ASSERT_TRUE(release.publish("libpravex_net.so", QByteArray(1500000, 'n'), "6.1.3.231"));
    auto* window = openFromHelpMenu(2);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("在线升级"));
    EXPECT_EQ(rowTexts(window, 0), (QStringList{"libpravex_net.so", "1.43 MB", "准备就绪"}));
    EXPECT_EQ(rowTexts(window, 1), (QStringList{"pravex", "0 KB", "准备就绪"}));
    window->startButton()->click();
    ASSERT_TRUE(waitFor([&] { return !startedProgram.isEmpty(); }));
    EXPECT_EQ(rowTexts(window, 0), (QStringList{"libpravex_net.so", "1.43 MB", "下载完成"}));
    EXPECT_EQ(rowTexts(window, 1), (QStringList{"pravex", "0 KB", "下载完成"}));
    EXPECT_EQ(window->stateLabel()->text(), QStringLiteral("下载成功!"));
    if (qEnvironmentVariableIsSet("PRAVEX_SCREENSHOT_DIR"))
        window->grab().save(QDir(qEnvironmentVariable("PRAVEX_SCREENSHOT_DIR")).filePath("upgrade-window.png"));
    EXPECT_EQ(startedProgram, home.file("program/pravex-updater"));
    const qsizetype key = startedArguments.indexOf("--key");
    ASSERT_GE(key, 0);
    // The updater gets the program's own key file from program/res.
    EXPECT_EQ(startedArguments[key + 1], home.file("program/res/site-key.pem"));
    EXPECT_TRUE(QFile::exists(home.file("DownLoad/" + QString::fromLatin1(upgrade::kPlanFileName))));
    EXPECT_TRUE(waitFor([&] { return closingForUpgrade(); }));
    // Closing for an upgrade turns off the question before closing.
    EXPECT_FALSE(TfrmMain::AskBeforeClosing);

    // The real updater with the same arguments, once this "terminal" has gone.
    QStringList arguments = startedArguments;
    // --wait-pid gets "0" because this test process stays running.
    arguments[arguments.indexOf("--wait-pid") + 1] = "0";
    QProcess updater;
    updater.start(QStringLiteral(PRAVEX_UPDATER_EXECUTABLE), arguments);
    ASSERT_TRUE(updater.waitForFinished(30000));
    EXPECT_EQ(updater.exitCode(), 0) << updater.readAllStandardError().toStdString();
    // program/started only holds "2.0\n" after the replaced pravex script runs, so this shows the
    // new program was installed and started.
    EXPECT_TRUE(waitFor([&] { return home.read("program/started") == "2.0\n"; }));
    EXPECT_EQ(home.read("program/libpravex_net.so"), QByteArray(1500000, 'n'));
}

TEST_F(UpgradeWindow, ABadSignatureIsShownRefusedAndNothingIsHandedOver) {
    // The counter serves pravex with a signature that fails checking.
    server->update()->setFault("pravex", counter::UpdateFault::BadSignature);
    auto* window = openFromHelpMenu();
    ASSERT_NE(window, nullptr);
    window->startButton()->click();
    ASSERT_TRUE(waitFor([&] { return rowTexts(window)[2] != QStringLiteral("准备就绪"); }));
    EXPECT_EQ(rowTexts(window)[2], QStringLiteral("签名无效，已拒绝"));
    EXPECT_TRUE(waitFor([&] { return !window->stateLabel()->text().isEmpty(); }));
    EXPECT_EQ(window->stateLabel()->text(), QStringLiteral("有文件未通过校验，升级已取消，已安装的文件没有改动"));
    EXPECT_TRUE(startedProgram.isEmpty());
    EXPECT_FALSE(closingForUpgrade());
    // Both the installed program and DownLoad are left without the refused file.
    EXPECT_EQ(home.read("program/pravex"), programScript("1.0"));
    EXPECT_FALSE(QFile::exists(home.file("DownLoad/pravex")));
}

TEST_F(UpgradeWindow, WithoutAnUpgradeAddressThereIsNothingToUpgrade) {
    // With no address, the menu shows the "没有需要升级的文件！" notice and opens no window.
    config->UpgradeAddress.clear();
    form->findChild<QAction*>(QStringLiteral("mniUpdate"))->trigger();
    EXPECT_EQ(messages, QStringList{"操作提示|没有需要升级的文件！"});
    EXPECT_EQ(wiring->Window(), nullptr);
}

// A check that finishes while the screen is locked keeps its prompt until the unlock.
TEST_F(UpgradeWindow, TheOfferAfterLoginWaitsWhileTheScreenIsLocked) {
    bool locked = true;
    form->IsLocked = [&] { return locked; };
    // The download starts only through this hook, and AskYesNo records the question and answers
    // no.
    form->StartPendingUpdate = [this] { wiring->StartDownload(); };
    form->AskYesNo = [this](const QString& title, const QString& text) {
        messages << title + "|" + text;
        return false;
    };
    wiring->StartCheckForSite(QStringLiteral("127.0.0.1:%1").arg(server->updatePort()), QStringLiteral("100001"));
    ASSERT_TRUE(waitFor([&] { return wiring->ListComplete(); }));
    // While IsLocked is true, the tick leaves the check pending and shows nothing.
    wiring->CheckPendingUpdate();
    QCoreApplication::processEvents();
    EXPECT_TRUE(wiring->CheckPending());
    EXPECT_TRUE(messages.isEmpty());
    locked = false;
    // After the unlock, one tick asks the question; answering no clears the pending check.
    wiring->CheckPendingUpdate();
    EXPECT_TRUE(waitFor([&] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages, QStringList{"系统提示|客户端程序已有最新版本发布，是否现在进行在线升级？"});
    EXPECT_FALSE(wiring->CheckPending());
}

TEST_F(UpgradeWindow, TheTipAfterAnUpgradeIsShownOncePerNewVersion) {
    wiring->ShowTipAfterLogin();
    EXPECT_EQ(messages, QStringList{"系统提示|客户端已升级至6.1.3.231版本"});
    // The second call on the same wiring shows nothing more.
    wiring->ShowTipAfterLogin();
    EXPECT_EQ(messages.size(), 1);
}

}  // namespace
}  // namespace pravex::app
