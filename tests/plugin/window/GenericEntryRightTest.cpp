// "通用委托" (menu and tool button) and the combination quotes page are an
// account's with right "5" only: the demo account has it; the demo agent
// has not. Without it the entries and the page are hidden, choosing the
// entries loads nothing, a plug-in cannot bring the page to the front, and
// the page stored as the last one in front stays behind.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QFile>
#include <QTimer>
#include <QToolBar>

#include "app/ui/PluginWiring.h"
#include "app/ui/QuoteArea.h"
#include "app/ui/ufrmMain.h"
#include "login/LoginFakes.h"
#include "plugin/ProbeHost.h"
#include "quotes/QuoteColumns.h"
#include "quotes/ui/QuoteBoardsWidget.h"
#include "quotes/ui/SelfPriceSelectDialog.h"
#include "support/mainwindow/MainWindowHarness.h"

using namespace pravex;
using login::test::WaitFor;

namespace {

struct RightCase {
    const char* account;
    const char* password;
    bool generic;  // right "5"
};

class GenericEntryRight : public ::testing::TestWithParam<RightCase>, public test::MainWindowHarness {
protected:
    void SetUp() override {
        const QString account = QString::fromLatin1(GetParam().account);
        const int combinationPage = quotes::PageOfBoard(quotes::kBoardArbit);
        // The combination page was in front when the account last closed the window.
        options.files = {{QStringLiteral("counter/counter.ini"), test::stillCounterIni()},
                         {account + QStringLiteral("/MyTrade.ini"),
                          "[Param]\nConfirmEntrust=0\nPricePageIndex=" + QByteArray::number(combinationPage) + '\n'}};
        options.account = account;
        options.password = QString::fromLatin1(GetParam().password);
        open();
        // The probe as the trade-card plug-in, which every Chinese login loads,
        // and as generic order entry.
        home.write(QStringLiteral("plugins/.keep"), {});
        const QString folder = home.file(QStringLiteral("plugins"));
        wiring->PluginFolder = folder;
        probePath = folder + QStringLiteral("/c_tradecard.so");
        for (const QString& path : {probePath, folder + QStringLiteral("/c_commtrade.so")})
            QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"), path);
    }
    void TearDown() override { close(); }

    QString probePath;
};

TEST_P(GenericEntryRight, GenericEntryAndTheCombinationPageNeedRightFive) {
    const bool generic = GetParam().generic;
    ASSERT_TRUE(logIn());
    auto* item = main->findChild<QAction*>(QStringLiteral("mniCommEntrust"));
    ASSERT_NE(item, nullptr);
    for (QAction* a : {item, main->btnCommEntrust}) {
        EXPECT_EQ(a->isVisible(), generic) << a->objectName().toStdString();
        EXPECT_EQ(a->isEnabled(), generic) << a->objectName().toStdString();
    }
    QWidget* button = main->tbMain->widgetForAction(main->btnCommEntrust);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->isVisible(), generic);

    quotes::ui::QuoteBoardsWidget* boards = wiring->Quotes()->Boards();
    const int combinationPage = quotes::PageOfBoard(quotes::kBoardArbit);
    ASSERT_EQ(boards->tabText(combinationPage), QStringLiteral("组合行情"));
    EXPECT_EQ(boards->isTabVisible(combinationPage), generic);
    EXPECT_EQ(boards->currentIndex() == combinationPage, generic) << "the page last in front comes back only when offered";
    // The page's list editor on the main menu ("自选组合行情") goes with it.
    auto* listEditor = main->findChild<QAction*>(QStringLiteral("mniNSelfArbiPriceSelect"));
    ASSERT_NE(listEditor, nullptr);
    EXPECT_EQ(listEditor->isVisible(), generic);
    if (generic) {
        QString caption;
        wiring->Quotes()->OnSelfSelectDialog = [&caption](quotes::ui::SelfPriceSelectDialog& dialog) {
            caption = dialog.windowTitle();
            QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
        };
        listEditor->trigger();
        EXPECT_EQ(caption, QStringLiteral("自选组合行情设置"));
    }

    // A plug-in asks for the combination page (request 3008).
    boards->setCurrentIndex(0);
    test::Probe probe(probePath);
    ASSERT_TRUE(probe.mapped());
    // A status line asked for next shows that the request before it was handled.
    probe.send(3008, 0, nullptr, 0);
    probe.send(1000, 0, "after 3008", 0);
    ASSERT_TRUE(WaitFor([&] { return main->pnlReturnMsg->text() == QLatin1String("after 3008"); }, 5000));
    EXPECT_EQ(boards->currentIndex() == combinationPage, generic);

    // Chosen as a trader would, by the button and by the menu.
    for (QAction* a : {main->btnCommEntrust, item}) {
        a->trigger();
        EXPECT_EQ(wiring->Plugins()->Host().IsDllActivate(QStringLiteral("c_commtrade")), generic);
        EXPECT_EQ(a->isChecked(), generic);
    }
    if (!generic) {
        EXPECT_EQ(wiring->Plugins()->Host().GetDllObjIndex(QStringLiteral("c_commtrade")), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Accounts, GenericEntryRight,
                         ::testing::Values(RightCase{"100001", "demo100001", true},
                                           RightCase{"100005", "demo100005", false}),
                         [](const ::testing::TestParamInfo<RightCase>& info) {
                             return std::string(info.param.generic ? "Right5_" : "NoRight5_") + info.param.account;
                         });

}  // namespace
