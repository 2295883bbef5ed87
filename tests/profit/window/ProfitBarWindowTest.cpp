// The real-time profit bar in the logged-in main window against the
// local-simulation site: after a fill, quote pushes move floating profit,
// equity and risk on the bar to exactly what the counter's books say, before
// any fund answer; "刷新盈亏" then brings the counter's own answer, equal to
// them; a push without a last price is valued at the previous settlement as
// the counter does.
#include <gtest/gtest.h>

#include <QAction>
#include <memory>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/ui/OrderPanel.h"
#include "app/ui/ProfitWiring.h"
#include "counter/SimulatedCounter.h"
#include "data/toolkit/BusinessToolKit.h"
#include "grid/GridSet.h"
#include "data/toolkit/ToolKit.h"
#include "login/LoginFakes.h"
#include "orders/ui/EntrustConfigDialog.h"
#include "session/CTraderMode.h"
#include "orders/ui/EntrustInputPanel.h"
#include "base/IniFile.h"
#include "profit/ui/ufrmFrontFundConf.h"
#include "profit/ui/ufrmRealPL.h"
#include <QListWidget>
#include "support/mainwindow/MainWindowHarness.h"
#include "vendor/FunctionIds.h"

namespace pravex::test {
namespace {

using login::test::WaitFor;
using namespace pravex::profit;

class ProfitBarWindow : public ::testing::Test, protected MainWindowHarness {
protected:
    void SetUp() override {
        useStillCounter();
        beforeOpen();
        open();
        boxes = std::make_unique<MessageBoxCloser>();
        beforeLogIn();
        ASSERT_TRUE(logIn());
        sim = wiring->Sessions().Embedded().Counter();
        ASSERT_NE(sim, nullptr);
        ASSERT_NE(bar(), nullptr);
    }
    void TearDown() override {
        boxes.reset();
        close();
    }

    virtual void beforeOpen() {}
    virtual void beforeLogIn() {}
    profit::ui::TfrmRealPL* bar() { return wiring->Profit().Bar(); }
    QString shown(int tag) { return bar()->FigureText(tag); }
    counter::Funds books() { return sim->engine().funds(kAccount); }
    QString money(double v) { return TToolKit::FormatMoney(v); }

    // The bar's equity, floating profit and risk equal the counter's books.
    bool barMatchesBooks() {
        const counter::Funds f = books();
        return shown(CurRight) == money(f.balance()) && shown(HoldFloatPL) == money(f.positionProfit) &&
               shown(ClientRisk) == TBusinessToolKit::RiskRatioText(false, f.balance(), f.margin);
    }
    std::string describe() {
        const counter::Funds f = books();
        return QStringLiteral("bar %1 / %2 / %3, books %4 / %5 / %6")
            .arg(shown(CurRight), shown(HoldFloatPL), shown(ClientRisk), money(f.balance()), money(f.positionProfit),
                 TBusinessToolKit::RiskRatioText(false, f.balance(), f.margin))
            .toStdString();
    }

    counter::SimulatedCounter* sim = nullptr;
    const counter::Instrument* inst = nullptr;
    std::unique_ptr<MessageBoxCloser> boxes;
};

TEST_F(ProfitBarWindow, QuotePushesMoveTheBarToTheCountersBooks) {
    QWidget* pnlPL = main->findChild<QWidget*>(QStringLiteral("pnlPL"));
    ASSERT_NE(pnlPL, nullptr);
    EXPECT_TRUE(pnlPL->isVisible());
    EXPECT_EQ(pnlPL->height(), 40);
    // Before any position the bar shows the counter's funds answer.
    ASSERT_TRUE(WaitFor([&] { return shown(CurRight) == money(books().balance()); }, 10000)) << describe();

    inst = buyOneLot();
    ASSERT_NE(inst, nullptr);
    ASSERT_TRUE(WaitFor([&] { return wiring->Profit().Calculator().OpenPositions() == 1; }, 15000));
    bar()->mniRefresh->trigger();
    ASSERT_TRUE(WaitFor([&] { return barMatchesBooks(); }, 10000)) << describe();
    const QString equityAtFill = shown(CurRight);
    // The fill's order and trade pushes each ask for the funds; their answers
    // carry the price of the fill. Let them all arrive before the market moves.
    QTest::qWait(1000);
    const double answeredEquity = store.Fund().CurrentBalance;
    ASSERT_EQ(money(answeredEquity), equityAtFill);
    // The bar has moved while the last fund answer still holds the old equity:
    // the quote push alone moved it.
    auto pushedOnly = [&] { return double(store.Fund().CurrentBalance) == answeredEquity; };

    // Up ten ticks: a profit of 10 ticks × multiplier less the tick paid.
    sim->movePrice(inst->code, inst->preSettle + 10 * inst->tick);
    ASSERT_TRUE(WaitFor([&] { return shown(HoldFloatPL) == money(9 * inst->tick * inst->multiplier); }, 10000)) << describe();
    EXPECT_TRUE(barMatchesBooks()) << describe();
    EXPECT_TRUE(pushedOnly());
    EXPECT_NE(shown(CurRight), equityAtFill);
    EXPECT_EQ(bar()->FigureTextColour(HoldFloatPL), kRed);

    // Down below the fill: a loss, shown in the loss colour.
    sim->movePrice(inst->code, inst->preSettle - 5 * inst->tick);
    ASSERT_TRUE(WaitFor([&] { return shown(HoldFloatPL) == money(-6 * inst->tick * inst->multiplier); }, 10000)) << describe();
    EXPECT_TRUE(barMatchesBooks()) << describe();
    EXPECT_TRUE(pushedOnly());
    EXPECT_EQ(bar()->FigureTextColour(HoldFloatPL), kGreen);

    // "刷新盈亏": the counter's answer says the same.
    const QString equityBefore = shown(CurRight), floatingBefore = shown(HoldFloatPL);
    bar()->mniRefresh->trigger();
    ASSERT_TRUE(WaitFor([&] { return !pushedOnly(); }, 10000));
    EXPECT_EQ(money(store.Fund().CurrentBalance), equityBefore);
    EXPECT_TRUE(barMatchesBooks()) << describe();
    EXPECT_EQ(shown(CurRight), equityBefore);
    EXPECT_EQ(shown(HoldFloatPL), floatingBefore);

    // A push without last or settlement price: valued at the previous settlement, as the counter does.
    counter::Quote q = *sim->engine().quote(inst->code);
    q.last = 0;
    q.settle = 0;
    sim->setQuote(q);
    ASSERT_TRUE(WaitFor([&] { return shown(HoldFloatPL) == money(-1 * inst->tick * inst->multiplier); }, 10000)) << describe();
    EXPECT_TRUE(barMatchesBooks()) << describe();

    // The fund grid carries the summary's equity.
    EXPECT_EQ(wiring->Grids().Set()->QueryFund().cell(2, 1), shown(CurRight));
    snapshot(*main, "profit-bar-main-window.png");
    snapshot(*bar(), "profit-bar.png");
    EXPECT_TRUE(boxes->texts.isEmpty()) << boxes->texts.join(u',').toStdString();
}

// The position rows show the bar's own figures: floating and mark-to-market
// profit, points and the price they are valued at move with every quote push,
// on both position grids, equal to the bar and to the counter's books, also
// when a push carries no last price; the counter's position answer after a
// refresh says the same. The preferences then switch the points to price
// units and hide and show the bar again.
TEST_F(ProfitBarWindow, PositionRowsFollowTheQuotesWithTheBarsFigures) {
    inst = buyOneLot();
    ASSERT_NE(inst, nullptr);
    ASSERT_TRUE(WaitFor([&] { return wiring->Profit().Calculator().OpenPositions() == 1; }, 15000));
    grid::TGridSet& set = *wiring->Grids().Set();
    ASSERT_TRUE(WaitFor([&] { return set.QueryHold().rowCount() - set.QueryHold().pinnedCount() == 1; }, 10000));
    auto rowOf = [&](grid::TGridModel& m) {
        for (int r = m.pinnedCount(); r < m.rowCount(); ++r)
            if (m.cellByName(r, QStringLiteral("ContractCode")) == inst->code) return r;
        return -1;
    };
    auto cell = [&](grid::TGridModel& m, const char* name) {
        const int r = rowOf(m);
        return r < 0 ? QStringLiteral("(no row)") : m.cellByName(r, QLatin1String(name));
    };
    // What the counter's books say of the position at `price`.
    auto booksAt = [&](double price) {
        for (const counter::Position& p : sim->engine().positions(kAccount))
            if (p.code == inst->code && p.total() > 0)
                return std::pair{money((price * p.total() - p.openAmount) * inst->multiplier),
                                 money((price * p.total() - p.holdAmountToday - p.holdAmountHistory) * inst->multiplier)};
        return std::pair{QString(), QString()};
    };
    const struct {
        const char* what;
        double last, settle;
        double valuedAt;  // the price the row shows and values at
    } pushes[] = {
        {"up ten ticks", inst->preSettle + 10 * inst->tick, 0, inst->preSettle + 10 * inst->tick},
        {"down five ticks", inst->preSettle - 5 * inst->tick, 0, inst->preSettle - 5 * inst->tick},
        {"no last price: the settlement", 0, inst->preSettle + 3 * inst->tick, inst->preSettle + 3 * inst->tick},
        {"no last nor settlement price", 0, 0, inst->preSettle},
    };
    // The fill's push sets off a position and funds query of its own. Let it
    // go out, then ask for the funds once more: answers come in the order
    // asked, so once that answer is in, the fill's position answer is in too.
    QTest::qWait(50);
    auto funds = std::make_shared<int>(0);  // the wiring keeps the listener until the window closes
    wiring->Grids().AddEventListener([funds](session::WindowEvent e, const QByteArray&) {
        if (e == session::WindowEvent::FundRecord) ++*funds;
    });
    wiring->Sessions().Trader().QryTradingaccount();
    ASSERT_TRUE(WaitFor([&] { return *funds > 0; }, 10000));
    // Position answers computed from here on are held back by the counter:
    // what moves the rows below is the quote push alone.
    sim->faults().holdAnswersOf(FunctionId::FuncInvestorpositionQry);
    for (const auto& push : pushes) {
        SCOPED_TRACE(push.what);
        counter::Quote q = *sim->engine().quote(inst->code);
        q.last = push.last;
        q.settle = push.settle;
        sim->setQuote(q);
        const double ticks = (push.valuedAt - inst->preSettle - inst->tick) / inst->tick;  // bought one tick above
        const QString floating = money(ticks * inst->tick * inst->multiplier);
        ASSERT_TRUE(WaitFor([&] { return shown(HoldFloatPL) == floating && cell(set.QueryHold(), "HoldProfit_F") == floating; }, 10000))
            << cell(set.QueryHold(), "HoldProfit_F").toStdString() << " / bar " << describe();
        const auto [booksFloating, booksMtm] = booksAt(push.valuedAt);
        EXPECT_EQ(floating, booksFloating);
        for (grid::TGridModel* m : {&set.QueryHold(), &set.QueryHoldF()}) {
            SCOPED_TRACE(m->layout().gridName().toStdString());
            EXPECT_EQ(cell(*m, "HoldProfit_F"), shown(HoldFloatPL));
            EXPECT_EQ(cell(*m, "HoldProfit"), booksMtm);
            EXPECT_EQ(cell(*m, "ProfitPoint"), QString::number(ticks, 'f', 0));
            EXPECT_EQ(cell(*m, "LastPrice"), QString::number(push.valuedAt));
        }
    }

    // Quote pushes ask the counter for nothing: no position answer was held.
    EXPECT_EQ(sim->trading().releaseHeldAnswers(), 0);
    // The counter's own position answer, asked for now, values the position
    // as the row does.
    const double answeredBefore = store.GetHoldList().front().HoldProfit_F;
    ASSERT_GT(wiring->Sessions().Trader().QryInvestorposition(false), -1);
    ASSERT_TRUE(WaitFor([&] { return double(store.GetHoldList().front().HoldProfit_F) != answeredBefore; }, 10000));
    const QString answered = money(store.GetHoldList().front().HoldProfit_F);
    EXPECT_EQ(answered, money(-1 * inst->tick * inst->multiplier));
    ASSERT_TRUE(WaitFor([&] { return cell(set.QueryHold(), "HoldProfit_F") == answered; }, 5000));
    EXPECT_EQ(shown(HoldFloatPL), answered);

    // The preferences: points in price units, and the bar off, then on again.
    QWidget* pnlPL = main->findChild<QWidget*>(QStringLiteral("pnlPL"));
    ASSERT_NE(pnlPL, nullptr);
    auto preferences = [&](bool pointsByTick, bool showBar) {
        return editPreferences([&](orders::ui::TfrmEntrustConfig& dialog) {
            dialog.check(QStringLiteral("盈亏点数是否除最小价差"))->setChecked(pointsByTick);
            dialog.check(QStringLiteral("是否显示资金栏（默认显示）"))->setChecked(showBar);
        });
    };
    ASSERT_TRUE(preferences(false, false));
    EXPECT_FALSE(pnlPL->isVisible());
    const QString inPrice = wiring->Grids().Set()->renderer().PriceText(inst->code, 0, -1 * inst->tick);
    EXPECT_EQ(cell(set.QueryHold(), "ProfitPoint"), inPrice);
    // A push keeps the points in price units.
    sim->movePrice(inst->code, inst->preSettle + 2 * inst->tick);
    ASSERT_TRUE(WaitFor([&] { return cell(set.QueryHold(), "HoldProfit_F") == money(inst->tick * inst->multiplier); }, 10000));
    EXPECT_EQ(cell(set.QueryHold(), "ProfitPoint"), wiring->Grids().Set()->renderer().PriceText(inst->code, 0, inst->tick));

    ASSERT_TRUE(preferences(true, true));
    EXPECT_TRUE(pnlPL->isVisible());
    EXPECT_EQ(cell(set.QueryHold(), "ProfitPoint"), QStringLiteral("1"));
    // The fund grid was filled again from the store's funds.
    EXPECT_EQ(set.QueryFund().cell(2, 1), money(store.Fund().CurrentBalance));
    EXPECT_TRUE(boxes->texts.isEmpty()) << boxes->texts.join(u',').toStdString();
}

// Logged in as an agent that may use generic order entry too (right "5"),
// with a plug-in folder where proxy ("代理委托") and generic ("通用委托")
// order entry can be loaded (the probe plug-in under their names).
class ProfitBarAgentWindow : public ProfitBarWindow {
protected:
    void SetUp() override {
        options.account = QStringLiteral("100005");
        options.password = QStringLiteral("demo100005");
        ProfitBarWindow::SetUp();
    }
    void beforeOpen() override {
        for (auto& [path, bytes] : options.files)
            if (path == QLatin1String("counter/counter.ini")) bytes = withRights(bytes, options.account, "7815-");
    }
    void beforeLogIn() override {
        home.write(QStringLiteral("plugins/.keep"), {});
        wiring->PluginFolder = home.file(QStringLiteral("plugins"));
        for (const char* name : {"c_combinetrade.so", "c_commtrade.so"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"),
                                    wiring->PluginFolder + u'/' + QLatin1String(name)));
    }
};

// The bar hides while agent trading is on, whatever the preferences say, and
// comes back with the fund grid refilled from the store's funds once agent
// trading is off and "bShowFundBar" is on; with it off the bar stays hidden.
TEST_F(ProfitBarAgentWindow, AgentTradingHidesTheBarAndItsEndShowsItAgainByThePreferences) {
    QWidget* pnlPL = main->findChild<QWidget*>(QStringLiteral("pnlPL"));
    ASSERT_NE(pnlPL, nullptr);
    ASSERT_TRUE(pnlPL->isVisible());
    auto* agent = main->findChild<QAction*>(QStringLiteral("mniCombineEntrust"));
    ASSERT_NE(agent, nullptr);
    auto showBar = [&](bool on) {
        return editPreferences([&](orders::ui::TfrmEntrustConfig& dialog) {
            dialog.check(QStringLiteral("是否显示资金栏（默认显示）"))->setChecked(on);
        });
    };
    grid::TGridModel& funds = wiring->Grids().Set()->QueryFund();
    const QString equity = money(store.Fund().CurrentBalance);
    ASSERT_TRUE(WaitFor([&] { return funds.cell(2, 1) == equity; }, 10000));

    agent->trigger();
    ASSERT_TRUE(main->btnCombineEntrust->isChecked());
    EXPECT_FALSE(pnlPL->isVisible());
    ASSERT_TRUE(showBar(true));
    EXPECT_FALSE(pnlPL->isVisible());  // still agent trading

    // Generic order entry ends agent trading: the bar is back, the fund grid filled again.
    funds.setCell(2, 1, QString());
    main->btnCommEntrust->trigger();
    ASSERT_FALSE(main->btnCombineEntrust->isChecked());
    EXPECT_TRUE(pnlPL->isVisible());
    EXPECT_EQ(funds.cell(2, 1), equity);
    snapshot(*main, "profit-bar-after-agent-trading.png");

    // "bShowFundBar" off: agent trading on and off again leaves it hidden.
    ASSERT_TRUE(showBar(false));
    EXPECT_FALSE(pnlPL->isVisible());
    agent->trigger();
    ASSERT_TRUE(main->btnCombineEntrust->isChecked());
    main->btnCommEntrust->trigger();
    ASSERT_FALSE(main->btnCombineEntrust->isChecked());
    EXPECT_FALSE(pnlPL->isVisible());
    ASSERT_TRUE(showBar(true));
    EXPECT_TRUE(pnlPL->isVisible());
    EXPECT_TRUE(boxes->texts.isEmpty()) << boxes->texts.join(u',').toStdString();
}

TEST_F(ProfitBarWindow, ConfigurationWindowChangesFiguresSizesAndRealPLIni) {
    QStringList warnings;
    int runs = 0;
    wiring->Profit().ExecConfig = [&](profit::ui::TfrmFrontFundConf& w) {
        ++runs;
        w.Warn = [&](const QString& text) { warnings << text; };
        // "市值风险率" from the hidden list to the end, then up before "资金风险率".
        const QList<QListWidgetItem*> found = w.lstAll->findItems(QStringLiteral("市值风险率"), Qt::MatchExactly);
        if (found.size() != 1) return false;
        w.lstAll->setCurrentItem(found.front());
        w.btnAdd->click();
        w.btnUp->click();
        w.edtHeight->setText(QStringLiteral("50"));
        w.edtWidth->setText(QStringLiteral("99"));
        w.btnOk->click();  // refused
        if (w.result() == QDialog::Accepted) return false;
        w.edtWidth->setText(QStringLiteral("120"));
        w.lstShown->setCurrentRow(7);
        w.show();
        snapshot(w, "profit-bar-config.png");
        w.btnOk->click();
        return w.result() == QDialog::Accepted;
    };
    bar()->mniConfig->trigger();
    ASSERT_EQ(runs, 1);
    EXPECT_EQ(warnings, QStringList{QStringLiteral("宽度应在100-200之间！")});

    const std::vector<int> order = bar()->Layout().ShownInOrder();
    ASSERT_EQ(order.size(), 9u);
    EXPECT_EQ(order[7], MarketRisk);
    EXPECT_EQ(order[8], ClientRisk);
    EXPECT_EQ(bar()->Box(MarketRisk)->x(), 7 * 120);
    EXPECT_TRUE(bar()->Box(MarketRisk)->isVisible());
    EXPECT_EQ(main->findChild<QWidget*>(QStringLiteral("pnlPL"))->height(), 50);
    const IniFile ini(main->Session.UserDir + QStringLiteral("/RealPL.ini"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("MarketRisk"), QStringLiteral("Station"), -1), 7);
    EXPECT_EQ(ini.readInteger(QStringLiteral("ClientRisk"), QStringLiteral("Station"), -1), 8);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Width"), QStringLiteral("iWidths"), 0), 120);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Height"), QStringLiteral("iHeights"), 0), 50);
}

}  // namespace
}  // namespace pravex::test
