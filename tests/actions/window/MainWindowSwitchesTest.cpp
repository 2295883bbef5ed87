// The account and site facts the position actions obey, in the logged-in main
// window against the simulated counter: with the settlement statement still to
// be confirmed (login answer's flag, account not exempt) "反向开仓" and
// "锁仓" are refused with "帐单尚未确认！" while "快捷平仓" still closes; a
// site that switches reverse orders off leaves "反向开仓" and "市价反手" out
// of the position grid's menu and sends nothing for them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>

#include "app/ui/ActionWiring.h"
#include "app/ui/OrderPanel.h"
#include "app/ui/TradeGrids.h"
#include "app/ui/ufrmMain.h"
#include "base/Gbk.h"
#include "counter/Instruments.h"
#include "counter/SimulatedCounter.h"
#include "counter/loginsvr/LoginServer.h"
#include "counter/loginsvr/SiteServers.h"
#include "grid/GridSet.h"
#include "grid/ui/GridView.h"
#include "login/LoginFakes.h"
#include "orders/EntrustTicket.h"
#include "orders/actions/OrderActions.h"
#include "session/login/EmbeddedSite.h"
#include "session/login/ui/ufrmLogin.h"
#include "session/sites/CConnectSite.h"
#include "support/mainwindow/MainWindowHarness.h"

using namespace pravex;
using login::test::WaitFor;

namespace {

// The sample counter with the demo account bound to confirm its statement.
QByteArray counterIni(bool statementToConfirm) {
    QByteArray ini = pravex::test::stillCounterIni();
    if (statementToConfirm) {
        // The first account section is the demo account's.
        const qsizetype at = ini.indexOf("[Account.100001]");
        const qsizetype flag = ini.indexOf("StatementFlag=0", at);
        const qsizetype rights = ini.indexOf("Rights=785-", at);
        if (at < 0 || flag < 0 || rights < 0) return {};
        ini.replace(flag, 15, "StatementFlag=1");
        ini.replace(rights, 11, "Rights=785");  // without "-": not exempt
    }
    return ini;
}

class MainWindowSwitches : public ::testing::Test, protected test::MainWindowHarness {
protected:
    void TearDown() override {
        boxWatch.stop();
        close();
    }

    // Logs in with the sites of `options` and the given counter; the
    // account's file asks nothing before the actions and sends the reverse's
    // opening order at once.
    void logInWith(const QByteArray& counter) {
        options.size = {1200, 800};
        options.files.emplace_back(kAccount + QStringLiteral("/MyTrade.ini"),
                                   "[Param]\nConfirmEntrust=0\nQuickDropNeedConfirm=0\nDopOpenNeedConfirm=0\n"
                                   "QuickDropOpenNeedConfirm=0\nDropOpenType=1\n");
        if (!counter.isEmpty()) options.files.emplace_back(QStringLiteral("counter/counter.ini"), counter);
        open();
        // Boxes are recorded and closed.
        boxWatch.setInterval(50);
        QObject::connect(&boxWatch, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || qobject_cast<login::TfrmLogin*>(modal)) return;
            const auto* box = qobject_cast<QMessageBox*>(modal);
            boxes << modal->windowTitle() + QLatin1Char(':') + (box ? box->text() : QString());
            modal->close();
        });
        boxWatch.start();
        ASSERT_TRUE(logIn());
        ASSERT_NE(wiring->Actions(), nullptr);
        ASSERT_NE(wiring->Orders(), nullptr);
    }

    // Buys 3 lots of a Dalian future at the ask; true once the position row shows.
    bool openPosition(counter::SimulatedCounter& sim) {
        const orders::IOrderMarket& market = wiring->Orders()->Market();
        const auto futures = sim.engine().instruments().ofKind(counter::InstrumentKind::Future);
        if (!WaitFor(
                [&] {
                    return std::any_of(futures.begin(), futures.end(), [&](const counter::Instrument* i) {
                        return i->exchange == QLatin1String("F2") && market.contract(i->code).has_value();
                    });
                },
                20000))
            return false;
        for (const counter::Instrument* i : futures)
            if (i->exchange == QLatin1String("F2") && market.contract(i->code) && (!inst || i->expireDate > inst->expireDate))
                inst = i;
        sim.setQuote(pravex::test::bookAtSettlement(*inst));
        const auto code = store.GetFuturesAccount("F2");
        if (!code) return false;
        // Straight to the sending routine: the panel's own checks are not under test here.
        const TEntrustOrderReq req =
            actions::MakeRequest(inst->code, QString::fromLatin1(*code), '1', '1',
                                 QString::number(inst->preSettle + inst->tick, 'f', 0), 3, '0');
        if (!wiring->Orders()->Ticket().sender().SendEntrust(req, true, 0).ok()) return false;
        // The position page in front: the actions take its grid's row.
        main->pcTrade->setCurrentIndex(app::kPageHolds);
        grid::TGridView* holds = wiring->Grids().View(2);
        if (!WaitFor([&] { return holdRow() >= 0; }, 10000)) return false;
        // The quote the actions price with.
        if (!WaitFor([&] { return market.quote(inst->code).has_value(); }, 10000)) return false;
        holds->selectRow(holdRow());
        return true;
    }

    int holdRow() {
        grid::TGridModel& model = *wiring->Grids().View(2)->gridModel();
        for (int r = 0; r < model.rowCount(); ++r)
            if (model.cellByName(r, QStringLiteral("ContractCode")) == inst->code &&
                model.cellByName(r, QStringLiteral("TotalEnable")).toInt() > 0)
                return r;
        return -1;
    }

    // Orders sent from now on, once the counter had time to answer.
    std::size_t ordersAfter(QAction* action) {
        const std::size_t before = store.Orders().size();
        action->trigger();
        WaitFor([&] { return store.Orders().size() > before; }, 1500);
        return store.Orders().size() - before;
    }

    const counter::Instrument* inst = nullptr;
    QTimer boxWatch;
    QStringList boxes;
};

TEST_F(MainWindowSwitches, UnconfirmedStatementStopsReverseAndLockButNotTheClose) {
    logInWith(counterIni(true));
    counter::SimulatedCounter* sim = wiring->Sessions().Embedded().Counter();
    ASSERT_NE(sim, nullptr);
    ASSERT_TRUE(openPosition(*sim));
    app::ActionWiring& a = *wiring->Actions();
    EXPECT_TRUE(a.mniNDropOpen->isVisible());

    EXPECT_EQ(ordersAfter(a.mniNDropOpen), 0u);
    EXPECT_EQ(ordersAfter(a.mniNLockHold), 0u);
    EXPECT_EQ(boxes, (QStringList{QStringLiteral("反向开仓:帐单尚未确认！"), QStringLiteral("锁仓:帐单尚未确认！")}));
    boxes.clear();
    EXPECT_EQ(ordersAfter(a.mniNQuickDrop), 1u);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char(',')).toStdString();

    // An opening order from the panel waits for the statement as well.
    orders::TEntrustTicket& ticket = wiring->Orders()->Ticket();
    ticket.RefillOrder(inst->code, '1', '1', 1);
    ticket.edtEntrustPriceChange(QString::number(inst->preSettle, 'f', 0), true);
    const std::size_t before = store.Orders().size();
    EXPECT_FALSE(ticket.btnEntrustClick().ok());
    EXPECT_EQ(main->pnlReturnMsg->text(), QStringLiteral("帐单尚未确认！"));
    EXPECT_FALSE(WaitFor([&] { return store.Orders().size() > before; }, 1000));
}

TEST_F(MainWindowSwitches, ConfirmedStatementLetsTheReverseGo) {
    logInWith(counterIni(false));
    counter::SimulatedCounter* sim = wiring->Sessions().Embedded().Counter();
    ASSERT_NE(sim, nullptr);
    ASSERT_TRUE(openPosition(*sim));
    // Method 2: the close and the opposite opening together.
    const std::size_t before = store.Orders().size();
    wiring->Actions()->mniNDropOpen->trigger();
    EXPECT_TRUE(WaitFor([&] { return store.Orders().size() >= before + 2; }, 10000));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char(',')).toStdString();
}

TEST_F(MainWindowSwitches, SiteWithoutReverseOrdersOffersNeither) {
    // A counter of its own behind a login server whose answer switches reverse orders off.
    test::TempHome counterHome;
    counterHome.write(QStringLiteral("counter.ini"), counterIni(false));
    counter::CounterConfig config;
    QString why;
    ASSERT_TRUE(counter::CounterConfig::load(counterHome.file(QStringLiteral("counter.ini")), config, &why))
        << why.toStdString();
    config.useInProcessFronts();  // free loopback ports
    counter::SimulatedCounter sim(config, counterHome.path());
    ASSERT_TRUE(sim.start(&why)) << why.toStdString();
    loginsvr::LoginServer server;
    ASSERT_TRUE(server.start(QStringLiteral("127.0.0.1"), 0, &why)) << why.toStdString();
    loginsvr::LoginServerConfig c;
    c.site = loginsvr::siteInfoFor(sim.tradeAddress(), sim.mdAddress());
    c.site.ReverseAllowed = false;
    server.setConfig(c);

    options.sites = {QStringLiteral("测试站点#Test site;127.0.0.1;%1;LoginSvr;").arg(server.port())};
    options.loginSite = 1;
    logInWith({});
    ASSERT_FALSE(wiring->Sessions().Site().Values().Options.ReverseAllowed);
    ASSERT_TRUE(openPosition(sim));
    app::ActionWiring& a = *wiring->Actions();
    EXPECT_FALSE(a.mniNDropOpen->isVisible());
    EXPECT_FALSE(a.mniNQuickDropOpen->isVisible());
    EXPECT_TRUE(a.mniNLockHold->isVisible());
    // Reached anyway (a shortcut, a plug-in): nothing happens.
    const std::size_t before = store.Orders().size();
    a.btnDropOpenClick();
    a.btnQuickDropOpenClick();
    EXPECT_FALSE(WaitFor([&] { return store.Orders().size() > before; }, 1500));
    EXPECT_EQ(ordersAfter(a.mniNQuickDrop), 1u);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char(',')).toStdString();
    close();
    server.stop();
    sim.stop();
}

}  // namespace
