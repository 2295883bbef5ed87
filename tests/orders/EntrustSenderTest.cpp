/*
 * Tests EntrustSender, which takes a filled TEntrustOrderReq and sends it through a session. Along
 * the way it may ask for confirmation, split a large volume into several sends, split a
 * close-today-then-close order into two, and write log and hint lines. The fixture wires the
 * sender to fakes that record what is sent, logged, asked and shown, with a fixed clock.
 * SplitVolume is tested alone as the arithmetic behind splitting. Tests that change prefs call
 * setPreferences again before sending.
 */
#include <gtest/gtest.h>

#include "OrderFakes.h"
#include "base/Gbk.h"
#include "orders/EntrustSender.h"

using namespace pravex;
using namespace pravex::orders;
using namespace pravex::orders::test;

namespace {

// The standard market gives rb2605 a split maximum of 10 for limit orders and 5 for market ones,
// and gives zz9999 a maximum of 0.
struct SenderFixture : ::testing::Test {
    FakeMarket market = standardMarket();
    FakeSession session;
    FakeLog log;
    FakePrompts prompts;
    FakeLines lines;
    FakeClock clock;
    EntrustSender sender{session, market, log, prompts, lines, clock};
    TradePreferences prefs;

    // Splitting is switched on through bUseBigAmountBreakFunc, and the fund account is set before
    // any test sends.
    void SetUp() override {
        prefs.bUseBigAmountBreakFunc = true;
        sender.setPreferences(prefs);
        sender.setFundAccount(QStringLiteral("8001"));
    }
    // Builds a speculative request (Hedge "0") on SH001 with ProtectPrice "0". dir and kp are
    // single characters written into EntrustBS and EntrustKP.
    TEntrustOrderReq order(const char* code, const char* price, int volume, char dir = '1', char kp = '1') {
        TEntrustOrderReq r{};
        setField(r.ContractCode, QString::fromUtf8(code));
        setField(r.FutuAccount, QStringLiteral("SH001"));
        setField(r.EntrustBS, QString(QLatin1Char(dir)));
        setField(r.EntrustKP, QString(QLatin1Char(kp)));
        setField(r.EntrustPrice, QString::fromLatin1(price));
        setField(r.ProtectPrice, QStringLiteral("0"));
        setField(r.EntrustAmount, QString::number(volume));
        setField(r.Hedge, QStringLiteral("0"));
        return r;
    }
    // Volumes of every send so far, in order, for comparing against a split plan.
    std::vector<int> volumes() const {
        std::vector<int> v;
        for (auto& s : session.sent) v.push_back(s.volume);
        return v;
    }
};

}  // namespace

// SplitVolume gives whole chunks of the maximum and then the remainder, so 25 by 10 gives 10, 10,
// 5. A volume that equals or is below the maximum stays in one piece. A zero maximum or a zero
// volume gives an empty plan.
TEST(SplitVolumeTest, Table) {
    EXPECT_EQ(SplitVolume(25, 10), (std::vector<int>{10, 10, 5}));
    EXPECT_EQ(SplitVolume(10, 10), (std::vector<int>{10}));
    EXPECT_EQ(SplitVolume(3, 10), (std::vector<int>{3}));
    EXPECT_TRUE(SplitVolume(5, 0).empty());
    EXPECT_TRUE(SplitVolume(0, 10).empty());
}

// 25 lots at a limit price go out as three sends. One level-5 line records the split count, each
// send writes its own order line, and the first send carries marker F0.
TEST_F(SenderFixture, LargeLimitOrderIsSplitByTheLimitMaximum) {
    const SendResult r = sender.SendEntrust(order("rb2605", "3500", 25), false, EntrustSender::Normal);
    EXPECT_EQ(r.outcome, SendOutcome::Sent);
    EXPECT_EQ(volumes(), (std::vector<int>{10, 10, 5}));
    EXPECT_TRUE(log.contains(5, QStringLiteral("拆分:3笔")));
    int orderLines = 0;
    for (auto& [level, text] : log.lines)
        if (level == 5 && text.contains(QStringLiteral("委托单:"))) ++orderLines;
    EXPECT_EQ(orderLines, 3);
    EXPECT_EQ(session.sent[0].marker, QStringLiteral("F0"));
}

// Price "0" and MarketProtect 1 both use the market maximum of 5, so 12 lots become 5, 5, 2. The
// protected order carries marker F1 and its price, 3550.
TEST_F(SenderFixture, MarketOrdersAndMarketWithProtectionUseTheMarketMaximum) {
    sender.SendEntrust(order("rb2605", "0", 12), false, EntrustSender::Normal);
    EXPECT_EQ(volumes(), (std::vector<int>{5, 5, 2}));
    session.sent.clear();
    TEntrustOrderReq protect = order("rb2605", "3550", 12);
    protect.MarketProtect = 1;
    setField(protect.ProtectPrice, QStringLiteral("3550"));
    sender.SendEntrust(protect, false, EntrustSender::Normal);
    EXPECT_EQ(volumes(), (std::vector<int>{5, 5, 2}));
    EXPECT_EQ(session.sent[0].marker, QStringLiteral("F1"));
    EXPECT_DOUBLE_EQ(session.sent[0].price, 3550);
}

// Passing true as the second argument, or using mode NoSplit, sends each 25-lot order whole.
TEST_F(SenderFixture, NoSplittingWithoutConfirmationOrInModeThree) {
    sender.SendEntrust(order("rb2605", "3500", 25), true, EntrustSender::Normal);
    sender.SendEntrust(order("rb2605", "3500", 25), false, EntrustSender::NoSplit);
    EXPECT_EQ(volumes(), (std::vector<int>{25, 25}));
}

// With a maximum of 0, nothing is sent and the outcome is SplitImpossible. A hint of kind -1
// states that the maximum is 0.
TEST_F(SenderFixture, UnknownContractCannotBeSplit) {
    const SendResult r = sender.SendEntrust(order("zz9999", "3500", 25), false, EntrustSender::Normal);
    EXPECT_EQ(r.outcome, SendOutcome::SplitImpossible);
    EXPECT_TRUE(session.sent.empty());
    EXPECT_EQ(lines.hintKind, -1);
    EXPECT_TRUE(lines.lastHint.contains(QStringLiteral("最大下单数量为0,拆分失败！")));
}

// failAt = 1 makes the second send fail, and the loop stops there, so only the first 10 lots go
// out. The result keeps both counts, 1 sent of 3 planned, and ok() is false.
TEST_F(SenderFixture, SplitFailingPartWayIsAFailureAndStops) {
    session.failAt = 1;
    const SendResult r = sender.SendEntrust(order("rb2605", "3500", 25), false, EntrustSender::Normal);
    EXPECT_EQ(r.outcome, SendOutcome::Failed);
    EXPECT_EQ(r.ordersSent, 1);
    EXPECT_EQ(r.ordersPlanned, 3);
    EXPECT_EQ(volumes(), (std::vector<int>{10}));
    EXPECT_EQ(lines.hintKind, -1);
    EXPECT_FALSE(r.ok());
}

// With ConfirmEntrust on and the answer no, nothing is sent. The one question shows the
// description with line breaks where GetEntrustDesc puts '|'.
TEST_F(SenderFixture, DeclinedConfirmationSendsNothing) {
    prefs.ConfirmEntrust = true;
    sender.setPreferences(prefs);
    prompts.answer = false;
    const SendResult r = sender.SendEntrust(order("rb2605", "3500", 2), false, EntrustSender::Normal);
    EXPECT_EQ(r.outcome, SendOutcome::Declined);
    EXPECT_TRUE(session.sent.empty());
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked[0].contains(QLatin1Char('\n')));
    EXPECT_FALSE(prompts.asked[0].contains(QLatin1Char('|')));
}

// Direction '2' and offset '4' appear as dictionary texts, with the hedge type in brackets after
// the direction, all joined by '|'. A protection price is added only when MarketProtect is set.
TEST_F(SenderFixture, DescriptionUsesDictionaryTexts) {
    TEntrustOrderReq r = order("rb2605", "3500", 2, '2', '4');
    EXPECT_EQ(sender.GetEntrustDesc(r),
              QStringLiteral("合约:rb2605|编码:SH001|卖出(投机)|平今仓|价格:3500|数量:2"));
    r.MarketProtect = 1;
    setField(r.ProtectPrice, QStringLiteral("3400"));
    EXPECT_TRUE(sender.GetEntrustDesc(r).contains(QStringLiteral("保护价:3400")));
}

// A market order's confirmation names it a market order, never "价格:0".
TEST_F(SenderFixture, DescriptionOfAMarketOrderSaysMarketPrice) {
    // "0" and "0.00" both count as zero and show the market text, while -0.5 is shown as written.
    const struct {
        const char* price;
        const char* shown;
    } cases[] = {{"0", "价格:市价|"}, {"0.00", "价格:市价|"}, {"3500", "价格:3500|"}, {"-0.5", "价格:-0.5|"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        const QString desc = sender.GetEntrustDesc(order("rb2605", c.price, 1));
        EXPECT_TRUE(desc.contains(QString::fromUtf8(c.shown))) << desc.toStdString();
    }
}

// market.hold sets a position's total and today lots, and here a short of 10 holds 3 today. Offset
// '6' closes 8 lots: first today's 3 with offset '4', then the other 5 with offset '2'.
TEST_F(SenderFixture, CloseTodayThenCloseSplitsTodayFirst) {
    market.hold(QStringLiteral("rb2605"), '2', '0', 10, 3);  // short position: a buy closes it
    SendResult r = sender.SendDropTodayAndHis(order("rb2605", "3500", 8, '1', '6'));
    EXPECT_EQ(r.outcome, SendOutcome::Sent);
    ASSERT_EQ(session.sent.size(), 2u);
    EXPECT_EQ(session.sent[0].offset, '4');
    EXPECT_EQ(session.sent[0].volume, 3);
    EXPECT_EQ(session.sent[1].offset, '2');
    EXPECT_EQ(session.sent[1].volume, 5);

    session.sent.clear();
    // Holding 7 cannot cover 8, so the whole order is refused before any send, and the return line
    // names the lacking side.
    market.hold(QStringLiteral("rb2605"), '2', '0', 7, 3);
    r = sender.SendDropTodayAndHis(order("rb2605", "3500", 8, '1', '6'));
    EXPECT_EQ(r.outcome, SendOutcome::Insufficient);
    EXPECT_TRUE(session.sent.empty());
    EXPECT_EQ(lines.lastReturn, QStringLiteral("卖出持仓不足,不能进行[平今+平仓]操作!"));

    // A long of 4, all of them today's, covers a sell of 3, so it goes out as a single close-today
    // order.
    market.hold(QStringLiteral("rb2605"), '1', '0', 4, 4);
    r = sender.SendDropTodayAndHis(order("rb2605", "3500", 3, '2', '6'));
    ASSERT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(session.sent[0].offset, '4');
    EXPECT_EQ(session.sent[0].direction, '2');
}

// The order log line ends with the source: Parked is shown by name, while an unknown value such as
// 9 is shown as its number. Each log line starts with the fake clock's time.
TEST_F(SenderFixture, OrderLogLineNamesTheSource) {
    TEntrustOrderReq r = order("rb2605", "3500", 1);
    r.EntrustSource = TEntrustOrderReq::Parked;
    sender.SendEntrust(r, true, EntrustSender::Normal);
    EXPECT_TRUE(log.contains(5, QStringLiteral("|预埋委托")));
    r.EntrustSource = 9;
    sender.SendEntrust(r, true, EntrustSender::Normal);
    EXPECT_TRUE(log.contains(5, QStringLiteral("|9")));
    EXPECT_TRUE(log.lines.back().second.startsWith(QStringLiteral("09:00:00 000 ->")));
}
