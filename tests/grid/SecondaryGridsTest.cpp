// Grids of the option page and of the secondary windows (history, option
// hedge, appointments, swaps), filled from the store's raw answer lists, and
// the grid headers in the English interface.
#include <gtest/gtest.h>

#include <cstring>

#include "base/Gbk.h"
#include "grid/GridSet.h"
#include "grid/OptionGrids.h"
#include "i18n/LanguagePack.h"
#include "i18n/Translation.h"
#include "support/TempHome.h"
#include "vendor/records/Bank.h"
#include "vendor/records/Funds.h"
#include "vendor/records/Options.h"
#include "vendor/records/Orders.h"
#include "vendor/records/Positions.h"
#include "vendor/records/Trades.h"

#include "GridTestData.h"

using namespace pravex;
using namespace pravex::grid;

namespace {

using testdata::bytes;
using testdata::zeroed;

// Each test gets a fresh temporary home, an empty store and a grid set built on both. Records
// reach the grids only through the store's answer lists followed by RefreshGrid.
struct SecondaryFixture : ::testing::Test {
    test::TempHome home;
    data::TBasicInfo_Impl store;
    // Declared after home and store because members are initialised in declaration order. The grid
    // set takes both of them in its constructor.
    TGridSet grids{store, home.path() + QStringLiteral("/123456")};

    // Looks a cell up by column name, so the checks do not depend on the column order of the
    // layout.
    QString cell(TGridModel& g, int row, const char* name) { return g.cellByName(row, QString::fromLatin1(name)); }
    // Returns nullopt when the model gives no foreground colour, so a test can tell a default cell
    // from a coloured one. The tag is turned into a logical column through the grid's layout.
    std::optional<uint> foreground(TGridModel& g, int row, int tag) {
        const QVariant v = g.data(g.index(row, g.layout().logicalByTag(tag)), TGridModel::ForegroundColorRole);
        return v.isValid() ? std::optional<uint>(v.toUInt()) : std::nullopt;
    }
};

}  // namespace

// Calls are type '1' and puts '2'. A call is in the money when the underlying is above the strike,
// and a put when it is below; equal prices are at the money. For example, call strike 3500 with
// underlying 3600 gives 实值, and put strike 3500 with underlying 3600 gives 虚值. An underlying of 0,
// or a type that is neither '1' nor '2', gives an empty text.
TEST(OptionGridRules, MoneynessOfCallsAndPuts) {
    struct Case {
        char type;
        double strike, underlying;
        const char* expected;
    } cases[] = {
        {'1', 3500, 3600, "实值"}, {'1', 3500, 3500, "平值"}, {'1', 3500, 3400, "虚值"},
        {'2', 3500, 3400, "实值"}, {'2', 3500, 3500, "平值"}, {'2', 3500, 3600, "虚值"},
        {'1', 3500, 0, ""},  // no underlying price yet
        {'0', 3500, 3600, ""},  // not an option
    };
    // The streamed values name the failing row of the table, which EXPECT_EQ alone would not show.
    for (const Case& c : cases)
        EXPECT_EQ(MoneynessText(c.type, c.strike, c.underlying), QString::fromUtf8(c.expected))
            << c.type << " " << c.strike << " " << c.underlying;
}

// The expectations show how position fields map to columns: StrikePrice shows as ExecPrice,
// UnderlyingPrice as SquarePrice, TotalHold as BSHold, TotalEnable as BuyCanExec and ExecAmount as
// BSExec.
TEST_F(SecondaryFixture, OptionPositionsAndExerciseFlow) {
    auto p = zeroed<CExpireinvestorpositionField>();
    // Exchange code F3 is expected to show as 上海, both here and in the exercise flow grid.
    setField(p.ExchType, u"F3");
    setField(p.ContractCode, u"cu2501C70000");
    setField(p.FutuAccount, u"88001");
    p.OptionType = '1';
    p.HedgeType = '1';
    p.TotalHold = 5;
    p.TotalEnable = 4;
    p.ExecAmount = 1;
    p.StrikePrice = 70000;
    // A call ('1') with strike 70000 below the underlying 71250.5 is in the money, so actual_flag
    // must read 实值.
    p.UnderlyingPrice = 71250.5;
    p.ExerciseStyle = '2';
    // The money columns group digits and keep two decimals, so -1250.5 shows as -1,250.50. The
    // price columns keep the plain number 71250.5.
    p.ExecProfit = -1250.5;
    p.ExecExchFee = 1;
    p.ExecClientFee = 1234.5;
    // The record goes in as the raw bytes of the zeroed struct. The option grid sees it only after
    // RefreshGrid for OptionHolds.
    store.AppendAnswer(data::AnswerList::OptHold, bytes(p));
    grids.RefreshGrid(session::Grid::OptionHolds);
    TGridModel& g = grids.Option();
    ASSERT_EQ(g.rowCount(), 1);
    EXPECT_EQ(cell(g, 0, "ExchType"), QStringLiteral("上海"));
    EXPECT_EQ(cell(g, 0, "ExecPrice"), QStringLiteral("70000"));
    EXPECT_EQ(cell(g, 0, "SquarePrice"), QStringLiteral("71250.5"));
    EXPECT_EQ(cell(g, 0, "OptionType"), QStringLiteral("看涨"));
    EXPECT_EQ(cell(g, 0, "BSHold"), QStringLiteral("5"));
    EXPECT_EQ(cell(g, 0, "BuyCanExec"), QStringLiteral("4"));
    EXPECT_EQ(cell(g, 0, "BSExec"), QStringLiteral("1"));
    EXPECT_EQ(cell(g, 0, "HedgeType"), QStringLiteral("套保"));
    EXPECT_EQ(cell(g, 0, "actual_flag"), QStringLiteral("实值"));
    EXPECT_EQ(cell(g, 0, "ExecType"), QStringLiteral("美式"));
    EXPECT_EQ(cell(g, 0, "BSExecProfit"), QStringLiteral("-1,250.50"));
    EXPECT_EQ(cell(g, 0, "BSExecExchFee"), QStringLiteral("1.00"));
    EXPECT_EQ(cell(g, 0, "BSExecClientFee"), QStringLiteral("1,234.50"));

    // Two applications: exercise, then give-up; the newest shows first.
    auto f = zeroed<CFutuExpireserialField>();
    f.SerialNo = 11;
    setField(f.ExchType, u"F3");
    setField(f.ContractCode, u"cu2501C70000");
    // ExecFlag '1' is the exercise (期权权利行使) and '0' the give-up (期权权利放弃). Status '2' shows as 已报
    // and '6' as 已撤.
    f.ExecFlag = '1';
    f.Status = '2';
    f.Amount = 1;
    f.Multiplier = 5;
    // The copy shares exchange, contract, amount and multiplier with f, differing only in serial,
    // flag and status.
    auto giveUp = f;
    giveUp.SerialNo = 12;
    giveUp.ExecFlag = '0';
    giveUp.Status = '6';
    store.AppendAnswer(data::AnswerList::ExpireSerial, bytes(f));
    store.AppendAnswer(data::AnswerList::ExpireSerial, bytes(giveUp));
    // The record appended last shows first, so serial 12 is row 0 and serial 11 is row 1.
    grids.RefreshGrid(session::Grid::ExerciseFlow);
    TGridModel& flows = grids.OptionExcuFlows();
    ASSERT_EQ(flows.rowCount(), 2);
    EXPECT_EQ(cell(flows, 0, "FlowsNo"), QStringLiteral("12"));
    EXPECT_EQ(cell(flows, 0, "eProperty"), QStringLiteral("期权权利放弃"));
    EXPECT_EQ(cell(flows, 0, "EntrustStatue"), QStringLiteral("已撤"));
    EXPECT_EQ(cell(flows, 1, "eProperty"), QStringLiteral("期权权利行使"));
    EXPECT_EQ(cell(flows, 1, "EntrustStatue"), QStringLiteral("已报"));
    // With FuturesHedge left zero, the Aotudrorp column shows "-". The third record below sets '1'
    // and gets 是.
    EXPECT_EQ(cell(flows, 1, "Aotudrorp"), QStringLiteral("-"));
    // The exchange by its name, as in the position grid above.
    EXPECT_EQ(cell(flows, 1, "ExchType"), QStringLiteral("上海"));
    // cTimes shows the Multiplier field, 5.
    EXPECT_EQ(cell(flows, 1, "cTimes"), QStringLiteral("5"));

    // Frozen margin and fee, and the futures hedge after exercise, when the counter gives them.
    auto held = f;
    held.SerialNo = 13;
    held.FrozenMargin = 12345.5;
    held.FrozenFare = 3;
    held.FuturesHedge = '1';
    // Appending adds to the list rather than replacing it. The next refresh therefore yields three
    // rows, with the newest, serial 13, at row 0.
    store.AppendAnswer(data::AnswerList::ExpireSerial, bytes(held));
    grids.RefreshGrid(session::Grid::ExerciseFlow);
    ASSERT_EQ(flows.rowCount(), 3);
    // FrozenMargin 12345.5 is formatted as money, giving 12,345.50; FrozenFare 3 gives 3.00.
    EXPECT_EQ(cell(flows, 0, "FrozenMargin"), QStringLiteral("12,345.50"));
    EXPECT_EQ(cell(flows, 0, "FrozenFare"), QStringLiteral("3.00"));
    EXPECT_EQ(cell(flows, 0, "Aotudrorp"), QStringLiteral("是"));
}

// The order, the trade and the bank transfer all go into one History list. Each history grid must
// take only the record of its own kind, so each ends with exactly one row.
TEST_F(SecondaryFixture, HistoryGridsTakeOnlyTheirOwnRecords) {
    // The history list holds whatever answer came last; a stale record of
    // another kind must not be read as an order or a trade.
    auto o = zeroed<CHisorderField>();
    o.EntrustNo = 501;
    o.EntrustDate = 20261210;
    o.EntrustTime = 93005;
    setField(o.ContractCode, u"rb2501");
    o.EntrustBS = '1';
    o.EntrustKP = '1';
    o.Hedge = '0';
    o.Status = '8';
    o.EntrustAmount = 3;
    o.RealAmount = 3;
    o.EntrustPrice = 3500;
    o.RealPrice = 3499.5;
    auto t = zeroed<CHistoryTradeField>();
    t.EntrustNo = 501;
    t.RealDate = 20261210;
    t.RealTime = 93006;
    setField(t.RealNo, u"0007");
    setField(t.ContractCode, u"rb2501");
    setField(t.ExchType, u"F3");
    t.EntrustBS = '2';
    t.EntrustKP = '2';
    t.RealAmount = 3;
    t.RealPrice = 3499.5;
    t.FareFee = 4.5;
    auto b = zeroed<CSvrbankHisBktransferField>();
    b.SerialNo = 9;
    b.InitDate = 20261209;
    b.TransferTime = 150000;
    b.TransferStatus = '2';
    b.MoneyType = '0';
    b.Amount = 2000;
    // The three records are appended in the order order, trade, transfer; each refresh below reads
    // the same list.
    for (const QByteArray& rec : {bytes(o), bytes(t), bytes(b)}) store.AppendAnswer(data::AnswerList::History, rec);

    for (auto g : {session::Grid::HisOrders, session::Grid::HisTrades, session::Grid::HisTransfer}) grids.RefreshGrid(g);

    TGridModel& orders = grids.QueryHisEntrust();
    ASSERT_EQ(orders.rowCount(), 1);
    EXPECT_EQ(cell(orders, 0, "EntrustDate"), QStringLiteral("20261210"));
    EXPECT_EQ(cell(orders, 0, "EntrustTime"), QStringLiteral("93005"));
    EXPECT_EQ(cell(orders, 0, "Status"), QStringLiteral("已成"));
    // The value matches RealPrice 3499.5. Because the store knows nothing of rb2501, it is shown
    // with three decimals.
    EXPECT_EQ(cell(orders, 0, "AvgPrice"), QStringLiteral("3499.500"));  // unknown contract: three decimals
    // Tag 4 is the direction column. EntrustBS '1' shows 买入 in kMaroon.
    EXPECT_EQ(orders.cellByTag(0, 4), QStringLiteral("买入"));
    EXPECT_EQ(foreground(orders, 0, 4), std::optional<uint>(kMaroon));
    // Only the presence of a colour on the status column is checked, not its value.
    EXPECT_TRUE(foreground(orders, 0, 10).has_value());  // the status column takes the status colour

    TGridModel& trades = grids.QueryHisBusin();
    ASSERT_EQ(trades.rowCount(), 1);
    EXPECT_EQ(cell(trades, 0, "RealNo"), QStringLiteral("0007"));
    EXPECT_EQ(cell(trades, 0, "RealTime"), QStringLiteral("93006"));
    EXPECT_EQ(cell(trades, 0, "FareFee"), QStringLiteral("4.50"));
    // In the trade grid the direction sits at tag 5. The sell side (EntrustBS '2') shows with a
    // leading space and in kGreen.
    EXPECT_EQ(trades.cellByTag(0, 5), QStringLiteral(" 卖出"));
    EXPECT_EQ(foreground(trades, 0, 5), std::optional<uint>(kGreen));

    TGridModel& bank = grids.QueryHisBank();
    ASSERT_EQ(bank.rowCount(), 1);
    EXPECT_EQ(cell(bank, 0, "TransDate"), QStringLiteral("20261209"));
    // Amount 2000 is shown as money, 2,000.00, while the dates in this grid stay plain numbers.
    EXPECT_EQ(cell(bank, 0, "OccurBala"), QStringLiteral("2,000.00"));
    EXPECT_EQ(cell(bank, 0, "EntrustOccasion"), QStringLiteral("-"));
}

TEST_F(SecondaryFixture, HedgeSettingsAndTheirFlow) {
    auto s = zeroed<COptHedgeResultField>();
    setField(s.ExchType, u"F2");
    setField(s.ContractCode, u"!");
    setField(s.ProductCode, u"m");
    setField(s.OptionSeries, u"m2505");
    // HedgeType '6' shows as 行权后期货对冲 and HedgeFlag '1' as 是. ProductCode and OptionSeries appear
    // as futucode_type and fopt_expiry.
    s.HedgeType = '6';
    s.HedgeFlag = '1';
    s.Amount = 0;
    store.AppendAnswer(data::AnswerList::OptOffsetSet, bytes(s));
    grids.RefreshGrid(session::Grid::OptOffsetSet);
    TGridModel& results = grids.OptSetResults();
    ASSERT_EQ(results.rowCount(), 1);
    EXPECT_EQ(cell(results, 0, "offset_type"), QStringLiteral("行权后期货对冲"));
    EXPECT_EQ(cell(results, 0, "offset_flag"), QStringLiteral("是"));
    EXPECT_EQ(cell(results, 0, "futucode_type"), QStringLiteral("m"));
    EXPECT_EQ(cell(results, 0, "fopt_expiry"), QStringLiteral("m2505"));

    auto f = zeroed<COptHedgeFlowField>();
    f.SerialNo = 3;
    f.InitDate = 20261211;
    f.OccurTime = 93005;
    f.HedgeType = '0';
    f.HedgeFlag = '0';
    f.Status = '1';
    store.AppendAnswer(data::AnswerList::OptOffsetSerial, bytes(f));
    grids.RefreshGrid(session::Grid::OptOffsetSerial);
    TGridModel& flows = grids.OptSetFlows();
    ASSERT_EQ(flows.rowCount(), 1);
    // Unlike the history grids, this flow grid formats InitDate 20261211 as 2026-12-11 and
    // OccurTime 93005 as 09:30:05.
    EXPECT_EQ(cell(flows, 0, "init_date"), QStringLiteral("2026-12-11"));
    EXPECT_EQ(cell(flows, 0, "occur_time"), QStringLiteral("09:30:05"));
    EXPECT_EQ(cell(flows, 0, "offset_type"), QStringLiteral("行权前期权对冲"));
    EXPECT_EQ(cell(flows, 0, "offset_flag"), QStringLiteral("否"));
    // Status '1' appears in operate_type as 取消. HedgeType '0' and HedgeFlag '0' give 行权前期权对冲 and
    // 否.
    EXPECT_EQ(cell(flows, 0, "operate_type"), QStringLiteral("取消"));
}

TEST_F(SecondaryFixture, AppointmentsAndSwaps) {
    auto a = zeroed<CSvrbankPreDrawjourField>();
    a.SerialNo = 21;
    // TransferType '3' shows as 银行支取, TransferStatus '1' as 已确认 and MoneyType '1' as 美元. DrawDate
    // is shown as a dashed date in TriggerTime.
    a.TransferType = '3';
    a.TransferStatus = '1';
    a.MoneyType = '1';
    a.Amount = 50000;
    a.DrawDate = 20261214;
    setField(a.BankNo, u"0102");
    store.AppendAnswer(data::AnswerList::FundAppoint, bytes(a));
    grids.RefreshGrid(session::Grid::FundAppoint);
    TGridModel& pre = grids.PreService();
    ASSERT_EQ(pre.rowCount(), 1);
    EXPECT_EQ(cell(pre, 0, "PreType"), QStringLiteral("银行支取"));
    EXPECT_EQ(cell(pre, 0, "Status"), QStringLiteral("已确认"));
    EXPECT_EQ(cell(pre, 0, "MoneyType"), QStringLiteral("美元"));
    EXPECT_EQ(cell(pre, 0, "OccurBala"), QStringLiteral("50,000.00"));
    EXPECT_EQ(cell(pre, 0, "TriggerTime"), QStringLiteral("2026-12-14"));

    auto s = zeroed<CFutuSwapinfoField>();
    s.SwapNo = 4;
    // The swap record holds money types as strings rather than chars, but with the same codes: "1"
    // shows 美元 and "0" shows 人民币.
    setField(s.FromMoneyType, u"1");
    setField(s.ToMoneyType, u"0");
    s.FromAmount = 1000.5;
    s.ToAmount = 7203.6;
    s.Rate = 7.2;
    s.Status = '5';
    store.AppendAnswer(data::AnswerList::Swap, bytes(s));
    grids.RefreshGrid(session::Grid::Swap);
    TGridModel& swap = grids.SwapInsert();
    ASSERT_EQ(swap.rowCount(), 1);
    // FromAmount keeps its plain number, 1000.5, with no grouping or fixed decimals.
    EXPECT_EQ(cell(swap, 0, "FromAmount"), QStringLiteral("1000.5"));
    EXPECT_EQ(cell(swap, 0, "FromMoneyType"), QStringLiteral("美元"));
    EXPECT_EQ(cell(swap, 0, "ToMoneyType"), QStringLiteral("人民币"));
    // Swap Status '5' shows as 已撤销.
    EXPECT_EQ(cell(swap, 0, "Status"), QStringLiteral("已撤销"));
}

namespace {

// Installs a small English pack for one test and restores Chinese afterwards.
struct EnglishPack {
    // Only three message entries are given, so the test can also show that a header without an
    // entry, such as 状态, stays Chinese.
    EnglishPack() {
        const QByteArray pack = QStringLiteral("[messages]\n合约\tContract\n委托号\tOrder no.\n委托类型\tOrder type\n")
                                    .toUtf8();
        i18n::Translator::install(
            std::make_shared<const i18n::Translator>(i18n::kEnglish, i18n::LanguagePack::parse(pack)));
    }
    // Installing a default-constructed translator puts the process-wide translator back to Chinese
    // when the object leaves the test's scope, so later tests see Chinese again.
    ~EnglishPack() { i18n::Translator::install(std::make_shared<const i18n::Translator>()); }
};

}  // namespace

// Headers take their text when styles are applied. The fixture's set, styled before the pack
// exists, stays Chinese; a second set styled with english set takes the installed translations.
TEST_F(SecondaryFixture, EnglishInterfaceTranslatesHeaders) {
    auto header = [](TGridModel& g, const char* name) {
        return g.layout().column(g.layout().logicalByName(QString::fromLatin1(name))).Header;
    };
    grids.ApplyStyles(StyleOptions{});
    EXPECT_EQ(header(grids.Entrust(), "ContractCode"), QStringLiteral("合约"));  // Chinese: unchanged

    // Installed before the second set is styled, since the translated headers are expected right
    // after ApplyStyles.
    EnglishPack english;
    TGridSet styled{store, home.path() + QStringLiteral("/654321")};
    StyleOptions options;
    options.english = true;
    styled.ApplyStyles(options);
    EXPECT_EQ(header(styled.Entrust(), "ContractCode"), QStringLiteral("Contract"));
    EXPECT_EQ(header(styled.QueryEntrust(), "EntrustNo"), QStringLiteral("Order no."));
    // headerData, which views read, must give the same translated text as the layout's column
    // header.
    EXPECT_EQ(styled.Entrust().headerData(styled.Entrust().layout().logicalByName(QStringLiteral("ContractCode")),
                                          Qt::Horizontal)
                  .toString(),
              QStringLiteral("Contract"));
    // A header without a translation keeps its text; a column hidden in English stays hidden.
    EXPECT_EQ(header(styled.Entrust(), "Status"), QStringLiteral("状态"));
    // An empty header in English is what marks the WeaveType column as hidden.
    EXPECT_TRUE(header(styled.QueryEntrust(), "WeaveType").isEmpty());
    // Styling twice (the style window) keeps the translated texts.
    styled.ApplyStyles(options);
    EXPECT_EQ(header(styled.Entrust(), "ContractCode"), QStringLiteral("Contract"));
}

// The exercise page's positions: striped with the profit sign's colour, or one
// colour per moneyness when the trader chose the colour look.
TEST_F(SecondaryFixture, ExercisePositionsStripedOrColouredByMoneyness) {
    // Three calls against an underlying of 71250: strike 72000 is out of the money, 71250 at the
    // money and 70000 in the money. The sign of the profit picks the foreground colour.
    const struct {
        double strike;
        double profit;
        const char* moneyness;
    } rows[] = {{72000, -250, "虚值"}, {71250, 0, "平值"}, {70000, 1250, "实值"}};
    for (const auto& r : rows) {
        auto p = zeroed<CExpireinvestorpositionField>();
        setField(p.ExchType, u"F3");
        // The contract code is the strike's text, so each case can be found again whatever order
        // the grid shows the rows in.
        setField(p.ContractCode, QString::number(r.strike));
        p.OptionType = '1';
        p.TotalHold = 1;
        p.StrikePrice = r.strike;
        p.UnderlyingPrice = 71250;
        p.ExecProfit = r.profit;
        store.AppendAnswer(data::AnswerList::OptHold, bytes(p));
    }
    grids.RefreshGrid(session::Grid::OptionHolds);
    TGridModel& g = grids.Option();
    ASSERT_EQ(g.rowCount(), 3);
    const auto background = [&](int row, int tag) {
        const QVariant v = g.data(g.index(row, g.layout().logicalByTag(tag)), TGridModel::BackgroundColorRole);
        return v.isValid() ? std::optional<uint>(v.toUInt()) : std::nullopt;
    };
    ColorContext colors;
    colors.profitColor = 0x0000FF;
    colors.lossColor = 0x008000;
    // The colours are set after the refresh and are expected to apply to the rows already filled.
    grids.SetColors(colors);
    // The grid row of each case.
    int at[3] = {-1, -1, -1};
    // The row of each case is found by contract code rather than assumed from the append order.
    for (int i = 0; i < 3; ++i)
        for (int row = 0; row < 3; ++row)
            if (cell(g, row, "ContractCode") == QString::number(rows[i].strike)) at[i] = row;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].moneyness);
        const int row = at[i];
        ASSERT_GE(row, 0);
        EXPECT_EQ(cell(g, row, "actual_flag"), QString::fromUtf8(rows[i].moneyness));
        // In the striped look, odd rows get kEvenRow as their background at tag 0, and even rows
        // get no background.
        EXPECT_EQ(background(row, 0), row % 2 == 1 ? std::optional<uint>(kEvenRow) : std::nullopt);
        // A profit of 0 takes the profit colour; only a negative profit takes the loss colour.
        EXPECT_EQ(foreground(g, row, 10), rows[i].profit < 0 ? colors.lossColor : colors.profitColor);
    }

    // With stripes off, the whole row takes its moneyness colour: 虚值 rows get outOfMoney, 平值 rows
    // atTheMoney and 实值 rows inTheMoney. This is checked at tags 0, 10 and 15.
    colors.optionLook.striped = false;
    colors.optionLook.outOfMoney = 0x111111;
    colors.optionLook.atTheMoney = 0x222222;
    colors.optionLook.inTheMoney = 0x333333;
    grids.SetColors(colors);
    const uint expected[] = {0x111111, 0x222222, 0x333333};
    for (int i = 0; i < 3; ++i)
        for (int tag : {0, 10, 15}) {
            // The trace value packs case and tag together; for example, 210 is the in-the-money
            // case at tag 10.
            SCOPED_TRACE(i * 100 + tag);
            EXPECT_EQ(background(at[i], tag), expected[i]);
        }
}
