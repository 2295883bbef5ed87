// The cancel and position procedures over fakes, and their follow-ups
// through the real follow-up engine.
#include <gtest/gtest.h>

#include "ActionFakes.h"
#include "orders/actions/OrderActions.h"
#include "support/Unpacked.h"

namespace pravex::actions::test {
namespace {

// Builds each test on fresh fakes wired into the real follow-up list, pending, and the actions
// under test. Tests change prefs and call apply, or set fields on the fakes, then read back what
// the fakes recorded.
class OrderActionsTest : public ::testing::Test {
protected:
    // Every confirmation preference starts off, so the actions go ahead without prompting. In the
    // tests, cu2601 sells are priced at the quote's first field, 69990, and buys at its second,
    // 70000.
    OrderActionsTest() {
        prefs.DlClickWithDrawShowMessageBox = false;
        prefs.QuickDropNeedConfirm = false;
        prefs.DopOpenNeedConfirm = false;
        prefs.QuickDropOpenNeedConfirm = false;
        actions.setPreferences(prefs);
        market.quoteMap[QStringLiteral("cu2601")] = {69990, 70000, 69995, 75000, 65000, true, true};
        market.quoteMap[QStringLiteral("m2605")] = {3000, 3001, 3000, 3200, 2800, true, true};
        // The contract's last field, 10, reaches the price dialog as Limits.Tick 100000. That is
        // the same ×10000 scale that turns the quote's 75000 into an UpLimit of 750000000.
        market.contractMap[QStringLiteral("cu2601")] = {QStringLiteral("F3"), QStringLiteral("cu2601"), {}, '1', 10};
    }
    // Changes to prefs take effect only after they are handed to the actions again.
    void apply() { actions.setPreferences(prefs); }

    // Builds a cu2601 order on account T1 with BS and KP '1', 3 lots and nothing filled by
    // default. The status text follows the status, with '6' and '8' getting their own texts.
    static OrderRow order(int no, char status, int amount = 3, int real = 0) {
        OrderRow r;
        r.EntrustNo = no;
        r.Status = status;
        r.StatusText = status == '6' ? QStringLiteral("已撤") : status == '8' ? QStringLiteral("已成") : QStringLiteral("已报");
        r.ContractCode = QStringLiteral("cu2601");
        r.EntrustBS = '1';
        r.EntrustKP = '1';
        r.EntrustPrice = QStringLiteral("70000");
        r.EntrustAmount = amount;
        r.RealAmount = real;
        r.FutuAccount = QStringLiteral("T1");
        r.WeaveType = QStringLiteral("基本订单");
        r.EntrustProperty = QStringLiteral("限价单");
        return r;
    }
    // Both totals equal today plus history, so every lot counts as free unless a test changes
    // TotalHold afterwards.
    static HoldRow hold(const char* code, const char* exch, char bs, int today, int his) {
        HoldRow h;
        h.ContractCode = QString::fromLatin1(code);
        h.ExchType = QString::fromLatin1(exch);
        h.EntrustBS = bs;
        h.TodayOpen = today;
        h.HisOpen = his;
        h.TotalEnable = today + his;
        h.TotalHold = today + his;
        h.HedgeType = QStringLiteral("投机");
        h.FutuAccount = QStringLiteral("T1");
        return h;
    }

    FakeEntrust entrust;
    FakeSession session;
    FakeLog log;
    FakeLines lines;
    FakePrompts prompts;
    FakeMarket market;
    FakeDialogs dialogs;
    FakeClock clock;
    orders::TradePreferences prefs;
    // Members are built in declaration order, so the fakes must stay declared above pending and
    // actions, which are built from them.
    TProcEntrustList pending{entrust, session, log, lines, clock};
    TOrderActions actions{{pending, entrust, session, market, log, lines, prompts, dialogs, clock}};
    OrderSelection selection;
};

// ---- cancelling

TEST_F(OrderActionsTest, CancelSelectedStopsAtFirstNonCancellable) {
    // Order 1 is cancelled first. Order 2, whose status '8' reads as filled, then raises a warning
    // and ends the loop, so order 3 is never reached. Number 77 is absent from the grid and is
    // passed over. The return value counts the cancels sent.
    const std::vector<OrderRow> grid{order(1, '2'), order(2, '8'), order(3, '2')};
    selection.Select(1);
    selection.Toggle(2);
    selection.Toggle(3);
    selection.Toggle(77);  // no longer in the grid
    EXPECT_EQ(actions.CancelSelected(selection, grid), 1);
    EXPECT_EQ(session.cancels, std::vector<int>{1});
    ASSERT_EQ(prompts.warnings.size(), 1);
    EXPECT_EQ(prompts.warnings[0], QStringLiteral("操作提示|委托状态为已成时不可撤单！"));
    EXPECT_TRUE(log.lines[0].endsWith(QStringLiteral("委托撤单，委托号：1")));
}

// With the prompt switched on and answered no, nothing is sent and 0 comes back. The question
// names entrust number 5.
TEST_F(OrderActionsTest, CancelAskedAndDeclinedSendsNothing) {
    prefs.DlClickWithDrawShowMessageBox = true;
    apply();
    prompts.yes = false;
    EXPECT_EQ(actions.CancelByDoubleClick(selection, order(5, '2')), 0);
    EXPECT_TRUE(session.cancels.empty());
    EXPECT_EQ(prompts.asked, QStringList{QStringLiteral("撤单确认|真的要撤销委托号为[5]的委托单吗？")});
}

// Each of the three refused actions warns once and sends nothing.
TEST_F(OrderActionsTest, DisconnectedRefusesEverything) {
    session.connected = false;
    selection.Select(1);
    EXPECT_EQ(actions.CancelSelected(selection, {order(1, '2')}), 0);
    actions.QuickDrop(hold("cu2601", "F3", '1', 1, 1));
    actions.ReverseHold(hold("cu2601", "F3", '1', 1, 1), false);
    EXPECT_TRUE(session.cancels.empty());
    EXPECT_TRUE(entrust.sent.empty());
    EXPECT_EQ(prompts.warnings.size(), 3);
    EXPECT_TRUE(prompts.warnings[0].endsWith(QStringLiteral("交易服务器断开连接，请稍候重试！")));
}

struct CancelAllCase {
    int type;
    std::vector<int> cancels;
    int orderQueries;
};

class CancelAllTest : public OrderActionsTest, public ::testing::WithParamInterface<CancelAllCase> {};

// The grid holds orders 4, 9, 12 and 7. The store adds order 2, which no grid row shows, and 12
// carries status '6', the cancelled text in order(). Type 0 cancels 4, 9, 7 and 2. Types 1 and 2
// cancel only the selected 9. Type 3 cancels the grid's 4, 9 and 7 and queries orders and
// positions once each. Every type clears the selection.
TEST_P(CancelAllTest, CancelsByType) {
    prefs.WithDrawAllType = GetParam().type;
    apply();
    const std::vector<OrderRow> grid{order(4, '2'), order(9, '7'), order(12, '6'), order(7, 'D')};
    const std::vector<OrderRow> store{order(4, '2'), order(9, '7'), order(12, '6'), order(7, 'D'), order(2, '0')};
    selection.Select(9);
    actions.CancelAll(selection, grid, store, true);
    EXPECT_EQ(session.cancels, GetParam().cancels);
    EXPECT_EQ(session.queries, GetParam().orderQueries);
    EXPECT_EQ(session.holdQueries, GetParam().orderQueries);
    EXPECT_TRUE(selection.Empty());
}

INSTANTIATE_TEST_SUITE_P(Types, CancelAllTest,
                         ::testing::Values(CancelAllCase{0, {4, 9, 7, 2}, 0}, CancelAllCase{1, {9}, 0},
                                           CancelAllCase{2, {9}, 0}, CancelAllCase{3, {4, 9, 7}, 1}));

// When nothing is cancellable, whether the grid is empty or holds only a status '6' row, no type
// prompts, cancels or queries, even with the prompt switched on.
TEST_F(OrderActionsTest, CancelAllOnEmptyGridDoesNothing) {
    prefs.DlClickWithDrawShowMessageBox = true;
    for (int type : {0, 1, 2, 3}) {
        prefs.WithDrawAllType = type;
        apply();
        actions.CancelAll(selection, {}, {}, true);
        actions.CancelAll(selection, {order(3, '6')}, {order(3, '6')}, true);
    }
    EXPECT_TRUE(session.cancels.empty());
    EXPECT_TRUE(prompts.asked.isEmpty());
    EXPECT_EQ(session.queries, 0);
}

// Order 8 has 5 lots with 2 filled. When its cancel report arrives, the panel receives the 3 lots
// left over with the order's own direction and offset, and the follow-up is dropped.
TEST_F(OrderActionsTest, RefillAfterCancelFillsPanelOnCancelReport) {
    prefs.FillEntrust = true;
    apply();
    FakePanel panel;
    pending.setRefillPanel(&panel);
    OrderRow r = order(8, '7', 5, 2);
    r.EntrustBS = '2';
    r.EntrustKP = '4';
    EXPECT_EQ(actions.CancelByDoubleClick(selection, r), 1);
    pending.UpdateProceEntrustByRB({8, '5', 5, 2});
    ASSERT_EQ(panel.fills.size(), 1u);
    EXPECT_EQ(unpacked(panel.fills[0].Volume), 3);
    EXPECT_EQ(panel.fills[0].Direction, '2');
    EXPECT_EQ(panel.fills[0].Offset, '4');
    EXPECT_TRUE(pending.Empty());
}

// ---- cancel and re-price

TEST_F(OrderActionsTest, RepriceRefusals) {
    const std::vector<OrderRow> grid{order(1, '2'), order(2, '2')};
    selection.Select(1);
    selection.Toggle(2);
    EXPECT_FALSE(actions.ModiEntrustPrice(selection, grid));
    EXPECT_EQ(prompts.warnings.last(), QStringLiteral("操作提示|每次只能对单笔委托撤单改价！"));

    OrderRow exercise = order(3, '2');
    exercise.EntrustProperty = QStringLiteral("期权权利行使");
    selection.Select(3);
    EXPECT_FALSE(actions.ModiEntrustPrice(selection, {exercise}));
    EXPECT_EQ(prompts.warnings.last(), QStringLiteral("操作提示|该委托类型不能撤单改价！"));

    OrderRow stop = order(4, '2');
    stop.EntrustProperty = QStringLiteral("止损单");
    selection.Select(4);
    EXPECT_FALSE(actions.ModiEntrustPrice(selection, {stop}));
    EXPECT_EQ(prompts.warnings.last(), QStringLiteral("操作提示|暂不支持对类型为[基本订单:止损单]的委托进行撤单改价！"));
    EXPECT_TRUE(dialogs.modi.empty());
    EXPECT_TRUE(session.cancels.empty());
}

// With WithdrawOnlyPrice, the dialog's volume is locked at the unfilled 5 - 1 = 4, and order 6 is
// cancelled before any new order is sent. The dialog answers 5, yet the re-sent order takes the
// remainder at cancel time, 5 - 3 = 2, at the new price 70100.
TEST_F(OrderActionsTest, RepriceConfirmedCancelsThenSendsOnCancelReport) {
    prefs.WithdrawOnlyPrice = true;
    apply();
    dialogs.modiAnswer = ModiPriceResult{QStringLiteral("70100"), 5};
    selection.Select(6);
    ASSERT_TRUE(actions.ModiEntrustPrice(selection, {order(6, '7', 5, 1)}));
    ASSERT_EQ(dialogs.modi.size(), 1u);
    EXPECT_FALSE(dialogs.modi[0].VolumeEnabled);
    EXPECT_EQ(unpacked(dialogs.modi[0].Volume), 4);
    EXPECT_EQ(dialogs.modi[0].Limits.Tick, 100000);
    EXPECT_EQ(dialogs.modi[0].Limits.UpLimit, 750000000);
    EXPECT_EQ(session.cancels, std::vector<int>{6});
    // Another lot filled before the cancel took: the remainder is 2.
    pending.UpdateProceEntrustByRB({6, '5', 5, 3});
    EXPECT_EQ(entrust.described(), QStringList{QStringLiteral("cu2601 1 1 2@70100 0 T1")});
}

// modiAnswer is left empty, which the fake returns as a cancelled dialog. Nothing is cancelled or
// queued, so the cancel follows only an accepted dialog.
TEST_F(OrderActionsTest, RepriceDialogCancelledLeavesNothing) {
    selection.Select(6);
    EXPECT_FALSE(actions.ModiEntrustPrice(selection, {order(6, '2')}));
    EXPECT_TRUE(pending.Empty());
    EXPECT_TRUE(session.cancels.empty());
}

// ---- quick close

struct QuickCloseCase {
    const char* exch;
    char bs;
    int today, his;
    QStringList sent;
};
class QuickCloseTest : public OrderActionsTest, public ::testing::WithParamInterface<QuickCloseCase> {};

// With 3 lots today and 5 from history, F3 sends the today lots with offset '4' and the rest with
// '2', while F2 closes all 8 in one order. The short F5 row buys back at 70000, and the long rows
// sell at 69990.
TEST_P(QuickCloseTest, SplitsOnlyWhereTodayCounts) {
    const auto& c = GetParam();
    actions.QuickDrop(hold("cu2601", c.exch, c.bs, c.today, c.his));
    EXPECT_EQ(entrust.described(), c.sent);
}

INSTANTIATE_TEST_SUITE_P(
    Exchanges, QuickCloseTest,
    ::testing::Values(QuickCloseCase{"F3", '1', 3, 5,
                                     {QStringLiteral("cu2601 2 4 3@69990 0 T1"), QStringLiteral("cu2601 2 2 5@69990 0 T1")}},
                      QuickCloseCase{"F2", '1', 3, 5, {QStringLiteral("cu2601 2 2 8@69990 0 T1")}},
                      QuickCloseCase{"F5", '2', 0, 4, {QStringLiteral("cu2601 1 2 4@70000 0 T1")}}));

// The row with no lots and the unquoted zz999 each warn. The subtotal row is ignored without a
// warning, which leaves two warnings and no orders.
TEST_F(OrderActionsTest, QuickCloseRefusals) {
    HoldRow none = hold("cu2601", "F3", '1', 0, 0);
    actions.QuickDrop(none);
    HoldRow noQuote = hold("zz999", "F3", '1', 1, 0);
    actions.QuickDrop(noQuote);
    HoldRow subtotal = hold("cu2601", "F3", '1', 1, 0);
    subtotal.ContractCode = QStringLiteral("买持小计");
    actions.QuickDrop(subtotal);
    EXPECT_TRUE(entrust.sent.empty());
    EXPECT_EQ(prompts.warnings, (QStringList{QStringLiteral("操作提示|当前合约无可用仓位！"),
                                             QStringLiteral("操作提示|获取合约当前价格失败!")}));
}

// ---- reverse open and market reverse

TEST_F(OrderActionsTest, F3ReverseOfTenLongWithFourTodayOpensFourAndSix) {
    // Ten long with four from today on F3 are closed as 4 with offset '4' and 6 with '2', and each
    // close leaves a follow-up. Reports for the unknown orders 55 and 56 change nothing. The opens
    // follow the fill reports in the order those reports arrive, 6 then 4, with offset '1'.
    actions.ReverseHold(hold("cu2601", "F3", '1', 4, 6), false);
    ASSERT_EQ(entrust.described(), (QStringList{QStringLiteral("cu2601 2 4 4@69990 0 T1"),
                                                QStringLiteral("cu2601 2 2 6@69990 0 T1")}));
    EXPECT_EQ(pending.Items().size(), 2u);
    // Each close order goes out with its own request number.
    ASSERT_NE(entrust.sent[0].requestNo, 0);
    ASSERT_NE(entrust.sent[1].requestNo, 0);
    ASSERT_NE(entrust.sent[0].requestNo, entrust.sent[1].requestNo);
    // The insert answers in sending order, then an unrelated cancel and refusal.
    pending.OnInsertAnswer(
        {101, QStringLiteral("cu2601"), QStringLiteral("T1"), '2', '4', 4, 69990, entrust.sent[0].requestNo});
    pending.OnInsertAnswer(
        {102, QStringLiteral("cu2601"), QStringLiteral("T1"), '2', '2', 6, 69990, entrust.sent[1].requestNo});
    pending.UpdateProceEntrustByRB({55, '6', 1, 0});
    pending.UpdateProceEntrustByRB({56, '9', 1, 0});
    EXPECT_EQ(pending.Items().size(), 2u);
    pending.UpdateProceEntrustByRB2({102, 6, 6});
    pending.UpdateProceEntrustByRB2({101, 4, 4});
    EXPECT_EQ(entrust.described().mid(2), (QStringList{QStringLiteral("cu2601 2 1 6@69990 0 T1"),
                                                       QStringLiteral("cu2601 2 1 4@69990 0 T1")}));
    EXPECT_TRUE(pending.Empty());
    for (const auto& s : entrust.sent) {
        EXPECT_TRUE(s.noConfirm);
    }
}

// DropOpenType 1 sends the close and the open of all 10 lots together, so no follow-up is left
// waiting.
TEST_F(OrderActionsTest, ReverseMethodTwoOpensAtOnce) {
    prefs.DropOpenType = 1;
    apply();
    actions.ReverseHold(hold("cu2601", "F2", '1', 4, 6), false);
    EXPECT_EQ(entrust.described(), (QStringList{QStringLiteral("cu2601 2 2 10@69990 0 T1"),
                                                QStringLiteral("cu2601 2 1 10@69990 0 T1")}));
    EXPECT_TRUE(pending.Empty());
}

// The first market reverse closes the 10 lots at 65000, the quote's lower limit, and then waits. A
// second reverse on the same position is refused while the first waits. The short m2605 row buys
// back at a price of 0.
TEST_F(OrderActionsTest, MarketReversePricesAndSecondRequestRefused) {
    actions.ReverseHold(hold("cu2601", "F3", '1', 0, 10), true);
    actions.ReverseHold(hold("cu2601", "F3", '1', 0, 10), true);
    EXPECT_EQ(entrust.described(), QStringList{QStringLiteral("cu2601 2 2 10@65000 0 T1")});
    EXPECT_EQ(prompts.warnings, QStringList{QStringLiteral("市价反手|该笔持仓正在进行[市价反手]操作,请稍候再试!")});
    ASSERT_EQ(pending.Items().size(), 1u);
    EXPECT_EQ(pending.Items()[0].Price, QStringLiteral("65000"));  // the later open too
    actions.ReverseHold(hold("m2605", "F1", '2', 0, 2), true);
    EXPECT_EQ(entrust.described().last(), QStringLiteral("m2605 1 2 2@0 0 T1"));
}

// The broker's reverse switch and an unconfirmed settlement statement
// against every position action: only the reverses and the lock stop.
enum class HoldAction { QuickClose, Reverse, MarketReverse, QuickLock, DialogLock, FastClose };

struct SwitchCase {
    const char* name;
    HoldAction action;
    bool statementUnconfirmed;
    bool reverseAllowed;
    bool goesAhead;       // orders sent or the action's dialog opened
    const char* warning;  // "title|text", or nullptr
};

class ActionSwitchesTest : public OrderActionsTest, public ::testing::WithParamInterface<SwitchCase> {};

// FastLockHold is set only for the quick lock, so LockHold takes the dialog path in the
// dialog-lock case. The hold map gives 5 long lots under hedge '0' to lock. Going ahead means an
// order was sent or a lock or hold-done dialog opened. A refused action must also leave no
// follow-up.
TEST_P(ActionSwitchesTest, RefusesWhereTheSwitchesSay) {
    const SwitchCase& c = GetParam();
    prefs.FastLockHold = c.action == HoldAction::QuickLock;
    apply();
    market.holdMap[QStringLiteral("cu26011") + QLatin1Char('0')] = {5, 0};
    actions.setStatementUnconfirmed(c.statementUnconfirmed);
    actions.setReverseAllowed(c.reverseAllowed);
    const HoldRow row = hold("cu2601", "F3", '1', 2, 3);
    switch (c.action) {
    case HoldAction::QuickClose: actions.QuickDrop(row); break;
    case HoldAction::Reverse: actions.ReverseHold(row, false); break;
    case HoldAction::MarketReverse: actions.ReverseHold(row, true); break;
    case HoldAction::QuickLock:
    case HoldAction::DialogLock: actions.LockHold(row); break;
    case HoldAction::FastClose: actions.FastCloseHold(row, {}); break;
    }
    const bool wentAhead = !entrust.sent.empty() || !dialogs.lock.empty() || !dialogs.holdDone.empty();
    EXPECT_EQ(wentAhead, c.goesAhead);
    EXPECT_EQ(prompts.warnings, c.warning ? QStringList{QString::fromUtf8(c.warning)} : QStringList{});
    if (!c.goesAhead) {
        EXPECT_TRUE(pending.Empty());
    }
}

// Names each instance after its case, so a failure reads as, for example, ReverseUnconfirmed. The
// warning title follows the action: reverse open, market reverse or lock.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionSwitchesTest,
    ::testing::Values(
        SwitchCase{"ReverseAllowed", HoldAction::Reverse, false, true, true, nullptr},
        SwitchCase{"MarketReverseAllowed", HoldAction::MarketReverse, false, true, true, nullptr},
        SwitchCase{"ReverseSwitchedOff", HoldAction::Reverse, false, false, false, nullptr},
        SwitchCase{"MarketReverseSwitchedOff", HoldAction::MarketReverse, false, false, false, nullptr},
        // A switched-off action is not there at all: no statement message either.
        SwitchCase{"ReverseOffAndUnconfirmed", HoldAction::Reverse, true, false, false, nullptr},
        SwitchCase{"ReverseUnconfirmed", HoldAction::Reverse, true, true, false, "反向开仓|帐单尚未确认！"},
        SwitchCase{"MarketReverseUnconfirmed", HoldAction::MarketReverse, true, true, false, "市价反手|帐单尚未确认！"},
        SwitchCase{"QuickLockUnconfirmed", HoldAction::QuickLock, true, true, false, "锁仓|帐单尚未确认！"},
        SwitchCase{"DialogLockUnconfirmed", HoldAction::DialogLock, true, true, false, "锁仓|帐单尚未确认！"},
        SwitchCase{"DialogLockConfirmed", HoldAction::DialogLock, false, true, true, nullptr},
        // Closing a position never waits for the statement nor the switch.
        SwitchCase{"QuickCloseUnconfirmedAndOff", HoldAction::QuickClose, true, false, true, nullptr},
        SwitchCase{"FastCloseUnconfirmedAndOff", HoldAction::FastClose, true, false, true, nullptr},
        SwitchCase{"QuickLockWithReverseOff", HoldAction::QuickLock, false, false, true, nullptr}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

// With the confirm preference on, the hold-done dialog receives direction '2' at 69990 for the
// long row. Cancelling the dialog sends and queues nothing.
TEST_F(OrderActionsTest, ReverseDialogCancelledSendsNothing) {
    prefs.DopOpenNeedConfirm = true;
    apply();
    dialogs.holdDoneCancel = true;
    actions.ReverseHold(hold("cu2601", "F3", '1', 0, 10), false);
    ASSERT_EQ(dialogs.holdDone.size(), 1u);
    EXPECT_EQ(dialogs.holdDone[0].Price, QStringLiteral("69990"));
    EXPECT_EQ(dialogs.holdDone[0].Direction, '2');
    EXPECT_TRUE(entrust.sent.empty());
    EXPECT_TRUE(pending.Empty());
}

// Without a quote the price is empty. Because the dialog is off, the missing price is reported
// under the reverse-open title.
TEST_F(OrderActionsTest, ReverseWithoutQuoteNorDialogSendsNothing) {
    actions.ReverseHold(hold("zz999", "F3", '1', 0, 10), false);
    EXPECT_TRUE(entrust.sent.empty());
    EXPECT_EQ(prompts.warnings, QStringList{QStringLiteral("反向开仓|请输入委托价格！")});
}

// When the close is not accepted, no open is queued behind it.
TEST_F(OrderActionsTest, ReverseCloseNotSentLeavesNoAction) {
    entrust.accept = false;
    actions.ReverseHold(hold("cu2601", "F3", '1', 0, 10), false);
    EXPECT_TRUE(pending.Empty());
}

// ---- lock

TEST_F(OrderActionsTest, QuickLockTakesCodeAndHedgeFromRow) {
    prefs.FastLockHold = true;
    apply();
    market.holdMap[QStringLiteral("cu26011") + QLatin1Char('1')] = {5, 0};
    market.holdMap[QStringLiteral("cu26012") + QLatin1Char('1')] = {2, 0};
    HoldRow row = hold("cu2601", "F3", '1', 0, 5);
    row.HedgeType = QStringLiteral("套保");
    actions.LockHold(row);
    EXPECT_EQ(entrust.described(), QStringList{QStringLiteral("cu2601 2 1 3@69990.000 1 T1")});
}

// Equal sides of 2 and 2 warn and send nothing.
TEST_F(OrderActionsTest, QuickLockEqualSides) {
    market.holdMap[QStringLiteral("cu26011") + QLatin1Char('0')] = {2, 0};
    market.holdMap[QStringLiteral("cu26012") + QLatin1Char('0')] = {2, 0};
    actions.QuickLockHold(hold("cu2601", "F3", '1', 0, 2));
    EXPECT_EQ(prompts.warnings, QStringList{QStringLiteral("操作提示|在买卖方向仓位相同！")});
    EXPECT_TRUE(entrust.sent.empty());
}

// The third argument bounds the lots sent with offset '4' on F3. With 1, the 3 lots split into 1
// and 2. With 5, all 3 go with '4'. On F2, the request goes out unsplit.
TEST_F(OrderActionsTest, LockDialogCloseSplitsOverTodayOpenings) {
    TEntrustOrderReq r = MakeRequest(QStringLiteral("cu2601"), QStringLiteral("T1"), '2', '2', QStringLiteral("69990"), 3, '0');
    actions.SendLockOrder(QStringLiteral("F3"), r, 1, 0);
    actions.SendLockOrder(QStringLiteral("F3"), r, 5, 0);
    actions.SendLockOrder(QStringLiteral("F2"), r, 1, 0);
    EXPECT_EQ(entrust.described(),
              (QStringList{QStringLiteral("cu2601 2 4 1@69990 0 T1"), QStringLiteral("cu2601 2 2 2@69990 0 T1"),
                           QStringLiteral("cu2601 2 4 3@69990 0 T1"), QStringLiteral("cu2601 2 2 3@69990 0 T1")}));
}

// The hedge text sets Hedge '1' in the dialog input, and the dialog may not change it.
TEST_F(OrderActionsTest, LockByDialogOpensWithRowFacts) {
    HoldRow row = hold("IF2601", "F4", '1', 0, 3);
    row.HedgeType = QStringLiteral("套保");
    actions.LockHold(row);
    ASSERT_EQ(dialogs.lock.size(), 1u);
    EXPECT_EQ(dialogs.lock[0].Hedge, '1');
    EXPECT_FALSE(dialogs.lock[0].HedgeEnabled);
}

// ---- fast close

TEST_F(OrderActionsTest, FastCloseRepricesPartlyFilledCloseWithItsRemainder) {
    // 10 long, 6 free, 4 in a working close order of which 1 has filled since.
    HoldRow row = hold("cu2601", "F2", '1', 2, 4);
    // A total of 10 against 6 free leaves 4 in the working close order 40. Order 41 keeps KP '1'
    // from order() and is left alone. Order 40 is cancelled, and the 6 free lots are sent at once.
    row.TotalHold = 10;
    OrderRow working = order(40, '7', 4, 1);
    working.EntrustBS = '2';
    working.EntrustKP = '2';
    OrderRow openOrder = order(41, '2', 1);
    openOrder.EntrustBS = '2';
    actions.FastCloseHold(row, {working, openOrder});
    EXPECT_EQ(session.cancels, std::vector<int>{40});
    EXPECT_EQ(entrust.described(), QStringList{QStringLiteral("cu2601 2 2 6@69990.000 0 T1")});
    // One more lot fills before the cancel lands: 2 are re-sent.
    pending.UpdateProceEntrustByRB({40, '5', 4, 2});
    EXPECT_EQ(entrust.described().last(), QStringLiteral("cu2601 2 2 2@69990.000 0 T1"));
    // After the 4 - 2 lots are re-sent, nothing is left waiting.
    EXPECT_TRUE(pending.Empty());
}

TEST_F(OrderActionsTest, FastCloseWithoutWorkingOrderShowsRedHint) {
    // No working order covers the 4 lots outside the 6 free ones, so a red hint is shown. The 6
    // free lots still go out on F3, split into 2 from today with '4' and 4 with '2'.
    HoldRow row = hold("cu2601", "F3", '1', 2, 4);
    row.TotalHold = 10;
    actions.FastCloseHold(row, {});
    EXPECT_EQ(lines.red.size(), 1);
    EXPECT_TRUE(lines.red[0].endsWith(QStringLiteral("平仓挂单处理失败！")));
    EXPECT_EQ(entrust.described(), (QStringList{QStringLiteral("cu2601 2 4 2@69990.000 0 T1"),
                                                QStringLiteral("cu2601 2 2 4@69990.000 0 T1")}));
}

}  // namespace
}  // namespace pravex::actions::test
