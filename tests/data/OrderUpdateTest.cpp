// Order status precedence and the five ways an order is updated.
#include <gtest/gtest.h>

#include "StoreTestRecords.h"
#include "data/OrderStatusRule.h"
#include "support/Unpacked.h"

namespace pravex::data {
namespace {

using test::orderUpdate;

// Each stored status in the table is checked against all fifteen incoming characters. An incoming
// status is expected to be accepted exactly when it appears in that row's accepted string. Stored
// '5', '6', '8' and '9' accept nothing, while '0', '1', '3', '4' and 'D' accept every incoming
// status, including their own.
TEST(OrderStatusRule, StoredTimesIncoming) {
    // Every stored status against every incoming one.
    const std::string all = "0123456789ABCDE";
    struct Row {
        char stored;
        const char* accepted;
    };
    // For example, stored '7' accepts only '4', '5', '8' and 'D', so a '2' that arrives after '7'
    // is refused.
    const Row rows[] = {
        {'5', ""}, {'6', ""}, {'8', ""}, {'9', ""},
        {'2', "356789D"},
        {'7', "458D"},
        {'0', "0123456789ABCDE"}, {'1', "0123456789ABCDE"}, {'3', "0123456789ABCDE"},
        {'4', "0123456789ABCDE"}, {'D', "0123456789ABCDE"},
    };
    for (const Row& row : rows) {
        for (char n : all) {
            const bool expected = std::string(row.accepted).find(n) != std::string::npos;
            // The message names both characters, so one failing pair can be found among the 165
            // checked.
            EXPECT_EQ(statusUpdateAllowed(row.stored, n), expected) << "stored " << row.stored << " new " << n;
        }
    }
}

struct StoreFixture : ::testing::Test {
    TBasicInfo_Impl store;
    // A missing order records a test failure and returns a default record rather than throwing, so
    // the expectations after it still run.
    TOrderRecord order(std::int32_t no) {
        const std::optional<TOrderRecord> o = store.GetOrderInfo(no);
        EXPECT_TRUE(o.has_value());
        return o.value_or(TOrderRecord{});
    }
};

// Stored '6' refuses the incoming '3', yet the traded volume 4 and the late error text are still
// written. Only the status is held back.
TEST_F(StoreFixture, LateStatusDoesNotOverwriteFinalButTextsAndVolumesChange) {
    store.UpdateOrderInfo(OrderSource::Entrust, orderUpdate(7, '6', 10, 0));
    OrderUpdate late = orderUpdate(7, '3', 10, 4);
    putField(late.fields.ErrorMsg, "late text");
    store.UpdateOrderInfo(OrderSource::Entrust, late);
    const TOrderRecord o = order(7);
    EXPECT_EQ(o.Status, '6');
    EXPECT_EQ(unpacked(o.RealAmount), 4);
    EXPECT_EQ(fieldBytes(o.ErrorMsg), "late text");
}

// After '7' an incoming '2' is refused and the status stays '7'. A '4' is in the '7' row, so it
// replaces it.
TEST_F(StoreFixture, PartlyFilledRejectsReportedAcceptsTwo) {
    store.UpdateOrderInfo(OrderSource::Entrust, orderUpdate(8, '7', 10, 3));
    store.UpdateOrderInfo(OrderSource::Entrust, orderUpdate(8, '2', 10, 3));
    EXPECT_EQ(order(8).Status, '7');
    store.UpdateOrderInfo(OrderSource::Entrust, orderUpdate(8, '4', 10, 3));
    EXPECT_EQ(order(8).Status, '4');
}

// UpdateOrderInfo returns the record's position: order 100 takes 0 and order 200 takes 1. A second
// update of 100 from another source returns 0 again and adds no record, so front() is still order
// 100.
TEST_F(StoreFixture, SameOrderTwiceKeepsOneRecordAndItsPlace) {
    EXPECT_EQ(store.UpdateOrderInfo(OrderSource::Order, orderUpdate(100, '2')), 0);
    EXPECT_EQ(store.UpdateOrderInfo(OrderSource::Order, orderUpdate(200, '2')), 1);
    EXPECT_EQ(store.UpdateOrderInfo(OrderSource::Entrust, orderUpdate(100, '3')), 0);
    EXPECT_EQ(store.OrderCount(), 2u);
    EXPECT_EQ(unpacked(store.Orders().front().EntrustNo), 100);
}

TEST_F(StoreFixture, ChangedFlagsFollowStatusAndTradedVolume) {
    struct Step {
        char status;
        std::int32_t traded;
        std::uint8_t flag;
    };
    const Step steps[] = {
        {'2', 0, 1},  // new record
        {'2', 0, 0},  // nothing changed
        {'7', 2, 1},  // status and volume
        {'7', 2, 0},
        {'7', 5, 1},  // volume only
    };
    // The steps run in order on order 9, and each expects both flags to equal the step's flag. On
    // the fifth step only the traded volume moves from 2 to 5, yet StatusChanged is expected to be
    // 1 as well.
    for (const Step& s : steps) {
        store.UpdateOrderInfo(OrderSource::Order, orderUpdate(9, s.status, 10, s.traded));
        EXPECT_EQ(order(9).StatusChanged, s.flag) << s.status << s.traded;
        EXPECT_EQ(order(9).TradedChanged, s.flag);
    }
}

TEST_F(StoreFixture, InsertAnswerWithoutStatusIsNotReported) {
    // The insert answer carries a status of '\0', which is stored as '0'. Its request number 77
    // becomes a lookup key; 78 was never given, so it finds nothing.
    OrderUpdate u = orderUpdate(11, '\0');
    u.fields.RequestNo = 77;
    store.UpdateOrderInfo(OrderSource::Orderinsert, u);
    EXPECT_EQ(order(11).Status, '0');
    ASSERT_TRUE(store.GetOrderInfoByRequest(77));
    EXPECT_EQ(unpacked(store.GetOrderInfoByRequest(77)->EntrustNo), 11);
    EXPECT_FALSE(store.GetOrderInfoByRequest(78));
}

// The same update is applied three times. "EX-1" is taken while the stored field is still empty,
// and the later "EX-2" does not replace it.
TEST_F(StoreFixture, ExchangeOrderNumberIsWrittenOnlyWhileEmpty) {
    OrderUpdate u = orderUpdate(12, '2');
    store.UpdateOrderInfo(OrderSource::Order, u);
    putField(u.fields.ConfirnSerial, "EX-1");
    store.UpdateOrderInfo(OrderSource::Entrust, u);
    putField(u.fields.ConfirnSerial, "EX-2");
    store.UpdateOrderInfo(OrderSource::Entrust, u);
    EXPECT_EQ(fieldBytes(order(12).ConfirnSerial), "EX-1");
}

// An order push carries the order's frozen totals: a second push (or the
// same push re-sent) replaces them, and every final status clears them,
// "8" (filled) included.
TEST_F(StoreFixture, OrderPushesCarryFrozenTotalsUntilFinal) {
    OrderUpdate u = orderUpdate(13, '2');
    u.fields.FrozenFare[0] = 100;
    u.fields.FrozenFare[1] = 2;
    store.UpdateOrderInfo(OrderSource::Entrust, u);
    store.UpdateOrderInfo(OrderSource::Entrust, u);
    EXPECT_DOUBLE_EQ(order(13).FrozenFare[0], 100);
    EXPECT_DOUBLE_EQ(order(13).FrozenFare[1], 2);
    OrderUpdate part = orderUpdate(13, '7');
    part.fields.FrozenFare[0] = 60;
    part.fields.FrozenFare[1] = 1.2;
    store.UpdateOrderInfo(OrderSource::Entrust, part);
    EXPECT_DOUBLE_EQ(order(13).FrozenFare[0], 60);
    EXPECT_DOUBLE_EQ(order(13).FrozenFare[1], 1.2);
    // Order number 20 plus the status character gives each final status its own order ('5' is 53,
    // so order 73). Each order is stored as '2' first, then moved to the final status with a
    // frozen value of 50, which must read back as 0.
    for (char final : {'5', '6', '8', '9'}) {
        store.UpdateOrderInfo(OrderSource::Entrust, orderUpdate(20 + final, '2'));
        OrderUpdate end = orderUpdate(20 + final, final);
        end.fields.FrozenFare[0] = 50;
        store.UpdateOrderInfo(OrderSource::Entrust, end);
        EXPECT_DOUBLE_EQ(order(20 + final).FrozenFare[0], 0) << final;
    }
}

TEST_F(StoreFixture, FillReducesFrozenByThatFillsVolume) {
    OrderUpdate u = orderUpdate(14, '2', 10, 0);
    u.fields.FrozenFare[0] = 100;
    u.fields.FrozenFare[1] = 10;
    store.UpdateOrderInfo(OrderSource::Order, u);

    struct Fill {
        std::int32_t volume;
        std::int32_t totalTraded;
        char status;
        double frozenMargin;
    };
    const Fill fills[] = {
        {4, 4, '7', 60.0},   // 6 of 10 still open
        {3, 7, '7', 30.0},   // 3 of 6 open before, 3 after
        {3, 10, '8', 0.0},   // filled
    };
    // Each push carries the fill volume apart from the total traded, and frozen margin falls in
    // proportion to the fill against what was still open. With 4 of 10 open, 100 × 6/10 = 60. Then
    // 3 of the 6 open leaves 60 × 3/6 = 30. The last fill reaches 10 of 10 with '8' and leaves 0.
    for (const Fill& f : fills) {
        // A default-built push, so its ContractCode is empty and any stored text must come from
        // the earlier order answer.
        OrderUpdate push;
        push.fields.EntrustNo = 14;
        push.fields.Status = f.status;
        push.fields.RealAmount = f.totalTraded;
        push.fillVolume = f.volume;
        store.UpdateOrderInfo(OrderSource::Real, push);
        EXPECT_NEAR(order(14).FrozenFare[0], f.frozenMargin, 1e-9) << f.totalTraded;
        EXPECT_EQ(unpacked(order(14).RealAmount), f.totalTraded);
    }
    // The trade push carries no texts: what the order answer gave stays.
    EXPECT_EQ(fieldBytes(order(14).ContractCode), "cu2501");
}

TEST_F(StoreFixture, CancelAnswerClearsFrozenAndKeepsTheRest) {
    OrderUpdate u = orderUpdate(15, '2', 10, 0);
    u.fields.FrozenFare[0] = 100;
    u.fields.FrozenFare[2] = 3;
    putField(u.fields.FutuAccount, "T1");
    store.UpdateOrderInfo(OrderSource::Order, u);
    // The cancel answer carries only the order number. All frozen values are expected to be zero,
    // while status, ordered volume and account stay as the order answer set them.
    OrderUpdate cancel;
    cancel.fields.EntrustNo = 15;
    store.UpdateOrderInfo(OrderSource::Orderaction, cancel);
    const TOrderRecord o = order(15);
    for (double f : o.FrozenFare) EXPECT_EQ(f, 0);
    EXPECT_EQ(o.Status, '2');
    EXPECT_EQ(unpacked(o.EntrustAmount), 10);
    EXPECT_EQ(fieldBytes(o.FutuAccount), "T1");
}

// Order 404 was never stored, so the lookup yields an empty optional.
TEST_F(StoreFixture, UnknownOrderIsNothing) {
    EXPECT_FALSE(store.GetOrderInfo(404));
}

}  // namespace
}  // namespace pravex::data
