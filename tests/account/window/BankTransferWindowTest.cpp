// The transfer page "F9银期转账" in the logged-in main window against the
// local-simulation site (demo account 100001, bound to bank "1" in renminbi
// and bank "3" in US dollars): the fund-password gate, the bank accounts, a
// futures-to-bank transfer that moves the log, the fund grid and
// "可转资金" by exactly its amount, as the counter's books say.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimeEdit>
#include <QTableWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "account/ui/BankTransferPage.h"
#include "account/ui/ufrmOrderFund.h"
#include "app/ui/ScheduledTransferWiring.h"
#include "session/CTraderMode.h"
#include "base/Clock.h"
#include "base/Gbk.h"
#include "app/ui/BankWiring.h"
#include "app/ui/TradePages.h"
#include "counter/SimulatedCounter.h"
#include "counter/loginsvr/LoginServer.h"
#include "counter/loginsvr/SiteServers.h"
#include "data/toolkit/ToolKit.h"
#include "grid/GridSet.h"
#include "login/LoginFakes.h"
#include "session/login/ui/TPasswordEdit.h"
#include "session/login/ui/ufrmLogin.h"
#include "support/mainwindow/MainWindowHarness.h"

namespace pravex::test {
namespace {

using login::test::WaitFor;

// Fixture that logs demo account kAccount into a main window built by MainWindowHarness, then
// keeps the simulated counter and the transfer page. Derived fixtures change options, myTrade or
// beforeLogin in their constructors, which run before SetUp, so those changes are in place when
// open() and logIn() read them.
class BankTransferWindow : public ::testing::Test, protected MainWindowHarness {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp, so gtest skips the test body and no window is opened on
        // an empty counter configuration.
        const QByteArray counterIni = stillCounterIni();
        ASSERT_FALSE(counterIni.isEmpty());
        options.size = {1400, 900};
        // Both files go into the harness home before open(). myTrade is read at this point, so
        // lines a derived constructor appends to it are in the written MyTrade.ini.
        options.files = {{QStringLiteral("counter/counter.ini"), counterIni},
                         {kAccount + QStringLiteral("/MyTrade.ini"), myTrade}};
        open();
        boxWatch.setInterval(100);
        // Every 100 ms any active modal QMessageBox has its text recorded and is then closed. No
        // box can block the event loop that WaitFor spins, and tests can check the exact texts
        // that appeared.
        QObject::connect(&boxWatch, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes << box->text();
                box->close();
            }
        });
        boxWatch.start();
        // Each answer line is stored as "ok:text", with the bool printed as 1 or 0. The gate test
        // looks for the failed check as "0:" followed by its text.
        wiring->OnAnswerLine = [this](const QString& text, bool ok) { answers << QStringLiteral("%1:%2").arg(ok).arg(text); };
        // Lets a derived fixture act on the built wiring before the login starts, as the
        // scheduled-transfer fixture does with its clock.
        if (beforeLogin) beforeLogin();
        ASSERT_TRUE(logIn());
        // The embedded counter of this session; tests read its books and send it commands
        // directly.
        sim = wiring->Sessions().Embedded().Counter();
        ASSERT_NE(sim, nullptr);
        page = wiring->Bank().Page();
        // The page exists only for an account with the transfer right, so a null page means the
        // login lost that right.
        ASSERT_NE(page, nullptr) << "demo account 100001 has the transfer right";
        // Brings the bank page forward, so its widgets are shown while keys are typed into them
        // and the snapshot is taken.
        main->pcTrade->setCurrentIndex(app::kPageBank);
    }
    void TearDown() override {
        // The watcher is stopped before close(), so it no longer closes boxes while the window is
        // being torn down.
        boxWatch.stop();
        close();
    }

    // Focus comes first, then real key clicks, so the text passes through the widget's own input
    // filtering, which InputErrorsWarnAndKeepTheValues relies on.
    void type(QWidget* box, const QString& text) {
        box->setFocus();
        QTest::keyClicks(box, text);
    }
    void chooseBusiness(const char* item) {
        // Items are looked up by their data string, such as "02 期转银", not by index. A fatal
        // failure returns only from this helper, not from the calling test.
        const int i = page->cbbBankBusiFlag->findData(QString::fromUtf8(item));
        ASSERT_GE(i, 0) << item;
        page->cbbBankBusiFlag->setCurrentIndex(i);
    }
    grid::TGridModel& fundGrid() { return wiring->Grids().Set()->QueryFund(); }
    grid::TGridModel& transferLog() { return wiring->Grids().Set()->BankReq(); }
    // Cell (4,1) of the fund grid holds "可转资金" as formatted text, and ParseMoney turns it back
    // into a number. An empty cell gives -1, so comparisons fail while the grid is still blank.
    double withdrawableOnScreen() { return fundGrid().cell(4, 1).isEmpty() ? -1 : TToolKit::ParseMoney(fundGrid().cell(4, 1)); }
    // The counter's own books, the reference every figure on screen is compared against.
    counter::Funds books() { return sim->engine().funds(kAccount); }

    counter::SimulatedCounter* sim = nullptr;
    account::ui::BankTransferPage* page = nullptr;
    QTimer boxWatch;
    QStringList boxes, answers;
    std::function<void()> beforeLogin;
    // Derived fixtures append further [Param] lines to this text.
    QByteArray myTrade = "[Param]\nConfirmEntrust=0\n";
};

TEST_F(BankTransferWindow, GateBankAccountsTransferLogAndFunds) {
    // The gate: a wrong fund password gives the red line and keeps the gate.
    page->ShowFundCheckPanel(true);
    EXPECT_TRUE(page->FundCheckShown());
    type(page->edtCheckFundPass, QStringLiteral("wrong1"));
    QTest::mouseClick(page->btnCheckFundPass, Qt::LeftButton);
    // The count must be exactly 1, so a doubled answer also fails the test.
    ASSERT_TRUE(WaitFor([&] { return answers.filter(QStringLiteral("0:『资金密码校验』失败：")).size() == 1; }, 10000))
        << answers.join(u'\n').toStdString();
    EXPECT_TRUE(page->FundCheckShown());
    // keyClicks appends, so the wrong password is wiped before the right one is typed.
    page->edtCheckFundPass->Wipe();
    type(page->edtCheckFundPass, QStringLiteral("fd100001"));
    QTest::mouseClick(page->btnCheckFundPass, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !page->FundCheckShown(); }, 10000));

    // The client's bank accounts fill the bank box.
    ASSERT_TRUE(WaitFor([&] { return page->cbbBankID->count() == 2; }, 10000));
    EXPECT_EQ(page->cbbBankID->itemText(0), QStringLiteral("1 工商银行"));
    EXPECT_EQ(page->cbbBankID->itemText(1), QStringLiteral("3 中国银行"));

    // Futures to bank, renminbi.
    chooseBusiness("02 期转银");
    EXPECT_TRUE(page->edtFundPass->isEnabled());
    EXPECT_FALSE(page->edtBankPass->isEnabled());  // BankVisible is off
    page->cbbBankID->setCurrentIndex(0);
    page->cbbMoneyType->setCurrentIndex(0);
    // The baseline is taken only once the withdrawable cell is filled, so the screen and the books
    // start from the same figure.
    ASSERT_TRUE(WaitFor([&] { return fundGrid().rowCount() >= 6 && !fundGrid().cell(4, 1).isEmpty(); }, 10000));
    const counter::Funds before = books();
    ASSERT_DOUBLE_EQ(withdrawableOnScreen(), before.withdrawable());
    const int rowsBefore = transferLog().rowCount();

    type(page->edtZzBalance, QStringLiteral("2500.5"));
    // Both amounts are typed as identical text. The second test shows that "12.5" against "12.50"
    // is refused.
    type(page->edtZzConfirmBalance, QStringLiteral("2500.5"));
    type(page->edtFundPass, QStringLiteral("fd100001"));
    // The ";" inside the text checks that the occasion reaches the log unsplit.
    page->edtEntrustOccasion->setText(QStringLiteral("月度;结余"));
    QTest::mouseClick(page->btnBankReq, Qt::LeftButton);

    // The counter's withdraw total must grow by exactly 2500.5. This proves the request arrived
    // before the page and the grids are checked.
    ASSERT_TRUE(WaitFor([&] { return books().withdraw == before.withdraw + 2500.5; }, 10000));
    // Every box of the request is cleared once it is sent.
    EXPECT_TRUE(page->edtZzBalance->text().isEmpty());
    EXPECT_TRUE(page->edtFundPass->Password().isEmpty());
    // The log gains the transfer, the fund grid and "可转资金" fall by exactly its amount.
    ASSERT_TRUE(WaitFor([&] { return transferLog().rowCount() == rowsBefore + 1; }, 10000));
    // The log formats the amount with grouping and two decimals: 2500.5 becomes "2,500.50".
    EXPECT_EQ(transferLog().cellByName(rowsBefore, QStringLiteral("OccurBala")), QStringLiteral("2,500.50"));
    EXPECT_EQ(transferLog().cellByName(rowsBefore, QStringLiteral("EntrustOccasion")), QStringLiteral("月度;结余"));
    ASSERT_TRUE(WaitFor([&] { return withdrawableOnScreen() == before.withdrawable() - 2500.5; }, 10000))
        << fundGrid().cell(4, 1).toStdString();
    EXPECT_DOUBLE_EQ(withdrawableOnScreen(), books().withdrawable());
    // The box shows the books' figure in 'g' format with 15 significant digits, so 1234.5 reads
    // "1234.5", without grouping or trailing zeros.
    ASSERT_TRUE(WaitFor([&] { return page->edtCanDrawMoney->text() == QString::number(books().withdrawable(), 'g', 15); }, 10000))
        << page->edtCanDrawMoney->text().toStdString();
    // Any recorded box would mean an error popped up somewhere in the flow.
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    snapshot(*main, "transfer-page.png");
}

TEST_F(BankTransferWindow, InputErrorsWarnAndKeepTheValues) {
    ASSERT_TRUE(WaitFor([&] { return page->cbbBankID->count() == 2; }, 10000));
    chooseBusiness("01 银转期");
    type(page->edtZzBalance, QStringLiteral("12.5"));
    // The amounts are equal but typed as different text, and the page still warns.
    type(page->edtZzConfirmBalance, QStringLiteral("12.50"));
    QTest::mouseClick(page->btnBankReq, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !boxes.isEmpty(); }, 5000));
    EXPECT_EQ(boxes.last(), QStringLiteral("两次金额输入不一致！"));
    EXPECT_EQ(page->edtZzBalance->text(), QStringLiteral("12.5"));  // left in place
    // A second "." and letters never reach the amount box.
    page->edtZzBalance->clear();
    type(page->edtZzBalance, QStringLiteral("1.2.3a4"));
    // The second "." and the letter "a" are dropped as they are typed: 1 . 2 . 3 a 4 leaves
    // "1.234".
    EXPECT_EQ(page->edtZzBalance->text(), QStringLiteral("1.234"));
    // The balance query asks no amount.
    chooseBusiness("04 查银行余额");
    EXPECT_FALSE(page->edtZzBalance->isEnabled());
    EXPECT_TRUE(page->edtZzBalance->text().isEmpty());
    EXPECT_FALSE(page->edtFundPass->isEnabled());
    EXPECT_TRUE(page->edtBankPass->isEnabled());
}

// A transfer the counter refuses (outside the bank's hours) leaves the red
// order hint; the page pops the error up itself only while red hints do not
// pop up by themselves ("弹窗提示错误信息" off).
class RefusedTransferWindow : public BankTransferWindow, public ::testing::WithParamInterface<bool> {
protected:
    // The constructor runs before SetUp, so with the parameter true ShowErrorMsg=1 is written into
    // MyTrade.ini at open().
    RefusedTransferWindow() {
        if (GetParam()) myTrade += "ShowErrorMsg=1\n";
    }
};

TEST_P(RefusedTransferWindow, PopsUpOnlyWithoutErrorPopUps) {
    const bool errorPopups = GetParam();
    ASSERT_TRUE(WaitFor([&] { return page->cbbBankID->count() == 2; }, 10000));
    // Changes the counter's bank hours so that the transfer below is refused; the command answers
    // "OK" once it is applied.
    ASSERT_EQ(sim->command(QStringLiteral("bankhours 235959 000000")), QStringLiteral("OK"));
    const counter::Funds before = books();
    chooseBusiness("02 期转银");
    page->cbbBankID->setCurrentIndex(0);
    type(page->edtZzBalance, QStringLiteral("300"));
    type(page->edtZzConfirmBalance, QStringLiteral("300"));
    type(page->edtFundPass, QStringLiteral("fd100001"));
    QTest::mouseClick(page->btnBankReq, Qt::LeftButton);

    ASSERT_TRUE(WaitFor([&] { return main->pnlEntrustHint->text().contains(QStringLiteral("『转帐操作』失败：")); }, 10000));
    EXPECT_TRUE(main->pnlEntrustHint->text().contains(QStringLiteral("非银行转账时间")))
        << main->pnlEntrustHint->text().toStdString();
    if (errorPopups) {
        // 400 ms spans four watcher ticks, so any box that had come up would already be recorded.
        QTest::qWait(400);  // a box would be up by now: the answer is handled
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    } else {
        ASSERT_TRUE(WaitFor([&] { return !boxes.isEmpty(); }, 5000));
        // Exactly one box appears: the page's own popup, not a second copy of it.
        EXPECT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes.front().contains(QStringLiteral("非银行转账时间"))) << boxes.front().toStdString();
    }
    // A refused transfer leaves the counter's withdraw total unchanged.
    EXPECT_EQ(books().withdraw, before.withdraw);
}

// Instances are named On and Off after the ShowErrorMsg parameter.
INSTANTIATE_TEST_SUITE_P(ErrorPopUps, RefusedTransferWindow, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

// A login through a certificate site (PIN asked at login): the transfer
// stops before any check with the certificate error, and nothing is sent.
class CertificateSiteWindow : public BankTransferWindow {
protected:
    CertificateSiteWindow() {
        // The only site offered. It is set in the constructor, before SetUp's open() reads
        // options.
        options.sites = {QStringLiteral("本地模拟#Local simulation;embedded;0;LoginSvr;gergmssl")};
        // The login dialog on this site has a PIN box; the hook types into it before the login
        // goes on.
        options.onLoginDialog = [](login::TfrmLogin& dialog) {
            dialog.edtPin->setFocus();
            QTest::keyClicks(dialog.edtPin, QStringLiteral("123456"));
        };
    }
};

TEST_F(CertificateSiteWindow, TransferStopsAtTheCertificate) {
    ASSERT_TRUE(WaitFor([&] { return page->cbbBankID->count() == 2; }, 10000));
    const counter::Funds before = books();
    // The number of transfer records on the counter, kept to prove that none is added.
    const auto logged = sim->engine().bankTransfers(kAccount).size();
    chooseBusiness("02 期转银");
    type(page->edtZzBalance, QStringLiteral("100"));
    type(page->edtZzConfirmBalance, QStringLiteral("100"));
    type(page->edtFundPass, QStringLiteral("fd100001"));
    QTest::mouseClick(page->btnBankReq, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !boxes.isEmpty(); }, 5000));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("数字证书验证错误！银期转帐操作不能继续进行！")});
    EXPECT_EQ(page->edtZzBalance->text(), QStringLiteral("100"));  // the check never ran
    // Waits for any late request to reach the counter before the books are compared.
    QTest::qWait(300);
    EXPECT_EQ(books().withdraw, before.withdraw);
    EXPECT_EQ(sim->engine().bankTransfers(kAccount).size(), logged);
}

// A scheduled transfer registered in "预约转账" fires once under an injected
// clock, not while the trading link is down, and SubFund.ini never holds its passwords.
class ScheduledTransferWindow : public BankTransferWindow {
protected:
    ScheduledTransferWindow() {
        // The fake clock is installed before the login, so the schedule reads it from the start.
        beforeLogin = [this] { wiring->Schedule().SetClock(clock); };
    }
    void tickAt(const QTime& t) {
        clock.setNow(QDateTime(QDate(2026, 1, 5), t));
        // Moves the fake clock, then calls the timer slot directly, so each tick happens exactly
        // when the test chooses.
        wiring->Schedule().tmrSubFundTimer();
    }
    QString state() {
        const auto records = wiring->Schedule().Runner()->Records();
        // The state of the first registered record, or empty when there is none. It is "1" while
        // waiting and "2" once sent, as the test below checks.
        return records.empty() ? QString() : getField(records.front().State);
    }
    FakeClock clock{QDateTime(QDate(2026, 1, 5), QTime(9, 0, 0))};  // a Monday
    // Set by the dialog callback and left at -1 if that callback never finds the dialog.
    int registered = -1;
};

TEST_F(ScheduledTransferWindow, FiresOnceAndNotWhileTheLinkIsDown) {
    ASSERT_TRUE(WaitFor([&] { return page->cbbBankID->count() == 2; }, 10000));
    // Register through the window: futures to bank 1, 1000 yuan at 10:00:00.
    QTimer::singleShot(200, [this] {
        auto* w = dynamic_cast<account::ui::TfrmOrderFund*>(QApplication::activeModalWidget());
        if (!w) return;
        w->cbbFundPretype->setCurrentIndex(1);
        w->edtAmount->setText(QStringLiteral("1000"));
        w->dtpTrigger->setTime(QTime(10, 0, 0));
        w->edtNote->setText(QStringLiteral("定时;出金"));
        w->edtFundPass->setText(QStringLiteral("fd100001"));
        w->edtBankPass->setText(QStringLiteral("bank100001"));
        w->Confirm();
        registered = w->AdvGridPreService->rowCount();
        w->close();
    });
    // Returns only once the dialog closes, so registered is already set on the next line.
    wiring->Schedule().mniNqkClick();
    ASSERT_EQ(registered, 1);
    QFile file(main->Session.UserDir + QStringLiteral("/SubFund.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    // The saved line holds the amount but neither the fund password nor the bank password.
    EXPECT_TRUE(saved.contains("1000;"));
    EXPECT_FALSE(saved.contains("fd100001"));
    EXPECT_FALSE(saved.contains("bank100001"));

    const double withdrawn = books().withdraw;
    // Three seconds before the trigger the record is still waiting.
    tickAt(QTime(9, 59, 57));
    EXPECT_EQ(state(), QStringLiteral("1"));
    // The link goes down: past the trigger nothing is sent, logged or marked.
    wiring->ReconnectRetryMs = 500;
    // dropConnections returns how many links it cut; more than zero proves the link really went
    // down.
    ASSERT_GT(sim->dropConnections(kAccount, 1, QStringLiteral("test")), 0);
    ASSERT_TRUE(WaitFor([&] { return !wiring->Sessions().Trader().IsConnected(); }, 10000));
    // Past the trigger with the link down, the record stays "1" and is not used up.
    tickAt(QTime(10, 0, 3));
    EXPECT_EQ(state(), QStringLiteral("1"));
    // Sent only once the session has logged in again, not when the link alone is back.
    ASSERT_TRUE(WaitFor([&] { return wiring->Sessions().Trader().IsLoggedIn(); }, 30000));
    tickAt(QTime(10, 0, 6));
    EXPECT_EQ(state(), QStringLiteral("2"));
    ASSERT_TRUE(WaitFor([&] { return books().withdraw == withdrawn + 1000; }, 10000))
        << main->pnlEntrustHint->text().toStdString() << ' ' << boxes.join(u'\n').toStdString();
    // Ticks at 10:00:09, 10:00:12 and so on up to 10:00:57, 17 in all. The withdraw total staying
    // at +1000 shows that a sent record never fires again.
    for (int s = 9; s < 60; s += 3) tickAt(QTime(10, 0, s));
    QTest::qWait(300);
    EXPECT_EQ(books().withdraw, withdrawn + 1000);  // once
    const auto log = sim->engine().bankTransfers(kAccount);
    ASSERT_FALSE(log.isEmpty());
    // The note typed in the dialog reaches the counter's transfer record unchanged.
    EXPECT_EQ(log.back().remark, QStringLiteral("定时;出金"));
}

// The site's answer carries "CommFiled" scrambled as a login server sends it;
// its fourth flag alone puts the fund-password gate before the transfer page.
struct GateCase {
    // Plain flag text; the test scrambles it into CommFiled.
    const char* flags;
    bool gate;
};

// Runs its own sample counter and login server instead of BankTransferWindow's setup, so the
// site's answer can carry chosen flags.
class TransferGateFromSite : public ::testing::TestWithParam<GateCase>, protected MainWindowHarness {
protected:
    void TearDown() override {
        // The window is closed before the server and the counter it is connected to are stopped.
        // sim is null if the counter failed to start.
        close();
        server.stop();
        if (sim) sim->stop();
    }
    std::shared_ptr<counter::SimulatedCounter> sim;
    loginsvr::LoginServer server;
};

TEST_P(TransferGateFromSite, FourthFlagShowsTheGateAtLogin) {
    QString why;
    ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("site"))));
    sim = startSampleCounter(home.file(QStringLiteral("site")), nullptr, &why);
    ASSERT_NE(sim, nullptr) << why.toStdString();
    // Port 0 lets the system pick a free port, which is read back through server.port() for the
    // site line.
    ASSERT_TRUE(server.start(QStringLiteral("127.0.0.1"), 0, &why)) << why.toStdString();
    loginsvr::LoginServerConfig c;
    // The site answer points the client at this counter's trade and market-data addresses.
    c.site = loginsvr::siteInfoFor(sim->tradeAddress(), sim->mdAddress());
    c.site.CommFiled = TToolKit::ScrambleText(QString::fromLatin1(GetParam().flags));
    server.setConfig(c);
    options.sites = {QStringLiteral("测试站点#Test site;127.0.0.1;%1;LoginSvr;").arg(server.port())};
    options.loginSite = 1;
    options.size = {1400, 900};
    open();
    ASSERT_TRUE(logIn());
    account::ui::BankTransferPage* page = wiring->Bank().Page();
    ASSERT_NE(page, nullptr);
    // With the gate, the page's own fund-password box is hidden; without it, that box shows at
    // once.
    EXPECT_EQ(page->FundCheckShown(), GetParam().gate) << GetParam().flags;
    EXPECT_EQ(page->edtFundPass->isHidden(), GetParam().gate);
    if (GetParam().gate) {
        page->edtCheckFundPass->setFocus();
        QTest::keyClicks(page->edtCheckFundPass, QStringLiteral("fd100001"));
        QTest::mouseClick(page->btnCheckFundPass, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return !page->FundCheckShown(); }, 10000));
    }
    // In both cases the bank accounts load, after the gate is passed or straight away.
    EXPECT_TRUE(WaitFor([&] { return page->cbbBankID->count() == 2; }, 10000));
}

// The two cases differ in the fourth flag; the names become "Flags0001" and "Flags1110".
INSTANTIATE_TEST_SUITE_P(Flags, TransferGateFromSite,
                         ::testing::Values(GateCase{"0001", true}, GateCase{"1110", false}),
                         [](const ::testing::TestParamInfo<GateCase>& info) {
                             return std::string("Flags") + info.param.flags;
                         });

}  // namespace
}  // namespace pravex::test
