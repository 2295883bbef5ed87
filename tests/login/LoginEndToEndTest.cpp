// The login window's logic and the after-login chain against the simulated
// counter of the local-simulation site, over loopback.
#include <gtest/gtest.h>

#include <QTime>
#include <algorithm>
#include <cstdlib>

#include "data/BasicInfoImpl.h"
#include "login/LoginFakes.h"
#include "session/CMdMode.h"
#include "session/CTraderMode.h"
#include "session/login/AfterLoginChain.h"
#include "session/login/LoginSessions.h"
#include "session/login/TAfterLoginSteps.h"

using namespace pravex;
using namespace pravex::login;
using namespace pravex::login::test;

namespace {

// Serves as both the sessions view and the main-window steps, writing each call into log.
// AfterLoginMessage answers the chain's current step, which lets a waiting step go on.
class MainView : public ILoginSessionsView, public IMainWindowSteps {
public:
    AfterLoginChain* chain = nullptr;
    QStringList log;
    int reconnectEnables = 0;
    void ShowReturnMsg(const QString& t, bool ok) override { log << QStringLiteral("line:%1:%2").arg(ok).arg(t); }
    void ShowLinkState(bool trading, bool up) override { log << QStringLiteral("link:%1:%2").arg(trading).arg(up); }
    void EnableReconnectTimer() override { ++reconnectEnables; }
    void AfterLoginMessage() override {
        // chain is set only after login succeeds, so messages that come before it are dropped.
        if (chain) chain->Continue(chain->CurrentStep());
    }
    void DoAfterLogin() override { log << QStringLiteral("DoAfterLogin"); }
    void ShowMainWindow() override { log << QStringLiteral("ShowMainWindow"); }
    void LoginFailed(int code, const QString&) override { log << QStringLiteral("failed:%1").arg(code); }
};

class LoginEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // With UseConfirmCode=0 passed in the config, login() types no confirm code; the single
        // site uses the local simulated counter.
        config = MakeConfig(home, {QStringLiteral("Sim;embedded;0;LoginSvr;")}, QStringLiteral("UseConfirmCode=0"));
        sessions = std::make_unique<LoginSessions>(*config, store, home.path(), &view);
        logic = std::make_unique<LoginDialogLogic>(*config, form, *sessions);
        // Sessions and logic point at each other. TearDown clears this link before it destroys
        // sessions, so nothing calls into the logic while sessions shut down.
        sessions->SetLoginLogic(logic.get());
        logic->RestoreSiteIndex();
        logic->FormShow();
    }
    void TearDown() override {
        sessions->SetLoginLogic(nullptr);
        sessions.reset();
    }
    void login(const QString& account, const QString& password) {
        form.input.account = account;
        form.input.password = password;
        logic->StartLogin();
    }

    pravex::test::TempHome home;
    std::unique_ptr<TLoadIniFile_Impl> config;
    data::TBasicInfo_Impl store;
    MainView view;
    FakeView form;
    std::unique_ptr<LoginSessions> sessions;
    std::unique_ptr<LoginDialogLogic> logic;
};

}  // namespace

TEST_F(LoginEndToEnd, GoodLoginReachesTheMainWindowWithTheChainComplete) {
    login(QStringLiteral("100001"), QStringLiteral("demo100001"));
    // ended stays -1 while the dialog is open; 1 means the login was accepted.
    ASSERT_TRUE(WaitFor([&] { return form.ended != -1; }, 20000)) << form.boxes.size();
    ASSERT_EQ(form.ended, 1) << (form.boxes.empty() ? std::string() : form.boxes[0].text.toStdString());
    EXPECT_EQ(sessions->Trader().Info().FundAccount, QStringLiteral("100001"));
    EXPECT_TRUE(sessions->Trader().IsConnected());

    // After login the chain runs the real steps against the trading session. view.chain is set so
    // that AfterLoginMessage can move waiting steps on.
    TAfterLoginSteps steps(sessions->Trader(), store, view);
    AfterLoginChain chain(steps, 10000);
    view.chain = &chain;
    chain.Start();
    ASSERT_TRUE(WaitFor([&] { return chain.state() == AfterLoginChain::State::Finished; }, 30000))
        << int(chain.state()) << " at " << chain.CurrentStep();
    EXPECT_TRUE(view.log.contains(QStringLiteral("DoAfterLogin")));
    EXPECT_TRUE(view.log.contains(QStringLiteral("ShowMainWindow")));
    // Done must equal the default list, meaning every step ran once and in order.
    EXPECT_EQ(chain.Done(), DefaultAfterLoginSteps());
    EXPECT_TRUE(WaitFor([&] { return sessions->Md().IsMdConnected(); }, 10000));
    // The remembered site position was written.
    EXPECT_EQ(config->index, 1);
}

TEST_F(LoginEndToEnd, WrongPasswordsGiveTheTextsAndTheThirdEndsTheLogin) {
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        form.boxes.clear();
        // For this counter, 100001 logs in with demo100001; 100004 has a weak password and 100003
        // is not in a normal state.
        login(QStringLiteral("100001"), QStringLiteral("wrong"));
        ASSERT_TRUE(WaitFor([&] { return !form.boxes.empty(); }, 20000));
        EXPECT_TRUE(form.boxes[0].text.contains(QStringLiteral("112011"))) << form.boxes[0].text.toStdString();
        EXPECT_TRUE(form.boxes[0].text.endsWith(QStringLiteral("[已登录失败%1次,3次后自动退出！]").arg(attempt)));
        EXPECT_TRUE(form.loginEnabled);
    }
    EXPECT_EQ(form.boxes.back().text, QStringLiteral("登录错误次数已达3次,系统将自动退出！"));
    EXPECT_EQ(form.ended, 0);
}

TEST_F(LoginEndToEnd, WeakPasswordOpensThePasswordChangePath) {
    login(QStringLiteral("100004"), QStringLiteral("demo100004"));
    ASSERT_TRUE(WaitFor([&] { return form.passwordChanges > 0 || form.ended != -1; }, 20000));
    EXPECT_EQ(form.passwordChanges, 1);
    EXPECT_EQ(form.ended, -1);
    EXPECT_TRUE(form.loginEnabled);
    EXPECT_EQ(form.boxes.back().text, QStringLiteral("弱密码需要修改密码后才允许登陆！"));
}

TEST_F(LoginEndToEnd, AccountNotInNormalStateIsRefusedWithItsText) {
    login(QStringLiteral("100003"), QStringLiteral("demo100003"));
    ASSERT_TRUE(WaitFor([&] { return !form.boxes.empty(); }, 20000));
    EXPECT_TRUE(form.boxes[0].text.startsWith(QStringLiteral("[200503][资产帐户状态不正常]")))
        << form.boxes[0].text.toStdString();
}

// The exchange clocks the windows read stay within one day whatever the
// offset the counter reported (an exchange ahead passes midnight first).
TEST_F(LoginEndToEnd, ExchangeTimeOfDayStaysWithinOneDay) {
    constexpr std::int32_t kDayMs = 24 * 60 * 60 * 1000;
    session::ISessionHost& host = sessions->Host();
    // The offsets are zero, almost a full day either way, three hours ahead and five hours behind.
    // Each result must stay in [0, kDayMs).
    for (const std::int32_t offset : {0, kDayMs - 1, -(kDayMs - 1), 3 * 60 * 60 * 1000, -5 * 60 * 60 * 1000}) {
        host.SetExchangeOffset(QStringLiteral("F3"), offset);
        const std::int32_t ms = host.ExchangeMillisOfDay(QStringLiteral("F3"));
        EXPECT_GE(ms, 0) << offset;
        EXPECT_LT(ms, kDayMs) << offset;
    }
    host.SetExchangeOffset(QStringLiteral("F1"), 0);
    const std::int32_t local = QTime::currentTime().msecsSinceStartOfDay();
    const std::int32_t apart = std::abs(host.ExchangeMillisOfDay(QStringLiteral("F1")) - local);
    // The gap is measured both ways around the clock. A raw gap of 86,399,800 ms across midnight
    // therefore counts as 200 ms.
    EXPECT_LE(std::min(apart, kDayMs - apart), 1000);  // also right across midnight
}
