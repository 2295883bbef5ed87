// Secondary grids filled from the store's raw answer lists.
#include <gtest/gtest.h>

#include <cstring>

#include "base/Gbk.h"
#include "grid/GridSet.h"
#include "support/TempHome.h"
#include "vendor/records/Bank.h"
#include "vendor/records/Combination.h"
#include "vendor/records/Funds.h"
#include "vendor/records/Positions.h"

#include "GridTestData.h"

using namespace pravex;
using namespace pravex::grid;

namespace {

using testdata::bytes;
using testdata::zeroed;

// Each test gets a fresh temporary home, store and grid set, with "123456" as the user directory.
struct OtherFixture : ::testing::Test {
    test::TempHome home;
    data::TBasicInfo_Impl store;
    TGridSet grids{store, home.path() + QStringLiteral("/123456")};
};

}  // namespace

TEST_F(OtherFixture, BankTransfersNewestFirst) {
    auto a = zeroed<CBanktransferField>();
    a.SerialNo = 1;
    a.TransferTime = 91500;
    a.Amount = 100000;
    a.TransferStatus = '2';
    a.MoneyType = '0';
    setField(a.BankName, u"工商银行");
    // b is a copy of a that differs only in serial number and remark.
    auto b = a;
    b.SerialNo = 2;
    setField(b.Remark, u"午间调拨");
    store.AppendAnswer(data::AnswerList::BankTransfer, bytes(a));
    store.AppendAnswer(data::AnswerList::BankTransfer, bytes(b));
    grids.RefreshGrid(session::Grid::Transfer);
    TGridModel& g = grids.BankReq();
    ASSERT_EQ(g.rowCount(), 2);
    // The later-appended record, serial 2, comes out as row 0.
    EXPECT_EQ(g.cellByName(0, QStringLiteral("SerialNo")), QStringLiteral("2"));
    EXPECT_EQ(g.cellByName(0, QStringLiteral("EntrustOccasion")), QStringLiteral("午间调拨"));
    // An empty remark is shown as "-".
    EXPECT_EQ(g.cellByName(1, QStringLiteral("EntrustOccasion")), QStringLiteral("-"));
    // The time 91500 is padded to six digits.
    EXPECT_EQ(g.cellByName(1, QStringLiteral("TransTime")), QStringLiteral("091500"));
    EXPECT_EQ(g.cellByName(1, QStringLiteral("Status")), QStringLiteral("成功"));
    // Amounts are shown with thousands separators and two decimals.
    EXPECT_EQ(g.cellByName(1, QStringLiteral("OccurBala")), QStringLiteral("100,000.00"));
    EXPECT_EQ(g.cellByName(1, QStringLiteral("MoneyType")), QStringLiteral("人民币"));
    EXPECT_EQ(g.cellByName(1, QStringLiteral("BankName")), QStringLiteral("工商银行"));
}

TEST_F(OtherFixture, FundJournalAndEnglishSummary) {
    auto j = zeroed<CFundjourField>();
    j.SerialNo = 7;
    j.OccurBalance = -12.5;
    j.PostBalance = 1000;
    setField(j.MoneyType, u"0");
    setField(j.BusinessName, u"手续费");
    setField(j.Remark, u"手续费开仓合约rb2501价格3500");
    store.AppendAnswer(data::AnswerList::FundJour, bytes(j));
    grids.RefreshGrid(session::Grid::FundJour);
    TGridModel& g = grids.QueryCurrent();
    ASSERT_EQ(g.rowCount(), 1);
    // A negative amount keeps its sign and gets two decimals.
    EXPECT_EQ(g.cellByName(0, QStringLiteral("OccurBala")), QStringLiteral("-12.50"));
    EXPECT_EQ(g.cellByName(0, QStringLiteral("Summary")), QStringLiteral("手续费开仓合约rb2501价格3500"));
    // Without a language pack the words stay Chinese but gain their separators.
    EXPECT_EQ(JournalSummaryText(QStringLiteral("手续费开仓合约rb2501价格3500"), QStringLiteral("手续费")),
              QStringLiteral("手续费,开仓,合约:rb2501,价格:3500"));
}

TEST_F(OtherFixture, CombinationPositionsOrdersAndEmergencyHolds) {
    auto h = zeroed<CFutuComholeinfoField>();
    // The arbitrage code "SP a2501&a2505" is split at the space and the '&' into the two leg codes
    // Code1 and Code2.
    setField(h.ArbitCode, u"SP a2501&a2505");
    h.EntrustBS = '1';
    h.Hedge = '0';
    h.TotalHold = 3;
    h.BailFee = 1234.5;
    store.AppendAnswer(data::AnswerList::CombHoldQuery, bytes(h));
    grids.RefreshGrid(session::Grid::CombHolds);
    ASSERT_EQ(grids.CombHold().rowCount(), 1);
    EXPECT_EQ(grids.CombHold().cellByName(0, QStringLiteral("Code1")), QStringLiteral("a2501"));
    EXPECT_EQ(grids.CombHold().cellByName(0, QStringLiteral("Code2")), QStringLiteral("a2505"));
    EXPECT_EQ(grids.CombHold().cellByName(0, QStringLiteral("Hold_Balance")), QStringLiteral("1,234.50"));

    auto o = zeroed<CFutuComentrustinfoField>();
    o.EntrustNo = 55;
    o.EntrustTime = 101010;
    setField(o.ArbitCode, u"SPD m2505&m2509");
    // Combination status '8' maps to the same text as the plain order grid uses for status '8'.
    o.Status = '8';
    o.Amount = 2;
    store.AppendAnswer(data::AnswerList::CombOrder, bytes(o));
    grids.RefreshGrid(session::Grid::CombOrders);
    ASSERT_EQ(grids.CombEntrust().rowCount(), 1);
    EXPECT_EQ(grids.CombEntrust().cellByName(0, QStringLiteral("Code1")), QStringLiteral("m2505"));
    EXPECT_EQ(grids.CombEntrust().cellByName(0, QStringLiteral("Status")), QStringLiteral("已成"));
    EXPECT_EQ(grids.CombEntrust().cellByName(0, QStringLiteral("EntrustTime")), QStringLiteral("101010"));

    data::TContractRecord c;
    data::zeroFill(c);
    data::putField(c.ContractCode, "IF2503");
    c.PriceTick = 0.2;
    // The contract, with tick 0.2, is added to the store before the hold is refreshed. The average
    // price then shows as 3900.4.
    store.AddFutuContract(c);
    auto e = zeroed<CFuemgholdSumField>();
    setField(e.ContractCode, u"IF2503");
    e.EntrustBS = '2';
    e.TotalHold = 1;
    e.AvgPrice = 3900.4;
    store.AppendAnswer(data::AnswerList::EmergencyHold, bytes(e));
    grids.RefreshGrid(session::Grid::EmergencyHolds);
    ASSERT_EQ(grids.EmergencyHold().rowCount(), 1);
    EXPECT_EQ(grids.EmergencyHold().cellByName(0, QStringLiteral("AvgPrice")), QStringLiteral("3900.4"));
    // Side '2' shows the same text as margin code '2', leading space included.
    EXPECT_EQ(grids.EmergencyHold().cellByName(0, QStringLiteral("EntrustBS")), QStringLiteral(" 卖出"));
}
