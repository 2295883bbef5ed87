// The option holder's and the combination windows in the logged-in main
// window against the simulated counter (a still market): an exercise of two
// of three lots becomes the futures position at the day roll, a quote request
// gets its number and a quote, a hedge setting is listed after its push, and
// an F2 pair combined lowers the margin until it is split again.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "app/ui/CombinationWiring.h"
#include "app/ui/OptionWiring.h"
#include "app/ui/PluginWiring.h"
#include "app/ui/TradeGrids.h"
#include "base/Gbk.h"
#include "counter/SimulatedCounter.h"
#include "data/toolkit/BusinessToolKit.h"
#include "data/toolkit/ToolKit.h"
#include "grid/GridModel.h"
#include "grid/GridSet.h"
#include "grid/ui/GridView.h"
#include "login/LoginFakes.h"
#include "options/exercise/ui/ApplicationDialogs.h"
#include "options/exercise/ui/ExercisePage.h"
#include "options/exercise/ui/HedgeWindows.h"
#include "options/exercise/ui/OptionColorDialog.h"
#include "orders/OptionColors.h"
#include "orders/combination/ui/CombinationDialogs.h"
#include "session/login/EmbeddedSite.h"
#include "support/mainwindow/MainWindowHarness.h"

using namespace pravex;
using namespace pravex::login::test;

namespace {

class OptionWindows : public ::testing::Test, protected pravex::test::MainWindowHarness {
protected:
    void SetUp() override {
        useStillCounter();
        open();
        ASSERT_TRUE(logIn());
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
        options->prompts = prompts;
        combinations->prompts = prompts;
    }
    void TearDown() override { close(); }

    // Under Xvfb with PRAVEX_SCREENSHOTS set to a folder, the window as it is now.
    static void screenshot(QWidget* w, const char* name) {
        const QString dir = qEnvironmentVariable("PRAVEX_SCREENSHOTS");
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
    QString firstOf(const QString& product, counter::InstrumentKind kind, int skip = 0) {
        for (const auto& i : sim->engine().instruments().all())
            if (i.product == product && i.kind == kind && !i.serial && skip-- == 0) return i.code;
        return {};
    }
    // The row of a grid whose column `name` holds `value`; -1 when none.
    static int rowOf(const grid::TGridModel& m, const char* name, const QString& value) {
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.cellByName(r, QLatin1String(name)).trimmed() == value) return r;
        return -1;
    }
    std::optional<data::THoldRecord> terminalHold(const QString& code, char direction) {
        for (const data::THoldRecord& h : store.GetHoldList())
            if (getField(h.ContractCode) == code && h.EntrustBS == direction && h.TotalHold > 0) return h;
        return std::nullopt;
    }

    counter::SimulatedCounter* sim = nullptr;
    app::OptionWiring* options = nullptr;
    app::CombinationWiring* combinations = nullptr;
    Prompts prompts;
    QStringList warnings, questions;
};

TEST_F(OptionWindows, ExerciseTwoOfThreeLotsBecomesTheFuturesPositionAtTheDayRoll) {
    const QString call = firstOf(QStringLiteral("m"), counter::InstrumentKind::Option);
    const counter::Instrument opt = sim->engine().instrument(call);
    ASSERT_NO_FATAL_FAILURE(hold(call, counter::dir::Buy, 3));

    options::ui::TExercisePage* page = options->Page();
    ASSERT_NE(page, nullptr);
    main->pcTrade->setCurrentWidget(page);
    grid::TGridModel& holds = *page->AdvGridOption->gridModel();
    ASSERT_TRUE(WaitFor([&] { return rowOf(holds, "ContractCode", call) >= 0 &&
                                      holds.cellByName(rowOf(holds, "ContractCode", call), QStringLiteral("BSHold")) == QLatin1String("3"); },
                        10000));
    const int row = rowOf(holds, "ContractCode", call);
    EXPECT_EQ(holds.cellByName(row, QStringLiteral("BuyCanExec")), QStringLiteral("3"));
    page->AdvGridOption->selectRow(row);

    // Four lots are refused in the dialog, two are sent after the confirmation.
    int dialogs = 0;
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
    EXPECT_TRUE(questions.last().contains(QStringLiteral("申请手数: 2"))) << questions.last().toStdString();

    // The application shows in the flow with the counter's frozen margin.
    grid::TGridModel& flows = *page->AdvGridOption_ExcuFlows->gridModel();
    ASSERT_TRUE(WaitFor([&] { return rowOf(flows, "ContractCode", call) >= 0; }, 10000));
    const int f = rowOf(flows, "ContractCode", call);
    EXPECT_EQ(flows.cellByName(f, QStringLiteral("Amount")), QStringLiteral("2"));
    EXPECT_EQ(flows.cellByName(f, QStringLiteral("EntrustStatue")), QStringLiteral("已报"));
    const auto applications = sim->engine().execApplications(kAccount);
    ASSERT_EQ(applications.size(), 1);
    EXPECT_EQ(flows.cellByName(f, QStringLiteral("FrozenMargin")), TToolKit::FormatMoney(applications[0].frozenMargin));
    ASSERT_TRUE(WaitFor([&] { return holds.cellByName(rowOf(holds, "ContractCode", call), QStringLiteral("BuyCanExec")) == QLatin1String("1"); }, 10000));
    // The rest of both rows: style, the two lots' exercise profit and fees, the exchange by name, the multiplier.
    counter::ExpiringPosition expiring;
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

    // The day roll: two lots of the underlying long at the counter's margin, one option lot left.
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
    EXPECT_NEAR(h.BailFee, (fut.holdAmountToday + fut.holdAmountHistory) * u.multiplier * u.marginRate, 0.005);
    ASSERT_TRUE(WaitFor([&] { const auto o = terminalHold(call, '1'); return o && o->TotalHold == 1; }, 10000));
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
    const int moneyness = TBusinessToolKit::MoneynessIndex(holds.cellByName(row, QStringLiteral("actual_flag")));
    const auto background = [&] { return holds.data(holds.index(row, 0), grid::TGridModel::BackgroundColorRole); };
    const QColor plainHighlight = view->palette().color(QPalette::Highlight);
    const auto menuItem = [](QWidget* w, const char* name) {
        for (QAction* a : w->actions())
            if (a->objectName() == QLatin1String(name)) return a;
        return static_cast<QAction*>(nullptr);
    };
    QAction* style = menuItem(view, "mniOptColorSet");
    ASSERT_NE(style, nullptr);
    const QString& dir = main->Session.UserDir;

    const struct {
        const char* what;
        int button;  // 0 "确定", 1 "默认值", 2 "取消"
        bool striped;
    } steps[] = {{"colours", 0, false}, {"a colour picked but cancelled", 2, false}, {"striped again", 1, true}};
    unsigned picked = 0x030201;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const unsigned before = unsigned(orders::LoadOptionColors(dir).OutOfMoney + orders::LoadOptionColors(dir).AtTheMoney +
                                         orders::LoadOptionColors(dir).InTheMoney);
        ++picked;
        options->OnColorDialog = [&](options::ui::TfrmOptColorSet& d) {
            d.PickColor = [&](const QColor&) { return std::optional<QColor>(QColor(int(picked & 0xFF), int(picked >> 8 & 0xFF), int(picked >> 16 & 0xFF))); };
            d.pnlColor[std::size_t(moneyness)]->click();
            QPushButton* buttons[] = {d.btnOK, d.btnDefault, d.btnCancel};
            buttons[step.button]->click();
        };
        style->trigger();
        const orders::OptionColors file = orders::LoadOptionColors(dir);
        EXPECT_EQ(file.iDefault, step.striped);
        const int colours[] = {file.OutOfMoney, file.AtTheMoney, file.InTheMoney};
        if (step.button == 0) EXPECT_EQ(unsigned(colours[moneyness]), picked);
        else EXPECT_EQ(unsigned(file.OutOfMoney + file.AtTheMoney + file.InTheMoney), before) << "colours kept";
        // The row takes its moneyness colour, the current row red; striped rows start plain.
        if (step.striped) {
            EXPECT_EQ(background().isValid(), row % 2 == 1);
            EXPECT_EQ(view->palette().color(QPalette::Highlight), plainHighlight);
        } else {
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
    menuItem(page->AdvGridOption_ExcuFlows, "mniModiApp")->trigger();
    EXPECT_EQ(warnings.last(), QStringLiteral("市场不支持申请修改功能!"));
    ASSERT_NE(menuItem(page->AdvGridOption_ExcuFlows, "mniOptionDrop"), nullptr);
}

TEST_F(OptionWindows, TheExercisePageIsTheFourteenthOnceThePlugInPagesAreThere) {
    QTabWidget* tabs = main->pcTrade;
    const int parked = [&] {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QStringLiteral("预埋挂单")) return i;
        return -1;
    }();
    ASSERT_GE(parked, 0);
    EXPECT_EQ(tabs->indexOf(options->Page()), parked + 1);
    EXPECT_EQ(tabs->indexOf(combinations->Page()), parked + 2);
    ASSERT_NE(wiring->Plugins(), nullptr);
    for (plugin::Panel panel : {plugin::Panel::Condition, plugin::Panel::ServerCon, plugin::Panel::LoseGet, plugin::Panel::BatchOrder})
        ASSERT_NE(wiring->Plugins()->PanelFor(panel), nullptr);
    EXPECT_EQ(tabs->indexOf(options->Page()), 13);
    EXPECT_EQ(tabs->indexOf(combinations->Page()), 14);
    EXPECT_EQ(tabs->tabText(13), QStringLiteral("期权执行"));
}

TEST_F(OptionWindows, QuoteRequestGetsItsNumberAndAQuote) {
    const QString call = firstOf(QStringLiteral("SR"), counter::InstrumentKind::Option);
    options->AskQuote(call);
    EXPECT_TRUE(main->pnlReturnMsg->text().startsWith(QStringLiteral("询价信息->"))) << main->pnlReturnMsg->text().toStdString();
    ASSERT_TRUE(WaitFor([&] { return main->pnlReturnMsg->text().contains(QStringLiteral("委托号")); }, 10000));
    EXPECT_TRUE(main->pnlReturnMsg->text().endsWith(QStringLiteral("委托号1"))) << main->pnlReturnMsg->text().toStdString();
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
    window->SetOptDblClick(0);
    EXPECT_TRUE(warnings.contains(QStringLiteral("该交易所暂不支持终端发起对冲设置！")));
    // Shanghai: a hedge before exercise of three lots on one contract.
    window->cbb1->setCurrentIndex(2);
    ASSERT_GT(window->AdvGrid_SetOpt->rowCount(), 0);
    const QString code = window->AdvGrid_SetOpt->item(0, 0)->text();
    window->OnSetDialog = [](options::ui::TfrmSetOptCode& d) {
        d.cbbType->setCurrentIndex(0);
        d.edtAmount->setText(QStringLiteral("3"));
        d.btnSet->click();
    };
    window->SetOptDblClick(0);
    grid::TGridModel& results = wiring->Grids().Set()->OptSetResults();
    ASSERT_TRUE(WaitFor([&] { return rowOf(results, "futu_code", code) >= 0; }, 10000));
    const int r = rowOf(results, "futu_code", code);
    EXPECT_EQ(results.cellByName(r, QStringLiteral("offset_amount")), QStringLiteral("3"));
    EXPECT_EQ(results.cellByName(r, QStringLiteral("offset_type")), QStringLiteral("行权前期权对冲"));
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

TEST_F(OptionWindows, CombiningAnF2PairLowersTheMarginUntilItIsSplit) {
    const QString m1 = firstOf(QStringLiteral("m"), counter::InstrumentKind::Future, 0);
    const QString m2 = firstOf(QStringLiteral("m"), counter::InstrumentKind::Future, 1);
    ASSERT_NO_FATAL_FAILURE(hold(m1, counter::dir::Buy, 5));
    ASSERT_NO_FATAL_FAILURE(hold(m2, counter::dir::Sell, 3));
    const double full = sim->engine().funds(kAccount).margin;
    ASSERT_TRUE(WaitFor([&] { return std::abs(store.Fund().HoldBail - full) < 0.005; }, 10000)) << store.Fund().HoldBail << " " << full;

    grid::TGridView* holds = wiring->Grids().ViewOf(QStringLiteral("AdvGridQueryHold"));
    ASSERT_NE(holds, nullptr);
    ASSERT_TRUE(WaitFor([&] { return rowOf(*holds->gridModel(), "ContractCode", m1) >= 0; }, 10000));
    holds->selectRow(rowOf(*holds->gridModel(), "ContractCode", m1));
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
    combinations->OnCombWindow = [](orders::ui::TfrmComb&) { ADD_FAILURE() << "no window for Shanghai"; };
    combinations->btnComb()->click();
    EXPECT_EQ(warnings.last(), QStringLiteral("只有大连、中金、广州合约支持组合/拆分！"));
}

}  // namespace
