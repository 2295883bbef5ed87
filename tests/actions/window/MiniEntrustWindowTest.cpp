// "迷你委托" in the logged-in main window against the local-simulation site:
// the main window steps aside for the mini order window, which shows the
// order composed in the main panel, keeps its check failures on its hint
// line, sends to the counter and shows the counter's answers there; the
// tray brings the mini window back rather than the main window; closing it
// hands the order back to the main panel, keeps its place in MyTrade.ini and
// the order grid shows what was sent from it.
#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QTest>

#include "MainWindowActionsFixture.h"
#include "app/ui/MiniEntrustWiring.h"
#include "base/IniFile.h"
#include "logsys/DailyPath.h"

using namespace pravex;
using pravex::test::MainWindowActions;
using pravex::test::WaitFor;

namespace {

void typeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Backspace);
    else QTest::keyClicks(edit, text);
}

bool red(const QLabel* line) { return line->styleSheet().contains(QStringLiteral("FF0000")); }

}  // namespace

TEST_F(MainWindowActions, MiniOrderWindowSendsAndHandsTheOrderBack) {
    app::MiniEntrustWiring* mini = wiring->MiniEntrust();
    ASSERT_NE(mini, nullptr);
    QAction* open = main->findChild<QAction*>(QStringLiteral("btnMiniEntrust"));
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->isEnabled());
    QAction* refresh = main->findChild<QAction*>(QStringLiteral("mniNRefresh"));
    ASSERT_NE(refresh, nullptr);
    const QKeySequence refreshKey = refresh->shortcut();
    ASSERT_FALSE(refreshKey.isEmpty());

    // An order composed in the main panel, not sent.
    const QString working = price(inst->preSettle - 5 * inst->tick);
    type(working, 2);
    panel->cbbEntrustCode->setFocus();
    open->trigger();
    orders::ui::TfrmMiniEntrust* window = mini->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(refresh->shortcut().isEmpty());  // the hidden main window's hot keys are off
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    orders::ui::TEntrustInputPanel* p = window->Panel();
    EXPECT_EQ(p->cbbEntrustCode->currentText(), inst->code);
    EXPECT_EQ(p->edtEntrustPrice->text(), working);
    EXPECT_EQ(p->edtEntrustAmount->text(), QStringLiteral("2"));
    EXPECT_EQ(p->cbbFutuAccount->currentText(), panel->cbbFutuAccount->currentText());

    // A failed check: red on the mini window's hint line, no box, nothing in the order log.
    typeInto(p->edtEntrustAmount, QString());
    QTest::mouseClick(p->btnEntrust, Qt::LeftButton);
    EXPECT_EQ(window->lblHint->text(), QStringLiteral("请输入委托手数！"));
    EXPECT_TRUE(red(window->lblHint));
    QFile log(logsys::orderLogPath(main->Session.UserDir, QDate::currentDate()));
    if (log.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(fromGbk(log.readAll()).contains(QStringLiteral("请输入委托手数")));
    }
    log.close();

    // Sent from the mini window: the counter holds it and its answer shows on the hint line.
    const std::size_t before = store.Orders().size();
    typeInto(p->edtEntrustAmount, QStringLiteral("3"));
    QTest::mouseClick(p->btnEntrust, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return store.Orders().size() > before; }, 10000)) << window->lblHint->text().toStdString();
    const int no = store.Orders().back().EntrustNo;
    const QString accepted = QStringLiteral("委托指令已发出！委托号：") + QString::number(no);
    ASSERT_TRUE(WaitFor([&] { return window->lblHint->text() == accepted; }, 10000))
        << window->lblHint->text().toStdString();
    EXPECT_FALSE(red(window->lblHint));
    const std::optional<counter::Order> held = sim->engine().order(no);
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(held->code, inst->code);
    EXPECT_EQ(held->volume, 3);
    EXPECT_DOUBLE_EQ(held->price, inst->preSettle - 5 * inst->tick);
    EXPECT_TRUE(p->edtEntrustAmount->text().isEmpty());  // cleared for the next order
    typeInto(p->edtEntrustPrice, working);
    typeInto(p->edtEntrustAmount, QStringLiteral("1"));
    pravex::test::snapshot(*window, "mini-order-window.png");

    // Refused by the counter: a short red line, the counter's reason in its tool tip.
    typeInto(p->edtEntrustPrice, working);
    typeInto(p->edtEntrustAmount, QString::number(inst->maxOrderVolume + 1));
    QTest::mouseClick(p->btnEntrust, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return window->lblHint->text() == QStringLiteral("委托指令发送失败！"); }, 10000))
        << window->lblHint->text().toStdString();
    EXPECT_TRUE(red(window->lblHint));
    EXPECT_TRUE(window->lblHint->toolTip().contains(counter::err::text(counter::err::OverMaxVolume)))
        << window->lblHint->toolTip().toStdString();

    // The tray's left click brings the mini window back, not the main window.
    window->hide();
    main->mniShowWindowClick();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(main->isVisible());

    // Composed in the mini window and closed: the main window has the order back.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    p->cbbEntrustBS->setCurrentIndex(p->cbbEntrustBS->findData(QStringLiteral("2 卖出")));
    typeInto(p->edtEntrustPrice, working);
    typeInto(p->edtEntrustAmount, QStringLiteral("4"));
    p->cbbEntrustCode->setFocus();
    window->move(37, 41);
    window->close();
    ASSERT_TRUE(WaitFor([&] { return mini->Window() == nullptr && main->isVisible(); }, 5000));
    EXPECT_EQ(panel->cbbEntrustCode->currentText(), inst->code);
    EXPECT_EQ(panel->cbbEntrustBS->currentData().toString(), QStringLiteral("2 卖出"));
    EXPECT_EQ(panel->edtEntrustPrice->text(), working);
    EXPECT_EQ(panel->edtEntrustAmount->text(), QStringLiteral("4"));
    EXPECT_EQ(refresh->shortcut(), refreshKey);
    // The order sent from the mini window is in the main window's order grid.
    main->pcTrade->setCurrentIndex(0);
    ASSERT_TRUE(WaitFor([&] { return status(no) == QStringLiteral("已报"); }, 10000)) << status(no).toStdString();
    // Its place is kept: MiniX the top, MiniY the left.
    const IniFile myTrade(main->Session.UserDir + QStringLiteral("/MyTrade.ini"));
    EXPECT_EQ(myTrade.readInteger(QStringLiteral("Position"), QStringLiteral("MiniX"), 0), 41);
    EXPECT_EQ(myTrade.readInteger(QStringLiteral("Position"), QStringLiteral("MiniY"), 0), 37);

    // Opened again, it comes back there.
    open->trigger();
    ASSERT_NE(mini->Window(), nullptr);
    EXPECT_EQ(mini->Window()->pos(), QPoint(37, 41));
    mini->Window()->close();
    ASSERT_TRUE(WaitFor([&] { return main->isVisible(); }, 5000));
    EXPECT_EQ(store.Orders().size(), before + 1);
}

// A floating option chain steps aside with the main window; "窗体置顶" as
// left in the mini window is the main window's stay-on-top state afterwards.
TEST_F(MainWindowActions, MiniOrderWindowHidesAFloatingChainAndLeavesStayOnTopAsTicked) {
    app::MiniEntrustWiring* mini = wiring->MiniEntrust();
    app::OptionChainWiring* chains = wiring->OptionChain();
    ASSERT_NE(mini, nullptr);
    ASSERT_NE(chains, nullptr);
    chains->btnTPriceFormClick(true);
    chains->SetFloating(true);
    QDockWidget* dock = chains->Dock();
    ASSERT_TRUE(dock->isVisible() && dock->isFloating());
    QAction* open = main->findChild<QAction*>(QStringLiteral("mniMiniEntrust"));
    ASSERT_NE(open, nullptr);
    ASSERT_FALSE(main->windowFlags() & Qt::WindowStaysOnTopHint);

    for (const bool onTop : {true, false}) {
        SCOPED_TRACE(onTop ? "ticked" : "unticked");
        open->trigger();
        orders::ui::TfrmMiniEntrust* window = mini->Window();
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(dock->isVisible());
        // The box starts from the main window's state.
        EXPECT_EQ(window->chkTopShow->isChecked(), !onTop);
        window->chkTopShow->click();
        EXPECT_EQ(bool(window->windowFlags() & Qt::WindowStaysOnTopHint), onTop);
        window->close();
        ASSERT_TRUE(WaitFor([&] { return mini->Window() == nullptr && main->isVisible(); }, 5000));
        EXPECT_TRUE(dock->isVisible());
        EXPECT_EQ(bool(main->windowFlags() & Qt::WindowStaysOnTopHint), onTop);
    }
}
