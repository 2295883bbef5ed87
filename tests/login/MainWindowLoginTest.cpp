// The main window with the login plugged in, against the local-simulation
// site: the login dialog on first show, the chain, the shown main window and
// a reconnect after a dropped market-data link.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>

#include "counter/SimulatedCounter.h"
#include "login/LoginFakes.h"
#include "session/CMdMode.h"
#include "session/CTraderMode.h"
#include "session/login/ui/ufrmLogin.h"
#include "support/mainwindow/MainWindowHarness.h"

using namespace pravex;
using namespace pravex::login::test;

TEST(MainWindowLogin, ScriptedLoginShowsTheReadyMainWindowAndReconnectsMarketData) {
    pravex::test::MainWindowHarness h;
    h.options.onLoginDialog = [](login::TfrmLogin& dialog) { pravex::test::snapshot(dialog, "login-window.png"); };
    h.open();
    app::TfrmMain& main = *h.main;
    app::LoginWiring& wiring = *h.wiring;
    ASSERT_TRUE(h.logIn());
    EXPECT_TRUE(main.Session.SessionReady);
    EXPECT_EQ(main.Session.FundAccount, QStringLiteral("100001"));
    EXPECT_TRUE(QDir(h.home.file(QStringLiteral("100001/Log"))).exists());
    EXPECT_TRUE(wiring.tmrRefresh->isActive());
    EXPECT_EQ(main.pnlChangeSite->text(), QStringLiteral("本地模拟"));
    EXPECT_EQ(h.process->exits, 0);
    ASSERT_TRUE(WaitFor([&] { return wiring.Sessions().Md().IsMdConnected(); }, 10000));
    QCoreApplication::processEvents();
    pravex::test::snapshot(main, "main-window.png");

    // A dropped market-data link: the reconnect timer brings it back and
    // reports the switch on the answer line.
    QStringList answers;
    wiring.OnAnswerLine = [&](const QString& text, bool ok) { answers << QStringLiteral("%1:%2").arg(ok).arg(text); };
    wiring.tmrReconn->setInterval(10);
    wiring.ReconnectRetryMs = 200;
    ASSERT_GT(wiring.Sessions().Embedded().Counter()->dropConnections(QStringLiteral("100001"), 4097, QStringLiteral("drop")), 0);
    ASSERT_TRUE(WaitFor([&] { return answers.contains(QStringLiteral("1:切换服务器完成！")); }, 30000))
        << answers.join('|').toStdString();
    EXPECT_FALSE(wiring.tmrReconn->isActive());
    EXPECT_TRUE(wiring.Sessions().Trader().IsConnected());
    EXPECT_TRUE(wiring.Sessions().Md().IsMdConnected());
}
