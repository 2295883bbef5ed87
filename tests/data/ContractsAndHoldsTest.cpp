// Contract lookups, code information, positions and clearing.
#include <gtest/gtest.h>

#include <stdexcept>

#include "StoreTestRecords.h"
#include "data/LocalData.h"
#include "support/Unpacked.h"

namespace pravex::data {
namespace {

using test::contract;
using test::hold;

// Each test gets a fresh, empty store.
struct Store : ::testing::Test {
    TBasicInfo_Impl store;
};

TEST_F(Store, ContractIsAddedOnceAndFoundWithoutRegardToCase) {
    EXPECT_TRUE(store.AddFutuContract(contract("cu2501", "F3", 5)));
    // A code differing only in case counts as a duplicate, so the first multiplier, 5, stays. An
    // empty code is refused.
    EXPECT_FALSE(store.AddFutuContract(contract("CU2501", "F3", 99)));
    EXPECT_FALSE(store.AddFutuContract(contract("", "F3", 1)));
    ASSERT_TRUE(store.GetFutuContract("Cu2501"));
    EXPECT_EQ(unpacked(store.GetFutuContract("cu2501")->Multiplier), 5);
    EXPECT_EQ(store.ContractCount(), 1u);
}

TEST_F(Store, UpperCasingLeavesTwoByteCharactersAlone) {
    // The trail byte of a GBK character may look like a lower-case letter.
    const QByteArray lower("\x81\x61x", 3);
    const QByteArray upper("\x81\x41x", 3);
    EXPECT_TRUE(store.AddFutuContract(contract(lower)));
    EXPECT_TRUE(store.AddFutuContract(contract(upper)));
    EXPECT_EQ(store.ContractCount(), 2u);
    // The ASCII letter after the two-byte character is still matched without regard to case.
    EXPECT_TRUE(store.GetFutuContract(QByteArray("\x81\x61X", 3)));
}

TEST_F(Store, AFailingSubscriberIsReportedNotThrown) {
    store.AddFutuContract(contract("cu2501"));
    store.UpdateMarketDataInfo(test::quote("cu2501", 1), false);
    store.SetSubscriber([](const QByteArray&, bool) { throw std::runtime_error("session gone"); });
    // With subscription asked, the subscriber's exception is caught and reported as no quote.
    // Without subscription, the stored quote is still returned.
    EXPECT_NO_THROW(EXPECT_FALSE(store.GetMarketDataInfo("cu2501", true)));
    EXPECT_TRUE(store.GetMarketDataInfo("cu2501", false));
}

TEST_F(Store, RatesAreWrittenIntoTheContract) {
    store.AddFutuContract(contract("m2405"));
    // Rates go into an existing contract only; y2405 was never added. The test reads the third and
    // fourth values back as the sell ratio and sell per-lot margin.
    EXPECT_TRUE(store.AddMarginRateInfo("m2405", MarginRates{0.1, 0, 0.12, 5}));
    EXPECT_FALSE(store.AddMarginRateInfo("y2405", MarginRates{0.1, 0, 0.1, 0}));
    EXPECT_TRUE(store.AddCommissionRateInfo("m2405", TCommissionRates{0, 1.5, 0, 1.5, 0, 0.5}));
    const std::optional<MarginRates> rates = store.GetMarginRateInfo("m2405");
    ASSERT_TRUE(rates);
    EXPECT_DOUBLE_EQ(rates->SellMarginRatio, 0.12);
    EXPECT_DOUBLE_EQ(rates->SellMarginPerLot, 5);
    // The sixth commission value lands in CloseTodayPerLot.
    EXPECT_DOUBLE_EQ(store.GetFutuContract("m2405")->Commission.CloseTodayPerLot, 0.5);
}

TEST_F(Store, CodeInformation) {
    TContractRecord c = contract("IF2503", "F4", 300);
    putField(c.ProductCode, "IF");
    c.PriceTick = 0.2;
    c.PriceValue5 = 5.5;
    c.PriceValue6 = 6.5;
    store.AddFutuContract(c);
    // Text from '|' on is ignored. Index 0 gives the exchange, 1 the code, 2 the product, and 3 an
    // empty string; an unknown code gives an empty string.
    EXPECT_EQ(store.GetFutuCodeInfo("IF2503|anything", 0), "F4");
    EXPECT_EQ(store.GetFutuCodeInfo("IF2503", 1), "IF2503");
    EXPECT_EQ(store.GetFutuCodeInfo("IF2503", 2), "IF");
    EXPECT_EQ(store.GetFutuCodeInfo("IF2503", 3), "");
    EXPECT_EQ(store.GetFutuCodeInfo("XX", 0), "");
    EXPECT_EQ(store.GetFutuCodeInt("IF2503|x", 3), 300);
    EXPECT_EQ(store.GetFutuCodeInt("IF2503", 4), 0);
    // For an unknown code, index 3 falls back to 1 and index 4 to 0, while a known contract gives
    // its multiplier at index 3.
    EXPECT_EQ(store.GetFutuCodeInt("XX", 3), 1);
    EXPECT_EQ(store.GetFutuCodeInt("XX", 4), 0);
    // Indexes 4 to 6 give the tick and the two price values; index 7 gives 0.
    EXPECT_DOUBLE_EQ(store.GetFutuCodeDouble("IF2503", 4), 0.2);
    EXPECT_DOUBLE_EQ(store.GetFutuCodeDouble("IF2503", 5), 5.5);
    EXPECT_DOUBLE_EQ(store.GetFutuCodeDouble("IF2503", 6), 6.5);
    EXPECT_DOUBLE_EQ(store.GetFutuCodeDouble("IF2503", 7), 0);
}

TEST_F(Store, PositionsAreCreatedThenUpdated) {
    // A new position returns 1. A position with the same code, direction and hedge is updated and
    // returns 255, so the three distinct keys leave three rows.
    EXPECT_EQ(store.AddHoldInfo(hold("cu2501", '1')), 1);
    EXPECT_EQ(store.AddHoldInfo(hold("cu2501", '2')), 1);
    EXPECT_EQ(store.AddHoldInfo(hold("cu2501", '1', '1', "T1", 9)), 255);
    EXPECT_EQ(store.AddHoldInfo(hold("cu2501", '1', '3')), 1);  // other hedge
    EXPECT_EQ(store.HoldList().size(), 3u);
    EXPECT_EQ(unpacked(store.GetHoldInfo("cu2501", '1', {}, '1')->TotalHold), 9);
    // After the update, a lookup with an empty account or with T1 finds the row, but T2 does not.
    EXPECT_TRUE(store.GetHoldInfo("cu2501", '1', "T1", '1'));
    EXPECT_FALSE(store.GetHoldInfo("cu2501", '1', "T2", '1'));
    EXPECT_FALSE(store.GetHoldInfo("cu2501", '2', {}, '3'));
}

TEST_F(Store, CalculatedPositionIsAppended) {
    store.AddHoldInfo(hold("cu2501", '1'));
    // A calculated position is appended even though its key matches an existing row.
    store.AddCalHoldInfo(hold("cu2501", '1'));
    EXPECT_EQ(store.HoldList().size(), 2u);
}

TEST_F(Store, ProfitBarValuesSurviveThePositionAnswer) {
    store.AddHoldInfo(hold("cu2501", '1', '1', "T1", 5));
    // The code is matched here without regard to case. With the first argument true, the same
    // position is not modified.
    EXPECT_TRUE(store.ModifyHold(false, "CU2501", '1', {}, '1', [](THoldRecord& h) {
        h.ProfitPoints = 12;
        h.Multiplier = 5;
    }));
    EXPECT_FALSE(store.ModifyHold(true, "cu2501", '1', {}, '1', [](THoldRecord&) {}));
    // The position answer replaces TotalHold with 7 but keeps the ProfitPoints and Multiplier set
    // above.
    EXPECT_EQ(store.AddHoldInfo(hold("cu2501", '1', '1', "T1", 7)), 255);
    const THoldRecord h = *store.GetHoldInfo("cu2501", '1', "T1", '1');
    EXPECT_EQ(unpacked(h.TotalHold), 7);
    EXPECT_EQ(unpacked(h.ProfitPoints), 12);
    EXPECT_EQ(unpacked(h.Multiplier), 5);
}

TEST_F(Store, CurrentPositionListFollowsThePreference) {
    store.AddHoldInfo(hold("cu2501", '1'));
    store.AddMHoldInfo(hold("cu2501", '1', '1'));
    store.AddMHoldInfo(hold("cu2501", '1', '3'));
    // GetHoldList gives the plain list until SetHoldsByHedge(true), then the list split by hedge,
    // which holds two rows here.
    EXPECT_EQ(store.GetHoldList().size(), 1u);
    store.SetHoldsByHedge(true);
    EXPECT_EQ(store.GetHoldList().size(), 2u);
    EXPECT_TRUE(store.GetMHoldInfo("cu2501", '1', {}, '3'));
}

TEST_F(Store, CombinationProductMatchesContainedCode) {
    store.AddFutuContract(contract("SP", "F2", 10, '8'));
    store.AddHoldInfo(hold("SP a2401&a2405", '1'));
    // For a contract of kind '8', a position whose code contains the product code matches, but an
    // exact lookup does not. A kind '1' contract gets no such containment match.
    EXPECT_TRUE(store.GetBSAmountBYHoldInfo("SP", '1', {}, '1'));
    EXPECT_FALSE(store.GetHoldInfo("SP", '1', {}, '1'));
    store.AddFutuContract(contract("a24", "F2", 10, '1'));
    EXPECT_FALSE(store.GetBSAmountBYHoldInfo("a24", '1', {}, '1'));
}

TEST_F(Store, FuturesAccountIsThePartAfterTheExchange) {
    TFuturesAccountRecord a;
    zeroFill(a);
    putField(a.ExchType, "F3");
    putField(a.FutuAccount, "88001");
    store.AddFuturesAccount(a);
    const std::optional<QByteArray> fields = store.GetFuturesAccount("F3");
    ASSERT_TRUE(fields);
    // The stored value is the record without its first five bytes, so it starts with the futures
    // account.
    EXPECT_EQ(fields->size(), qsizetype(sizeof(TFuturesAccountRecord) - 5));
    EXPECT_TRUE(fields->startsWith("88001"));
    EXPECT_FALSE(store.GetFuturesAccount("F4"));
}

TEST_F(Store, FindCodeRecordTakesTheLastMatch) {
    // Builds a 64-byte record with the kind at byte 4, the two codes at bytes 5 and 9, and a tag
    // at byte 20 to tell the matches apart.
    auto record = [](char kind, const char* c1, const char* c2, char tag) {
        QByteArray r(64, '\0');
        r[4] = kind;
        r.replace(5, int(qstrlen(c1)), c1);
        r.replace(9, int(qstrlen(c2)), c2);
        r[20] = tag;
        return r;
    };
    store.AppendAnswer(AnswerList::CodeRecords, record('1', "m", "y", 'a'));
    store.AppendAnswer(AnswerList::CodeRecords, record('1', "m", "y", 'b'));
    store.AppendAnswer(AnswerList::CodeRecords, record('2', "m", "y", 'c'));
    ASSERT_TRUE(store.FindCodeRecord('1', "m", "y"));
    // Two records match kind '1' with m and y, and the later one, tagged 'b', is returned. The
    // kind must match as well as the codes.
    EXPECT_EQ(store.FindCodeRecord('1', "m", "y")->at(20), 'b');
    EXPECT_FALSE(store.FindCodeRecord('1', "m", "p"));
}

TEST_F(Store, AnswerListsKeepZeroFilledCopiesOfTheirSize) {
    store.AppendAnswer(AnswerList::Swap, QByteArray("abc"));
    const std::vector<QByteArray> swaps = store.Answers(AnswerList::Swap);
    ASSERT_EQ(swaps.size(), 1u);
    // The 3-byte answer is padded with zeros to 152 bytes.
    EXPECT_EQ(swaps[0].size(), 152);
    EXPECT_EQ(swaps[0].at(151), '\0');
}

TEST_F(Store, FundOfTheHomeCurrencyOnly) {
    TFundRecord f;
    zeroFill(f);
    f.EnableBalance = 1000;
    putField(f.MoneyType, "1");
    // A fund record whose money type is not "0" is refused and leaves the stored fund unchanged.
    EXPECT_FALSE(store.UpdateFund(f));
    EXPECT_EQ(unpacked(store.Fund().EnableBalance), 0);
    putField(f.MoneyType, "0");
    EXPECT_TRUE(store.UpdateFund(f));
    EXPECT_EQ(unpacked(store.Fund().EnableBalance), 1000);
}

TEST_F(Store, KeepsTheEncodedLoginPasswordOnly) {
    LoginParams lp;
    lp.Account = "10001";
    lp.Password = "secret-pw";
    store.SetLoginParams(lp);
    const LoginParams kept = store.GetLoginParams();
    EXPECT_EQ(kept.Account, "10001");
    EXPECT_TRUE(kept.Password.isEmpty()) << "the clear password is not kept";
    // Only the encoded form is kept. Setting empty params resets it to its default.
    EXPECT_EQ(kept.Encoded, encodePassword("secret-pw"));

    store.SetLoginParams(LoginParams{});
    EXPECT_EQ(store.GetLoginParams().Encoded, EncodedPassword{});
}

TEST_F(Store, StatementAndCalendarAndTransfers) {
    store.AppendBillLine("line 1");
    store.AppendBillLine("line 2");
    // Each bill line ends in CRLF.
    EXPECT_EQ(store.BillText(), "line 1\r\nline 2\r\n");
    store.SetTradeCalendar({20250103, 20250102, 20250103});
    // The calendar is stored sorted and without duplicates.
    EXPECT_EQ(store.TradeCalendar(), (std::vector<std::int32_t>{20250102, 20250103}));

    TScheduledTransferRecord t;
    zeroFill(t);
    for (const char* state : {"0", "1", "2"}) {
        putField(t.State, state);
        store.AddScheduledTransfer(t);
    }
    // Resetting sets state "2" back to "0" and leaves "0" and "1" as they were.
    store.ResetScheduledTransfers();
    const std::vector<TScheduledTransferRecord> list = store.ScheduledTransfers();
    EXPECT_EQ(fieldBytes(list[0].State), "0");
    EXPECT_EQ(fieldBytes(list[1].State), "1");
    EXPECT_EQ(fieldBytes(list[2].State), "0");
}

TEST_F(Store, ClearRunningDataKeepsContracts) {
    store.AddFutuContract(contract("cu2501"));
    store.UpdateOrderInfo(OrderSource::Order, test::orderUpdate(1, '2'));
    store.AddTradeInfo(TradeSource::Trade, test::trade("1", 1, "cu2501", 1, 1));
    store.UpdateOrderInfoByTrade(test::trade("1", 1, "cu2501", 1, 1));
    store.AddHoldInfo(hold("cu2501", '1'));
    store.AddMHoldInfo(hold("cu2501", '1'));
    store.AppendAnswer(AnswerList::ExpireSerial, "x");
    // A copy taken before the clear, used below to show that it still holds the order.
    const std::vector<TOrderRecord> readerCopy = store.Orders();
    store.ClearRunningData();
    EXPECT_EQ(store.OrderCount(), 0u);
    EXPECT_EQ(store.TradeCount(), 0u);
    EXPECT_TRUE(store.HoldList().empty());
    EXPECT_TRUE(store.MHoldList().empty());
    EXPECT_TRUE(store.Answers(AnswerList::ExpireSerial).empty());
    EXPECT_FALSE(store.GetOrderInfoMy(1));
    EXPECT_EQ(store.ContractCount(), 1u);
    EXPECT_EQ(unpacked(readerCopy.at(0).EntrustNo), 1);  // a reader's copy outlives the clear
    // The master list starts again at 0.
    EXPECT_EQ(store.UpdateOrderInfo(OrderSource::Order, test::orderUpdate(2, '2')), 0);
}

TEST(LocalData, OtherAccountOrTradingDayClearsTheTables) {
    TBasicInfo_Impl store;
    TLocalData local;
    auto fill = [&] {
        store.AddFutuContract(contract("cu2501"));
        store.UpdateOrderInfo(OrderSource::Order, test::orderUpdate(1, '2'));
    };
    fill();
    // The first check clears the tables and returns true.
    EXPECT_TRUE(local.CheckLocalData(store, "1001", "1001", 20250102));  // first day seen
    EXPECT_EQ(store.ContractCount(), 0u);
    fill();
    // Same accounts and day: nothing is cleared and the contract stays.
    EXPECT_FALSE(local.CheckLocalData(store, "1001", "1001", 20250102));
    EXPECT_EQ(store.ContractCount(), 1u);
    // A change in the second account clears the orders.
    EXPECT_TRUE(local.CheckLocalData(store, "1001", "1002", 20250102));
    EXPECT_EQ(store.OrderCount(), 0u);
    fill();
    // A new trading day clears the contracts as well.
    EXPECT_TRUE(local.CheckLocalData(store, "1002", "1002", 20250103));
    EXPECT_EQ(store.ContractCount(), 0u);
}

TEST_F(Store, SubscriptionGoesToTheRightSessions) {
    std::vector<std::pair<QByteArray, bool>> asked;
    store.SetSubscriber([&](const QByteArray& code, bool combination) { asked.emplace_back(code, combination); });
    store.AddFutuContract(contract("cu2501"));
    // An empty code gets no quote and no subscription.
    EXPECT_FALSE(store.GetMarketDataInfo("", true));
    // A known contract without a quote returns nothing but is still subscribed as a plain code.
    EXPECT_FALSE(store.GetMarketDataInfo("cu2501", true));
    store.GetMarketDataInfo("SP a&b", true);
    store.GetMarketDataInfo("unknown", true);
    store.GetMarketDataInfo("cu2501", false);
    // Only cu2501 and the "SP a&b" combination reach the subscriber. The unknown code and the
    // lookup without subscription are not passed on.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], std::make_pair(QByteArray("cu2501"), false));
    EXPECT_EQ(asked[1], std::make_pair(QByteArray("SP a&b"), true));
}

}  // namespace
}  // namespace pravex::data
