// The main window with the login plugged in, against the local-simulation
// site: the login dialog on first show, the chain, the shown main window and
// a reconnect after a dropped market-data link.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/ShutdownRoutine.h"
#include "app/ui/LoginWiring.h"
#include "app/ui/ufrmMain.h"
#include "counter/SimulatedCounter.h"
#include "data/BasicInfoImpl.h"
#include "login/LoginFakes.h"
#include "session/CMdMode.h"
#include "session/CTraderMode.h"
#include "session/login/ui/TPasswordEdit.h"
#include "session/login/ui/ufrmLogin.h"

using namespace pravex;
using namespace pravex::login::test;

namespace {

struct NoProcess final : app::IProcessControl {
    int exits = 0;
    bool StartAgain() override { return false; }
    void Exit(int) override { ++exits; }
};

// Saves a picture of the widget when PRAVEX_SCREENSHOT_DIR is set (Xvfb runs).
void snapshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("PRAVEX_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name));
}

}  // namespace

TEST(MainWindowLogin, ScriptedLoginShowsTheReadyMainWindowAndReconnectsMarketData) {
    pravex::test::TempHome home;
    auto config = MakeConfig(home, {QStringLiteral("本地模拟#Local simulation;embedded;0;LoginSvr;")},
                             QStringLiteral("UseConfirmCode=1"));
    auto process = std::make_unique<NoProcess>();
    NoProcess* processPtr = process.get();
    app::ShutdownRoutine shutdown(std::move(process));
    app::MainFormDeps deps;
    deps.config = config.get();
    deps.shutdown = &shutdown;
    deps.homeDir = home.path();
    deps.useTray = false;
    deps.translate = false;
    data::TBasicInfo_Impl store;
    app::TfrmMain main(deps);
    app::LoginWiring wiring(main, *config, store, home.path());
    bool ready = false;
    wiring.OnReady = [&] { ready = true; };
    wiring.OnLoginDialog = [&](login::TfrmLogin& dialog) {
        QTimer::singleShot(50, &dialog, [&dialog] {
            snapshot(dialog, "login-window.png");
            dialog.edtFundAccount->setText(QStringLiteral("100001"));
            dialog.edtClientKey->setText(QStringLiteral("demo100001"));
            dialog.edtPicPass->setText(dialog.Logic().CurrentCode());
            dialog.btnLogin->click();
        });
    };
    main.resize(1024, 700);
    main.show();
    ASSERT_TRUE(WaitFor([&] { return ready; }, 30000));
    EXPECT_TRUE(main.Session.SessionReady);
    EXPECT_EQ(main.Session.FundAccount, QStringLiteral("100001"));
    EXPECT_TRUE(QDir(home.file(QStringLiteral("100001/Log"))).exists());
    EXPECT_TRUE(wiring.tmrRefresh->isActive());
    EXPECT_EQ(main.pnlChangeSite->text(), QStringLiteral("本地模拟"));
    EXPECT_EQ(processPtr->exits, 0);
    ASSERT_TRUE(WaitFor([&] { return wiring.Sessions().Md().IsMdConnected(); }, 10000));
    QCoreApplication::processEvents();
    snapshot(main, "main-window.png");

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
