// The password windows and the screen lock in the real main window against
// the local-simulation site: demo account 100004 changes its weak password
// before login and logs in with the new one; a fund password change is
// refused with the wrong old password and accepted with the right one; a new
// trade password is the one the lock asks for; the lock hides every window,
// holds the tray, and either gives the windows back or ends the program
// through the shutdown routine.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>

#include "app/ui/MiniEntrustWiring.h"
#include "app/ui/SecurityWiring.h"
#include "counter/Errors.h"
#include "counter/SimulatedCounter.h"
#include "login/LoginFakes.h"
#include "security/ui/PasswordBoxes.h"
#include "security/ui/ScreenLock.h"
#include "security/ui/TfrmChangePass.h"
#include "security/ui/TfrmChangePassNew.h"
#include "security/ui/TfrmLock.h"
#include "session/login/ui/TPasswordEdit.h"
#include "session/login/ui/ufrmLogin.h"
#include "support/mainwindow/MainWindowHarness.h"
#include "vendor/FunctionIds.h"
#include "vendor/PasswordEncoding.h"

namespace pravex::test {
namespace {

using login::test::WaitFor;
using security::ui::PasswordBoxes;
using security::ui::TfrmLock;

QString encoded(const char* password) {
    const EncodedPassword e = encodePassword(QByteArrayView(password));
    return QString::fromLatin1(e.data(), qsizetype(e.size()));
}

void fill(PasswordBoxes& b, const char* oldPw, const char* newPw, const char* confirm) {
    b.edtOldPass->setText(QString::fromUtf8(oldPw));
    b.edtNewPass->setText(QString::fromUtf8(newPw));
    b.edtConfirmPass->setText(QString::fromUtf8(confirm));
}

// Runs `drive` once a modal window of type W is in front (inside its own loop).
template <class W>
void whenModal(std::function<void(W&)> drive) {
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, drive] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            drive(*w);
        }
    });
    poll->start();
}

class PasswordAndLock : public ::testing::Test, protected MainWindowHarness {
protected:
    void SetUp() override {
        const QByteArray counterIni = stillCounterIni();
        ASSERT_FALSE(counterIni.isEmpty());
        options.files = {{QStringLiteral("counter/counter.ini"), counterIni}};
        options.loginSite = 1;
        boxWatch.setInterval(50);
        QObject::connect(&boxWatch, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes << box->text();
                box->close();
            }
        });
        boxWatch.start();
    }
    void TearDown() override {
        boxWatch.stop();
        close();
    }
    void openAndLogIn() {
        open();
        ASSERT_TRUE(logIn());
    }
    counter::SimulatedCounter& sim() { return *wiring->Sessions().Embedded().Counter(); }
    QAction* changePass() { return main->findChild<QAction*>(QStringLiteral("mniChangePass")); }
    bool boxSaid(const QString& text) const {
        return std::any_of(boxes.begin(), boxes.end(), [&](const QString& b) { return b.startsWith(text); });
    }

    QTimer boxWatch;
    QStringList boxes;
};

TEST_F(PasswordAndLock, WeakAccountChangesItsPasswordBeforeLoginAndLogsInWithTheNewOne) {
    options.account = QStringLiteral("100004");
    options.password = QStringLiteral("Strong#9");
    bool loginWindowIdle = false;
    options.onLoginDialog = [&](login::TfrmLogin& dialog) {
        dialog.edtFundAccount->setText(QStringLiteral("100004"));
        ASSERT_TRUE(dialog.btnPassword->isEnabled());
        whenModal<security::ui::TfrmChangePassNew>([&](security::ui::TfrmChangePassNew& w) {
            EXPECT_TRUE(w.lblAccount->text().endsWith(QStringLiteral("100004")));
            EXPECT_TRUE(w.edtPin->isHidden()) << "the local site asks no PIN";
            fill(*w.boxes, "demo100004", "Strong#9", "Strong#9");
            snapshot(w, "change-password-before-login.png");
            w.btnOKClick();
            EXPECT_TRUE(w.Waiting()) << "the change waits for the trading link";
        });
        dialog.btnPassword->click();  // returns when the window has closed
        loginWindowIdle = dialog.Logic().state() == login::LoginDialogLogic::State::Idle;
    };
    open();
    ASSERT_TRUE(logIn()) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(loginWindowIdle) << "the change leaves the login window ready to log in";
    EXPECT_FALSE(boxSaid(QStringLiteral("弱密码需要修改密码后才允许登陆！")));
    EXPECT_EQ(main->Session.FundAccount, QStringLiteral("100004"));
    EXPECT_NE(sim().engine().login(QStringLiteral("100004"), encoded("demo100004")).error, 0) << "the old one is gone";
}

TEST_F(PasswordAndLock, FundPasswordChangeNeedsTheRightOldPassword) {
    openAndLogIn();
    ASSERT_TRUE(changePass()->isEnabled());
    bool stayedOpen = false;
    whenModal<security::ui::TfrmChangePass>([&](security::ui::TfrmChangePass& w) {
        w.SelectKind(security::PasswordKind::Fund);
        fill(*w.boxes, "fd-wrong", "Fund#77", "Fund#77");
        w.btnOKClick();
        stayedOpen = w.isVisible() && !w.Succeeded();
        fill(*w.boxes, "fd100001", "Fund#77", "Fund#77");
        snapshot(w, "change-password.png");
        w.btnOKClick();
    });
    changePass()->trigger();
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(boxSaid(QStringLiteral("密码修改失败！"))) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxSaid(QStringLiteral("密码修改成功！请牢记新密码！")));
    const QString account = QStringLiteral("100001");
    EXPECT_EQ(sim().engine().checkFundPassword(account, encoded("Fund#77")), 0);
    EXPECT_NE(sim().engine().checkFundPassword(account, encoded("fd100001")), 0);
    EXPECT_EQ(sim().engine().login(account, encoded(kPassword.toUtf8().constData())).error, 0)
        << "the trade password is another one";
}

// The authorization code goes out without waiting: the window stays open
// until the counter's answer comes back through the session, which then
// closes it with OK and shows the session's box; the counter holds the code.
TEST_F(PasswordAndLock, AuthorizationCodeWindowClosesOnTheCountersAnswer) {
    openAndLogIn();
    config->bCheckCode = true;
    bool offered = false, openAfterSending = false;
    int result = -1;
    whenModal<security::ui::TfrmChangePass>([&](security::ui::TfrmChangePass& w) {
        QObject::connect(&w, &QDialog::finished, [&](int r) { result = r; });
        QTimer::singleShot(15000, &w, [&w] { w.reject(); });  // no answer: the test fails, it does not hang
        offered = w.rbAuthorization->isVisibleTo(&w);
        w.SelectKind(security::PasswordKind::AuthorizationCode);
        fill(*w.boxes, "", "20261214", "20261214");
        w.btnOKClick();
        openAfterSending = w.isVisible() && !w.Succeeded();
    });
    changePass()->trigger();  // returns when the window has closed
    EXPECT_TRUE(offered);
    EXPECT_TRUE(openAfterSending) << "sent is not yet changed";
    EXPECT_EQ(result, int(QDialog::Accepted));
    EXPECT_EQ(sim().engine().authorizationCode(QStringLiteral("100001")), std::optional<std::int32_t>(20261214));
    EXPECT_TRUE(WaitFor([&] { return boxSaid(QStringLiteral("授权码修改成功！请牢记新密码！")); }, 5000))
        << boxes.join(QLatin1Char('|')).toStdString();
}

// A code the counter refuses: the window stays open with what was typed, the
// box carries the counter's reason, and the counter keeps no code; the next
// try goes through and closes the window.
TEST_F(PasswordAndLock, AuthorizationCodeRefusedByTheCounterKeepsTheWindowOpenWithTheCountersText) {
    openAndLogIn();
    config->bCheckCode = true;
    sim().faults().refuseNext(FunctionId::FuncImpower, counter::err::AuthorizationCodeOutOfRange);
    const QString refusal = QStringLiteral("授权码修改失败！") + counter::err::text(counter::err::AuthorizationCodeOutOfRange);
    bool refusedShown = false, openAfterRefusal = false, codeKept = false, nothingStored = false;
    int result = -1;
    whenModal<security::ui::TfrmChangePass>([&](security::ui::TfrmChangePass& w) {
        QObject::connect(&w, &QDialog::finished, [&](int r) { result = r; });
        QTimer::singleShot(20000, &w, [&w] { w.reject(); });  // no answer: the test fails, it does not hang
        w.SelectKind(security::PasswordKind::AuthorizationCode);
        fill(*w.boxes, "", "20261214", "20261214");
        w.btnOKClick();
        refusedShown = WaitFor([&] { return boxes.contains(refusal); }, 10000);
        openAfterRefusal = w.isVisible() && !w.Succeeded();
        codeKept = w.boxes->edtNewPass->Password() == QStringLiteral("20261214");
        nothingStored = !sim().engine().authorizationCode(QStringLiteral("100001")).has_value();
        w.btnOKClick();
    });
    changePass()->trigger();  // returns when the window has closed
    EXPECT_TRUE(refusedShown) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_TRUE(codeKept);
    EXPECT_TRUE(nothingStored);
    EXPECT_EQ(result, int(QDialog::Accepted));
    EXPECT_EQ(sim().engine().authorizationCode(QStringLiteral("100001")), std::optional<std::int32_t>(20261214));
}

TEST_F(PasswordAndLock, NewTradePasswordIsTheOneTheLockAsksFor) {
    openAndLogIn();
    whenModal<security::ui::TfrmChangePass>([&](security::ui::TfrmChangePass& w) {
        fill(*w.boxes, kPassword.toUtf8().constData(), "Tr4de#2", "Tr4de#2");
        w.btnOKClick();
    });
    changePass()->trigger();
    ASSERT_TRUE(boxSaid(QStringLiteral("密码修改成功！请牢记新密码！"))) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sim().engine().login(QStringLiteral("100001"), encoded("Tr4de#2")).error, 0);

    int failures = -1;
    wiring->Security().Lock().OnLockWindow = [&](TfrmLock& lock) {
        QTimer::singleShot(0, &lock, [&] {
            lock.edtPassword->setText(kPassword);  // the old one no longer unlocks
            lock.btnOKClick();
            lock.edtPassword->setText(QStringLiteral("Tr4de#2"));
            lock.btnOKClick();
            failures = lock.Failures();
        });
    };
    main->mniLock->trigger();
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(shutdown->HasRun());
}

TEST_F(PasswordAndLock, LockHidesEveryWindowHoldsTheTrayAndTheRightPasswordRestores) {
    openAndLogIn();
    ASSERT_TRUE(main->mniLock->isEnabled());
    QWidget message;  // any other window of the program: plug-in, message, alarm ...
    message.setWindowTitle(QStringLiteral("系统消息"));
    message.show();
    bool hidden = false, trayHeld = false, keysOff = false;
    // Every action that has a key now must have it back after the lock.
    std::vector<std::pair<QAction*, QKeySequence>> keyed;
    for (QAction* a : main->findChildren<QAction*>())
        if (!a->shortcut().isEmpty()) keyed.emplace_back(a, a->shortcut());
    ASSERT_FALSE(keyed.empty());
    auto anyKeyOn = [&] {
        for (QAction* a : main->findChildren<QAction*>())
            if (!a->shortcut().isEmpty()) return true;
        for (QShortcut* k : main->findChildren<QShortcut*>())
            if (k->isEnabled()) return true;
        return false;
    };
    ASSERT_TRUE(anyKeyOn());
    wiring->Security().Lock().OnLockWindow = [&](TfrmLock& lock) {
        QTimer::singleShot(0, &lock, [&] {
            hidden = !main->isVisible() && !message.isVisible();
            keysOff = !anyKeyOn();
            snapshot(lock, "screen-lock.png");
            main->mniShowWindowClick();  // the tray's "显示窗口"
            trayHeld = !main->isVisible() && !main->mniShowWindow->isEnabled() && !main->mniQuit->isEnabled();
            for (const char* wrong : {"x1", "x2"}) {
                lock.edtPassword->setText(QString::fromLatin1(wrong));
                lock.btnOKClick();
            }
            main->mniLock->trigger();  // locking again while locked does nothing
            lock.edtPassword->setText(kPassword);
            lock.btnOKClick();
        });
    };
    main->mniLock->trigger();
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(keysOff) << "no menu, toolbar or page key answers while locked";
    for (const auto& [action, key] : keyed) EXPECT_EQ(action->shortcut(), key) << action->text().toStdString();
    EXPECT_TRUE(trayHeld);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(message.isVisible());
    EXPECT_TRUE(main->mniShowWindow->isEnabled());
    EXPECT_FALSE(wiring->Security().Lock().Locked());
    EXPECT_EQ(boxes.count(QStringLiteral("密码错误！")), 2);
    EXPECT_FALSE(shutdown->HasRun());
}

// Records the order in which the watched windows are shown.
struct ShowOrder : QObject {
    std::vector<QWidget*> watched, shown;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && std::find(watched.begin(), watched.end(), o) != watched.end())
            shown.push_back(static_cast<QWidget*>(o));
        return false;
    }
};

// With the mini order window open the main window has stepped aside; an
// unlock brings the mini window back first and gives it the focus, the other
// windows after it, and leaves the main window hidden. A window the program
// opens while locked stays hidden until the unlock.
TEST_F(PasswordAndLock, UnlockRestoresTheMiniOrderWindowFirst) {
    openAndLogIn();
    ASSERT_NE(wiring->MiniEntrust(), nullptr);
    wiring->MiniEntrust()->mniMiniEntrustClick();
    QWidget* mini = wiring->MiniEntrust()->Window();
    ASSERT_NE(mini, nullptr);
    ASSERT_TRUE(mini->isVisible());
    ASSERT_FALSE(main->isVisible());
    QWidget message, alarm, late;  // other windows of the program
    message.show();
    alarm.show();
    ShowOrder order;
    order.watched = {mini, &message, &alarm, &late, main.get()};
    bool lateHidden = false;
    wiring->Security().Lock().OnLockWindow = [&](TfrmLock& lock) {
        QTimer::singleShot(0, &lock, [&] {
            late.show();  // say, an alarm that fires while locked
            lateHidden = WaitFor([&] { return !late.isVisible(); }, 2000);
            qApp->installEventFilter(&order);
            lock.edtPassword->setText(kPassword);
            lock.btnOKClick();
        });
    };
    main->mniLock->trigger();
    qApp->removeEventFilter(&order);
    QCoreApplication::processEvents();
    ASSERT_FALSE(order.shown.empty());
    EXPECT_EQ(order.shown.front(), mini) << order.shown.front()->metaObject()->className() << " "
                                         << order.shown.front()->objectName().toStdString();
    EXPECT_TRUE(mini->isVisible());
    EXPECT_TRUE(message.isVisible());
    EXPECT_TRUE(alarm.isVisible());
    EXPECT_TRUE(lateHidden);
    EXPECT_TRUE(late.isVisible());
    EXPECT_EQ(order.shown.size(), 4u);
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == mini; }, 2000))
        << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
}

TEST_F(PasswordAndLock, ThreeWrongTriesOrLeavingEndTheProgramThroughTheShutdownRoutine) {
    const struct {
        const char* name;
        const char* box;  // the last word of the lock
        std::function<void(TfrmLock&)> act;
    } cases[] = {
        {"three wrong passwords", "尝试次数超过3次,系统即将退出！",
         [](TfrmLock& lock) {
             for (const char* wrong : {"x1", "x2", "x3"}) {
                 lock.edtPassword->setText(QString::fromLatin1(wrong));
                 lock.btnOKClick();
             }
         }},
        {"leaving, after saying no once", nullptr,
         [](TfrmLock& lock) {
             int asked = 0;
             lock.AskYesNo = [&asked](const QString&, const QString&) { return ++asked == 2; };
             lock.btnCancel->click();
             EXPECT_TRUE(lock.isVisible()) << "no: the lock stays";
             lock.btnCancel->click();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        close();
        openAndLogIn();
        wiring->Security().Lock().OnLockWindow = [&](TfrmLock& lock) { QTimer::singleShot(0, &lock, [&] { c.act(lock); }); };
        main->mniLock->trigger();
        EXPECT_TRUE(WaitFor([&] { return shutdown->HasRun(); }));
        EXPECT_EQ(shutdown->PendingReason(), app::ShutdownReason::LockExit);
        EXPECT_EQ(process->exits, 1);
        EXPECT_FALSE(boxSaid(QStringLiteral("程序还在运行"))) << "no close question after the lock";
        if (c.box) {
            EXPECT_TRUE(boxSaid(QString::fromUtf8(c.box))) << boxes.join(QLatin1Char('|')).toStdString();
        }
        EXPECT_EQ(boxes.count(QStringLiteral("密码错误！")), c.box ? 2 : 0);
    }
}

TEST_F(PasswordAndLock, IdleTicksOpenTheLockAsThePreferencesSay) {
    openAndLogIn();
    ASSERT_FALSE(main->Idle().Enabled()) << "the sample preferences keep the idle lock off";
    main->Idle().SetEnabled(true);
    main->Idle().SetAutoLockMinutes(1);
    bool opened = false;
    wiring->Security().Lock().OnLockWindow = [&](TfrmLock& lock) {
        opened = true;
        QTimer::singleShot(0, &lock, [&] {
            lock.edtPassword->setText(kPassword);
            lock.btnOKClick();
        });
    };
    for (int i = 0; i < 60 * app::IdleLock::kTicksPerSecond; ++i) main->Housekeeping().OnTick();
    EXPECT_TRUE(WaitFor([&] { return opened; }));
    EXPECT_TRUE(WaitFor([&] { return main->isVisible(); }));
}

}  // namespace
}  // namespace pravex::test

namespace pravex::test {
namespace {

using security::PasswordKind;
using security::ui::BoxIcon;
using security::ui::TfrmChangePass;

// The menu window over ports of its own: what goes to the counter, what the
// main window is told, and when the server condition-order plug-in hears of it.
TEST(ChangePassWindow, ServerPluginHearsOnlyOfAnAcceptedTradePassword) {
    const struct {
        const char* name;
        PasswordKind kind;
        int counterAnswer;  // 1 accepted
        char typeSent;      // 0: nothing sent
        bool pluginTold;
        bool closed;
    } cases[] = {
        {"trade accepted", PasswordKind::Trade, 1, '2', true, true},
        {"trade refused", PasswordKind::Trade, 0, '2', false, false},
        {"fund accepted", PasswordKind::Fund, 1, '1', false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char typeSent = 0;
        bool told = false, shown = false;
        security::ui::ChangePassPorts ports;
        ports.TradeConnected = [] { return true; };
        ports.SendChange = [&](const QString& account, char type, const QByteArray& oldEncoded, const QByteArray& newEncoded,
                               TRspInfo*) {
            EXPECT_EQ(account, QStringLiteral("100001"));
            EXPECT_EQ(QString::fromLatin1(oldEncoded), encoded("old-pw"));
            EXPECT_EQ(QString::fromLatin1(newEncoded), encoded("Ab12cd"));
            typeSent = type;
            return c.counterAnswer;
        };
        ports.ShowResult = [&](bool ok, const TRspInfo&, PasswordKind, const QString& newPassword) {
            shown = true;
            EXPECT_EQ(ok, c.counterAnswer == 1);
            EXPECT_EQ(newPassword, QStringLiteral("Ab12cd"));
        };
        ports.TellServerPlugin = [&] { told = true; };
        TfrmChangePass w(QStringLiteral("100001"), false, ports);
        w.ShowBox = [](const QString&, const QString&, BoxIcon) {};
        w.show();
        w.SelectKind(c.kind);
        fill(*w.boxes, "old-pw", "Ab12cd", "Ab12cd");
        w.btnOKClick();
        EXPECT_EQ(typeSent, c.typeSent);
        EXPECT_TRUE(shown);
        EXPECT_EQ(told, c.pluginTold);
        EXPECT_EQ(w.result() == QDialog::Accepted, c.closed);
    }
}

TEST(ChangePassWindow, BoxesTheMeterAndTheAuthorizationCode) {
    std::int32_t codeSent = -1;
    bool disconnected = false;
    QStringList shown;
    security::ui::ChangePassPorts ports;
    ports.TradeConnected = [&] { return !disconnected; };
    ports.SendAuthorizationCode = [&](std::int32_t code) {
        codeSent = code;
        return 0;
    };
    TfrmChangePass w(QStringLiteral("100001"), true, ports);
    w.ShowBox = [&](const QString& text, const QString&, BoxIcon) { shown << text; };
    w.show();
    EXPECT_TRUE(w.rbAuthorization->isVisible());
    // A ninth character of a new password is not taken; the old box takes what the login box does.
    w.boxes->edtNewPass->setFocus();
    QTest::keyClicks(w.boxes->edtNewPass, QStringLiteral("Abcdef123"));
    EXPECT_EQ(w.boxes->edtNewPass->Password(), QStringLiteral("Abcdef12"));
    EXPECT_EQ(w.boxes->lblHigh->palette().color(QPalette::Window), QColor(51, 204, 0));
    w.SelectKind(PasswordKind::AuthorizationCode);
    EXPECT_TRUE(w.boxes->edtNewPass->Password().isEmpty()) << "choosing a kind clears the boxes";
    EXPECT_FALSE(w.boxes->edtOldPass->isVisible());
    EXPECT_FALSE(w.boxes->lblLow->isVisible());
    fill(*w.boxes, "", "12ab", "12ab");
    w.btnOKClick();
    EXPECT_EQ(shown.value(0), QStringLiteral("授权码只能是1到8位数字！"));
    disconnected = true;
    fill(*w.boxes, "", "00123456", "00123456");
    w.btnOKClick();
    EXPECT_EQ(shown.value(1), QStringLiteral("交易服务器断开连接，请稍候重试！"));
    EXPECT_EQ(codeSent, -1);
    disconnected = false;
    w.btnOKClick();
    EXPECT_EQ(codeSent, 123456);
    // Sent is not changed: the window waits for the counter's answer; a
    // refusal leaves it open, the acceptance closes it with OK.
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.Succeeded());
    w.AnswerArrived(false);
    EXPECT_TRUE(w.isVisible());
    w.AnswerArrived(true);
    EXPECT_TRUE(w.Succeeded());
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace pravex::test
