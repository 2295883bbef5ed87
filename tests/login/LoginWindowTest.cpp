/*
 * Drives the real login form with QTest key and mouse events over a two-site configuration and
 * FakeServices, then checks what reaches the services and what the form shows. Message boxes never
 * open: the fixture catches them as "caption|text" strings. Child windows that run modally through
 * exec() are handled by whenModal, which must be armed before the click that opens them, because
 * that click blocks until they close. FixedProber replaces network probing with fixed delays by
 * port.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>

#include "login/LoginFakes.h"
#include "session/login/ui/TPasswordEdit.h"
#include "session/login/ui/TfrmKeyBoard.h"
#include "session/login/ui/TfrmWaitting.h"
#include "session/login/ui/ufrmLogin.h"
#include "session/sites/FrontChoice.h"
#include "session/sites/ui/TfrmCommConfig.h"
#include "session/sites/ui/TfrmTestSpeed.h"

using namespace pravex;
using namespace pravex::login;
using namespace pravex::login::test;

namespace {

class LoginWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Row 0 has port 0 and row 1 has port 7002; the tests treat row 1 as the certificate site,
        // which shows the pin box.
        config = MakeConfig(home, {QStringLiteral("Sim;embedded;0;LoginSvr;"), QStringLiteral("Cert;10.0.0.2;7002;LoginSvr;gergmssl")});
        config->index = 1;
        form = std::make_unique<TfrmLogin>(*config, services);
        // Captures each box as caption, bar, text, the form the assertions compare, so no real box
        // blocks the test.
        form->ShowBox = [this](const QString& t, const QString& c, BoxIcon) { boxes << c + QLatin1Char('|') + t; };
        form->FillSites({});
        form->show();
        // Lets the shown form finish pending events before the tests query visibility.
        QCoreApplication::processEvents();
    }
    // Members are destroyed in reverse order, so the form, which was built over config and
    // services, goes before them, and the temporary home outlives the configuration that reads it.
    pravex::test::TempHome home;
    std::unique_ptr<TLoadIniFile_Impl> config;
    FakeServices services;
    std::unique_ptr<TfrmLogin> form;
    QStringList boxes;
};

// Delays by port; a port without one does not answer.
class FixedProber final : public sites::IFrontProber {
public:
    std::map<int, double> delays;
    void Probe(std::vector<CProbeField>& probes, int) override {
        for (CProbeField& p : probes) {
            const auto it = delays.find(p.Port);
            // -1 marks a site that did not answer; the int argument is ignored.
            p.DelayMs = it == delays.end() ? -1 : it->second;
        }
    }
};

// Runs `act` on the modal window of type W once it is open and `act` agrees
// (returns true); the caller then opens the window with exec().
template <class W>
void whenModal(std::function<bool(W&)> act) {
    // Parentless timer that keeps polling every 20 ms and stops and deletes itself only after act
    // returns true.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // Null when no modal window is open or the top one is of another type, and then that tick
        // does nothing.
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!w || !act(*w)) return;
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
}

}  // namespace

TEST_F(LoginWindowTest, ShowsSitesPreselectedAndTheDrawnCode) {
    EXPECT_EQ(form->lstLoginServer->count(), 2);
    EXPECT_EQ(form->lstLoginServer->currentRow(), 0);
    EXPECT_FALSE(form->imgPicPass->pixmap().isNull());
    EXPECT_EQ(form->Logic().CurrentCode().size(), 4);
    EXPECT_FALSE(form->edtPin->isVisible());
    // Choosing row 1 alone shows the pin box, without a login.
    form->lstLoginServer->setCurrentRow(1);
    EXPECT_TRUE(form->edtPin->isVisible());  // certificate site
    EXPECT_EQ(form->edtFundAccount->maxLength(), 16);
}

// Eighteen characters typed: the box keeps sixteen, and the login sends
// exactly what the box shows.
TEST_F(LoginWindowTest, TheAccountBoxTakesSixteenCharactersAndTheLoginSendsThem) {
    // Eighteen characters go into a 16-character box, so the last two, "78", are dropped.
    QTest::keyClicks(form->edtFundAccount, QStringLiteral("123456789012345678"));
    EXPECT_EQ(form->edtFundAccount->text(), QStringLiteral("1234567890123456"));
    QTest::keyClicks(form->edtClientKey, QStringLiteral("demo100001"));
    QTest::keyClicks(form->edtPicPass, form->Logic().CurrentCode());
    QTest::mouseClick(form->btnLogin, Qt::LeftButton);
    ASSERT_EQ(services.calls.size(), 1);
    // Built from the box's text, so the call must carry exactly what the box kept.
    EXPECT_EQ(services.calls[0], QStringLiteral("ConnectSite 0 ") + form->edtFundAccount->text() +
                                     QStringLiteral(" demo100001"));
}

TEST_F(LoginWindowTest, TypedLoginReachesTheSiteAndTheButtonComesBack) {
    QTest::keyClicks(form->edtFundAccount, QStringLiteral("100001"));
    QTest::keyClicks(form->edtClientKey, QStringLiteral("demo100001"));
    QTest::keyClicks(form->edtPicPass, form->Logic().CurrentCode());
    QTest::mouseClick(form->btnLogin, Qt::LeftButton);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
    ASSERT_EQ(services.calls.size(), 1);
    EXPECT_EQ(services.calls[0], QStringLiteral("ConnectSite 0 100001 demo100001"));
    // Login stays disabled while the connection is under way. WMSiteReady then shows the waiting
    // window, and the trade disconnect undoes both and reports the reason from
    // FakeServices::DisconnectReason.
    EXPECT_FALSE(form->btnLogin->isEnabled());
    form->Logic().WMSiteReady();
    EXPECT_TRUE(form->frmWaitting->isVisible());
    form->Logic().WMTradeDisconnected(4097);
    EXPECT_TRUE(form->btnLogin->isEnabled());
    EXPECT_FALSE(form->frmWaitting->isVisible());
    EXPECT_EQ(boxes.last(), QStringLiteral("错误信息|[交易]连接失败！原因：对方关闭连接"));
}

TEST_F(LoginWindowTest, PasswordBoxNeverShowsOrCopiesWhatIsTyped) {
    TPasswordEdit* box = form->edtClientKey;
    QTest::keyClicks(box, QStringLiteral("secret1"));
    EXPECT_EQ(box->Password(), QStringLiteral("secret1"));
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    EXPECT_EQ(box->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_FALSE(box->displayText().contains(QStringLiteral("secret")));
    // A known clipboard value goes in first, so an unchanged clipboard after copy and cut proves
    // neither put the password there; cut also leaves the password in the box.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    box->selectAll();
    QTest::keySequence(box, QKeySequence::Copy);
    QTest::keySequence(box, QKeySequence::Cut);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(box->Password(), QStringLiteral("secret1"));
    box->Wipe();
    EXPECT_TRUE(box->Password().isEmpty());
}

TEST_F(LoginWindowTest, SoftKeyboardShufflesAndTypesIntoThePasswordBox) {
    TfrmKeyBoard kb;
    TPasswordEdit edit;
    kb.Attach(&edit);
    QSet<QString> orders;
    // Each of six shuffles must still hold each digit once and 26 letters, and at least two digit
    // orders must differ across them.
    for (int i = 0; i < 6; ++i) {
        kb.Shuffle();
        QString digits, letters;
        for (auto* b : kb.DigitKeys()) digits += b->text();
        for (auto* b : kb.LetterKeys()) letters += b->text();
        QString sortedDigits = digits;
        std::sort(sortedDigits.begin(), sortedDigits.end());
        ASSERT_EQ(sortedDigits, QStringLiteral("0123456789"));
        ASSERT_EQ(letters.size(), 26);
        orders.insert(digits);
    }
    EXPECT_GT(orders.size(), 1);
    kb.DigitKeys()[0]->click();
    // After caps the letter key types upper case, and the password is read after both clicks;
    // backspace then removes only the last character.
    kb.btnCaps->click();
    kb.LetterKeys()[0]->click();
    EXPECT_EQ(edit.Password(), kb.DigitKeys()[0]->text() + kb.LetterKeys()[0]->text());
    EXPECT_TRUE(kb.LetterKeys()[0]->text().at(0).isUpper());
    kb.btnBackspace->click();
    EXPECT_EQ(edit.Password(), kb.DigitKeys()[0]->text());
}

TEST_F(LoginWindowTest, F11SwitchesToClientNumber) {
    // F11 on the form switches the login type to "6" and relabels the account box.
    QTest::keyClick(form.get(), Qt::Key_F11);
    EXPECT_EQ(form->lblUserName->text(), QStringLiteral("客户编号："));
    EXPECT_EQ(form->Logic().LoginType(), QStringLiteral("6"));
}

TEST_F(LoginWindowTest, ExitEndsWithCancel) {
    QTest::mouseClick(form->btn2, Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(LoginWindowTest, SpeedTestPicksTheFastestSite) {
    auto prober = std::make_shared<FixedProber>();
    prober->delays = {{7002, 5}};  // the local site (port 0) does not answer
    form->SpeedProber = prober;
    ASSERT_TRUE(form->btnTestSpeed->isEnabled());
    ASSERT_EQ(form->lstLoginServer->currentRow(), 0);
    // Returns false while retest is disabled, so the timer keeps polling until the test finishes
    // and only then presses OK.
    whenModal<sites::TfrmTestSpeed>([](sites::TfrmTestSpeed& w) {
        if (!w.retestButton()->isEnabled()) return false;  // still testing
        w.btnOkClick();
        return true;
    });
    // Opens the speed window through exec() and returns after whenModal has pressed OK; the
    // port-7002 site, row 1, answered fastest.
    form->btnTestSpeed->click();
    EXPECT_EQ(form->lstLoginServer->currentRow(), 1);
    EXPECT_EQ(form->Logic().SelectedSite(), 1);
    EXPECT_TRUE(form->edtPin->isVisible());  // arranged for the certificate site
}

TEST_F(LoginWindowTest, CommunicationSettingsRefillTheSitesAndKeepTheChoiceInRange) {
    ASSERT_TRUE(form->btnCommConfig->isEnabled());
    form->lstLoginServer->setCurrentRow(1);
    whenModal<sites::TfrmCommConfig>([](sites::TfrmCommConfig& w) {
        // A third site is added and kept with OK. The list is refilled from the configuration, and
        // the chosen row 1 survives.
        w.AddSite({QStringLiteral("电信"), QStringLiteral("Telecom"), QStringLiteral("10.0.0.3"), QStringLiteral("7003")});
        w.btnOkClick();
        return true;
    });
    form->btnCommConfig->click();
    ASSERT_EQ(form->lstLoginServer->count(), 3);
    EXPECT_EQ(form->lstLoginServer->item(2)->text(), QStringLiteral("电信"));
    EXPECT_EQ(config->LoginServers.size(), 3u);
    EXPECT_EQ(form->lstLoginServer->currentRow(), 1);
    EXPECT_EQ(form->Logic().SelectedSite(), 1);

    // The chosen line is gone: nothing is selected (the login takes the first).
    whenModal<sites::TfrmCommConfig>([](sites::TfrmCommConfig& w) {
        // The higher index goes first, so index 1 still names the same site after the first
        // deletion.
        w.DeleteSite(2);
        w.DeleteSite(1);
        w.btnOkClick();
        return true;
    });
    form->btnCommConfig->click();
    EXPECT_EQ(form->lstLoginServer->count(), 1);
    EXPECT_EQ(form->Logic().SelectedSite(), -1);
    EXPECT_EQ(form->lstLoginServer->currentRow(), -1);

    // Cancel changes nothing.
    whenModal<sites::TfrmCommConfig>([](sites::TfrmCommConfig& w) {
        w.DeleteSite(0);
        // reject discards the deletion of the last site.
        w.reject();
        return true;
    });
    form->btnCommConfig->click();
    EXPECT_EQ(form->lstLoginServer->count(), 1);
}

TEST_F(LoginWindowTest, LanguagePictureOnlyWithASwitch) {
    EXPECT_FALSE(form->img2->isVisible());
    // A second form is built with SwitchLanguage set before show; the fixture's form has none, so
    // its picture stays hidden.
    TfrmLogin other(*config, services);
    int switches = 0;
    other.SwitchLanguage = [&] { ++switches; };
    other.show();
    ASSERT_TRUE(other.img2->isVisible());
    EXPECT_EQ(other.img2->text(), QStringLiteral("EN"));
    QTest::mouseClick(other.img2, Qt::LeftButton);
    EXPECT_EQ(switches, 1);
}

TEST_F(LoginWindowTest, AutomaticFastestSiteIsTakenAtTheLoginButton) {
    // The certificate site (port 7002) answers; the local one (port 0) does not.
    auto prober = std::make_shared<FixedProber>();
    prober->delays = {{7002, 5}};
    const struct {
        bool autoFast;
        QString connect;
    } cases[] = {{true, QStringLiteral("ConnectSite 1 100001 demo100001")},
                 {false, QStringLiteral("ConnectSite 0 100001 demo100001")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.autoFast);
        // Each case builds its own form and services over the changed configuration.
        config->AutoFast = c.autoFast;
        FakeServices calls;
        TfrmLogin w(*config, calls);
        w.ShowBox = [](const QString&, const QString&, BoxIcon) {};
        w.SpeedProber = prober;
        w.FillSites({});
        w.show();
        EXPECT_EQ(w.SpeedTestPresent(), c.autoFast);
        ASSERT_TRUE(WaitFor([&] { return !w.SpeedTestRunning(); }));
        // Even after an automatic test the list still shows row 0; with AutoFast the login button
        // takes the faster row 1 instead.
        ASSERT_EQ(w.lstLoginServer->currentRow(), 0);
        w.edtFundAccount->setText(QStringLiteral("100001"));
        w.edtClientKey->setText(QStringLiteral("demo100001"));
        // A pin is given in both cases, since with AutoFast the login goes to row 1, the
        // certificate site.
        w.edtPin->setText(QStringLiteral("1234"));
        w.edtPicPass->setText(w.Logic().CurrentCode());
        w.btnLogin->click();
        ASSERT_EQ(calls.calls.size(), 1);
        EXPECT_EQ(calls.calls[0], c.connect);
        // Ending the dialog leaves no speed test behind.
        w.EndDialog(false);
        EXPECT_FALSE(w.SpeedTestPresent());
    }
}
