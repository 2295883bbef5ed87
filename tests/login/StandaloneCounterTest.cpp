// Terminals and a separately started pravex-counter: the terminal logs in
// through its site list (a login-server site) and trades on that counter's
// fronts; a silent simulated name server makes the login window time out.
#include <gtest/gtest.h>

#include "counter/loginsvr/SiteServers.h"
#include "data/BasicInfoImpl.h"
#include "login/LoginFakes.h"
#include "session/CTraderMode.h"
#include "session/login/LoginSessions.h"
#include "session/sites/CConnectSite.h"
#include "support/CounterProcess.h"
#include "support/Unpacked.h"
#include "support/mainwindow/MainWindowHarness.h"

using namespace pravex;
using namespace pravex::login;
using namespace pravex::login::test;

// The counter runs as its own process in its own temporary home, and the test reads its login,
// trading and market-data ports back from it after start.
TEST(StandaloneCounter, TerminalLogsInThroughTheSiteListToASeparateCounter) {
    pravex::test::TempHome counterHome;
    pravex::test::CounterProcess counter;
    QString error;
    ASSERT_TRUE(counter.start(QStringLiteral(PRAVEX_COUNTER_EXECUTABLE), counterHome.path(), 0, &error))
        << error.toStdString();

    pravex::test::MainWindowHarness h;
    // The only site line points at the counter's login port with type LoginSvr, so the trading and
    // market-data fronts must come from the counter, as the port checks below confirm.
    h.options.sites = {QStringLiteral("模拟柜台#Simulated counter;127.0.0.1;%1;LoginSvr;").arg(counter.loginPort())};
    h.open();
    ASSERT_TRUE(h.logIn());
    EXPECT_EQ(h.main->Session.FundAccount, h.kAccount);
    const sites::SiteConnectionValues fronts = h.wiring->Sessions().Site().Values();
    EXPECT_EQ(fronts.SiteType, QStringLiteral("LoginSvr"));
    EXPECT_EQ(unpacked(fronts.Trade.Port), counter.tradePort()) << "the separate counter's trading front";
    EXPECT_EQ(unpacked(fronts.Md.Port), counter.mdPort());
    EXPECT_TRUE(h.wiring->Sessions().Trader().IsConnected());
    // Contracts reach the store after login has already returned, so the store is polled for up to
    // 10 s.
    EXPECT_TRUE(WaitFor([&] { return h.store.ContractCount() > 0; }, 10000)) << "the counter's contracts reached the store";
    h.close();
}

TEST(StandaloneCounter, SilentSimulatedNameServerTimesTheLoginOut) {
    pravex::test::TempHome home;
    // The fronts given in the config are never sent to the terminal, so no real connection is
    // tried.
    loginsvr::NameServer names;
    // The fronts are never given: the trading list is not answered at all.
    names.setConfig(loginsvr::nameServerConfigFor(QStringLiteral("127.0.0.1:1"), QStringLiteral("127.0.0.1:2")));
    names.silenceKind('0');
    QString error;
    ASSERT_TRUE(names.start(QStringLiteral("127.0.0.1"), 0, &error)) << error.toStdString();

    // The site type Vorn sends the login through the name server at the port it actually bound.
    auto config = MakeConfig(home, {QStringLiteral("N;127.0.0.1;%1;Vorn;").arg(names.port())}, QStringLiteral("UseConfirmCode=0"));
    data::TBasicInfo_Impl store;
    LoginSessions sessions(*config, store, home.path(), nullptr);
    FakeView form;
    LoginDialogOptions options;
    // A 100 ms tick with a 20 s timeout lets the timeout box appear inside the 20000 ms wait
    // below.
    options.vornTickMs = 100;
    options.vornTimeoutSeconds = 20;
    LoginDialogLogic logic(*config, form, sessions, options);
    // sessions keeps a pointer to logic, so it is reset to null at the end, before logic goes out
    // of scope.
    sessions.SetLoginLogic(&logic);
    logic.RestoreSiteIndex();
    logic.FormShow();
    form.input.account = QStringLiteral("100001");
    form.input.password = QStringLiteral("demo100001");
    logic.StartLogin();

    ASSERT_TRUE(WaitFor([&] { return names.frontQueries() > 0; }, 10000)) << "the name server was asked for fronts";
    // The front query arrives first; the message box only appears once the login window gives up
    // waiting.
    ASSERT_TRUE(WaitFor([&] { return !form.boxes.empty(); }, 20000));
    EXPECT_EQ(form.boxes.back().text, QStringLiteral("由于网络或其他原因导致不能连接交易服务器,请更换其它站点重试！"));
    EXPECT_EQ(logic.state(), LoginDialogLogic::State::Idle);
    EXPECT_TRUE(form.loginEnabled);
    // The name server saw the account, so the timeout came after the request had gone out and not
    // before.
    EXPECT_EQ(names.lastAccount(), QStringLiteral("100001"));
    sessions.SetLoginLogic(nullptr);
}
