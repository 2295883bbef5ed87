/*
 * Tests LoginDialogLogic through FakeView and FakeServices, which record what the logic shows and
 * each connect or release call as a line of text. The fixture builds a config with two LoginSvr
 * sites, then calls RestoreSiteIndex and FormShow as the dialog does when it opens. A login runs
 * StartLogin, then WMSiteReady, then WMLoginResult or a failure event. restart() builds the config
 * and logic again from the files on disk, to check what an earlier login left behind.
 */
#include <gtest/gtest.h>

#include <QThread>

#include "base/IniFile.h"
#include "login/LoginFakes.h"

using namespace pravex;
using namespace pravex::login;
using namespace pravex::login::test;

namespace {

class LoginLogicTest : public ::testing::Test {
protected:
    // Two sites of kind LoginSvr; the name-server tests replace them with a single Vorn site.
    void SetUp() override { make({QStringLiteral("A;10.0.0.1;7001;LoginSvr;"), QStringLiteral("B;10.0.0.2;7002;LoginSvr;")}); }
    void make(const QStringList& sites, LoginDialogOptions options = {}) {
        // The logic holds a reference to *config, so it must go before the config it points at is
        // replaced.
        logic.reset();
        config = MakeConfig(home, sites);
        logic = std::make_unique<LoginDialogLogic>(*config, view, services, options);
        logic->RestoreSiteIndex();
        logic->FormShow();
    }
    // A new start of the program on the same files.
    void restart() {
        logic.reset();
        // A fresh view ensures that anything restored must come from the files, not from the
        // previous view.
        view = FakeView{};
        ConfigOptions o;
        o.programDir = home.path();
        config = std::make_unique<TLoadIniFile_Impl>(o);
        config->LoadIniFile();
        logic = std::make_unique<LoginDialogLogic>(*config, view, services);
        logic->RestoreSiteIndex();
        logic->FormShow();
    }
    void typeGood(const QString& account = QStringLiteral("100001")) {
        view.input.account = account;
        view.input.password = QStringLiteral("demo100001");
        view.input.confirmVisible = true;
        // The code is typed in lower case, so the confirm code check must ignore case for the good
        // logins to pass.
        view.input.confirmCode = logic->CurrentCode().toLower();
    }
    // Starts a login and lets the site answer that it is ready.
    void connect() {
        typeGood();
        logic->StartLogin();
        logic->WMSiteReady();
    }

    pravex::test::TempHome home;
    std::unique_ptr<TLoadIniFile_Impl> config;
    FakeView view;
    FakeServices services;
    std::unique_ptr<LoginDialogLogic> logic;
};

}  // namespace

TEST_F(LoginLogicTest, GoodLoginConnectsWithCutCredentialsAndEndsWithOk) {
    // After the leading blank is dropped, the 18-digit account is cut to 16 digits, as the
    // expected ConnectSite line shows.
    typeGood(QStringLiteral(" 123456789012345678"));
    logic->StartLogin();
    EXPECT_FALSE(view.loginEnabled);
    EXPECT_EQ(logic->state(), LoginDialogLogic::State::Connecting);
    ASSERT_EQ(services.calls.size(), 1);
    // Index 0 selects nothing: the first site is used.
    EXPECT_EQ(services.calls[0], QStringLiteral("ConnectSite 0 1234567890123456 demo100001"));
    logic->WMSiteReady();
    EXPECT_TRUE(view.waiting);
    EXPECT_EQ(services.calls.last(), QStringLiteral("ConnectSessions 1234567890123456 demo100001"));
    // The first site is stored as index 1. Stored indexes count from one, and 0 means no site.
    EXPECT_EQ(IniFile(config->clientIniPath()).readInteger(QStringLiteral("LoginServer"), QStringLiteral("index"), 0), 1);
    logic->WMLoginResult(0);
    EXPECT_EQ(view.ended, 1);
    EXPECT_FALSE(view.waiting);
    EXPECT_EQ(logic->state(), LoginDialogLogic::State::Accepted);
}

TEST_F(LoginLogicTest, BadInputNeverConnectsAndKeepsButton) {
    // An account with a dot is refused before any connect call and the focus goes back to the
    // account field.
    view.input.account = QStringLiteral("1000.1");
    view.input.password = QStringLiteral("x");
    logic->StartLogin();
    EXPECT_TRUE(services.calls.isEmpty());
    EXPECT_TRUE(view.loginEnabled);
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].text, QStringLiteral("用户帐号输入非法！"));
    EXPECT_EQ(view.boxes[0].caption, QStringLiteral("操作提示"));
    EXPECT_EQ(view.focused, LoginField::Account);
}

TEST_F(LoginLogicTest, ThreeRefusalsEndTheDialogWithCancel) {
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        const QString before = logic->CurrentCode();
        view.boxes.clear();
        connect();
        // Each refusal enables the button again, clears the confirm code, releases the trading
        // link and shows the attempt count. Up to the second refusal, ended stays -1 and the
        // dialog stays open.
        logic->WMLoginResult(-1);
        EXPECT_TRUE(view.loginEnabled);
        EXPECT_FALSE(view.waiting);
        EXPECT_TRUE(view.input.confirmCode.isEmpty());
        EXPECT_EQ(services.calls.last(), QStringLiteral("ReleaseTrade"));
        ASSERT_GE(view.boxes.size(), 1u);
        EXPECT_EQ(view.boxes[0].text,
                  QStringLiteral("[112011]密码错误\n[已登录失败%1次,3次后自动退出！]").arg(attempt));
        EXPECT_EQ(view.boxes[0].caption, QStringLiteral("错误信息"));
        if (attempt < 3) {
            EXPECT_EQ(view.ended, -1);
            EXPECT_EQ(view.boxes.size(), 1u);
        } else {
            // The third refusal adds a second box and ends the dialog with 0.
            ASSERT_EQ(view.boxes.size(), 2u);
            EXPECT_EQ(view.boxes[1].text, QStringLiteral("登录错误次数已达3次,系统将自动退出！"));
            EXPECT_EQ(view.ended, 0);
        }
        (void)before;
    }
}

TEST_F(LoginLogicTest, ClientNumberRefusalUsesItsOwnText) {
    // Each click switches the login type between 1 and 6 and changes the field label to match.
    logic->mniAlterLoginTypeClick();
    EXPECT_EQ(logic->LoginType(), QStringLiteral("6"));
    EXPECT_EQ(view.label, QStringLiteral("客户编号："));
    connect();
    // Under the client-number type, a refusal shows the client-number text instead of the account
    // text.
    logic->WMLoginResult(1);
    EXPECT_TRUE(view.boxes[0].text.startsWith(QStringLiteral("客户编号或交易密码错误，请重新登录！\n")));
    logic->mniAlterLoginTypeClick();
    EXPECT_EQ(view.label, QStringLiteral("交易账号："));
}

TEST_F(LoginLogicTest, SilentNameServerTimesOutAndGivesTheButtonBack) {
    LoginDialogOptions o;
    // A 5 ms tick makes the name-server time-out come quickly in the test.
    o.vornTickMs = 5;
    o.vornTimeoutSeconds = 3;
    make({QStringLiteral("N;10.0.0.9;7009;Vorn;")}, o);
    typeGood();
    logic->StartLogin();
    ASSERT_TRUE(logic->VornTimerActive());
    ASSERT_TRUE(WaitFor([&] { return view.loginEnabled; }));
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].text, QStringLiteral("由于网络或其他原因导致不能连接交易服务器,请更换其它站点重试！"));
    EXPECT_EQ(logic->state(), LoginDialogLogic::State::Idle);
    // A late "ready" after the time-out starts nothing.
    logic->WMSiteReady();
    EXPECT_FALSE(services.calls.last().startsWith(QStringLiteral("ConnectSessions")));
}

TEST_F(LoginLogicTest, NameServerTimerStopsWhenInputIsRefused) {
    LoginDialogOptions o;
    o.vornTickMs = 5;
    make({QStringLiteral("N;10.0.0.9;7009;Vorn;")}, o);
    // Empty input is refused, and the name-server timer started for this attempt must stop with
    // it, leaving only the input warning.
    view.input = {};
    logic->StartLogin();
    EXPECT_TRUE(WaitFor([&] { return !logic->VornTimerActive(); }));
    EXPECT_EQ(view.boxes.size(), 1u);  // only the input warning
}

TEST_F(LoginLogicTest, WeakPasswordOpensThePasswordChange) {
    connect();
    logic->WMWeakPassword();
    EXPECT_TRUE(view.loginEnabled);
    EXPECT_FALSE(view.waiting);
    EXPECT_EQ(view.boxes.back().text, QStringLiteral("弱密码需要修改密码后才允许登陆！"));
    EXPECT_EQ(view.boxes.back().caption, QStringLiteral("注意"));
    EXPECT_EQ(view.passwordChanges, 1);
}

TEST_F(LoginLogicTest, FailuresGiveTheButtonBackWithTheirTexts) {
    struct Case {
        const char* name;
        // Each event comes after a connect. Every one must return the logic to Idle with the
        // button enabled and exactly one box. For site codes, -1000 and -1001 have their own
        // texts, and any other code gets the general text.
        std::function<void(LoginDialogLogic&)> event;
        const char* text;
        const char* caption;
    } cases[] = {
        {"trading front dropped", [](LoginDialogLogic& l) { l.WMTradeDisconnected(4097); },
         "[交易]连接失败！原因：对方关闭连接", "错误信息"},
        {"winsock", [](LoginDialogLogic& l) { l.OnSiteDisconnected(-1000); }, "初始化WInSock库失败!", "错误信息"},
        {"socket", [](LoginDialogLogic& l) { l.OnSiteDisconnected(-1001); }, "socket创建失败", "注意"},
        {"other site code", [](LoginDialogLogic& l) { l.OnSiteDisconnected(-1002); },
         "由于网络或其他原因导致不能连接登录服务器,请更换其它站点重试！", "注意"},
        {"site error", [](LoginDialogLogic& l) { l.OnSiteError(QStringLiteral("站点忙")); }, "站点忙", "错误信息"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.boxes.clear();
        connect();
        ASSERT_FALSE(view.loginEnabled);
        c.event(*logic);
        EXPECT_TRUE(view.loginEnabled);
        EXPECT_FALSE(view.waiting);
        EXPECT_EQ(logic->state(), LoginDialogLogic::State::Idle);
        ASSERT_EQ(view.boxes.size(), 1u);
        EXPECT_EQ(view.boxes[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(view.boxes[0].caption, QString::fromUtf8(c.caption));
    }
}

TEST_F(LoginLogicTest, SiteErrorWhileIdleIsNotShown) {
    // With no login running, a site error shows nothing.
    logic->OnSiteError(QStringLiteral("站点忙"));
    EXPECT_TRUE(view.boxes.empty());
}

TEST_F(LoginLogicTest, OldClientEndsTheProgram) {
    // With 0 only the refusal text is shown. With 1 and a yes answer the program is ended.
    logic->OnVersionCheck(0, QStringLiteral("9.0.0.0"));
    EXPECT_EQ(view.boxes[0].text, QStringLiteral("客户端版本低于最低限制版本[9.0.0.0],系统拒绝登录!"));
    EXPECT_EQ(services.endProgram, 0);
    view.answerYes = true;
    logic->OnVersionCheck(1, QStringLiteral("9.0.0.0"));
    EXPECT_EQ(services.endProgram, 1);
}

TEST_F(LoginLogicTest, RememberedAccountComesBackAndForgettingRemovesItFromDisk) {
    // The account is remembered under the client-number type, so both the account and type 6 must
    // come back after a restart.
    view.remember = true;
    logic->mniAlterLoginTypeClick();  // client number
    connect();
    logic->WMLoginResult(0);
    EXPECT_TRUE(home.read(QStringLiteral("UserInfo.ini")).contains("100001"));
    EXPECT_TRUE(home.read(QStringLiteral("Client.ini")).contains("LastId=100001"));

    // Next start: the account and the login type are back.
    restart();
    EXPECT_EQ(view.input.account, QStringLiteral("100001"));
    EXPECT_TRUE(view.remember);
    EXPECT_EQ(logic->LoginType(), QStringLiteral("6"));

    // After unchecking, the next good login must remove the account from both files. The following
    // restart then gives an empty account and type 1.
    view.remember = false;
    connect();
    logic->WMLoginResult(0);
    EXPECT_FALSE(home.read(QStringLiteral("UserInfo.ini")).contains("100001"));
    EXPECT_FALSE(home.read(QStringLiteral("Client.ini")).contains("100001"));

    restart();
    EXPECT_TRUE(view.input.account.isEmpty());
    EXPECT_EQ(logic->LoginType(), QStringLiteral("1"));
}

TEST_F(LoginLogicTest, RestoreSiteIndexSelectsStoredSiteOrNone) {
    // Stored indexes count from one. 0 and 3, which is past the two sites, select none (-1).
    for (auto [index, expected] : {std::pair{0, -1}, {1, 0}, {2, 1}, {3, -1}}) {
        config->index = index;
        logic->RestoreSiteIndex();
        EXPECT_EQ(view.site, expected) << index;
    }
}

TEST_F(LoginLogicTest, EmptySiteListSaysSoAndConnectsNothing) {
    make({});
    typeGood();
    logic->StartLogin();
    EXPECT_TRUE(services.calls.isEmpty());
    EXPECT_EQ(view.boxes[0].text, QStringLiteral("找不到登录服务器信息，请重新安装客户端程序或联系服务提供商！"));
}

TEST_F(LoginLogicTest, SiteCallbacksFromAnotherThreadRunOnTheGuiThread) {
    typeGood();
    logic->StartLogin();
    // OnSiteReady is called from a worker thread. The logic must pass it to the GUI thread, so no
    // ConnectSessions call appears until events are processed.
    QThread* worker = QThread::create([&] { logic->Spi().OnSiteReady(); });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_TRUE(services.calls.size() == 1);  // nothing ran on the worker
    ASSERT_TRUE(WaitFor([&] { return services.calls.size() == 2; }));
    EXPECT_TRUE(services.calls[1].startsWith(QStringLiteral("ConnectSessions")));
}
