// The program tells a login server its own version, and the server's minimum
// decides whether it may log in: the real main window against a login
// server in front of the simulated counter.
#include <gtest/gtest.h>

#include <QDir>
#include <QTimer>

#include "counter/SimulatedCounter.h"
#include "counter/loginsvr/LoginServer.h"
#include "counter/loginsvr/SiteServers.h"
#include "login/LoginFakes.h"
#include "session/login/ui/ufrmLogin.h"
#include "support/mainwindow/MainWindowHarness.h"

namespace pravex::test {
namespace {

using login::test::WaitFor;

struct VersionCase {
    const char* name;
    const char* program;  // the running program's version
    const char* minimum;  // the site's minimum
    bool admitted;
};

// Lets gtest name a case by its name instead of dumping its bytes.
void PrintTo(const VersionCase& c, std::ostream* out) { *out << c.name; }

// The fixture is also the main-window harness, so home, options, open, logIn, startLogin, main and
// shutdown are its own members.
class ClientVersionAtTheSite : public ::testing::TestWithParam<VersionCase>, protected MainWindowHarness {
protected:
    void TearDown() override {
        // The window is closed first, while the login server and the counter it points to are
        // still running; sim is null if the counter never started.
        close();
        server.stop();
        if (sim) sim->stop();
    }
    std::shared_ptr<counter::SimulatedCounter> sim;
    loginsvr::LoginServer server;
};

TEST_P(ClientVersionAtTheSite, TheProgramsOwnVersionIsSentAndChecked) {
    const VersionCase& c = GetParam();
    QString why;
    ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("site"))));
    sim = startSampleCounter(home.file(QStringLiteral("site")), nullptr, &why);
    ASSERT_NE(sim, nullptr) << why.toStdString();
    // Port 0 lets the login server take a free port, which server.port() then puts into the site
    // entry.
    ASSERT_TRUE(server.start(QStringLiteral("127.0.0.1"), 0, &why)) << why.toStdString();
    loginsvr::LoginServerConfig site;
    // The site info sends an admitted client on to the simulated counter's trade and market-data
    // addresses.
    site.site = loginsvr::siteInfoFor(sim->tradeAddress(), sim->mdAddress());
    site.minClientVersion = QString::fromLatin1(c.minimum);
    server.setConfig(site);
    options.sites = {QStringLiteral("测试站点#Test site;127.0.0.1;%1;LoginSvr;").arg(server.port())};
    options.loginSite = 1;
    QStringList boxes;  // the login window's boxes
    // Records every message box the login window shows. `singleShot(0)` rejects the dialog on a
    // later event-loop turn, after this callback has returned.
    options.onLoginDialog = [&boxes](login::TfrmLogin& dialog) {
        dialog.ShowBox = [&boxes, &dialog](const QString& text, const QString&, login::BoxIcon) {
            boxes << text;
            // A refusal ends the program, and with it the login window.
            if (text.contains(QStringLiteral("系统拒绝登录")))
                QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
        };
    };
    // `open()` builds the window with the harness's default version; the steps below replace it so
    // that the case's version is sent.
    open();
    // The window again, at the program version of the case.
    wiring.reset();
    main.reset();
    auto exits = std::make_unique<RecordingProcess>();
    // process keeps a raw pointer to the recorder, which the new shutdown routine owns.
    process = exits.get();
    shutdown = std::make_unique<app::ShutdownRoutine>(std::move(exits));  // its steps named the old window
    app::MainFormDeps deps;
    deps.config = config.get();
    deps.shutdown = shutdown.get();
    deps.homeDir = home.path();
    deps.useTray = false;
    // This string is what the login server must receive, as checked at the end.
    deps.version = QString::fromLatin1(c.program);
    main = std::make_unique<app::TfrmMain>(deps);
    wiring = std::make_unique<app::LoginWiring>(*main, *config, store, home.path());
    // Answering yes lets the exit after a refusal go ahead instead of waiting on the question.
    main->AskYesNo = [](const QString&, const QString&) { return true; };  // "确认要退出吗?"
    // A refusal is detected by a box containing "最低限制版本", the fixed part of the text compared
    // below.
    const auto refused = [&] { return !boxes.filter(QStringLiteral("最低限制版本")).isEmpty(); };
    if (c.admitted) {
        ASSERT_TRUE(logIn());
        EXPECT_FALSE(refused()) << boxes.join('|').toStdString();
    } else {
        // `startLogin` is used instead of `logIn` because a refused login never completes; the box
        // is awaited instead.
        startLogin();
        ASSERT_TRUE(WaitFor(refused, 20000)) << boxes.join('|').toStdString();
        EXPECT_EQ(boxes.filter(QStringLiteral("最低限制版本")),
                  QStringList{QStringLiteral("客户端版本低于最低限制版本[%1],系统拒绝登录!").arg(server.config().oldClientText)});
        EXPECT_FALSE(main->Session.SessionReady);
        EXPECT_TRUE(WaitFor([&] { return shutdown->HasRun() || shutdown->Pending(); }, 10000));
    }
    EXPECT_EQ(server.lastClientVersion(), QString::fromLatin1(c.program));
}

// The Equal case is admitted, so the minimum itself is allowed.
INSTANTIATE_TEST_SUITE_P(Cases, ClientVersionAtTheSite,
                         ::testing::Values(VersionCase{"Above", "6.1.3.231", "6.1.3.0", true},
                                           VersionCase{"Equal", "6.1.3.0", "6.1.3.0", true},
                                           VersionCase{"Below", "6.1.2.99", "6.1.3.0", false}),
                         [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pravex::test
