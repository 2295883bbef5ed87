// The main window's link indicators and site change: the state boxes of a
// double click, pmConnect for the clicked indicator, and the ways to another
// site, each ending in a restart through the shutdown routine.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include "app/ui/LinkIndicators.h"
#include "base/IniFile.h"
#include "support/mainwindow/MainWindowHarness.h"

using namespace pravex;

namespace {

struct StateBox {
    QString caption, text;
    bool error;
};

class MainWindowLinks : public ::testing::Test, protected pravex::test::MainWindowHarness {
protected:
    void SetUp() override {
        // The login window's site is the second one; no login plugged in.
        options.sites = {QStringLiteral("主站#Main;10.0.0.1;8008;LoginSvr;"), QStringLiteral("备用#Backup;10.0.0.2;8008;LoginSvr;")};
        options.loginSite = 2;
        options.restartSucceeds = true;
        options.wired = false;
        open();
        main->Session.SessionReady = true;
        main->AskYesNo = [this](const QString& caption, const QString& text) {
            questions << caption + QLatin1Char('|') + text;
            return answer;
        };
        links().SiteAddress = [](bool trading) { return trading ? QStringLiteral("10.0.0.1:17001") : QStringLiteral("10.0.0.1:17002"); };
        links().ShowStateBox = [this](const QString& caption, const QString& text, bool error) {
            boxes.push_back({caption, text, error});
        };
    }

    app::LinkIndicators& links() { return main->Links(); }
    QStringList visibleSites() {
        QStringList names;
        for (QAction* a : links().SiteActions())
            if (a->isVisible()) names << a->text() + (a->isChecked() ? QStringLiteral("*") : QString());
        return names;
    }

    QStringList questions;
    bool answer = false;
    std::vector<StateBox> boxes;
};

}  // namespace

TEST_F(MainWindowLinks, DoubleClickTellsTheStateOfTheLink) {
    struct Case {
        bool trading;
        int tag;
        const char* caption;
        const char* text;
    };
    const Case cases[] = {
        {true, 0, "通讯状态信息", "交易站点[10.0.0.1:17001]通讯正常！"},
        {true, 1, "通讯状态信息", "交易站点[10.0.0.1:17001]通讯断开！"},
        {false, 0, "通讯状态", "主推站点[10.0.0.1:17002]通讯正常！"},
        {false, 1, "通讯状态", "主推站点[10.0.0.1:17002]通讯断开！"},
    };
    for (const Case& c : cases) {
        QLabel* indicator = c.trading ? main->imgNet : main->imgInfoNet;
        indicator->setProperty("tag", c.tag);
        boxes.clear();
        QTest::mouseDClick(indicator, Qt::LeftButton);
        ASSERT_EQ(boxes.size(), 1u) << c.text;
        EXPECT_EQ(boxes[0].caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(boxes[0].error, c.tag == 1) << c.text;
    }
}

TEST_F(MainWindowLinks, ConnectMenuShowsTheSitesOnlyForALinkThatIsDown) {
    ASSERT_EQ(links().SiteActions().size(), 2);
    ASSERT_NE(links().mniCommConfig, nullptr);
    ASSERT_NE(links().mniTestSpeed, nullptr);

    main->imgNet->setProperty("tag", 0);
    links().pmConnectPopup(main->imgNet);
    EXPECT_TRUE(visibleSites().isEmpty());

    // A right click on the market-data indicator that shows "disconnected":
    // the sites, the one of the login window checked.
    main->imgInfoNet->setProperty("tag", 1);
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), main->imgInfoNet->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(main->imgInfoNet, &click);
    EXPECT_TRUE(main->pmConnect->isVisible());
    EXPECT_EQ(visibleSites(), (QStringList{QStringLiteral("主站"), QStringLiteral("备用*")}));
    EXPECT_TRUE(links().mniCommConfig->isVisible());
    EXPECT_TRUE(links().mniTestSpeed->isVisible());
    main->pmConnect->hide();
}

TEST_F(MainWindowLinks, ChangeSiteAsksThenRestartsIntoTheLoginWindow) {
    QTest::mouseDClick(main->pnlChangeSite, Qt::LeftButton);
    EXPECT_EQ(questions, QStringList{QStringLiteral("操作提示|是否要切换服务器地址？")});
    EXPECT_FALSE(shutdown->HasRun());
    EXPECT_TRUE(main->Session.SessionReady);

    answer = true;
    QTest::mouseDClick(main->pnlChangeSite, Qt::LeftButton);
    ASSERT_TRUE(shutdown->HasRun());
    EXPECT_EQ(process->starts, 1);
    EXPECT_FALSE(main->Session.SessionReady);
    EXPECT_TRUE(shutdown->Trace().contains(QStringLiteral("FlushLogs")));
}

TEST_F(MainWindowLinks, SiteChosenInTheSiteTestOrSettingsBecomesTheLoginChoice) {
    const auto storedIndex = [&] {
        return IniFile(home.file(QStringLiteral("Client.ini"))).readInteger(QStringLiteral("LoginServer"), QStringLiteral("index"), 0);
    };
    // Settings closed without a site, or a site test cancelled: no question.
    links().RunCommConfig = [] { return 0; };
    links().RunSpeedTest = [] { return 0; };
    links().mniCommConfig->trigger();
    links().mniTestSpeed->trigger();
    EXPECT_TRUE(questions.isEmpty());

    // A site picked, the switch declined: nothing changes.
    links().RunSpeedTest = [] { return 1; };
    links().mniTestSpeed->trigger();
    EXPECT_EQ(questions, QStringList{QStringLiteral("操作提示|是否切换到站点:主站 ?")});
    EXPECT_EQ(config->index, 2);
    EXPECT_FALSE(shutdown->HasRun());

    // Accepted: the login window will offer that site, and the program restarts.
    answer = true;
    links().mniTestSpeed->trigger();
    EXPECT_EQ(config->index, 1);
    EXPECT_EQ(storedIndex(), 1);
    ASSERT_TRUE(shutdown->HasRun());
    EXPECT_EQ(process->starts, 1);
}
