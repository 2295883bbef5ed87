/*
 * Drives TfrmMain with its modal dialogs and process control swapped for recorders. Each close,
 * quit or private-message path is then checked by the questions asked, the suggestions windows
 * shown, and the restart and exit calls made. None of this blocks or ends the test process. The
 * last test checks TfrmMail on its own.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

#include "FakeLog.h"
#include "app/PrivateMessages.h"
#include "app/ShutdownRoutine.h"
#include "app/ui/ufrmMail.h"
#include "app/ui/ufrmMain.h"
#include "logsys/AppLog.h"
#include "support/TempHome.h"

namespace pravex::app {
namespace {

// Records restart and exit requests as text instead of acting on them; StartAgain reports success.
struct RecordingProcess final : IProcessControl {
    QStringList* events;
    explicit RecordingProcess(QStringList* e) : events(e) {}
    bool StartAgain() override {
        *events << "start again";
        return true;
    }
    void Exit(int code) override { *events << QStringLiteral("exit %1").arg(code); }
};

struct MainFormFixture : ::testing::Test {
    test::TempHome home;
    test::FakeLog log;
    QStringList events;
    ShutdownRoutine shutdown{std::make_unique<RecordingProcess>(&events)};
    std::unique_ptr<TfrmMain> form;
    QStringList questions;
    bool answerYes = false;
    bool mailEnds = false;
    int mailShown = 0;

    void SetUp() override {
        // AskBeforeClosing is static and the close-for-update test clears it, so each test starts
        // and ends with it set.
        TfrmMain::AskBeforeClosing = true;
        logsys::setApplicationLog(&log);
        MainFormDeps deps;
        deps.shutdown = &shutdown;
        deps.homeDir = home.path();
        deps.version = "1.2.3.4";
        deps.useTray = false;
        deps.translate = false;
        form = std::make_unique<TfrmMain>(deps);
        // Each hook stands in for a dialog: questions are recorded as "title|text", and answerYes
        // and mailEnds are the scripted answers.
        form->AskYesNo = [this](const QString& title, const QString& text) {
            questions << title + "|" + text;
            return answerYes;
        };
        form->ShowModalQuestionMessage = [this](const QString& title, const QString& text) {
            questions << title + "|" + text;
        };
        form->ExecMail = [this](TfrmMail& mail) {
            ++mailShown;
            // The suggestions window must open empty each time it is shown.
            EXPECT_TRUE(mail.memMail->toPlainText().isEmpty());
            return mailEnds;
        };
        form->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        // The form goes first, while the fake log is still installed.
        form.reset();
        logsys::setApplicationLog(nullptr);
        TfrmMain::AskBeforeClosing = true;
    }
    bool exited() const { return events.contains("exit 0"); }
};

TEST_F(MainFormFixture, ShellHasItsRegionsAndControls) {
    for (const char* name : {"pnlPrice", "pnlEntrustInput", "pcTrade", "pnlReturnMsg", "pnlEntrustHint", "chkShowHold",
                             "pnlChangeSite", "imgNet", "imgInfoNet", "tmrSys", "pmTrayPopMenu", "mniLanguages"}) {
        EXPECT_NE(form->findChild<QObject*>(QLatin1String(name)), nullptr) << name;
    }
    EXPECT_FALSE(form->tmrSys->isActive()) << "the login sequence starts the housekeeping timer";
    EXPECT_EQ(form->Session.AfterLoginSteps.size(), 19);
    EXPECT_EQ(form->Session.AfterLoginSteps.first().toStdString(), "105");
    EXPECT_EQ(form->EntrustWay, '7');
}

// With no ready session, closing neither asks nor shows suggestions. The shutdown routine still
// runs its exit steps and logs the level-1 exit line.
TEST_F(MainFormFixture, CancelledLoginClosesWithoutQuestion) {
    form->close();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(mailShown, 0);
    EXPECT_TRUE(exited());
    EXPECT_TRUE(shutdown.Trace().contains("LogExit"));
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "1 程序退出"), log.lines.end());
}

// Answering no refuses the close and leaves the shutdown routine unrun; the second close, answered
// yes, goes through.
TEST_F(MainFormFixture, ReadySessionAsksWhenNoHintIsSet) {
    form->Session.SessionReady = true;
    form->NoHintBeforeOut = true;
    answerYes = false;
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(shutdown.HasRun());
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].endsWith("|程序还在运行,您确认要退出吗?"));
    answerYes = true;
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(exited());
}

// With hints on, the first close only shows the suggestions window; once that window ends with
// submit, the second close goes through.
TEST_F(MainFormFixture, ReadySessionOpensSuggestionsAndStaysOpen) {
    form->Session.SessionReady = true;
    form->NoHintBeforeOut = false;
    EXPECT_FALSE(form->close());
    EXPECT_EQ(mailShown, 1);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_FALSE(shutdown.HasRun());
    mailEnds = true;  // "提交并退出"
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(exited());
}

// The unmarked post proves the marker check. The marked one tells the user, drops the session,
// stops the timer, and restarts before exiting, in that order.
TEST_F(MainFormFixture, NewTradeDayClosesWithoutQuestionAndRestarts) {
    form->Session.SessionReady = true;
    form->EnableSysTimer(true);
    PostPrivateMessage(form.get(), WM_NEW_TRADE_DAY, 0, 0);  // without marker: ignored
    QApplication::processEvents();
    EXPECT_FALSE(shutdown.HasRun());
    PostMarkedMessage(form.get(), WM_NEW_TRADE_DAY);
    QApplication::processEvents();
    EXPECT_EQ(questions, QStringList{"操作提示|当前为第二天交易日,请重新登录客户端"});
    EXPECT_FALSE(form->Session.SessionReady);
    EXPECT_FALSE(form->tmrSys->isActive());
    EXPECT_EQ(mailShown, 0);
    EXPECT_EQ(events, (QStringList{"start again", "exit 0"}));
}

// The update close clears AskBeforeClosing, so even a ready session with NoHintBeforeOut set exits
// without a question.
TEST_F(MainFormFixture, CloseForUpdateSkipsTheQuestion) {
    form->Session.SessionReady = true;
    form->NoHintBeforeOut = true;
    PostPrivateMessage(form.get(), WM_CLOSE_FOR_UPDATE, 0, 0);
    QApplication::processEvents();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_FALSE(TfrmMain::AskBeforeClosing.load());
    EXPECT_TRUE(exited());
}

// The tray quit's own question counts as asking, so the close that follows opens no suggestions
// window.
TEST_F(MainFormFixture, TrayQuitAsksOnceThenEnds) {
    form->Session.SessionReady = true;
    form->NoHintBeforeOut = false;
    answerYes = true;
    form->mniQuitClick();
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(mailShown, 0) << "the tray already asked";
    EXPECT_TRUE(exited());
}

// Mode 2 masks both the title and the icon text. A ten-character account keeps its first three and
// last four, and a three-character name keeps its ends. Mode 1 drops the bracket.
TEST_F(MainFormFixture, CaptionModes) {
    form->Session.CaptionAccount = "1234567890";
    form->ShowNameOnTaskNew = 2;
    form->SetCaption("张三丰");
    form->SetTaskTitle("张三丰");
    EXPECT_TRUE(form->windowTitle().endsWith("-- V1.2.3.4--『123***7890-张*丰』")) << form->windowTitle().toStdString();
    EXPECT_EQ(form->windowIconText().toStdString(), "123***7890-张*丰");
    form->ShowNameOnTaskNew = 1;
    form->SetCaption("张三丰");
    EXPECT_TRUE(form->windowTitle().endsWith("-- V1.2.3.4"));
}

// A key release sent to a child of the form resets the idle count from 40 to 0.
TEST_F(MainFormFixture, KeyboardInputResetsTheIdleCount) {
    form->Idle().SetEnabled(true);
    form->Idle().IdleTicks = 40;
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(form->pcTrade, &release);
    EXPECT_EQ(form->Idle().IdleTicks, 0);
}

// Maximising writes the maximised flag and the window position into MyTrade.ini in the account's
// folder, which is created first.
TEST_F(MainFormFixture, MaximisingStoresGeometryForTheAccount) {
    form->Session.UserDir = home.file("8001");
    QDir().mkpath(form->Session.UserDir);
    form->showMaximized();
    QApplication::processEvents();
    EXPECT_TRUE(form->Session.MaximizedAtExit);
    const QByteArray ini = home.read("8001/MyTrade.ini");
    EXPECT_TRUE(ini.contains("MaxWindow=1")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("MainX=")) << ini.toStdString();
}

TEST_F(MainFormFixture, EntrustHintIsStampedAndMirroredToTheOrderLog) {
    test::FakeLog orderLog;
    // The extra reference is the one the LogSysPtr gives back, so the fake's count stays balanced.
    orderLog.AddRef();
    form->Session.OrderLog = LogSysPtr(&orderLog);
    form->ShowEntrustHint("委托撤单，委托号：12", true);
    form->ShowEntrustHint("撤单失败", false);
    // Bare text gets a time stamp and " ->" in front of it.
    EXPECT_TRUE(form->pnlEntrustHint->text().endsWith(" ->撤单失败"));
    // A line stamped by the sessions or the ticket keeps its one stamp.
    form->ShowEntrustHint("09:30:01 250 ->委托指令已发出！委托号：1", true);
    EXPECT_EQ(form->pnlEntrustHint->text(), QStringLiteral("09:30:01 250 ->委托指令已发出！委托号：1"));
    ASSERT_EQ(orderLog.lines.size(), 3u);
    // The first two lines show a success written at level 5 and a failure at level 6.
    EXPECT_EQ(orderLog.lines[0].substr(0, 2), "5 ");
    EXPECT_EQ(orderLog.lines[1].substr(0, 2), "6 ");
    // The pointer is dropped before the local fake log goes out of scope.
    form->Session.OrderLog.reset();
}

// Submitting accepts the dialog, passes the box's state to the callback and saves the text to a
// file under the Suggestions folder.
TEST(SuggestionsWindow, SubmitKeepsTheTextAndTheNoHintChoice) {
    test::TempHome home;
    bool noHint = false;
    TfrmMail mail(home.file("Suggestions"), [&](bool on) { noHint = on; });
    mail.memMail->setPlainText("希望增加夜盘提醒");
    mail.chkNoHint->setChecked(true);
    mail.btnSubmitClick();
    EXPECT_EQ(mail.result(), QDialog::Accepted);
    EXPECT_TRUE(noHint);
    ASSERT_FALSE(mail.SavedFile().isEmpty());
    QFile f(mail.SavedFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).toStdString(), "希望增加夜盘提醒");

    TfrmMail cancel(home.file("Suggestions"), [&](bool on) { noHint = !on; });
    cancel.btnCancelClick();
    EXPECT_EQ(cancel.result(), QDialog::Rejected);
    EXPECT_TRUE(noHint) << "unticked box stores nothing";
}

}  // namespace
}  // namespace pravex::app
