// The option holder's and the combination windows in the logged-in main
// window against the simulated counter (a still market): an exercise of two
// of three lots becomes the futures position at the day roll, a quote request
// gets its number and a quote, a hedge setting is listed after its push, and
// an F2 pair combined lowers the margin until it is split again.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "app/ui/CombinationWiring.h"
#include "app/ui/OptionWiring.h"
#include "app/ui/PluginWiring.h"
#include "app/ui/TradeGrids.h"
#include "app/ui/TradePages.h"
#include "app/ui/ufrmMain.h"
#include "base/Gbk.h"
#include "counter/SimulatedCounter.h"
#include "data/toolkit/BusinessToolKit.h"
#include "data/toolkit/ToolKit.h"
#include "grid/GridModel.h"
#include "grid/GridSet.h"
#include "grid/ui/GridView.h"
#include "login/LoginFakes.h"
#include "plugin/ProbeHost.h"
#include "options/exercise/ui/ApplicationDialogs.h"
#include "options/exercise/ui/ExercisePage.h"
#include "options/exercise/ui/HedgeWindows.h"
#include "options/exercise/ui/OptionColorDialog.h"
#include "orders/OptionColors.h"
#include "orders/combination/ui/CombinationDialogs.h"
#include "session/CMdMode.h"
#include "session/CTraderMode.h"
#include "session/login/EmbeddedSite.h"
#include "support/mainwindow/MainWindowHarness.h"

using namespace pravex;
using namespace pravex::login::test;

namespace {

// Fixture for the option and combination windows: a main window logged in against a simulated
// counter whose quotes stay where they are set. Positions are placed and books read straight on
// the counter engine. Message boxes go through Prompts, which record every warning and question
// and answer each question yes, so flows that ask before sending carry on. beforeLogin runs
// between opening the window and logging in, for setup the session needs from its start.
class OptionWindows : public ::testing::Test, protected pravex::test::MainWindowHarness {
protected:
    void SetUp() override {
        useStillCounter();
        open();
        beforeLogin();
        ASSERT_TRUE(logIn());
        // The counter behind the embedded session; orders, day rolls and expected figures all go
        // through it.
        sim = wiring->Sessions().Embedded().Counter();
        ASSERT_NE(sim, nullptr);
        options = wiring->Options();
        combinations = wiring->Combinations();
        ASSERT_NE(options, nullptr);
        ASSERT_NE(combinations, nullptr);
        // Every box is answered here: warnings are kept, questions answered Yes.
        prompts.Warn = [this](const QString&, const QString& text) { warnings << text; };
        prompts.Ask = [this](const QString&, const QString& text) {
            questions << text;
            return true;
        };
        // Both wirings share one Prompts, so warnings and questions from either land in the same
        // lists.
        options->prompts = prompts;
        combinations->prompts = prompts;
    }
    void TearDown() override { close(); }
    virtual void beforeLogin() {}

    // Under Xvfb with PRAVEX_SCREENSHOTS set to a folder, the window as it is now.
    static void screenshot(QWidget* w, const char* name) {
        const QString dir = qEnvironmentVariable("PRAVEX_SCREENSHOTS");
        // Does nothing unless the variable names a folder.
        if (!dir.isEmpty() && w) w->grab().save(dir + QLatin1Char('/') + QLatin1String(name));
    }
    // `vol` lots bought (or sold) at the counter and pushed to the terminal.
    void hold(const QString& code, char direction, int vol) {
        const counter::Instrument& i = *sim->engine().instruments().find(code);
        sim->setQuote(pravex::test::bookAtSettlement(i));
        counter::OrderRequest r;
        r.code = code;
        r.direction = direction;
        r.volume = vol;
        const counter::Quote q = *sim->engine().quote(code);
        r.price = direction == counter::dir::Buy ? q.ask[0] : q.bid[0];
        const counter::Outcome out = sim->engine().insertOrder(kAccount, r);
        ASSERT_EQ(out.error, 0) << out.text.toStdString();
        sim->trading().publish(out.events);
    }
    // The code of the first non-serial instrument of `product` and `kind`, or with skip = n the
    // (n+1)th. The post-decrement reaches 0 only after n earlier matches; for example, skip 1
    // passes the first match and returns the second. Empty when there is none.
    QString firstOf(const QString& product, counter::InstrumentKind kind, int skip = 0) {
        for (const auto& i : sim->engine().instruments().all())
            if (i.product == product && i.kind == kind && !i.serial && skip-- == 0) return i.code;
        return {};
    }
    // The row of a grid whose column `name` holds `value`; -1 when none.
    static int rowOf(const grid::TGridModel& m, const char* name, const QString& value) {
        // Cells are trimmed before comparing, so padded grid text still matches.
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.cellByName(r, QLatin1String(name)).trimmed() == value) return r;
        return -1;
    }
    // The terminal store's position for `code` in `direction`, skipping records that hold nothing.
    std::optional<data::THoldRecord> terminalHold(const QString& code, char direction) {
        for (const data::THoldRecord& h : store.GetHoldList())
            if (getField(h.ContractCode) == code && h.EntrustBS == direction && h.TotalHold > 0) return h;
        return std::nullopt;
    }

    // Three lots of the position `leg1` combined with its first candidate, from the position page.
    void combineThree(const QString& leg1) {
        grid::TGridView* holds = wiring->Grids().ViewOf(QStringLiteral("AdvGridQueryHold"));
        ASSERT_NE(holds, nullptr);
        ASSERT_TRUE(WaitFor([&] { return rowOf(*holds->gridModel(), "ContractCode", leg1) >= 0; }, 10000));
        holds->selectRow(rowOf(*holds->gridModel(), "ContractCode", leg1));
        combinations->OnCombWindow = [&](orders::ui::TfrmComb& w) {
            ASSERT_GE(w.cbbCode2->count(), 1);
            w.cbbCode2Change(0);
            w.edtAmount->setText(QStringLiteral("3"));
            w.btnOK->click();
        };
        combinations->btnComb()->click();
        ASSERT_TRUE(WaitFor([&] { return sim->engine().combinations(kAccount).size() == 1; }, 10000));
    }
    // A Dalian calendar pair whose legs the terminal knows already (the contract list comes in pages).
    bool knownF2Pair(QString& leg1, QString& leg2, QString& code) {
        for (const auto& i : sim->engine().instruments().all())
            if (i.kind == counter::InstrumentKind::Combination && i.exchange == QLatin1String("F2") &&
                store.GetFutuContract(toGbk(i.leg1)) && store.GetFutuContract(toGbk(i.leg2))) {
                leg1 = i.leg1;
                leg2 = i.leg2;
                code = i.code;
                return true;
            }
        return false;
    }

    counter::SimulatedCounter* sim = nullptr;
    app::OptionWiring* options = nullptr;
    app::CombinationWiring* combinations = nullptr;
    Prompts prompts;
    QStringList warnings, questions;
};

TEST_F(OptionWindows, ExerciseTwoOfThreeLotsBecomesTheFuturesPositionAtTheDayRoll) {
    // The first m option. Its expiry, underlying and multiplier are read from the engine for the
    // checks further on.
    const QString call = firstOf(QStringLiteral("m"), counter::InstrumentKind::Option);
    const counter::Instrument opt = sim->engine().instrument(call);
    ASSERT_NO_FATAL_FAILURE(hold(call, counter::dir::Buy, 3));

    options::ui::TExercisePage* page = options->Page();
    ASSERT_NE(page, nullptr);
    main->pcTrade->setCurrentWidget(page);
    grid::TGridModel& holds = *page->AdvGridOption->gridModel();
    // The row can show before the fill arrives, so the wait is on the held count reaching 3.
    ASSERT_TRUE(WaitFor([&] { return rowOf(holds, "ContractCode", call) >= 0 &&
                                      holds.cellByName(rowOf(holds, "ContractCode", call), QStringLiteral("BSHold")) == QLatin1String("3"); },
                        10000));
    const int row = rowOf(holds, "ContractCode", call);
    EXPECT_EQ(holds.cellByName(row, QStringLiteral("BuyCanExec")), QStringLiteral("3"));
    page->AdvGridOption->selectRow(row);

    // Four lots are refused in the dialog, two are sent after the confirmation.
    int dialogs = 0;
    // Runs while the dialog is open. 4 lots against 3 exercisable is refused, and the dialog stays
    // with its amount cleared. The retry with 2 goes on to the confirmation, which the fixture
    // answers yes.
    options->OnApplicationDialog = [&](options::ui::TfrmDoApp& d) {
        ++dialogs;
        d.edtAmount->setText(QStringLiteral("4"));
        d.btnExec->click();
        EXPECT_EQ(d.result(), 0) << "refused: the dialog stays";
        EXPECT_TRUE(d.edtAmount->text().isEmpty());
        d.edtAmount->setText(QStringLiteral("2"));
        d.btnExec->click();
    };
    const QStringList asked = questions;
    options->btnOptionExectAskClick();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(warnings.contains(QStringLiteral("申请手数大于买可用！"))) << warnings.join('|').toStdString();
    ASSERT_FALSE(questions.isEmpty());
    // The confirmation question names the volume that is sent.
    EXPECT_TRUE(questions.last().contains(QStringLiteral("申请手数: 2"))) << questions.last().toStdString();

    // The application shows in the flow with the counter's frozen margin.
    grid::TGridModel& flows = *page->AdvGridOption_ExcuFlows->gridModel();
    ASSERT_TRUE(WaitFor([&] { return rowOf(flows, "ContractCode", call) >= 0; }, 10000));
    const int f = rowOf(flows, "ContractCode", call);
    EXPECT_EQ(flows.cellByName(f, QStringLiteral("Amount")), QStringLiteral("2"));
    EXPECT_EQ(flows.cellByName(f, QStringLiteral("EntrustStatue")), QStringLiteral("已报"));
    const auto applications = sim->engine().execApplications(kAccount);
    ASSERT_EQ(applications.size(), 1);
    // The flow shows the counter's frozen margin in the money format used by every money cell.
    EXPECT_EQ(flows.cellByName(f, QStringLiteral("FrozenMargin")), TToolKit::FormatMoney(applications[0].frozenMargin));
    // Exercisable lots fall from 3 to 1 once the application counts against them.
    ASSERT_TRUE(WaitFor([&] { return holds.cellByName(rowOf(holds, "ContractCode", call), QStringLiteral("BuyCanExec")) == QLatin1String("1"); }, 10000));
    // The rest of both rows: style, the two lots' exercise profit and fees, the exchange by name, the multiplier.
    counter::ExpiringPosition expiring;
    // The counter's figures for the expiring position give the expected profit and fees of the two
    // lots being exercised.
    for (const counter::ExpiringPosition& e : sim->engine().expiringPositions(kAccount, {}))
        if (e.code == call) expiring = e;
    ASSERT_EQ(expiring.exercising, 2);
    const int hr = rowOf(holds, "ContractCode", call);
    EXPECT_EQ(holds.cellByName(hr, QStringLiteral("ExecType")), QStringLiteral("美式"));
    EXPECT_EQ(holds.cellByName(hr, QStringLiteral("BSExecProfit")), TToolKit::FormatMoney(expiring.execProfit));
    EXPECT_EQ(holds.cellByName(hr, QStringLiteral("BSExecExchFee")), TToolKit::FormatMoney(expiring.execExchFee));
    EXPECT_EQ(holds.cellByName(hr, QStringLiteral("BSExecClientFee")), TToolKit::FormatMoney(expiring.execClientFee));
    EXPECT_GT(expiring.execClientFee, 0);
    EXPECT_EQ(flows.cellByName(f, QStringLiteral("ExchType")), QStringLiteral("大连"));
    EXPECT_EQ(flows.cellByName(f, QStringLiteral("cTimes")), QString::number(opt.multiplier));
    screenshot(main.get(), "exercise-page.png");

    // A night before the option's last day: the application still waits, its margin held, no futures yet.
    sim->rollDay();
    options->Query();
    wiring->Sessions().Trader().QryTradingaccount();  // the funds page's refresh
    ASSERT_TRUE(WaitFor([&] { return std::abs(store.Fund().EntrustBail - applications[0].frozenMargin) < 0.005; }, 10000))
        << store.Fund().EntrustBail << " " << applications[0].frozenMargin;
    EXPECT_NEAR(sim->engine().funds(kAccount).frozenMargin, applications[0].frozenMargin, 1e-6);
    ASSERT_EQ(sim->engine().execApplications(kAccount).size(), 1);
    EXPECT_EQ(sim->engine().execApplications(kAccount)[0].status, counter::status::Reported);
    // The flow is asked for again: its row is read once the answer refilled it.
    EXPECT_TRUE(WaitFor([&] {
        const int r = rowOf(flows, "ContractCode", call);
        return r >= 0 && flows.cellByName(r, QStringLiteral("EntrustStatue")) == QStringLiteral("已报");
    }, 10000));
    // No long futures position exists before the last day.
    EXPECT_FALSE(terminalHold(opt.underlying, '1').has_value());

    // The roll of its last trading day: two lots of the underlying long at the counter's margin, one option lot left.
    int last = sim->engine().tradeDate();
    while (counter::nextTradeDate(last) <= opt.expireDate) last = counter::nextTradeDate(last);
    // Rolling onto that day and then past it turns the application into the futures position.
    sim->rollDay(last);
    sim->rollDay();
    options->Query();
    ASSERT_TRUE(WaitFor([&] { return terminalHold(opt.underlying, '1').has_value(); }, 10000));
    counter::Position fut;
    for (const counter::Position& p : sim->engine().positions(kAccount))
        if (p.code == opt.underlying && p.direction == counter::dir::Buy) fut = p;
    ASSERT_EQ(fut.total(), 2);
    const counter::Instrument u = sim->engine().instrument(opt.underlying);
    const data::THoldRecord h = *terminalHold(opt.underlying, '1');
    EXPECT_EQ(h.TotalHold, 2);
    // The terminal's margin for the new position equals the counter's hold amounts times the
    // underlying's multiplier and margin rate.
    EXPECT_NEAR(h.BailFee, (fut.holdAmountToday + fut.holdAmountHistory) * u.multiplier * u.marginRate, 0.005);
    // One of the three option lots is left.
    ASSERT_TRUE(WaitFor([&] { const auto o = terminalHold(call, '1'); return o && o->TotalHold == 1; }, 10000));
}

// A European option before its last trading day: the counter refuses the
// application and the order hint says why.
TEST_F(OptionWindows, AEuropeanApplicationBeforeTheLastDayShowsTheCountersReason) {
    const QString call = firstOf(QStringLiteral("IF"), counter::InstrumentKind::Option);
    // The first IF option must have style '1', which the page shows as 欧式.
    ASSERT_EQ(sim->engine().instrument(call).exerciseStyle, '1');
    ASSERT_NO_FATAL_FAILURE(hold(call, counter::dir::Buy, 2));
    options::ui::TExercisePage* page = options->Page();
    main->pcTrade->setCurrentWidget(page);
    grid::TGridModel& holds = *page->AdvGridOption->gridModel();
    ASSERT_TRUE(WaitFor([&] { return rowOf(holds, "ContractCode", call) >= 0; }, 10000));
    EXPECT_EQ(holds.cellByName(rowOf(holds, "ContractCode", call), QStringLiteral("ExecType")), QStringLiteral("欧式"));
    page->AdvGridOption->selectRow(rowOf(holds, "ContractCode", call));
    options->OnApplicationDialog = [&](options::ui::TfrmDoApp& d) {
        EXPECT_EQ(d.edtAmount->text(), QStringLiteral("2")) << "the whole position on this exchange";
        d.btnExec->click();
    };
    options->btnOptionExectAskClick();
    // The refusal comes back later, so the wait is on the hint. It carries both the counter's
    // reason and the terminal's failure prefix, and the counter keeps no application.
    ASSERT_TRUE(WaitFor([&] { return main->pnlEntrustHint->text().contains(QStringLiteral("欧式期权只能在到期日申请执行")); }, 10000))
        << main->pnlEntrustHint->text().toStdString();
    EXPECT_TRUE(main->pnlEntrustHint->text().contains(QStringLiteral("【期权行权操作】返回失败！")));
    EXPECT_TRUE(sim->engine().execApplications(kAccount).isEmpty());
}

// The page's exchange box chooses the applications the flow shows as well as
// the positions; the exercise profit stays right-aligned and readable in the
// striped look whatever the style says; while either grid has the focus the
// trade refresh waits.
TEST_F(OptionWindows, ExercisePageFiltersTheFlowKeepsTheProfitReadableAndPausesTheRefresh) {
    const QString dalian = firstOf(QStringLiteral("m"), counter::InstrumentKind::Option);
    const QString zhengzhou = firstOf(QStringLiteral("SR"), counter::InstrumentKind::Option);
    ASSERT_FALSE(dalian.isEmpty());
    ASSERT_FALSE(zhengzhou.isEmpty());
    ASSERT_NO_FATAL_FAILURE(hold(dalian, counter::dir::Buy, 3));
    ASSERT_NO_FATAL_FAILURE(hold(zhengzhou, counter::dir::Buy, 2));
    options::ui::TExercisePage* page = options->Page();
    ASSERT_NE(page, nullptr);
    main->pcTrade->setCurrentWidget(page);
    grid::TGridView* holdView = page->AdvGridOption;
    grid::TGridModel& holds = *holdView->gridModel();
    grid::TGridModel& flows = *page->AdvGridOption_ExcuFlows->gridModel();
    ASSERT_TRUE(WaitFor([&] { return rowOf(holds, "ContractCode", dalian) >= 0 && rowOf(holds, "ContractCode", zhengzhou) >= 0; }, 10000));

    // One lot of each applied for.
    options->OnApplicationDialog = [](options::ui::TfrmDoApp& d) {
        d.edtAmount->setText(QStringLiteral("1"));
        d.btnExec->click();
    };
    // Each row is selected before the click, since the application takes the selected position.
    for (const QString& code : {dalian, zhengzhou}) {
        holdView->selectRow(rowOf(holds, "ContractCode", code));
        options->btnOptionExectAskClick();
    }
    ASSERT_TRUE(WaitFor([&] { return rowOf(flows, "ContractCode", dalian) >= 0 && rowOf(flows, "ContractCode", zhengzhou) >= 0; }, 10000));
    ASSERT_EQ(sim->engine().execApplications(kAccount).size(), 2);

    const struct {
        int box;  // "全部", "郑州", "大连"
        const char* exchangeName;
        QStringList shown, hidden;
    } choices[] = {{2, "大连", {dalian}, {zhengzhou}}, {1, "郑州", {zhengzhou}, {dalian}}, {0, nullptr, {dalian, zhengzhou}, {}}};
    for (const auto& c : choices) {
        SCOPED_TRACE(c.box);
        // Switching the box sends nothing, as checked after the loop.
        page->cbbCbbExchType->setCurrentIndex(c.box);
        // Both grids follow the box: the flow at once from what it holds, the positions with the counter's answer.
        for (const QString& code : c.shown) EXPECT_GE(rowOf(flows, "ContractCode", code), 0) << code.toStdString();
        for (const QString& code : c.hidden) EXPECT_LT(rowOf(flows, "ContractCode", code), 0) << code.toStdString();
        EXPECT_EQ(flows.rowCount(), c.shown.size());
        ASSERT_TRUE(WaitFor([&] {
            for (const QString& code : c.hidden)
                if (rowOf(holds, "ContractCode", code) >= 0) return false;
            for (const QString& code : c.shown)
                if (rowOf(holds, "ContractCode", code) < 0) return false;
            return true;
        }, 10000));
        // Skipped for 全部, which has no single exchange name.
        for (int r = 0; c.exchangeName && r < flows.rowCount(); ++r)
            EXPECT_EQ(flows.cellByName(r, QStringLiteral("ExchType")), QString::fromUtf8(c.exchangeName));
    }
    EXPECT_EQ(sim->engine().execApplications(kAccount).size(), 2) << "filtering sends nothing";

    // A style that aligns the profit left: the striped look still draws it right-aligned, the colour look as styled.
    const int profit = holds.layout().logicalByName(QStringLiteral("BSExecProfit"));
    ASSERT_GE(profit, 0);
    // The layout's column alignment is changed in place. The model's TextAlignmentRole is read
    // back as the view would draw it.
    holds.layout().column(profit).Alignment = grid::Align::Left;
    const int row = rowOf(holds, "ContractCode", dalian);
    const auto horizontal = [&] {
        return holds.data(holds.index(row, profit), Qt::TextAlignmentRole).toInt() & int(Qt::AlignHorizontal_Mask);
    };
    EXPECT_EQ(horizontal(), int(Qt::AlignRight));
    // The colour dialog's OK chooses the colour look; its default button chooses the striped look.
    const auto chooseLook = [&](bool colours) {
        options->OnColorDialog = [colours](options::ui::TfrmOptColorSet& d) { (colours ? d.btnOK : d.btnDefault)->click(); };
        options->mniOptColorSetClick();
    };
    chooseLook(true);
    EXPECT_EQ(horizontal(), int(Qt::AlignLeft));
    chooseLook(false);
    EXPECT_EQ(horizontal(), int(Qt::AlignRight));

    // Sized by the trader too narrow for the value: the next fill widens it to the value and 10 pixels.
    QHeaderView* header = holdView->horizontalHeader();
    const QString value = holds.cellByName(rowOf(holds, "ContractCode", dalian), QStringLiteral("BSExecProfit"));
    ASSERT_FALSE(value.isEmpty());
    // The width the next fill must reach: the text's advance in the view's font plus 10 pixels.
    const int need = QFontMetrics(holdView->font()).horizontalAdvance(value) + 10;
    header->resizeSection(profit, 1);
    ASSERT_LT(header->sectionSize(profit), need);
    // Query refills the grid, and the refill is what widens the column.
    options->Query();
    ASSERT_TRUE(WaitFor([&] { return header->sectionSize(profit) >= need; }, 10000)) << header->sectionSize(profit) << " " << need;

    // The refresh waits while either grid has the focus and runs again once it leaves them.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    ASSERT_TRUE(wiring->tmrRefresh->isActive());
    holdView->setFocus();
    ASSERT_TRUE(WaitFor([&] { return holdView->hasFocus(); }, 10000));
    EXPECT_FALSE(wiring->tmrRefresh->isActive());
    page->AdvGridOption_ExcuFlows->setFocus();
    ASSERT_TRUE(WaitFor([&] { return page->AdvGridOption_ExcuFlows->hasFocus(); }, 10000));
    EXPECT_FALSE(wiring->tmrRefresh->isActive());
    // Focus on the combo box, outside both grids, lets the timer run again.
    page->cbbCbbExchType->setFocus();
    ASSERT_TRUE(WaitFor([&] { return page->cbbCbbExchType->hasFocus(); }, 10000));
    EXPECT_TRUE(wiring->tmrRefresh->isActive());
}

TEST_F(OptionWindows, AnApplicationIsCancelledFromTheFlowOnceOnly) {
    const QString call = firstOf(QStringLiteral("m"), counter::InstrumentKind::Option);
    ASSERT_NO_FATAL_FAILURE(hold(call, counter::dir::Buy, 2));
    options::ui::TExercisePage* page = options->Page();
    main->pcTrade->setCurrentWidget(page);
    grid::TGridModel& holds = *page->AdvGridOption->gridModel();
    ASSERT_TRUE(WaitFor([&] { return rowOf(holds, "ContractCode", call) >= 0; }, 10000));
    page->AdvGridOption->selectRow(rowOf(holds, "ContractCode", call));
    options->OnApplicationDialog = [](options::ui::TfrmDoApp& d) {
        d.edtAmount->setText(QStringLiteral("1"));
        d.btnExec->click();
    };
    options->btnOptionExectAskClick();
    grid::TGridModel& flows = *page->AdvGridOption_ExcuFlows->gridModel();
    ASSERT_TRUE(WaitFor([&] { return rowOf(flows, "ContractCode", call) >= 0; }, 10000));

    // The row names its exchange; the cancel must still reach the counter with the code.
    page->AdvGridOption_ExcuFlows->selectRow(rowOf(flows, "ContractCode", call));
    // The fixture answers the question yes, so the cancel is sent. The counter frees the frozen
    // margin and the row turns 已撤.
    options->btnOptionDropClick();
    EXPECT_TRUE(questions.last().startsWith(QStringLiteral("确认撤销申请,流水号:"))) << questions.last().toStdString();
    ASSERT_TRUE(WaitFor([&] { return flows.cellByName(rowOf(flows, "ContractCode", call), QStringLiteral("EntrustStatue")) == QStringLiteral("已撤"); }, 10000))
        << main->pnlEntrustHint->text().toStdString();
    const auto applications = sim->engine().execApplications(kAccount);
    ASSERT_EQ(applications.size(), 1);
    EXPECT_FALSE(applications[0].working());
    EXPECT_DOUBLE_EQ(sim->engine().funds(kAccount).frozenMargin, 0);

    // A finished application is refused by the terminal, with its status in the text.
    const int asked = questions.size();
    page->AdvGridOption_ExcuFlows->selectRow(rowOf(flows, "ContractCode", call));
    options->btnOptionDropClick();
    EXPECT_EQ(warnings.last(), QStringLiteral("委托状态为已撤时不可撤单！"));
    EXPECT_EQ(questions.size(), asked);
}

TEST_F(OptionWindows, StyleChoiceColoursThePositionsByMoneynessUntilStripedAgain) {
    const QString call = firstOf(QStringLiteral("m"), counter::InstrumentKind::Option);
    ASSERT_NO_FATAL_FAILURE(hold(call, counter::dir::Buy, 2));
    options::ui::TExercisePage* page = options->Page();
    main->pcTrade->setCurrentWidget(page);
    grid::TGridView* view = page->AdvGridOption;
    grid::TGridModel& holds = *view->gridModel();
    ASSERT_TRUE(WaitFor([&] { return rowOf(holds, "ContractCode", call) >= 0; }, 10000));
    const int row = rowOf(holds, "ContractCode", call);
    // An index of 0, 1 or 2 into the out-of, at- and in-the-money colours, in the order of the
    // colours array below and of pnlColor.
    const int moneyness = TBusinessToolKit::MoneynessIndex(holds.cellByName(row, QStringLiteral("actual_flag")));
    // The background of the row's first cell; invalid where no colour is set.
    const auto background = [&] { return holds.data(holds.index(row, 0), grid::TGridModel::BackgroundColorRole); };
    const QColor plainHighlight = view->palette().color(QPalette::Highlight);
    // Finds a widget's context-menu action by object name; null when absent.
    const auto menuItem = [](QWidget* w, const char* name) {
        for (QAction* a : w->actions())
            if (a->objectName() == QLatin1String(name)) return a;
        return static_cast<QAction*>(nullptr);
    };
    QAction* style = menuItem(view, "mniOptColorSet");
    ASSERT_NE(style, nullptr);
    // The colours are saved under the user's folder and reloaded from it to see what the dialog
    // stored.
    const QString& dir = main->Session.UserDir;

    const struct {
        const char* what;
        int button;  // 0 "确定", 1 "默认值", 2 "取消"
        bool striped;
    } steps[] = {{"colours", 0, false}, {"a colour picked but cancelled", 2, false}, {"striped again", 1, true}};
    // Raised by one per step, so each step's pick differs. The picker builds the colour from
    // picked's low, middle and high bytes as red, green and blue, and the stored value is compared
    // with picked itself.
    unsigned picked = 0x030201;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // The sum of the three stored colours before the step, to show that a step which doesn't
        // store a pick keeps them.
        const unsigned before = unsigned(orders::LoadOptionColors(dir).OutOfMoney + orders::LoadOptionColors(dir).AtTheMoney +
                                         orders::LoadOptionColors(dir).InTheMoney);
        ++picked;
        options->OnColorDialog = [&](options::ui::TfrmOptColorSet& d) {
            d.PickColor = [&](const QColor&) { return std::optional<QColor>(QColor(int(picked & 0xFF), int(picked >> 8 & 0xFF), int(picked >> 16 & 0xFF))); };
            // Clicking the panel for the row's moneyness opens the picker, which returns the
            // colour built from picked.
            d.pnlColor[std::size_t(moneyness)]->click();
            QPushButton* buttons[] = {d.btnOK, d.btnDefault, d.btnCancel};
            buttons[step.button]->click();
        };
        style->trigger();
        const orders::OptionColors file = orders::LoadOptionColors(dir);
        EXPECT_EQ(file.iDefault, step.striped);
        const int colours[] = {file.OutOfMoney, file.AtTheMoney, file.InTheMoney};
        // Only OK stores the picked colour. Cancel and default leave the saved colours as they
        // were; default only turns the striped look back on.
        if (step.button == 0) EXPECT_EQ(unsigned(colours[moneyness]), picked);
        else EXPECT_EQ(unsigned(file.OutOfMoney + file.AtTheMoney + file.InTheMoney), before) << "colours kept";
        // The row takes its moneyness colour, the current row red; striped rows start plain.
        if (step.striped) {
            // Striped rows: only odd rows get a background, and the highlight stays the view's
            // own.
            EXPECT_EQ(background().isValid(), row % 2 == 1);
            EXPECT_EQ(view->palette().color(QPalette::Highlight), plainHighlight);
        } else {
            // Colour look: the row's background is its moneyness colour and the current row's
            // highlight turns red.
            EXPECT_EQ(background().toUInt(), unsigned(colours[moneyness]));
            EXPECT_EQ(view->palette().color(QPalette::Highlight), QColor(Qt::red));
        }
    }

    // "期权申请" of the menu is the page's application; "申请修改" is refused outside the financial exchange.
    view->selectRow(row);
    int dialogs = 0;
    options->OnApplicationDialog = [&](options::ui::TfrmDoApp& d) {
        ++dialogs;
        d.edtAmount->setText(QStringLiteral("1"));
        d.btnExec->click();
    };
    menuItem(view, "mniNApplyOption")->trigger();
    EXPECT_EQ(dialogs, 1);
    grid::TGridModel& flows = *page->AdvGridOption_ExcuFlows->gridModel();
    ASSERT_TRUE(WaitFor([&] { return rowOf(flows, "ContractCode", call) >= 0; }, 10000));
    page->AdvGridOption_ExcuFlows->selectRow(rowOf(flows, "ContractCode", call));
    // The flow row is on F2, where modifying an application is refused with a warning.
    menuItem(page->AdvGridOption_ExcuFlows, "mniModiApp")->trigger();
    EXPECT_EQ(warnings.last(), QStringLiteral("市场不支持申请修改功能!"));
    ASSERT_NE(menuItem(page->AdvGridOption_ExcuFlows, "mniOptionDrop"), nullptr);
}

TEST_F(OptionWindows, TheExercisePageIsTheFourteenthOnceThePlugInPagesAreThere) {
    QTabWidget* tabs = main->pcTrade;
    // Index of the parked-orders tab; the option and combination pages come right after it.
    const int parked = [&] {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QStringLiteral("预埋挂单")) return i;
        return -1;
    }();
    ASSERT_GE(parked, 0);
    EXPECT_EQ(tabs->indexOf(options->Page()), parked + 1);
    EXPECT_EQ(tabs->indexOf(combinations->Page()), parked + 2);
    ASSERT_NE(wiring->Plugins(), nullptr);
    // The four plugin panels must exist for the fixed indexes 13 and 14 to hold.
    for (plugin::Panel panel : {plugin::Panel::Condition, plugin::Panel::ServerCon, plugin::Panel::LoseGet, plugin::Panel::BatchOrder})
        ASSERT_NE(wiring->Plugins()->PanelFor(panel), nullptr);
    EXPECT_EQ(tabs->indexOf(options->Page()), 13);
    EXPECT_EQ(tabs->indexOf(combinations->Page()), 14);
    EXPECT_EQ(tabs->tabText(13), QStringLiteral("期权执行"));
}

TEST_F(OptionWindows, QuoteRequestGetsItsNumberAndAQuote) {
    const QString call = firstOf(QStringLiteral("SR"), counter::InstrumentKind::Option);
    // The contract pages may still be on their way to the store on a slow machine.
    ASSERT_TRUE(WaitFor([&] { return store.GetFutuContract(toGbk(call)).has_value(); }, 10000));
    // The request is logged at once. The counter's answer later adds its number, the first one
    // here, so the text ends with 委托号1.
    options->AskQuote(call);
    EXPECT_TRUE(main->pnlReturnMsg->text().startsWith(QStringLiteral("询价信息->"))) << main->pnlReturnMsg->text().toStdString();
    ASSERT_TRUE(WaitFor([&] { return main->pnlReturnMsg->text().contains(QStringLiteral("委托号")); }, 10000));
    EXPECT_TRUE(main->pnlReturnMsg->text().endsWith(QStringLiteral("委托号1"))) << main->pnlReturnMsg->text().toStdString();
    // The counter's quote answering the request; the terminal's market data must show both sides
    // of it.
    const counter::Quote answered = *sim->engine().quote(call);
    ASSERT_TRUE(WaitFor([&] {
        const auto q = store.GetMarketDataInfo(toGbk(call), false);
        return q && q->BidVolume1 > 0 && q->AskVolume1 > 0;
    }, 10000));
    const auto q = store.GetMarketDataInfo(toGbk(call), false);
    EXPECT_DOUBLE_EQ(q->BidPrice1, answered.bid[0]);
    EXPECT_DOUBLE_EQ(q->AskPrice1, answered.ask[0]);
    // An unknown code goes nowhere.
    options->AskQuote(QStringLiteral("zz9999"));
    EXPECT_EQ(main->pnlReturnMsg->text(), QStringLiteral("合约参数获取失败！"));
}

TEST_F(OptionWindows, AHedgeSettingIsListedAfterItsPush) {
    options->mniOptOffsetSetClick();
    options::ui::TfrmOptOffsetSet* window = options->HedgeWindow();
    ASSERT_NE(window, nullptr);
    // Zhengzhou: refused by the terminal.
    window->cbb1->setCurrentIndex(0);
    ASSERT_GT(window->AdvGrid_SetOpt->rowCount(), 0);
    // A double click opens the set dialog; for Zhengzhou the terminal warns instead.
    window->SetOptDblClick(0);
    EXPECT_TRUE(warnings.contains(QStringLiteral("该交易所暂不支持终端发起对冲设置！")));
    // Shanghai: a hedge before exercise of three lots on one contract.
    window->cbb1->setCurrentIndex(2);
    ASSERT_GT(window->AdvGrid_SetOpt->rowCount(), 0);
    // The first contract's code, used to find its row among the results.
    const QString code = window->AdvGrid_SetOpt->item(0, 0)->text();
    // The dialog is answered while open: type 0, 3 lots, set.
    window->OnSetDialog = [](options::ui::TfrmSetOptCode& d) {
        d.cbbType->setCurrentIndex(0);
        d.edtAmount->setText(QStringLiteral("3"));
        d.btnSet->click();
    };
    window->SetOptDblClick(0);
    // The results grid fills from the counter's push, not from the send.
    grid::TGridModel& results = wiring->Grids().Set()->OptSetResults();
    ASSERT_TRUE(WaitFor([&] { return rowOf(results, "futu_code", code) >= 0; }, 10000));
    const int r = rowOf(results, "futu_code", code);
    EXPECT_EQ(results.cellByName(r, QStringLiteral("offset_amount")), QStringLiteral("3"));
    EXPECT_EQ(results.cellByName(r, QStringLiteral("offset_type")), QStringLiteral("行权前期权对冲"));
    // Once the push is matched to it, the window's row shows the hedge flag in column 2 and the
    // amount in column 3.
    ASSERT_TRUE(WaitFor([&] { return window->AdvGrid_SetOpt->item(0, 2)->text() == QStringLiteral("是"); }, 10000));
    EXPECT_EQ(window->AdvGrid_SetOpt->item(0, 3)->text(), QStringLiteral("3"));
    EXPECT_EQ(sim->engine().hedgeSettings(kAccount).size(), 1);
    screenshot(window, "hedge-window.png");
    // Its cancel, after the question, empties the list again.
    window->ResultsDblClick(r);
    ASSERT_TRUE(WaitFor([&] { return rowOf(results, "futu_code", code) < 0; }, 10000));
    EXPECT_TRUE(sim->engine().hedgeSettings(kAccount).isEmpty());
    window->close();
}

// Dalian's product row "!" takes settings for a whole product or a series;
// the futures page sets a Dalian future; "完成设置合约" keeps the rows with a
// setting. Each shows once the counter's push brought it.
TEST_F(OptionWindows, HedgeSettingsByProductSeriesAndFutureShowInTheirRows) {
    options->mniOptOffsetSetClick();
    options::ui::TfrmOptOffsetSet* window = options->HedgeWindow();
    ASSERT_NE(window, nullptr);
    // 大连, chosen again until the store holds its option contracts (the
    // contract pages may still be coming in on a slow machine).
    ASSERT_TRUE(WaitFor([&] {
        // Choosing another exchange and then Dalian again makes the window refill its boxes from
        // the store.
        window->cbb1->setCurrentIndex(0);
        window->cbb1->setCurrentIndex(1);
        return window->cbb2->count() > 0 && window->cbbopt->count() > 0;
    }, 10000));
    const QString product = window->cbb2->currentText();
    const QString series = window->cbbopt->currentText();
    // Row 0 is the product row "!"; row 1 is the first contract of the selected series.
    ASSERT_GT(window->AdvGrid_SetOpt->rowCount(), 1);
    EXPECT_EQ(window->AdvGrid_SetOpt->item(0, 0)->text(), QStringLiteral("!"));
    EXPECT_EQ(window->AdvGrid_SetOpt->item(1, 0)->text().left(series.size()), series);
    EXPECT_TRUE(window->AdvGrid_SetOpt->isColumnHidden(6));
    EXPECT_FALSE(window->AdvGrid_SetOpt->isColumnHidden(8));

    // The product: a futures hedge after exercise for all of it.
    window->OnSetDialog = [&](options::ui::TfrmSetOptCode& d) {
        EXPECT_FALSE(d.edtCode->isEnabled());
        EXPECT_FALSE(d.edtAmount->isEnabled());
        // Type 1 fixes the granularity to 品种 and the product to the window's.
        d.cbbType->setCurrentIndex(1);
        EXPECT_EQ(d.cbbGranularity->currentText(), QStringLiteral("品种"));
        EXPECT_FALSE(d.cbbGranularity->isEnabled());
        EXPECT_EQ(d.cbbProduct->currentText(), product);
        d.btnSet->click();
    };
    window->SetOptDblClick(0);
    // The product row shows this type-1 setting in column 4 with the √ mark.
    ASSERT_TRUE(WaitFor([&] { return window->AdvGrid_SetOpt->item(0, 4)->text() == QStringLiteral("是 √"); }, 10000))
        << window->AdvGrid_SetOpt->item(0, 4)->text().toStdString();
    // The series: a hedge before exercise for every option of it.
    window->OnSetDialog = [&](options::ui::TfrmSetOptCode& d) {
        // Pressing set without a granularity is refused and the dialog stays. Choosing 系列 then
        // preselects the window's series.
        d.cbbType->setCurrentIndex(0);
        EXPECT_TRUE(d.cbbGranularity->isEnabled());
        d.btnSet->click();
        EXPECT_EQ(d.result(), 0) << "no granularity yet";
        d.cbbGranularity->setCurrentIndex(1);  // 系列
        EXPECT_EQ(d.cbbSeries->currentText(), series);
        d.btnSet->click();
    };
    window->SetOptDblClick(0);
    EXPECT_TRUE(warnings.contains(QStringLiteral("请选择对冲粒度！")));
    // The series setting shows in the product row's column 2.
    ASSERT_TRUE(WaitFor([&] { return window->AdvGrid_SetOpt->item(0, 2)->text() == QStringLiteral("是 √"); }, 10000));
    const auto settings = sim->engine().hedgeSettings(kAccount);
    ASSERT_EQ(settings.size(), 2);
    EXPECT_EQ(settings[0].code, QStringLiteral("!"));
    EXPECT_EQ(settings[0].type, '1');
    EXPECT_EQ(settings[0].product, product);
    EXPECT_EQ(settings[1].type, '0');
    EXPECT_EQ(settings[1].series, series);
    // Only the rows with a setting: the product row.
    window->chkhadSet->setChecked(true);
    EXPECT_EQ(window->AdvGrid_SetOpt->rowCount(), 1);
    screenshot(window, "hedge-window-product-row.png");

    // The futures page: one Dalian future hedged with two lots.
    // Shown again until the store holds the futures contracts (they may
    // still be coming in on a slow machine; showing the page refills them).
    ASSERT_TRUE(WaitFor([&] {
        // Switching away and back refills the futures page.
        window->pages->setCurrentIndex(0);
        window->pages->setCurrentIndex(1);
        return window->cbb5->count() > 0;
    }, 10000));
    ASSERT_GT(window->AdvGrid_SetFH->rowCount(), 1);
    EXPECT_EQ(window->AdvGrid_SetFH->item(0, 0)->text(), QStringLiteral("!"));
    const QString future = window->AdvGrid_SetFH->item(1, 0)->text();
    // A contract row: the product is fixed and the code taken from the row. It is set with
    // granularity 合约 and 2 lots.
    window->OnSetFutDialog = [&](options::ui::TfrmSetOptfutCode& d) {
        EXPECT_FALSE(d.cbbProduct->isEnabled());
        EXPECT_EQ(d.edtCode->text(), future);
        d.cbbGranularity->setCurrentIndex(2);  // 合约
        d.edtAmount->setText(QStringLiteral("2"));
        d.btnSet->click();
    };
    window->SetFHDblClick(1);
    ASSERT_TRUE(WaitFor([&] { return window->AdvGrid_SetFH->item(1, 2)->text() == QStringLiteral("是"); }, 10000));
    EXPECT_EQ(window->AdvGrid_SetFH->item(1, 3)->text(), QStringLiteral("2"));
    const auto all = sim->engine().hedgeSettings(kAccount);
    // The futures hedge is the third setting, type 7, with the row's code and 2 lots.
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[2].type, '7');
    EXPECT_EQ(all[2].code, future);
    EXPECT_EQ(all[2].amount, 2);
    // Only the hedged future remains.
    window->chkhadSet2->setChecked(true);
    ASSERT_EQ(window->AdvGrid_SetFH->rowCount(), 1);
    EXPECT_EQ(window->AdvGrid_SetFH->item(0, 0)->text(), future);
    screenshot(window, "hedge-window-futures.png");
    window->close();
}

TEST_F(OptionWindows, CombiningAnF2PairLowersTheMarginUntilItIsSplit) {
    // The first and second m futures; the skip argument picks the second.
    const QString m1 = firstOf(QStringLiteral("m"), counter::InstrumentKind::Future, 0);
    const QString m2 = firstOf(QStringLiteral("m"), counter::InstrumentKind::Future, 1);
    ASSERT_NO_FATAL_FAILURE(hold(m1, counter::dir::Buy, 5));
    ASSERT_NO_FATAL_FAILURE(hold(m2, counter::dir::Sell, 3));
    // The counter's margin with the legs still separate; the terminal must show it before
    // combining.
    const double full = sim->engine().funds(kAccount).margin;
    ASSERT_TRUE(WaitFor([&] { return std::abs(store.Fund().HoldBail - full) < 0.005; }, 10000)) << store.Fund().HoldBail << " " << full;

    grid::TGridView* holds = wiring->Grids().ViewOf(QStringLiteral("AdvGridQueryHold"));
    ASSERT_NE(holds, nullptr);
    ASSERT_TRUE(WaitFor([&] { return rowOf(*holds->gridModel(), "ContractCode", m1) >= 0; }, 10000));
    holds->selectRow(rowOf(*holds->gridModel(), "ContractCode", m1));
    // Candidate entries start with the other leg's code and "|", and 3 lots can be combined. 4 is
    // refused with a warning and the window stays open for the retry with 3.
    combinations->OnCombWindow = [&](orders::ui::TfrmComb& w) {
        ASSERT_GE(w.cbbCode2->count(), 1);
        w.cbbCode2Change(0);
        EXPECT_TRUE(w.cbbCode2->currentText().startsWith(m2 + QStringLiteral("|"))) << w.cbbCode2->currentText().toStdString();
        EXPECT_EQ(w.lbl5->text(), QStringLiteral("<=3"));
        w.edtAmount->setText(QStringLiteral("3"));
        w.show();
        screenshot(&w, "combination-window.png");
        w.edtAmount->setText(QStringLiteral("4"));
        w.btnOK->click();
        EXPECT_EQ(w.result(), 0);
        w.edtAmount->setText(QStringLiteral("3"));
        w.btnOK->click();
    };
    combinations->btnComb()->click();
    EXPECT_TRUE(warnings.contains(QStringLiteral("委托数量非法！")));
    // The margin falls once the combination is booked, and the terminal's HoldBail follows the
    // counter's discounted margin.
    ASSERT_TRUE(WaitFor([&] { return store.Fund().HoldBail < full - 1; }, 10000));
    const double discounted = sim->engine().funds(kAccount).margin;
    EXPECT_LT(discounted, full);
    EXPECT_NEAR(store.Fund().HoldBail, discounted, 0.005);
    EXPECT_TRUE(main->pnlEntrustHint->text().contains(QStringLiteral("组合指令已发出！委托号："))) << main->pnlEntrustHint->text().toStdString();

    // Split again from the combination page.
    grid::TGridView* combHold = combinations->AdvGridCombHold();
    ASSERT_TRUE(WaitFor([&] { return rowOf(*combHold->gridModel(), "Code1", m1) >= 0; }, 10000));
    combHold->selectRow(rowOf(*combHold->gridModel(), "Code1", m1));
    main->pcTrade->setCurrentWidget(combinations->Page());
    screenshot(main.get(), "combination-page.png");
    // Splitting all 3 lots brings the margin back to the separate figure and leaves no
    // combination.
    combinations->OnSplitWindow = [](orders::ui::Tfrmsplit& w) {
        EXPECT_EQ(w.lbl3->text(), QStringLiteral("<=3"));
        w.edtAmount->setText(QStringLiteral("3"));
        w.btnOK->click();
    };
    combinations->btnsplitClick();
    ASSERT_TRUE(WaitFor([&] { return std::abs(store.Fund().HoldBail - full) < 0.005; }, 10000)) << store.Fund().HoldBail;
    EXPECT_TRUE(sim->engine().combinations(kAccount).isEmpty());

    // A Shanghai position is not combined.
    const QString cu = firstOf(QStringLiteral("cu"), counter::InstrumentKind::Future, 0);
    ASSERT_NO_FATAL_FAILURE(hold(cu, counter::dir::Buy, 1));
    ASSERT_TRUE(WaitFor([&] { return rowOf(*holds->gridModel(), "ContractCode", cu) >= 0; }, 10000));
    holds->selectRow(rowOf(*holds->gridModel(), "ContractCode", cu));
    // Fails the test if a window opens at all for the Shanghai position.
    combinations->OnCombWindow = [](orders::ui::TfrmComb&) { ADD_FAILURE() << "no window for Shanghai"; };
    combinations->btnComb()->click();
    EXPECT_EQ(warnings.last(), QStringLiteral("只有大连、中金、广州合约支持组合/拆分！"));
}

// While the combination positions are shown on the position page, a fill of
// a combination order (its trade push names the combination) asks for the
// position details again: the bound lots' prices and margin follow the counter.
TEST_F(OptionWindows, AFillOfACombinationOrderRefreshesTheCombinationPositions) {
    QString m1, m2, comboCode;
    // Up to 60 s, since the contract list reaches the store in pages.
    ASSERT_TRUE(WaitFor([&] { return knownF2Pair(m1, m2, comboCode); }, 60000));
    ASSERT_NO_FATAL_FAILURE(hold(m1, counter::dir::Buy, 3));
    ASSERT_NO_FATAL_FAILURE(hold(m2, counter::dir::Sell, 3));
    ASSERT_NO_FATAL_FAILURE(combineThree(m1));

    app::TradePages* pages = wiring->Grids().Pages();
    main->pcTrade->setCurrentIndex(app::kPageHolds);
    // The combination box on the position page shows only once the combination contracts are
    // known.
    ASSERT_TRUE(WaitFor([&] { return !pages->chkShowArbitCode->isHidden(); }, 10000));
    pages->chkShowArbitCode->click();
    grid::TGridModel& arbits = *wiring->Grids().ViewOf(QStringLiteral("AdvGridQueryArbitHold"))->gridModel();
    const auto cell = [&](const char* name) { return arbits.cellByName(rowOf(arbits, "ContractCode", comboCode), QLatin1String(name)); };
    // The view equals the counter's books: the legs' hold prices and the margin after the preference.
    const auto matchesCounter = [&] {
        counter::Position p1, p2;
        for (const counter::Position& p : sim->engine().positions(kAccount)) {
            if (p.code == m1) p1 = p;
            if (p.code == m2) p2 = p;
        }
        const counter::CombinationHold held = sim->engine().combinations(kAccount).value(0);
        return rowOf(arbits, "ContractCode", comboCode) >= 0 &&
               cell("AvgPrice") == QString::number(p1.holdPrice() - p2.holdPrice(), 'f', 2) &&
               cell("BailFee") == TToolKit::FormatMoney(held.marginAfter);
    };
    // Used only in failure messages: the counter's figures in the same format as the cells.
    const auto counterFigures = [&] {
        counter::Position p1, p2;
        for (const counter::Position& p : sim->engine().positions(kAccount)) {
            if (p.code == m1) p1 = p;
            if (p.code == m2) p2 = p;
        }
        return QString::number(p1.holdPrice() - p2.holdPrice(), 'f', 2).toStdString() + " " +
               TToolKit::FormatMoney(sim->engine().combinations(kAccount).value(0).marginAfter).toStdString();
    };
    ASSERT_TRUE(WaitFor(matchesCounter, 10000))
        << cell("AvgPrice").toStdString() << " " << cell("BailFee").toStdString() << " counter " << counterFigures();
    const QString before = cell("AvgPrice");

    // Two more lots of the pair bought as a combination order, at legs that moved apart.
    const counter::Instrument i1 = sim->engine().instrument(m1), i2 = sim->engine().instrument(m2);
    counter::Quote q1 = pravex::test::bookAtSettlement(i1), q2 = pravex::test::bookAtSettlement(i2);
    // All five levels move, m1 up 5 ticks and m2 down 3. The new lots fill at a wider spread than
    // the first three, so the legs' average hold prices change.
    for (int k = 0; k < 5; ++k) {
        q1.bid[k] += 5 * i1.tick;
        q1.ask[k] += 5 * i1.tick;
        q2.bid[k] -= 3 * i2.tick;
        q2.ask[k] -= 3 * i2.tick;
    }
    sim->setQuote(q1);
    sim->setQuote(q2);
    counter::CombinationOrderRequest r;
    r.code = comboCode;
    r.direction = counter::dir::Buy;
    r.volume = 2;
    // The pair's price is the first leg's ask minus the second's bid, which fills at once against
    // the moved books.
    r.price = q1.ask[0] - q2.bid[0];
    const counter::Outcome out = sim->engine().insertCombinationOrder(kAccount, r);
    ASSERT_EQ(out.error, 0) << out.text.toStdString();
    ASSERT_EQ(sim->engine().order(out.orderNo)->traded, 2);
    // Publishing the fill's events is what tells the terminal. The wait needs AvgPrice to change
    // and the view to match the counter again.
    sim->trading().publish(out.events);
    ASSERT_TRUE(WaitFor([&] { return cell("AvgPrice") != before && matchesCounter(); }, 10000))
        << cell("AvgPrice").toStdString() << " " << cell("BailFee").toStdString() << " was " << before.toStdString()
        << " counter " << counterFigures();
    EXPECT_EQ(cell("TotalHold"), QStringLiteral("3")) << "the new lots are not registered";
}

// The position page's combination and emergency views, with the probe
// standing in for generic order entry.
class CombinationViews : public OptionWindows {
protected:
    // Runs before login. The probe library is copied into a plugins folder as c_commtrade.so and
    // the wiring pointed at that folder, so the session starts with the probe as generic order
    // entry.
    void beforeLogin() override {
        const QString folder = home.file(QStringLiteral("plugins"));
        // A file is written first so the plugins folder exists before the copy.
        home.write(QStringLiteral("plugins/.keep"), {});
        commPath = folder + QStringLiteral("/c_commtrade.so");
        ASSERT_TRUE(QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"), commPath));
        wiring->PluginFolder = folder;
    }
    // The last price of `code` moved by `ticks` at the counter, and pushed.
    void moveLast(const QString& code, int ticks) {
        const counter::Instrument& i = *sim->engine().instruments().find(code);
        counter::Quote q = pravex::test::bookAtSettlement(i);
        q.last = i.preSettle + ticks * i.tick;
        q.volume = 10;
        sim->setQuote(q);
    }

    QString commPath;
};

TEST_F(CombinationViews, ACombinedPairShowsWithTheCountersFiguresClosesThroughOrderEntryAndGoesWhenSplit) {
    QString m1, m2, comboCode;
    ASSERT_TRUE(WaitFor([&] { return knownF2Pair(m1, m2, comboCode); }, 60000));
    ASSERT_NO_FATAL_FAILURE(hold(m1, counter::dir::Buy, 5));
    ASSERT_NO_FATAL_FAILURE(hold(m2, counter::dir::Sell, 3));
    // The legs are subscribed so their last prices reach the terminal for the floating profit.
    for (const QString& code : {m1, m2}) wiring->Sessions().Md().ReqMySubMarketData(code);

    // Three lots combined from the position page.
    grid::TGridView* holds = wiring->Grids().ViewOf(QStringLiteral("AdvGridQueryHold"));
    ASSERT_NO_FATAL_FAILURE(combineThree(m1));

    // "组合持仓": the combination positions in place of the positions, the position tools away.
    app::TradePages* pages = wiring->Grids().Pages();
    ASSERT_NE(pages, nullptr);
    // Checking 组合持仓 puts the combination grid in place of the position grid and disables the other
    // view switches.
    main->pcTrade->setCurrentIndex(app::kPageHolds);
    ASSERT_TRUE(WaitFor([&] { return !pages->chkShowArbitCode->isHidden(); }, 10000)) << "offered once the combination contracts are known";
    pages->chkShowArbitCode->click();
    grid::TGridView* arbitView = wiring->Grids().ViewOf(QStringLiteral("AdvGridQueryArbitHold"));
    grid::TGridView* emergencyView = wiring->Grids().ViewOf(QStringLiteral("AdvGridEmergencyHold"));
    ASSERT_NE(arbitView, nullptr);
    ASSERT_NE(emergencyView, nullptr);
    EXPECT_FALSE(arbitView->isHidden());
    EXPECT_TRUE(holds->isHidden());
    EXPECT_TRUE(emergencyView->isHidden());
    EXPECT_TRUE(pages->pnlHoldTool->isHidden());
    EXPECT_FALSE(pages->chkShowEmgHold->isEnabled());
    EXPECT_FALSE(pages->chkShowTotalHolds->isEnabled());
    EXPECT_FALSE(main->chkQryHoldByAction->isEnabled());
    EXPECT_FALSE(pages->chkShowArbitHoldBalance->isHidden());

    grid::TGridModel& arbits = *arbitView->gridModel();
    // Read once; both margins, before and after the preference, are compared with it below.
    const counter::CombinationHold held = sim->engine().combinations(kAccount).value(0);
    const auto cell = [&](const char* name) { return arbits.cellByName(rowOf(arbits, "ContractCode", comboCode), QLatin1String(name)); };
    ASSERT_TRUE(WaitFor([&] {
        return rowOf(arbits, "ContractCode", comboCode) >= 0 && cell("BailFee") == TToolKit::FormatMoney(held.marginAfter);
    }, 10000)) << cell("BailFee").toStdString() << " " << held.marginAfter;
    EXPECT_EQ(arbits.rowCount(), 1);
    EXPECT_EQ(cell("TotalHold"), QString::number(held.rec.volume));
    EXPECT_EQ(cell("EntrustBS"), QStringLiteral("买入"));
    EXPECT_EQ(cell("HedgeType"), QStringLiteral("投机"));
    counter::Position p1, p2;
    for (const counter::Position& p : sim->engine().positions(kAccount)) {
        if (p.code == m1) p1 = p;
        if (p.code == m2) p2 = p;
    }
    // The average price is the difference of the legs' hold prices, to 2 decimals.
    EXPECT_EQ(cell("AvgPrice"), QString::number(p1.holdPrice() - p2.holdPrice(), 'f', 2));

    // The margin before the preference on request, and back.
    pages->chkShowArbitHoldBalance->click();
    EXPECT_EQ(cell("BailFee"), TToolKit::FormatMoney(held.marginBefore));
    EXPECT_GT(held.marginBefore, held.marginAfter);
    pages->chkShowArbitHoldBalance->click();
    EXPECT_EQ(cell("BailFee"), TToolKit::FormatMoney(held.marginAfter));

    // The market moves: the floating profit is the counter's for the three bound lots of each leg.
    moveLast(m1, 4);
    moveLast(m2, -2);
    const counter::Instrument i1 = sim->engine().instrument(m1), i2 = sim->engine().instrument(m2);
    const double last1 = sim->engine().quote(m1)->last, last2 = sim->engine().quote(m2)->last;
    // With m1 up 4 ticks and m2 down 2, both legs gain: the long leg by last minus hold, the short
    // leg by hold minus last, each for the 3 bound lots times its multiplier.
    const double profit = (last1 - p1.holdPrice()) * 3 * i1.multiplier + (p2.holdPrice() - last2) * 3 * i2.multiplier;
    ASSERT_TRUE(WaitFor([&] { return cell("HoldProfit_F") == QString::number(profit, 'f', 2); }, 10000))
        << cell("HoldProfit_F").toStdString() << " " << profit << " terminal lasts "
        << store.GetMarketDataInfo(toGbk(m1), false).value_or(CQuoteField{}).LastPrice << " "
        << store.GetMarketDataInfo(toGbk(m2), false).value_or(CQuoteField{}).LastPrice << " counter " << last1 << " " << last2
        << " holds " << p1.holdPrice() << " " << p2.holdPrice();
    screenshot(main.get(), "combination-positions.png");

    // A double click closes it in generic order entry, opened for it.
    ASSERT_FALSE(main->btnCommEntrust->isChecked());
    // The double click checks the generic order entry button and sends one message 3005 to the
    // plugin. Its text joins the two legs with & and ends with the spread of the last prices.
    emit arbitView->doubleClicked(arbits.index(rowOf(arbits, "ContractCode", comboCode), 0));
    EXPECT_TRUE(main->btnCommEntrust->isChecked());
    pravex::test::Probe comm(commPath);
    ASSERT_TRUE(comm.mapped());
    const auto sent = comm.messages(3005);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(QString::fromLocal8Bit(sent[0].data),
              m1 + QStringLiteral("&") + m2 + QStringLiteral(";2;0;3;") + QString::number(last1 - last2));

    // Split again: both combination views empty out.
    main->pcTrade->setCurrentWidget(combinations->Page());
    grid::TGridView* combHold = combinations->AdvGridCombHold();
    ASSERT_TRUE(WaitFor([&] { return rowOf(*combHold->gridModel(), "Code1", m1) >= 0; }, 10000));
    combHold->selectRow(rowOf(*combHold->gridModel(), "Code1", m1));
    combinations->OnSplitWindow = [](orders::ui::Tfrmsplit& w) {
        w.edtAmount->setText(QStringLiteral("3"));
        w.btnOK->click();
    };
    combinations->btnsplitClick();
    ASSERT_TRUE(WaitFor([&] { return sim->engine().combinations(kAccount).isEmpty(); }, 10000));
    ASSERT_TRUE(WaitFor([&] { return arbits.rowCount() == 0 && combHold->gridModel()->rowCount() == 0; }, 10000))
        << arbits.rowCount() << " " << combHold->gridModel()->rowCount();

    // "应急持仓": the counter's positions as its emergency system holds them.
    main->pcTrade->setCurrentIndex(app::kPageHolds);
    // 组合持仓 is unchecked first, since the emergency switch stays disabled while it is on.
    pages->chkShowArbitCode->click();
    EXPECT_FALSE(holds->isHidden());
    pages->chkShowEmgHold->click();
    EXPECT_FALSE(emergencyView->isHidden());
    EXPECT_TRUE(holds->isHidden());
    EXPECT_FALSE(pages->chkShowArbitCode->isEnabled());
    EXPECT_TRUE(pages->pnlHoldTool->isHidden());
    grid::TGridModel& emergency = *emergencyView->gridModel();
    // Each counter position has an emergency row with its total and its closable lots, today's
    // plus history's.
    for (const counter::Position& p : sim->engine().positions(kAccount)) {
        SCOPED_TRACE(p.code.toStdString());
        ASSERT_TRUE(WaitFor([&] { return rowOf(emergency, "ContractCode", p.code) >= 0; }, 10000));
        const int r = rowOf(emergency, "ContractCode", p.code);
        EXPECT_EQ(emergency.cellByName(r, QStringLiteral("TotalHold")), QString::number(p.total()));
        EXPECT_EQ(emergency.cellByName(r, QStringLiteral("TotalEnable")), QString::number(p.closableToday() + p.closableHistory()));
    }
    // Unchecking restores the position grid, its tools and the other switches.
    pages->chkShowEmgHold->click();
    EXPECT_FALSE(holds->isHidden());
    EXPECT_TRUE(emergencyView->isHidden());
    EXPECT_FALSE(pages->pnlHoldTool->isHidden());
    EXPECT_TRUE(pages->chkShowArbitCode->isEnabled());
    EXPECT_TRUE(main->chkQryHoldByAction->isEnabled());
}

}  // namespace
