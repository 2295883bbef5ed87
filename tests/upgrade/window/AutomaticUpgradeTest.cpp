// The automatic upgrade checks of the real main window, logging in to the
// local-simulation site served by a simulated counter whose update service
// offers a signed release: the check before login against the configured
// upgrade address, the check against the upgrade front the site names (its
// prompt after login from the housekeeping tick), and the version check after
// login against the site's version field. The check before login probes the
// configured addresses off the GUI thread; the prompt after login waits while
// the trader reads the system messages.
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTcpServer>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/ui/UpgradeWiring.h"
#include "counter/SimulatedCounter.h"
#include "login/LoginFakes.h"
#include "messages/ui/ufrmSysMsg.h"
#include "session/sites/FrontChoice.h"
#include "session/login/LoginSessions.h"
#include "support/mainwindow/MainWindowHarness.h"
#include "upgrade/ui/ufrmDownLoadFormMC.h"
#include "../UpgradeTestSupport.h"

namespace pravex::app {
namespace {

using login::test::WaitFor;
using test::programScript;

const QString kQuestion = QStringLiteral("系统提示|客户端程序已有最新版本发布，是否现在进行在线升级？");
const QString kNotice = QStringLiteral(
    "系统提示|客户端程序已有最新版本发布!\n请尽快通过帮助菜单下的[在线升级]功能启动升级程序进行系统升级！");
const QString kForced = QStringLiteral(
    "系统提示|您当前使用的客户端版本太低，已不能正常使用，现将退出程序进行自动升级！\n"
    "如果自动升级失败，请联系期货经纪公司或至期货公司网站手工下载安装最新版本程序！");

struct AutomaticUpgrade : ::testing::Test {
    test::MainWindowHarness h;
    test::SignedRelease release{h.home};
    std::shared_ptr<counter::SimulatedCounter> counter;
    QStringList prompts;      // every prompt in the order shown, "caption|text"
    bool answer = false;      // the user's answer to a question
    bool promptedLoggedIn = false;  // the first prompt came after the login window had closed
    QString startedProgram;   // the updater, once handed over

    // The installed program is "pravex" 1.0; the release publishes `published`
    // under the same name. `adjust` sets what the site says about upgrades.
    void open(const QByteArray& published, const std::function<void(counter::CounterConfig&)>& adjust,
              bool upgradeAddress = false) {
        ASSERT_TRUE(release.ok);
        h.home.write("program/res/site-key.pem", QByteArray::fromStdString(release.publicKey));
        test::writeProgram(h.home, "program/pravex", programScript("1.0"));
        ASSERT_TRUE(release.publish("pravex", published, "6.1.3.231"));
        QString error;
        ASSERT_TRUE(QDir().mkpath(h.home.file("site")));
        counter = test::startSampleCounter(
            h.home.file("site"),
            [&](counter::CounterConfig& c) {
                c.updateDir = h.home.file("release");
                if (adjust) adjust(c);
            },
            &error);
        ASSERT_NE(counter, nullptr) << error.toStdString();
        h.open();
        h.wiring->Sessions().Embedded().Adopt(counter);
        h.config->UpgradeKeyFile = QStringLiteral("site-key.pem");
        if (upgradeAddress) h.config->UpgradeAddress = QStringLiteral("127.0.0.1:%1").arg(counter->updatePort());
        UpgradeWiring& upgrade = h.wiring->Upgrade();
        upgrade.SetPaths({h.home.file("program"), h.home.file("program/res"), h.home.path(), h.home.file("program/pravex")});
        upgrade.StartDetached = [this](const QString& program, const QStringList&) {
            startedProgram = program;
            return true;
        };
        const auto record = [this](const QString& caption, const QString& text) {
            if (prompts.isEmpty()) promptedLoggedIn = !h.main->Session.FundAccount.isEmpty();
            prompts << caption + "|" + text;
        };
        h.main->ShowMessage = record;
        upgrade.Warn = record;
        h.main->AskYesNo = [this, record](const QString& caption, const QString& text) {
            record(caption, text);
            return answer;
        };
    }

    upgrade::TfrmDownLoadFormMC* window() { return h.wiring->Upgrade().Window(); }
    messages::ui::TfrmSysMsg* messageWindow() { return h.wiring->Messages().SysMsg(); }
    bool messagesShowing() { return messageWindow() && messageWindow()->isVisible(); }
    // The trader reads the messages the login opened and closes them.
    void closeMessages() {
        if (messagesShowing()) messageWindow()->btnOK->click();
    }
    bool closingForUpgrade() const {
        return h.shutdown->HasRun() || (h.shutdown->Pending() && h.shutdown->PendingReason() == ShutdownReason::Upgrade);
    }
    // Logged in and the check against the site's upgrade front has come to its prompt (or to nothing).
    bool logInAndSettle() {
        if (!h.logIn()) return false;
        closeMessages();
        return WaitFor([&] { return !h.wiring->Upgrade().CheckPending(); }, 20000);
    }
    // The login window waits for the check before login to prompt, as a
    // trader still typing would.
    void holdLoginUntilPrompted() {
        h.options.onLoginDialog = [this](login::TfrmLogin&) { WaitFor([&] { return !prompts.isEmpty(); }, 20000); };
    }
};

// One login per case; after it the prompts shown, in order.
struct PromptCase {
    const char* name;
    const char* upgradeMode;  // the site's mode for offered files
    const char* versionInfo;  // the site's version field (the program is 1.0.0.0)
    bool newerRelease;        // the release differs from the installed program
    bool answer;              // to a question
    QStringList prompts;
    bool window;              // the upgrade window came up (with "开始": not forced)
};

void PrintTo(const PromptCase& c, std::ostream* out) { *out << c.name; }

struct AutomaticUpgradePrompts : AutomaticUpgrade, ::testing::WithParamInterface<PromptCase> {};

TEST_P(AutomaticUpgradePrompts, PromptAfterLoginAsTheSiteSays) {
    const PromptCase& c = GetParam();
    open(c.newerRelease ? programScript("2.0") : programScript("1.0"), [&](counter::CounterConfig& cfg) {
        cfg.upgradeMode = c.upgradeMode;
        cfg.siteVersionInfo = c.versionInfo;
    });
    answer = c.answer;
    ASSERT_TRUE(logInAndSettle());
    QCoreApplication::processEvents();  // a posted WM_START_UPDATE
    if (!c.prompts.isEmpty()) EXPECT_TRUE(promptedLoggedIn);
    EXPECT_EQ(prompts, c.prompts);
    EXPECT_EQ(window() != nullptr, c.window);
    if (window()) {
        EXPECT_TRUE(window()->isVisible());
        EXPECT_TRUE(window()->startButton()->isVisible());
        ASSERT_EQ(window()->grid()->rowCount(), 1);
        EXPECT_EQ(window()->grid()->item(0, 0)->text(), QStringLiteral("pravex"));
    }
    EXPECT_FALSE(closingForUpgrade());
    EXPECT_TRUE(startedProgram.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutomaticUpgradePrompts,
    ::testing::Values(
        PromptCase{"OfferDefaultQuestionYes", "", "", true, true, {kQuestion}, true},
        PromptCase{"OfferQuestionNo", "2", "", true, false, {kQuestion}, false},
        PromptCase{"OfferNotice", "1", "", true, false, {kNotice}, false},
        PromptCase{"OfferEqualForcedModeSilent", "3", "", false, true, {}, false},
        PromptCase{"VersionEqualSilent", "", "2;;;1.0.0.0", false, true, {}, false},
        PromptCase{"VersionOlderSilent", "", "2;;;0.9.9.9", false, true, {}, false},
        PromptCase{"VersionNewerNotice", "", "0;;;1.0.0.10", false, true, {kNotice}, false},
        PromptCase{"VersionNewerQuestionNo", "", "1;;;9.0", false, false, {kQuestion}, false},
        // One prompt: the version check's question stands for the offer as well.
        PromptCase{"VersionAndOfferQuestionYes", "", "1;;;9.0", true, true, {kQuestion}, true}),
    [](const ::testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

TEST_F(AutomaticUpgrade, AForcedOfferDownloadsByItselfAndHandsOverToTheUpdater) {
    open(programScript("2.0"), [](counter::CounterConfig& cfg) { cfg.upgradeMode = "3"; });
    ASSERT_TRUE(logInAndSettle());
    ASSERT_TRUE(WaitFor([&] { return !startedProgram.isEmpty(); }, 20000));
    EXPECT_EQ(prompts, QStringList{kForced});
    EXPECT_TRUE(promptedLoggedIn);
    ASSERT_NE(window(), nullptr);
    EXPECT_FALSE(window()->startButton()->isVisible());
    EXPECT_EQ(startedProgram, h.home.file("program/pravex-updater"));
    EXPECT_TRUE(WaitFor([&] { return closingForUpgrade(); }));
}

TEST_F(AutomaticUpgrade, AForcedUpgradeCannotBePutOffClosingItsWindowEndsTheProgram) {
    open(programScript("2.0"), [](counter::CounterConfig& cfg) { cfg.siteVersionInfo = "2;;;9.0.0.0"; });
    counter->update()->setFault("pravex", counter::UpdateFault::BadSignature);
    ASSERT_TRUE(logInAndSettle());
    ASSERT_TRUE(WaitFor([&] { return window() && window()->grid()->rowCount() == 1; }, 20000));
    EXPECT_EQ(prompts, QStringList{kForced});
    EXPECT_FALSE(window()->startButton()->isVisible());
    ASSERT_TRUE(WaitFor([&] { return window()->grid()->item(0, 2)->text() == QStringLiteral("签名无效，已拒绝"); }, 20000));
    EXPECT_FALSE(closingForUpgrade());
    window()->close();
    EXPECT_TRUE(WaitFor([&] { return closingForUpgrade(); }));
    EXPECT_TRUE(startedProgram.isEmpty());
    EXPECT_EQ(h.home.read("program/pravex"), programScript("1.0"));
}

TEST_F(AutomaticUpgrade, TheCheckBeforeLoginAsksWhileTheLoginWindowIsUpAndOnlyOnce) {
    open(programScript("2.0"), nullptr, true);
    holdLoginUntilPrompted();
    answer = false;
    ASSERT_TRUE(logInAndSettle());
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts, QStringList{kQuestion});
    EXPECT_FALSE(promptedLoggedIn);
    EXPECT_EQ(window(), nullptr);
    EXPECT_TRUE(h.main->Session.SessionReady);
}

// A loopback port where nothing listens.
quint16 closedPort() {
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) return 0;
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

TEST_F(AutomaticUpgrade, TheCheckBeforeLoginTakesTheFastestAddressThatAnswers) {
    open(programScript("2.0"), nullptr, true);
    const quint16 dead = closedPort();
    ASSERT_NE(dead, 0);
    h.config->UpgradeAddress = QStringLiteral("127.0.0.1:%1;127.0.0.1:%2").arg(dead).arg(counter->updatePort());
    holdLoginUntilPrompted();
    answer = false;
    ASSERT_TRUE(logInAndSettle());
    EXPECT_EQ(prompts, QStringList{kQuestion});
    EXPECT_FALSE(promptedLoggedIn);
}

// Holds every probe until released, then probes for real.
struct HeldProber final : sites::IFrontProber {
    std::mutex mutex;
    std::condition_variable cv;
    bool entered = false, released = false;
    std::thread::id thread;
    void Probe(std::vector<CProbeField>& probes, int timeoutMs) override {
        {
            std::unique_lock lock(mutex);
            entered = true;
            thread = std::this_thread::get_id();
            cv.wait_for(lock, std::chrono::seconds(60), [&] { return released; });
        }
        sites::ApiFrontProber().Probe(probes, timeoutMs);
    }
    bool wasEntered() {
        std::lock_guard lock(mutex);
        return entered;
    }
    void release() {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        cv.notify_all();
    }
};

TEST_F(AutomaticUpgrade, TheProbeBeforeLoginLeavesTheLoginGoingAndALateAnswerLeavesTheSitesCheck) {
    open(programScript("2.0"), nullptr, true);
    auto prober = std::make_shared<HeldProber>();
    h.wiring->Upgrade().SetProber(prober);
    struct Release {
        HeldProber& p;
        ~Release() { p.release(); }
    } releaseAtEnd{*prober};
    answer = false;
    // The whole login runs while the probe has not answered.
    ASSERT_TRUE(h.logIn());
    ASSERT_TRUE(prober->wasEntered());
    EXPECT_NE(prober->thread, std::this_thread::get_id());
    EXPECT_TRUE(h.wiring->Upgrade().Probing());
    EXPECT_TRUE(h.wiring->Upgrade().CheckPending());
    // The site named its upgrade front meanwhile; its check is the one that prompts.
    prober->release();
    ASSERT_TRUE(WaitFor([&] { return !h.wiring->Upgrade().Probing(); }, 20000));
    ASSERT_TRUE(WaitFor([&] { return h.wiring->Upgrade().ListComplete(); }, 20000));
    EXPECT_TRUE(prompts.isEmpty());  // the login's messages are still showing
    closeMessages();
    ASSERT_TRUE(WaitFor([&] { return !h.wiring->Upgrade().CheckPending(); }, 20000));
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts, QStringList{kQuestion});
    EXPECT_TRUE(promptedLoggedIn);
}

TEST_F(AutomaticUpgrade, TheOfferAfterLoginWaitsWhileTheMessagesShowAndIsNotLost) {
    // A login kind the counter sets makes the login open the message window.
    open(programScript("2.0"), [](counter::CounterConfig& cfg) {
        for (counter::AccountConfig& a : cfg.accounts)
            if (a.info.account == test::MainWindowHarness::kAccount) a.info.loginKind = '1';
    });
    answer = true;
    int ticks = 0;
    const std::function<void()> tick = h.main->CheckPendingUpdate;
    h.main->CheckPendingUpdate = [&] {
        ++ticks;
        tick();
    };
    ASSERT_TRUE(h.logIn());
    ASSERT_TRUE(messagesShowing());
    ASSERT_TRUE(WaitFor([&] { return h.wiring->Upgrade().ListComplete(); }, 20000));
    const int seen = ticks;
    ASSERT_TRUE(WaitFor([&] { return ticks >= seen + 5; }, 20000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_TRUE(h.wiring->Upgrade().CheckPending());
    EXPECT_EQ(window(), nullptr);

    closeMessages();
    ASSERT_TRUE(WaitFor([&] { return !prompts.isEmpty(); }, 20000));
    EXPECT_EQ(prompts, QStringList{kQuestion});
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    // Shown once: later ticks, and the message window shown and closed again, bring no other.
    window()->close();
    h.wiring->Messages().mniSysMsgClick();
    closeMessages();
    const int after = ticks;
    ASSERT_TRUE(WaitFor([&] { return ticks >= after + 3; }, 20000));
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts, QStringList{kQuestion});
}

}  // namespace
}  // namespace pravex::app
