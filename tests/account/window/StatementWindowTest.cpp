// The settlement statement in the logged-in main window against the
// local-simulation site: demo account 100002 must confirm its statement, so
// the window opens by itself after login, an opening order is refused until
// the confirmation, and the counter then knows it; a monthly statement of
// many pieces is queried, saved and printed to PDF; the exempt account 100001
// never sees the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "account/ui/ufrmQueryBill.h"
#include "app/PrivateMessages.h"
#include "app/ui/OrderPanel.h"
#include "app/ui/StatementWiring.h"
#include "base/Gbk.h"
#include "counter/SimulatedCounter.h"
#include "login/LoginFakes.h"
#include "orders/ui/EntrustInputPanel.h"
#include "session/CTraderMode.h"
#include "session/login/EmbeddedSite.h"
#include "support/mainwindow/MainWindowHarness.h"

namespace pravex::test {
namespace {

using login::test::WaitFor;

// Counts the after-login messages of the window the statement window posts (lParam 0).
struct AfterLoginCounter : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == app::EventTypeOf(app::WM_AFTER_LOGIN) && static_cast<app::PrivateMessageEvent*>(e)->lParam() == 0)
            ++count;
        return false;
    }
};

class StatementWindow : public ::testing::Test, protected MainWindowHarness {
protected:
    void logInAs(const QString& account, const QString& password) {
        QFile sample(login::EmbeddedSite::DefaultSampleConfig());
        ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
        QByteArray counterIni = sample.readAll();
        counterIni.replace("QuoteIntervalMs=500", "QuoteIntervalMs=0");
        options.account = account;
        options.password = password;
        options.files = {{QStringLiteral("counter/counter.ini"), counterIni},
                         {account + QStringLiteral("/MyTrade.ini"), "[Param]\nConfirmEntrust=0\n"}};
        open();
        boxWatch.setInterval(100);
        QObject::connect(&boxWatch, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes << box->text();
                box->close();
            }
        });
        boxWatch.start();
        if (beforeLogin) beforeLogin();
        ASSERT_TRUE(logIn());
        sim = wiring->Sessions().Embedded().Counter();
        ASSERT_NE(sim, nullptr);
        ASSERT_NE(wiring->Statements(), nullptr);
    }

    void TearDown() override {
        boxWatch.stop();
        close();
    }

    // Types an opening buy order of a Dalian future at its ask into the panel and sends it.
    void sendOpeningOrder() {
        auto* panel = wiring->Orders()->Panel();
        ASSERT_NE(panel, nullptr);
        if (!inst) {
            for (const counter::Instrument* i : sim->engine().instruments().ofKind(counter::InstrumentKind::Future))
                if (i->exchange == QLatin1String("F2") && (!inst || i->expireDate > inst->expireDate)) inst = i;
            ASSERT_NE(inst, nullptr);
            ASSERT_TRUE(WaitFor([&] { return wiring->Orders()->Market().contract(inst->code).has_value(); }, 20000));
            sim->setQuote(bookAtSettlement(*inst));
        }
        main->activateWindow();
        sendOrderAtPanel(*panel, inst->code, QString::number(inst->preSettle + inst->tick, 'f', 0), 1);
    }

    account::ui::TfrmQueryBill* window() { return wiring->Statements()->Window(); }

    counter::SimulatedCounter* sim = nullptr;
    const counter::Instrument* inst = nullptr;
    QTimer boxWatch;
    QStringList boxes;
    std::function<void()> beforeLogin;  // after the window is built, before the login
};

TEST_F(StatementWindow, ConfirmationOpensOrderEntry) {
    AfterLoginCounter afterLogin;
    const QString account = QStringLiteral("100002");
    ASSERT_NO_FATAL_FAILURE(logInAs(account, QStringLiteral("demo100002")));
    main->installEventFilter(&afterLogin);
    ASSERT_TRUE(sim->engine().statementPending(account));

    // The statement window opens by itself with the counter's statement.
    ASSERT_TRUE(WaitFor([&] { return window() && window()->isVisible(); }, 15000));
    const QString text = sim->engine().statementText(account, 0, '0', nullptr);
    EXPECT_EQ(wiring->Statements()->Logic().Bytes(), toGbk(text + QStringLiteral("\r\n")));
    EXPECT_TRUE(window()->mmoBillReport->toPlainText().contains(QStringLiteral("交易结算单")));
    EXPECT_TRUE(window()->mmoBillReport->isReadOnly());
    snapshot(*window(), "statement-window.png");
    QFile prn(main->Session.UserDir + QStringLiteral("/bill.prn"));
    ASSERT_TRUE(prn.open(QIODevice::ReadOnly));
    EXPECT_EQ(prn.readAll(), toGbk(text + QStringLiteral("\r\n")));

    // An opening order waits for the confirmation.
    const std::size_t before = store.Orders().size();
    sendOpeningOrder();
    ASSERT_TRUE(WaitFor([&] { return main->pnlReturnMsg->text().contains(QStringLiteral("帐单尚未确认！")); }, 5000))
        << main->pnlReturnMsg->text().toStdString();
    EXPECT_EQ(store.Orders().size(), before);
    EXPECT_TRUE(sim->engine().orders(account).isEmpty());

    // "确认": the counter records it, the window closes, the after-login message goes once.
    QTest::mouseClick(window()->btnConfirm, Qt::LeftButton);
    EXPECT_FALSE(window()->isVisible());
    ASSERT_TRUE(WaitFor([&] { return !sim->engine().statementPending(account); }, 10000));
    ASSERT_TRUE(WaitFor([&] { return wiring->Orders()->Ticket().session().billConfirmed; }, 10000));
    EXPECT_EQ(wiring->Sessions().Trader().Info().NeedConfirmBill, '0');

    sendOpeningOrder();
    ASSERT_TRUE(WaitFor([&] { return store.Orders().size() > before; }, 10000)) << main->pnlReturnMsg->text().toStdString();
    EXPECT_EQ(sim->engine().orders(account).size(), 1);

    // Opened again from the menu and closed: the after-login message is not repeated.
    QAction* menu = main->findChild<QAction*>(QStringLiteral("mniBill"));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isEnabled());
    menu->trigger();
    ASSERT_TRUE(window()->isVisible());
    window()->done(QDialog::Rejected);
    QTest::qWait(200);
    EXPECT_EQ(afterLogin.count, 1);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char(',')).toStdString();
}

TEST_F(StatementWindow, MonthlyStatementIsSavedAndPrintedAsTheCounterSentIt) {
    const QString account = QStringLiteral("100002");
    ASSERT_NO_FATAL_FAILURE(logInAs(account, QStringLiteral("demo100002")));
    ASSERT_TRUE(WaitFor([&] { return window() && window()->isVisible(); }, 15000));
    const int day = sim->engine().lastStatementDate(account);
    const QDate date(day / 10000, day / 100 % 100, day % 100);
    const QString month = sim->engine().statementText(account, day, '2', nullptr);
    ASSERT_GT(month.count(QStringLiteral("\r\n")), 10);  // many pieces

    window()->cbbBillType->setCurrentIndex(1);
    EXPECT_EQ(window()->dtpBillDayDate->displayFormat(), QStringLiteral("yyyy-MM"));
    window()->dtpBillDayDate->setDate(date);
    QTest::mouseClick(window()->btnQueriBillReport, Qt::LeftButton);
    const QByteArray expected = toGbk(month + QStringLiteral("\r\n"));
    ASSERT_TRUE(WaitFor([&] { return wiring->Statements()->Logic().Bytes() == expected; }, 10000));
    EXPECT_TRUE(window()->mmoBillReport->toPlainText().contains(QStringLiteral("交易结算单(月报)")));

    // "保存" proposes the month's name and writes the bytes that came, ".txt" once.
    QTemporaryDir dir;
    const QString cwd = QDir::currentPath();
    QString proposed;
    window()->AskSaveName = [&](const QString& name) {
        proposed = name;
        return dir.filePath(QStringLiteral("statement.txt"));
    };
    QTest::mouseClick(window()->btnSave, Qt::LeftButton);
    EXPECT_EQ(proposed, date.toString(QStringLiteral("yyyyMM")) + QStringLiteral("月帐单"));
    QFile saved(dir.filePath(QStringLiteral("statement.txt")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), expected);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("statement.txt.txt"))));
    EXPECT_EQ(QDir::currentPath(), cwd);

    // "打印" through Qt's print support, here into a PDF file.
    const QString pdf = dir.filePath(QStringLiteral("statement.pdf"));
    window()->AskPrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    QTest::mouseClick(window()->btnPrint, Qt::LeftButton);
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(5) == "%PDF-");
    EXPECT_GT(printed.size(), 1000);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char(',')).toStdString();
}

TEST_F(StatementWindow, ExemptAccountNeverSeesTheWindow) {
    ASSERT_NO_FATAL_FAILURE(logInAs(QStringLiteral("100001"), QStringLiteral("demo100001")));
    QTest::qWait(1500);  // the statement check of the login action has come and gone
    EXPECT_EQ(window(), nullptr);
    EXPECT_TRUE(wiring->Orders()->Ticket().session().billConfirmed);
}

// The monitoring centre's page: once a day by itself after login with
// "CFMMC"/"AutoLogin", and by hand from the window; the one-time key reaches
// the browser's address and no file of the home.
TEST_F(StatementWindow, MonitoringCentrePageOpensOnceADayAndByHand) {
    QList<QUrl> opened;
    beforeLogin = [&] {
        config->AutoLogin = true;
        wiring->Statements()->OpenUrl = [&](const QUrl& url) {
            opened << url;
            return true;
        };
    };
    ASSERT_NO_FATAL_FAILURE(logInAs(QStringLiteral("100001"), QStringLiteral("demo100001")));
    ASSERT_TRUE(WaitFor([&] { return opened.size() == 1; }, 10000));
    const QUrlQuery first(opened[0]);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("https"));
    EXPECT_EQ(opened[0].path(), QStringLiteral("/loginByKey.do"));
    EXPECT_EQ(first.queryItemValue(QStringLiteral("companyID")), QStringLiteral("0001"));
    EXPECT_EQ(first.queryItemValue(QStringLiteral("userid")), QStringLiteral("100001"));
    EXPECT_EQ(first.queryItemValue(QStringLiteral("productversion")), QStringLiteral("V5.0.0"));
    const QString key = first.queryItemValue(QStringLiteral("passwd"));
    EXPECT_EQ(key.size(), 64);
    const QFileInfo marker(main->Session.UserDir + QStringLiteral("/ShowCfmmcBill.ini"));
    EXPECT_TRUE(marker.exists());
    EXPECT_EQ(marker.size(), 0);

    // Another key answer the same day opens nothing by itself.
    wiring->Sessions().Trader().QryCfmmctradingaccountkey();
    QTest::qWait(500);
    EXPECT_EQ(opened.size(), 1);

    // By hand from the window: a fresh key.
    QAction* menu = main->findChild<QAction*>(QStringLiteral("mniBill"));
    ASSERT_NE(menu, nullptr);
    menu->trigger();
    ASSERT_NE(window(), nullptr);
    QTest::mouseClick(window()->btnQueryCfmmcBill, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return opened.size() == 2; }, 10000));
    const QString second = QUrlQuery(opened[1]).queryItemValue(QStringLiteral("passwd"));
    EXPECT_NE(second, key);
    window()->done(QDialog::Accepted);

    // Neither key is in any file the program wrote (logs included).
    wiring->Sessions().Trader().ReqFuncSysLogin();  // something more to log
    QTest::qWait(200);
    QDirIterator files(home.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        const QByteArray bytes = f.readAll();
        EXPECT_FALSE(bytes.contains(key.toLatin1())) << f.fileName().toStdString();
        EXPECT_FALSE(bytes.contains(second.toLatin1())) << f.fileName().toStdString();
    }
}

}  // namespace
}  // namespace pravex::test
