// The dialog checks, the lock rule, the selection set and the paging gate.
#include <gtest/gtest.h>

#include "orders/actions/DialogChecks.h"
#include "orders/actions/OrderSelection.h"
#include "orders/actions/PageKeyGate.h"
#include "support/Unpacked.h"

namespace pravex::actions {
namespace {

struct ModiCase {
    const char* price;
    const char* volume;
    const char* failure;  // empty: accepted
};

// Limits are scaled by 10000: up 75000, down 65000, tick 10. Each case breaks at most one rule. A
// price of 0 passes even though it lies below the down limit.
TEST(DialogChecks, ModiPrice) {
    const ModiPriceLimits l{75000 * 10000LL, 65000 * 10000LL, 10 * 10000LL};
    const ModiCase cases[] = {
        {"", "1", "请输入委托价格！"},
        {"abc", "1", "请正确输入委托价格！"},
        {"-5", "1", "请正确输入委托价格！"},
        {"64990", "1", "委托价格小于跌停价：65000"},
        {"75010", "1", "委托价格大于涨停价：75000"},
        {"70005", "1", "该合约最小价差为：10"},
        {"70010", "", "请输入委托数量！"},
        {"70010", "0", "请正确输入委托数量！"},
        {"70010", "2", ""},
        {"0", "2", ""},
    };
    for (const auto& c : cases) {
        // Prices and volumes are ASCII, hence Latin-1. The expected texts are Chinese, hence
        // UTF-8.
        const auto f = CheckModiPrice(QString::fromLatin1(c.price), QString::fromLatin1(c.volume), l);
        // An accepted entry compares as an empty string. The streamed inputs name the case that
        // failed.
        EXPECT_EQ(f ? f->text : QString(), QString::fromUtf8(c.failure)) << c.price << " " << c.volume;
    }
    // Tick of 0.2 on a price with float noise.
    EXPECT_FALSE(CheckModiPrice(QStringLiteral("3.4"), QStringLiteral("1"), {0, 0, 2000}));
}

// Unlike CheckModiPrice, this check takes plain limits and the free volume. 75000.5 is over the up
// limit, 6 is over 5 free, and a price of 0 with all 5 lots passes.
TEST(DialogChecks, HoldDone) {
    EXPECT_EQ(CheckHoldDone(QStringLiteral("75000.5"), QStringLiteral("1"), 75000, 65000, 5)->text,
              QStringLiteral("委托价格大于涨停价：75000"));
    EXPECT_EQ(CheckHoldDone(QStringLiteral("70000"), QStringLiteral("6"), 75000, 65000, 5)->text,
              QStringLiteral("委托数量大于可用持仓总数！"));
    EXPECT_EQ(CheckHoldDone(QStringLiteral("0"), QStringLiteral("5"), 75000, 65000, 5), std::nullopt);
}

// A price that is not a number is refused. Once the price is 70000 the fields pass, and an empty
// contract then fails the general parameter check.
TEST(DialogChecks, LockOrder) {
    LockFields f{QStringLiteral("cu2601"), QStringLiteral("T1"), QStringLiteral("2"), QStringLiteral("1"),
                 QStringLiteral("x"), QStringLiteral("3")};
    EXPECT_EQ(CheckLockOrder(f, 75000, 65000)->text, QStringLiteral("请检查输入的委托价格是否合法！"));
    f.Price = QStringLiteral("70000");
    EXPECT_EQ(CheckLockOrder(f, 75000, 65000), std::nullopt);
    f.Contract.clear();
    EXPECT_EQ(CheckLockOrder(f, 75000, 65000)->text, QStringLiteral("参数条件不满足，操作终止！"));
}

// A zero bs marks a case that must produce only the message and no order.
struct LockCase {
    bool longClicked;
    int longVol, shortVol;
    char bs, kp;
    int volume;
    const char* message;
};

// The volume is always the gap between the two sides, e.g. 5 - 2 = 3. Direction is '2' when long
// is the larger side and '1' when short is. Offset is '1' when the clicked side is the larger one
// and '2' otherwise. Equal sides, or a clicked side that is empty, give a message naming the code
// and no order.
TEST(DialogChecks, LockClickRule) {
    const LockCase cases[] = {
        {true, 5, 2, '2', '1', 3, ""},  {true, 5, 0, '2', '1', 5, ""},   {true, 2, 5, '1', '2', 3, ""},
        {false, 0, 4, '1', '1', 4, ""}, {false, 5, 2, '2', '2', 3, ""},  {false, 2, 5, '1', '1', 3, ""},
        {true, 3, 3, 0, 0, 0, "cu在买卖方向仓位相同！"}, {true, 0, 3, 0, 0, 0, "cu在买入方向没有未平仓位！"},
        {false, 3, 0, 0, 0, 0, "cu在卖出方向没有未平仓位！"},
    };
    for (const auto& c : cases) {
        const LockClick r = LockOrderFor(QStringLiteral("cu"), c.longClicked, c.longVol, c.shortVol);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        if (c.bs) {
            ASSERT_TRUE(r.order);
            EXPECT_EQ(r.order->Direction, c.bs);
            EXPECT_EQ(r.order->Offset, c.kp);
            EXPECT_EQ(unpacked(r.order->Volume), c.volume);
        } else {
            EXPECT_FALSE(r.order);
        }
    }
}

// Select starts a fresh set and Toggle adds or removes one number. RightClick keeps the set when
// the number is a member and replaces it otherwise. Prune keeps only the numbers in the given
// list, so {5,6} pruned by {6,7} leaves {6}.
TEST(OrderSelection, ClicksAndPrune) {
    OrderSelection s;
    s.Select(3);
    s.Toggle(4);
    s.Toggle(3);
    EXPECT_EQ(s.Numbers(), std::vector<int>{4});
    s.RightClick(4);
    EXPECT_EQ(s.Numbers(), std::vector<int>{4});
    s.RightClick(5);
    EXPECT_EQ(s.Numbers(), std::vector<int>{5});
    s.Toggle(6);
    s.Prune({6, 7});
    EXPECT_EQ(s.Numbers(), std::vector<int>{6});
}

// A press pages only with a true first argument on the last of 5 rows. Pages need at least 250 ms
// between them, counted from the last page given, so 1250 passes even after the refused press at
// 1249.
TEST(PageKeyGate, OnlyLastRowAndNotTooFast) {
    PageKeyGate g;
    EXPECT_EQ(g.Press(true, 3, 5, 0), PageKeyGate::Result::None);
    EXPECT_EQ(g.Press(false, 5, 5, 0), PageKeyGate::Result::None);
    EXPECT_EQ(g.Press(true, 5, 5, 1000), PageKeyGate::Result::NextPage);
    EXPECT_EQ(g.Press(true, 5, 5, 1249), PageKeyGate::Result::TooFast);
    EXPECT_EQ(g.Press(true, 5, 5, 1250), PageKeyGate::Result::NextPage);
}

// Prices get at most three decimals, rounded, with trailing zeros and a bare point dropped:
// 3.14159 gives 3.142.
TEST(PriceText, ThreeDecimalsTrimmed) {
    EXPECT_EQ(PriceText(70000), QStringLiteral("70000"));
    EXPECT_EQ(PriceText(3.14159), QStringLiteral("3.142"));
    EXPECT_EQ(PriceText(0.5), QStringLiteral("0.5"));
    EXPECT_EQ(PriceText(0), QStringLiteral("0"));
}

}  // namespace
}  // namespace pravex::actions
