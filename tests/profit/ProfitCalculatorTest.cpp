// The profit bar's calculator: the price fallback, the TAS cost, floating
// profit and option values of long and short positions, profit points, the
// colour rules, the fund answer, the totals a quote push moves, and the fund
// summary text.
#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>

#include "base/Gbk.h"
#include "data/toolkit/BusinessToolKit.h"
#include "data/toolkit/ToolKit.h"
#include "profit/ProfitCalculator.h"
#include "profit/ProfitFigures.h"

using namespace pravex;
using namespace pravex::profit;

namespace {

data::THoldRecord hold(const char* code, char direction, int volume, double avg, int multiplier, double tick,
                       char kind = '1') {
    data::THoldRecord h{};
    setField(h.ContractCode, QString::fromLatin1(code));
    h.EntrustBS = direction;
    h.TotalHold = volume;
    h.AvgPrice = avg;
    h.Multiplier = multiplier;
    h.PriceTick = tick;
    h.ProductKind = kind;
    return h;
}

data::TFundRecord fund(double current, double holdMtm, double margin) {
    data::TFundRecord f{};
    f.MoneyType[0] = '0';
    f.PreBalance = 1000000;
    f.BeginBalance = 1000000;
    f.CurrentBalance = current;
    f.HoldProfit = holdMtm;
    f.HoldProfit_F = holdMtm;
    f.DropProfit = 500;
    f.DropProfit_F = 500;
    f.Fare = 30;
    f.HoldBail = margin;
    f.ExchBail = margin / 2;
    f.MarketEquity = current;
    f.EnableBalance = current - margin;
    return f;
}

}  // namespace

TEST(ProfitCalculator, PriceFallsBackFromLastToSettlementToPreviousSettlement) {
    struct Case {
        double last, settle, preSettle, expected;
    } cases[] = {
        {3500, 3490, 3480, 3500},      // last when there is one
        {0, 3490, 3480, 3490},         // last 0: settlement
        {0.0001, 3490, 3480, 3490},    // 0.0001 counts as no last price
        {0, 0, 3480, 3480},            // both 0: previous settlement
        {0, 0.000009, 3480, 3480},     // a settlement below 0.00001 is none
        {0, 0, 0, 0},                  // nothing to value at
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(QuotePrice(c.last, c.settle, c.preSettle), c.expected) << c.last << " " << c.settle;
}

TEST(ProfitCalculator, PositionValueTable) {
    struct Case {
        const char* what;
        PositionInput in;
        double price;
        bool pointsByTick;
        double floating, optionValue;
        bool hasPoints;
        double points;
    } cases[] = {
        {"long", {2, 3500, 0, 0, 10, 1, false, false}, 3510, true, 200, 0, true, 10},
        {"short", {2, 3500, 0, 0, 10, 1, true, false}, 3510, true, -200, 0, true, -10},
        {"points in price", {2, 3500, 0, 0, 10, 2, false, false}, 3510, false, 200, 0, true, 10},
        {"points in ticks of 2", {2, 3500, 0, 0, 10, 2, false, false}, 3510, true, 200, 0, true, 5},
        {"no tick: no points", {2, 3500, 0, 0, 10, 0, false, false}, 3510, true, 200, 0, false, 0},
        // 4 lots at 3500 of which 1 TAS at 3490: the other 3 cost (14000 − 3490) / 3.
        {"partial TAS", {4, 3500, 1, 3490, 10, 1, false, false}, 3510,
         true, (3510 - (4 * 3500.0 - 3490) / 3) * 3 * 10, 0, true, (3510 - (4 * 3500.0 - 3490) / 3) * 3 * 10 / 40},
        {"all TAS", {3, 3500, 3, 3490, 10, 1, false, false}, 3510, true, 0, 0, true, 0},
        {"more TAS than volume", {2, 3500, 3, 3490, 10, 1, false, false}, 3510, true, 0, 0, true, 0},
        {"long option", {3, 50, 0, 0, 100, 0.5, false, true}, 60, true, 3000, 3 * 100 * 60, true, 20},
        {"short option", {3, 50, 0, 0, 100, 0.5, true, true}, 60, true, -3000, -3 * 100 * 60, true, -20},
    };
    for (const Case& c : cases) {
        const PositionValue v = ValuePosition(c.in, c.price, c.pointsByTick);
        EXPECT_NEAR(v.floating, c.floating, 1e-6) << c.what;
        EXPECT_DOUBLE_EQ(v.optionValue, c.optionValue) << c.what;
        EXPECT_EQ(v.hasPoints, c.hasPoints) << c.what;
        if (c.hasPoints) {
            EXPECT_NEAR(v.points, c.points, 1e-9) << c.what;
        }
    }
}

TEST(ProfitCalculator, ColoursBySignAndRiskThresholds) {
    const std::int32_t profit[3] = {kRed, kGreen, kBlack};
    const std::int32_t risk[3] = {kGreen, kOlive, kRed};
    struct Case {
        int tag;
        const char* text;
        const std::int32_t* colours;
        std::int32_t expected;
    } cases[] = {
        {HoldFloatPL, "1,234.00", profit, kRed},
        {HoldFloatPL, "-1,234.00", profit, kGreen},
        {TotalPLDecFee, "-0.50", profit, kGreen},
        {OptionPL, "0.00", profit, kRed},
        {ClientRisk, "49.99%", risk, kGreen},
        {ClientRisk, "50.00%", risk, kOlive},
        {ExchRisk, "79.99%", risk, kOlive},
        {ExchRisk, "80.00%", risk, kRed},
        {MarketRisk, "99999999.99%", risk, kRed},
        {CurRight, "-5.00", profit, kRed},  // a plain figure keeps colour 1 whatever its sign
    };
    for (const Case& c : cases)
        EXPECT_EQ(FigureColour(c.tag, QString::fromLatin1(c.text), c.colours), c.expected) << c.tag << " " << c.text;
}

TEST(ProfitCalculator, FundAnswerSetsEveryFigureAndPledgeBeforeOwnFunds) {
    ProfitCalculator calc;
    data::TFundRecord f = fund(1200000, 2000, 300000);
    f.ReceiptPledge = 100;
    ASSERT_TRUE(calc.ShowFundRecord(f));
    EXPECT_DOUBLE_EQ(calc.Value(SelfBalance), 1200000 - 100);
    // A second answer with another pledge: the own funds follow this answer's pledge.
    f.ReceiptPledge = 300;
    ASSERT_TRUE(calc.ShowFundRecord(f));
    EXPECT_DOUBLE_EQ(calc.Value(PledgeMoney), 300);
    EXPECT_DOUBLE_EQ(calc.Value(SelfBalance), 1200000 - 300);
    EXPECT_DOUBLE_EQ(calc.Value(TotalFloatPL), 2500);
    EXPECT_DOUBLE_EQ(calc.Value(TotalPLDecFee), 2470);
    EXPECT_EQ(calc.Text(CurRight).toString(), QStringLiteral("1,200,000.00"));
    EXPECT_EQ(calc.Text(ClientRisk).toString(), QStringLiteral("25.00%"));
    EXPECT_EQ(calc.Text(ExchRisk).toString(), QStringLiteral("12.50%"));

    // Another currency changes nothing.
    data::TFundRecord dollars = fund(5, 0, 0);
    dollars.MoneyType[0] = '1';
    EXPECT_FALSE(calc.ShowFundRecord(dollars));
    EXPECT_DOUBLE_EQ(calc.Value(CurRight), 1200000);
}

TEST(ProfitCalculator, QuotePushMovesProfitEquityAndRiskOfItsContractOnly) {
    ProfitCalculator calc;
    // Long 2 rb at 3500 (×10), short 1 m at 3000 (×10); the answers priced rb at 3500 and m at 3000.
    std::vector<data::THoldRecord> holds{hold("rb2501", '1', 2, 3500, 10, 1), hold("m2501", '2', 1, 3000, 10, 1)};
    ASSERT_FALSE(calc.SetPositions(holds));
    ASSERT_TRUE(calc.ShowFundRecord(fund(1000500, 0, 100000)));

    ASSERT_TRUE(calc.RecalcForQuote("rb2501", 3550, 0, 3480));
    EXPECT_DOUBLE_EQ(calc.Value(HoldFloatPL), 1000);
    EXPECT_DOUBLE_EQ(calc.Value(TotalFloatPL), 1500);
    EXPECT_DOUBLE_EQ(calc.Value(CurRight), 1001500);
    EXPECT_DOUBLE_EQ(calc.MarkToMarketProfit(), 1000);
    EXPECT_EQ(calc.Text(ClientRisk).toString(), TBusinessToolKit::RiskRatioText(false, 1001500, 100000));

    // The short leg: a rise is a loss. Last 0 falls back to the settlement.
    ASSERT_TRUE(calc.RecalcForQuote("m2501", 0, 3020, 2990));
    EXPECT_DOUBLE_EQ(calc.Value(HoldFloatPL), 1000 - 200);
    EXPECT_DOUBLE_EQ(calc.Value(CurRight), 1001300);

    // The same price again, an unknown contract, no price at all: nothing moves.
    EXPECT_FALSE(calc.RecalcForQuote("m2501", 3020, 0, 0));
    EXPECT_FALSE(calc.RecalcForQuote("ag2506", 5000, 0, 0));
    EXPECT_FALSE(calc.RecalcForQuote("rb2501", 0, 0, 0));
    EXPECT_DOUBLE_EQ(calc.Value(CurRight), 1001300);
}

TEST(ProfitCalculator, MarkToMarketCorrectionKeepsEquityOnTheCountersBasis) {
    // Yesterday's position held at the settlement 3480 but opened at 3500: the
    // floating profit counts from 3500, the equity (mark-to-market) from 3480.
    ProfitCalculator calc;
    data::THoldRecord h = hold("rb2501", '1', 1, 3500, 10, 1);
    h.HoldProfit_F = (3490 - 3500) * 10;
    h.HoldProfit = (3490 - 3480) * 10;
    h.ProfitDifference = h.HoldProfit - h.HoldProfit_F;
    ASSERT_FALSE(calc.SetPositions({h}));
    const double current = 1000000 + 100;  // pre balance + mark-to-market profit at 3490
    ASSERT_TRUE(calc.ShowFundRecord(fund(current, 100, 35000)));

    ASSERT_TRUE(calc.RecalcForQuote("rb2501", 3520, 0, 0));
    EXPECT_DOUBLE_EQ(calc.Value(HoldFloatPL), (3520 - 3500) * 10);
    EXPECT_DOUBLE_EQ(calc.Value(CurRight), 1000000 + (3520 - 3480) * 10);
}

TEST(ProfitCalculator, OptionsCountInMarketValueNotInMarkToMarket) {
    ProfitCalculator calc;
    ASSERT_FALSE(calc.SetPositions({hold("rb2501C3600", '1', 2, 50, 10, 0.5, '2'), hold("rb2501", '1', 1, 3500, 10, 1)}));
    ASSERT_TRUE(calc.ShowFundRecord(fund(1000000, 0, 35000)));
    ASSERT_TRUE(calc.RecalcForQuote("rb2501C3600", 60, 0, 0));
    EXPECT_DOUBLE_EQ(calc.Value(HoldFloatPL), 200);
    EXPECT_DOUBLE_EQ(calc.MarkToMarketProfit(), 0);
    EXPECT_DOUBLE_EQ(calc.Value(DynaMarketValue), 2 * 10 * 60);
    EXPECT_DOUBLE_EQ(calc.Value(MarketRight), calc.Value(CurRight) + 1200);
}

TEST(ProfitCalculator, MissingMultiplierComesFromTheContractOrStopsTheRecalculation) {
    ProfitCalculator calc;
    ASSERT_FALSE(calc.SetPositions({hold("rb2501", '1', 1, 3500, 0, 0)}));
    ASSERT_TRUE(calc.ShowFundRecord(fund(1000000, 0, 35000)));
    EXPECT_FALSE(calc.RecalcForQuote("rb2501", 3510, 0, 0));  // no lookup, no multiplier
    calc.SetContractLookup([](const QByteArray& code, int& multiplier, double& tick) {
        if (code != "rb2501") return false;
        multiplier = 10;
        tick = 1;
        return true;
    });
    ASSERT_TRUE(calc.RecalcForQuote("rb2501", 3510, 0, 0));
    EXPECT_DOUBLE_EQ(calc.Value(HoldFloatPL), 100);
    EXPECT_DOUBLE_EQ(calc.Positions().front().points, 10);
}

// The position grid shows the calculator's figures row by row: each position
// is found by contract, direction, hedge and trading code, and a position the
// next answer repeats unchanged keeps its revaluation, while a changed one
// takes the answer's figures.
TEST(ProfitCalculator, PositionsAreFoundByTheirKeysAndKeepTheirRevaluationWhenUnchanged) {
    auto keyed = [](data::THoldRecord h, char hedge, const char* trading, double floating) {
        h.HedgeType = hedge;
        setField(h.FutuAccount, QString::fromLatin1(trading));
        h.HoldProfit_F = floating;
        h.ProfitDifference = 40;
        return h;
    };
    const std::vector<data::THoldRecord> answer{
        keyed(hold("rb2501", '1', 2, 3500, 10, 1), '0', "T1", 0), keyed(hold("rb2501", '2', 1, 3500, 10, 1), '0', "T1", 0),
        keyed(hold("rb2501", '1', 3, 3500, 10, 1), '1', "T1", 0), keyed(hold("rb2501", '1', 4, 3500, 10, 1), '0', "T2", 0)};
    ProfitCalculator calc;
    ASSERT_FALSE(calc.SetPositions(answer));
    ASSERT_TRUE(calc.RecalcForQuote("rb2501", 3510, 0, 0));
    const struct {
        char direction, hedge;
        const char* trading;
        double floating;
    } cases[] = {{'1', '0', "T1", 200}, {'2', '0', "T1", -100}, {'1', '1', "T1", 300}, {'1', '0', "T2", 400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.direction) + c.hedge + c.trading);
        const PositionState* p = calc.Find("rb2501", c.direction, c.hedge, c.trading);
        ASSERT_NE(p, nullptr);
        EXPECT_DOUBLE_EQ(p->floating, c.floating);
        EXPECT_DOUBLE_EQ(p->MarkToMarket(), c.floating + 40);
    }
    EXPECT_EQ(calc.Find("rb2501", '2', '1', "T1"), nullptr);
    EXPECT_EQ(calc.Find("RB2501", '1', '0', "T1"), nullptr);

    // The same answer again (a refill of the grid): the revaluation stays.
    // One more lot on the first position: the answer's figure for that one.
    std::vector<data::THoldRecord> again = answer;
    again[0].TotalHold = 3;
    again[0].HoldProfit_F = 77;
    ASSERT_FALSE(calc.SetPositions(again));
    EXPECT_DOUBLE_EQ(calc.Find("rb2501", '1', '0', "T1")->floating, 77);
    EXPECT_DOUBLE_EQ(calc.Find("rb2501", '2', '0', "T1")->floating, -100);
    EXPECT_DOUBLE_EQ(calc.Find("rb2501", '1', '0', "T2")->floating, 400);
}

// A fund answer as of the latest quotes: its position profits are those of
// the positions once every open one has been valued at a quote push (an
// option adds floating profit, no mark-to-market), the equity moves with the
// mark-to-market profit; the rest of the answer stays. Until then, or with no
// open position, the answer is taken as it is.
TEST(ProfitCalculator, FundAnswerAtTheLatestQuotes) {
    data::THoldRecord futures = hold("rb2501", '1', 2, 3500, 10, 1);
    futures.HoldProfit_F = 0;
    futures.ProfitDifference = 60;  // held from yesterday, settled 3 below the open price
    const data::THoldRecord option = hold("rb2501C3600", '1', 1, 50, 10, 0.5, '2');
    const data::THoldRecord closed = hold("m2501", '2', 0, 3000, 10, 1);
    // Computed by the counter at rb 3500 and the option at 50.
    data::TFundRecord answer = fund(1000560, 60, 70000);
    answer.HoldProfit_F = 0;
    const double answeredFloating = answer.HoldProfit_F, answeredMtm = answer.HoldProfit;
    const double answeredEquity = answer.CurrentBalance, answeredAvailable = answer.EnableBalance;
    const double answeredMargin = answer.HoldBail;
    const struct Case {
        const char* what;
        std::vector<data::THoldRecord> holds;
        std::vector<std::pair<const char*, double>> quotes;
        bool revalued;
        double floating, mtm;
    } cases[] = {
        {"no position", {}, {}, false, 0, 0},
        {"only a closed position", {closed}, {{"m2501", 3100}}, false, 0, 0},
        {"no quote yet", {futures, option}, {}, false, 0, 0},
        {"one of two quoted", {futures, option}, {{"rb2501", 3490}}, false, 0, 0},
        // rb: 2 × 10 × (3490 − 3500) = −200, mark-to-market 60 more; the option 1 × 10 × (56 − 50).
        {"all quoted", {futures, option, closed}, {{"rb2501", 3490}, {"rb2501C3600", 56}}, true, -200 + 60, -200 + 60},
        {"quoted at the answer's prices", {futures, option}, {{"rb2501", 3500}, {"rb2501C3600", 50}}, true, 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfitCalculator calc;
        ASSERT_FALSE(calc.SetPositions(c.holds));
        ASSERT_TRUE(calc.ShowFundRecord(answer));
        for (const auto& [code, price] : c.quotes) calc.RecalcForQuote(code, price, 0, 0);
        const data::TFundRecord f = calc.AtLatestQuotes(answer);
        const double floating = f.HoldProfit_F, mtm = f.HoldProfit, equity = f.CurrentBalance;
        const double available = f.EnableBalance, margin = f.HoldBail;
        EXPECT_DOUBLE_EQ(floating, c.revalued ? c.floating : answeredFloating);
        EXPECT_DOUBLE_EQ(mtm, c.revalued ? c.mtm : answeredMtm);
        EXPECT_DOUBLE_EQ(equity, answeredEquity - answeredMtm + mtm);
        EXPECT_DOUBLE_EQ(available, answeredAvailable);
        EXPECT_DOUBLE_EQ(margin, answeredMargin);
        if (c.revalued) {
            // What a quote push shows on the bar.
            EXPECT_DOUBLE_EQ(equity, calc.Value(CurRight));
            EXPECT_DOUBLE_EQ(floating, calc.Value(HoldFloatPL));
        }
    }

    // A new answer of a changed position is valued again before it counts.
    ProfitCalculator calc;
    ASSERT_FALSE(calc.SetPositions({futures}));
    calc.RecalcForQuote("rb2501", 3490, 0, 0);
    const double quoted = calc.AtLatestQuotes(answer).HoldProfit_F;
    EXPECT_DOUBLE_EQ(quoted, -200);
    ASSERT_FALSE(calc.SetPositions({futures}));  // repeated unchanged: still valued
    const double repeated = calc.AtLatestQuotes(answer).HoldProfit_F;
    EXPECT_DOUBLE_EQ(repeated, -200);
    data::THoldRecord more = futures;
    more.TotalHold = 3;
    ASSERT_FALSE(calc.SetPositions({more}));
    const double changed = calc.AtLatestQuotes(answer).HoldProfit_F;
    EXPECT_DOUBLE_EQ(changed, answeredFloating);
}

TEST(ProfitCalculator, LastPositionClosedIsReportedOnce) {
    ProfitCalculator calc;
    EXPECT_FALSE(calc.SetPositions({}));
    EXPECT_FALSE(calc.SetPositions({hold("rb2501", '1', 1, 3500, 10, 1)}));
    data::THoldRecord closed = hold("rb2501", '1', 0, 0, 10, 1);
    EXPECT_TRUE(calc.SetPositions({closed}));
    EXPECT_FALSE(calc.SetPositions({closed}));
    EXPECT_FALSE(calc.SetPositions({}));
}

TEST(ProfitCalculator, SummaryTextHasElevenFieldsInOrder) {
    ProfitCalculator calc;
    ASSERT_FALSE(calc.SetPositions({hold("rb2501", '1', 2, 3500, 10, 1)}));
    data::TFundRecord f = fund(1000500, 0, 100000);
    f.EnableBalance = 900123.45;
    ASSERT_TRUE(calc.ShowFundRecord(f));
    ASSERT_TRUE(calc.RecalcForQuote("rb2501", 3450, 0, 0));
    const QString text = calc.SummaryText();
    ASSERT_TRUE(text.endsWith(u'|'));
    const QStringList fields = text.chopped(1).split(u'|');
    const double mtm = -1000, equity = 1000500 - 1000;
    const QStringList expected{
        TToolKit::FormatMoney(-1000),       TToolKit::FormatMoney(mtm),
        TToolKit::FormatMoney(-1000 + 500), TToolKit::FormatMoney(mtm + 500),
        TToolKit::FormatMoney(equity),      TBusinessToolKit::RiskRatioText(false, equity, 100000),
        TBusinessToolKit::RiskRatioText(false, equity, 50000), TToolKit::FormatMoney(equity),
        QStringLiteral("900,123.45"),       TBusinessToolKit::RiskRatioText(false, equity, 100000),
        TToolKit::FormatMoney(0),
    };
    EXPECT_EQ(fields, expected);
}
