// The counter's messages in the real main window against the simulated
// counter: a message the admin posts pops up as 1/1 and is read at the
// counter; "不再提示" holds for the rest of the trading date, across a
// restart of the terminal, and the next trading date shows messages again;
// the full list opens a message and confirms it by key.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "counter/SimulatedCounter.h"
#include "login/LoginFakes.h"
#include "messages/ui/TMsgfrm.h"
#include "messages/ui/ufrmQrySysMe.h"
#include "messages/ui/ufrmSysMsg.h"
#include "session/login/EmbeddedSite.h"
#include "support/mainwindow/MainWindowHarness.h"

using namespace pravex;
using login::test::WaitFor;

namespace {

constexpr int kFirstDay = 20260105;  // a Monday

class MessagesE2E : public ::testing::Test, protected test::MainWindowHarness {
protected:
    void SetUp() override {
        QString error;
        sim = test::startSampleCounter(counterHome.path(), kFirstDay, &error);
        ASSERT_TRUE(sim) << error.toStdString();
        configured = int(sim->messages().forAccount(kAccount).size());
        ASSERT_GT(configured, 0);
        ASSERT_TRUE(start());
    }
    void TearDown() override { close(); }

    // Opens the main window and logs the demo account in.
    bool start() {
        open();
        wiring->Sessions().Embedded().Adopt(sim);
        return logIn();
    }
    app::MessageWiring& messages() { return wiring->Messages(); }
    messages::ui::TMsgfrm* popup() { return messages().Popup(); }
    bool popupShows() { return popup() && popup()->isVisible(); }
    // Posts a message to the demo account; its key.
    QString post(const char* title, const char* content) {
        const QString reply = sim->command(QStringLiteral("message %1 1 %2 | %3").arg(kAccount, QString::fromUtf8(title), QString::fromUtf8(content)));
        EXPECT_TRUE(reply.startsWith(QLatin1String("OK MSG"))) << reply.toStdString();
        return reply.mid(3);
    }
    bool readAtCounter(const QString& key) { return sim->command(QStringLiteral("read %1 %2").arg(kAccount, key)) == QLatin1String("OK 1"); }
    // The terminal has the message: the full query it asked after the push listed it.
    bool listed(const QString& key) {
        for (const auto& m : store.Answers(data::AnswerList::SystemMessage))
            if (m.size() == qsizetype(sizeof(CMessageNotificationField)) &&
                getField(reinterpret_cast<const CMessageNotificationField*>(m.constData())->MsgKey) == key)
                return true;
        return false;
    }
    // The login's pop-up lists the configured messages; "X" closes it.
    void closeLoginPopup(bool noMore) {
        ASSERT_TRUE(WaitFor([&] { return popupShows() && popup()->lblCount->text() == QStringLiteral("1/%1").arg(configured); }, 15000))
            << (popup() ? popup()->lblCount->text().toStdString() : "no pop-up");
        popup()->chkNoMore->setChecked(noMore);
        popup()->btnClose->click();
        ASSERT_TRUE(WaitFor([&] { return !popup()->isVisible(); }, 5000));
    }

    QTemporaryDir counterHome;
    std::shared_ptr<counter::SimulatedCounter> sim;
    int configured = 0;
};

TEST_F(MessagesE2E, AnAdminPostedRiskMessagePopsUpOneOfOneAndIsReadAtTheCounter) {
    closeLoginPopup(false);
    // Markup in the counter's text is shown as it is.
    const QString key = post("<b>强平预警</b>", "风险度已达 95%<br>请及时处理");
    ASSERT_TRUE(WaitFor([&] { return popupShows() && popup()->lblTitle->text() == QStringLiteral("<b>强平预警</b>"); }, 15000));
    EXPECT_EQ(popup()->lblCount->text(), QStringLiteral("1/1"));
    EXPECT_EQ(popup()->memContent->toPlainText(), QStringLiteral("风险度已达 95%<br>请及时处理"));
    EXPECT_EQ(popup()->lblTitle->textFormat(), Qt::PlainText);
    EXPECT_EQ(popup()->pcMsg->currentIndex(), 1);  // page "消息"
    test::snapshot(*popup(), "message-popup.png");
    // The push had no key; the answer to the query it set off gave it, and the shown message was confirmed.
    EXPECT_TRUE(WaitFor([&] { return readAtCounter(key); }, 15000));
    EXPECT_TRUE(WaitFor([&] { return popup()->lblCount->text() == QStringLiteral("1/1") && listed(key); }, 15000));
    // The login's pop-up showed, and so confirmed, the first configured message only.
    EXPECT_EQ(main->imgSysMsg->property("unread").toInt(), configured - 1);
}

TEST_F(MessagesE2E, NoMoreHoldsUntilTheNextTradingDate) {
    closeLoginPopup(true);
    const QString first = post("风险提示", "请追加保证金");
    ASSERT_TRUE(WaitFor([&] { return listed(first); }, 15000));
    EXPECT_FALSE(popupShows());
    EXPECT_FALSE(readAtCounter(first));

    // A restart of the terminal on the same trading date: still silent.
    close();
    ASSERT_TRUE(start());
    const QString second = post("风险提示", "再次提示");
    ASSERT_TRUE(WaitFor([&] { return listed(second); }, 15000));
    EXPECT_FALSE(popupShows());

    // The next trading date: the messages pop up again.
    close();
    sim->rollDay();
    ASSERT_TRUE(start());
    EXPECT_TRUE(WaitFor([&] { return popupShows() && popup()->lblCount->text().endsWith(QStringLiteral("/%1").arg(configured + 2)); }, 15000))
        << (popup() ? popup()->lblCount->text().toStdString() : "no pop-up");
}

TEST_F(MessagesE2E, TheFullListOpensAMessageAndConfirmsItByKey) {
    closeLoginPopup(false);
    QStringList kinds, shown;
    QString opened;
    messages().OnMessageOpen = [&](messages::ui::TfrmSysMsg& window) {
        QTimer::singleShot(0, &window, [&] {
            shown << window.lblTitle->text() << window.memContent->toPlainText();
            test::snapshot(window, "message-window.png");
            window.accept();
        });
    };
    messages().OnFullListOpen = [&](messages::ui::TfrmQrySysMe& list) {
        QTimer::singleShot(0, &list, [&] {
            QTableWidget* grid = list.grdSysMsg;
            WaitFor([&] { return grid->rowCount() == configured; }, 15000);
            list.cbbKind->setCurrentIndex(2);  // "1 风控消息"
            for (int r = 0; r < grid->rowCount(); ++r) kinds << grid->item(r, 3)->text();
            test::snapshot(list, "message-list.png");
            if (grid->rowCount() > 0) {
                opened = grid->item(0, 6)->text();
                list.OpenRow(0);
            }
            list.accept();
        });
    };
    main->findChild<QAction*>(QStringLiteral("mniQrySysMe"))->trigger();
    QStringList risk;
    for (const counter::CounterMessage& m : sim->messages().forAccount(kAccount))
        if (m.kind == counter::msgkind::Risk) risk.prepend(m.title);  // the list shows the newest first
    EXPECT_EQ(kinds, risk);
    ASSERT_FALSE(opened.isEmpty());
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(WaitFor([&] { return readAtCounter(opened); }, 15000));
}

}  // namespace
