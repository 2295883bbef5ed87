// The mini order window: it shares the order panel's ticket, so the order
// under composition carries over both ways; while it has the ticket, the
// ticket keeps to the mini window's rules (no order log for a failed check,
// no delivery prompt, the offset left as sent, the first field focused);
// its hint line takes every line the ticket and the counter send it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "OrderFakes.h"
#include "orders/EntrustChoices.h"
#include "orders/EntrustTicket.h"
#include "orders/MiniEntrustHint.h"
#include "orders/ui/EntrustInputPanel.h"
#include "orders/ui/MiniEntrustWindow.h"

using namespace pravex;
using namespace pravex::orders;
using namespace pravex::orders::test;

namespace {

// Every field of the composed order and of its information rows.
QStringList describe(const EntrustPanel& p) {
    // Booleans become "1"/"0" and numbers become text, so the whole order compares as one
    // QStringList, and a failure shows which entry changed.
    auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    return {p.code, p.exchange, p.codeItems.join('/'), p.tradingCodeItems.join('/'), p.tradingCode,
            p.tradingCodeExchange, flag(p.tradingCodeEditable), p.direction, p.offsetItems.join('/'), p.offset,
            p.price, p.protectPrice, flag(p.protectVisible), flag(p.protectEnabled), p.volume, flag(p.hedgeChecked),
            flag(p.hedgeEnabled), QString::number(p.priceMode), QString::number(p.priceTag),
            QString::number(p.volumeStep), QString(QLatin1Char(p.productKind)), p.bid, p.ask, p.upLimit, p.downLimit,
            p.enableMoney, p.holdInfo, p.enableAmount, p.maxEnableAmount};
}

// The ticket as the main window's order panel has it after login.
struct MiniTicket : FakeTicket {
    // Every instance starts from the same logged-in session, so each case in a loop begins from
    // identical state.
    MiniTicket() { ticket.setSession({QStringLiteral("8001"), 20260310, QLatin1Char('0'), false, true}); }
    // The exit call after the code change loads the contract, and that fills in a price. The price
    // is therefore typed after it, and the volume last.
    void enter(const QString& code, const QString& price, const QString& volume) {
        ticket.cbbEntrustCodeChange(code);
        ticket.cbbEntrustCodeExit();
        ticket.edtEntrustPriceChange(price, true);
        ticket.edtEntrustAmountChange(volume);
    }
    // Each call starts from a default TradePreferences, so any field the edit leaves alone has its
    // default value.
    void usePreferences(const std::function<void(TradePreferences&)>& edit) {
        TradePreferences prefs;
        edit(prefs);
        ticket.setPreferences(prefs);
    }
};

// Joins the gtest fixture to the fake ticket, so test bodies reach ticket, log, session and
// enter() directly.
struct MiniFixture : ::testing::Test, MiniTicket {};

}  // namespace

// Each case composes an order in the main panel; the ticket must then describe the same order
// while it is in mini mode and again once it is back.
TEST_F(MiniFixture, ComposedOrderSurvivesTheRoundTripMainMiniMain) {
    struct Case {
        const char* what;
        std::function<void(MiniTicket&)> compose;
    };
    const Case cases[] = {
        {"empty panel", [](MiniTicket&) {}},
        {"limit buy open", [](MiniTicket& f) { f.enter(QStringLiteral("rb2605"), QStringLiteral("3501"), QStringLiteral("2")); }},
        {"sell close today then close, hedged",
         [](MiniTicket& f) {
             f.usePreferences([](TradePreferences& p) { p.OpenDropTodayAndHis = true; });
             f.enter(QStringLiteral("rb2605"), QStringLiteral("3499"), QStringLiteral("7"));
             f.ticket.cbbEntrustBSChange(kSellItem);
             f.ticket.cbbEntrustKPChange(kCloseTodayThenCloseItem);
             f.ticket.chkHedgeClick(true);
         }},
        {"second trading code of the financial exchange",
         [](MiniTicket& f) {
             f.enter(QStringLiteral("IF2606"), QStringLiteral("3800.2"), QStringLiteral("1"));
             // An ASSERT inside the lambda only ends this compose step; the loop still runs the
             // comparisons for the case.
             ASSERT_EQ(f.ticket.panel().tradingCodeItems.size(), 2);
             // IF2606 belongs to F4, which standardMarket gives two trading codes, so index 1
             // picks the second.
             f.ticket.cbbFutuAccountChange(f.ticket.panel().tradingCodeItems[1]);
         }},
        {"market price with its protection price",
         [](MiniTicket& f) {
             f.enter(QStringLiteral("rb2605"), QStringLiteral("0"), QStringLiteral("3"));
             f.ticket.edtProductPriceChange(QStringLiteral("3600"));
         }},
        {"combination at a negative price",
         [](MiniTicket& f) { f.enter(QStringLiteral("SP m2605&m2609"), QStringLiteral("-5"), QStringLiteral("4")); }},
        {"follow price mode",
         [](MiniTicket& f) {
             f.enter(QStringLiteral("SR605"), QStringLiteral("5000"), QStringLiteral("1"));
             f.ticket.lblEntrustPriceDblClick();
         }},
        {"typed but not yet loaded", [](MiniTicket& f) { f.ticket.cbbEntrustCodeChange(QStringLiteral("ag26")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh ticket for each case, so nothing one case sets reaches the next; the fixture's
        // own ticket is not used here.
        MiniTicket f;
        c.compose(f);
        const QStringList main = describe(f.ticket.panel());
        f.ticket.setMiniWindow(true);
        EXPECT_EQ(describe(f.ticket.panel()), main) << "as the mini window opens";
        f.ticket.setMiniWindow(false);
        EXPECT_EQ(describe(f.ticket.panel()), main) << "back in the main window";
        // Switching windows neither writes to the order log nor sends anything.
        EXPECT_TRUE(f.log.lines.empty());
        EXPECT_TRUE(f.session.sent.empty());
    }
}

TEST_F(MiniFixture, ChangesMadeInTheMiniWindowStayForTheMainWindow) {
    enter(QStringLiteral("rb2605"), QStringLiteral("3501"), QStringLiteral("2"));
    ticket.setMiniWindow(true);
    ticket.cbbEntrustBSChange(kSellItem);
    ticket.cbbEntrustKPChange(kCloseTodayItem);
    ticket.edtEntrustPriceChange(QStringLiteral("3510"), true);
    ticket.edtEntrustAmountChange(QStringLiteral("9"));
    // The snapshot is taken while the ticket is still in mini mode; the field checks below prove
    // the edits took hold and were not lost on both sides alike.
    const QStringList mini = describe(ticket.panel());
    ticket.setMiniWindow(false);
    EXPECT_EQ(describe(ticket.panel()), mini);
    EXPECT_EQ(ticket.panel().direction, kSellItem);
    EXPECT_EQ(ticket.panel().offset, kCloseTodayItem);
    EXPECT_EQ(ticket.panel().price, QStringLiteral("3510"));
    EXPECT_EQ(ticket.panel().volume, QStringLiteral("9"));
}

// The same actions in the main panel and in the mini window; only what the
// mini window leaves out differs.
TEST_F(MiniFixture, MiniWindowRulesDifferOnlyWhereTheyShould) {
    // The same steps run once in each mode; the expectations differ only through the mini flag.
    for (const bool mini : {false, true}) {
        SCOPED_TRACE(mini ? "mini window" : "main panel");
        // This local ticket hides the fixture's members, so each pass starts over.
        MiniTicket f;
        // Volume first in the entry order; after sending the main panel goes back to the price.
        f.usePreferences([](TradePreferences& p) {
            p.NormalDefaultKp = 3;
            p.EntrustOrder = QStringLiteral("数量|合约|买卖|开平|价格|");
            p.CurBackPlace = 3;
            p.AutoJumpToQuery = true;
        });
        // Mode is set before the spies exist, so the spies record only signals from the steps
        // below.
        f.ticket.setMiniWindow(mini);
        QSignalSpy focus(&f.ticket, &TEntrustTicket::focusRequested);
        QSignalSpy jump(&f.ticket, &TEntrustTicket::jumpToQuery);

        // A failed check: the same red text, but only the main panel writes the order log.
        f.enter(QStringLiteral("rb2605"), QStringLiteral("3501"), QStringLiteral("0"));
        EXPECT_EQ(f.ticket.btnEntrustClick().outcome, SendOutcome::Failed);
        EXPECT_EQ(f.lines.lastReturn, QStringLiteral("请正确输入委托手数！"));
        // Kind 0 is the failed-check kind, the one the mini hint line shows red.
        EXPECT_EQ(f.lines.returnKind, 0);
        // Only the main panel writes a level-1 log line for the failed check.
        EXPECT_EQ(f.log.contains(1, QStringLiteral("请正确输入委托手数！")), !mini);
        ASSERT_FALSE(focus.isEmpty());
        // Focus goes to the field that failed the check in both modes.
        EXPECT_EQ(focus.last().at(0).value<EntrustField>(), EntrustField::Volume);

        // Near delivery: only the main panel asks.
        f.market.days = {20260505, 20260506, 20260507, 20260508, 20260511, 20260512, 20260513, 20260514, 20260515};
        // The session moves to a later trading day from the days list, which puts rb2605 near
        // delivery.
        f.ticket.setSession({QStringLiteral("8001"), 20260512, QLatin1Char('0'), false, true});
        f.ticket.edtEntrustAmountChange(QStringLiteral("2"));
        // Clearing the spy makes last() reflect only the focus request made after the send.
        focus.clear();
        ASSERT_EQ(f.ticket.btnEntrustClick().outcome, SendOutcome::Sent);
        // Prompts answer yes by default, so the main panel still sends after asking.
        EXPECT_EQ(f.prompts.asked.size(), mini ? 0 : 1);
        ASSERT_EQ(f.session.sent.size(), 1u);
        EXPECT_EQ(f.session.sent[0].volume, 2);
        // Cleared in both; the offset and the focus follow the main panel's rules only there.
        EXPECT_TRUE(f.ticket.panel().price.isEmpty());
        EXPECT_TRUE(f.ticket.panel().volume.isEmpty());
        // The main panel resets the offset from its preferences, which gives kCloseTodayItem here;
        // the mini window keeps the offset that was sent, kOpenItem.
        EXPECT_EQ(f.ticket.panel().offset, mini ? kOpenItem : kCloseTodayItem);
        ASSERT_FALSE(focus.isEmpty());
        // The mini window focuses the first field of the entry order, which is volume here; the
        // main panel goes back to the price as CurBackPlace asks.
        EXPECT_EQ(focus.last().at(0).value<EntrustField>(), mini ? EntrustField::Volume : EntrustField::Price);
        // AutoJumpToQuery takes effect only in the main panel.
        EXPECT_EQ(jump.size(), mini ? 0 : 1);
    }
}

TEST_F(MiniFixture, CloseTodayThenCloseWithTooSmallAPositionSendsNothing) {
    usePreferences([](TradePreferences& p) { p.OpenDropTodayAndHis = true; });
    // The position allows 2 lots to close, 1 of them from today, against an order of 5.
    market.hold(QStringLiteral("rb2605"), '2', '0', 2, 1);
    ticket.setMiniWindow(true);
    enter(QStringLiteral("rb2605"), QStringLiteral("3501"), QStringLiteral("5"));
    ticket.cbbEntrustKPChange(kCloseTodayThenCloseItem);
    EXPECT_EQ(ticket.btnEntrustClick().outcome, SendOutcome::Insufficient);
    EXPECT_TRUE(session.sent.empty());
    EXPECT_EQ(lines.lastReturn, QStringLiteral("卖出持仓不足,不能进行[平今+平仓]操作!"));
    EXPECT_EQ(lines.returnKind, 0);
    // The refused volume stays in place for the trader to correct.
    EXPECT_EQ(ticket.panel().volume, QStringLiteral("5"));
}

TEST(MiniEntrustHint, LinesAndTheirColours) {
    // The refusal prefix is a parameter, so the split also works with translated wording, as the
    // last case shows.
    const QString refused = QStringLiteral("委托指令发送失败");
    struct Case {
        const char* what;
        MiniHintLine got;
        MiniHintLine expected;
    };
    // A refused answer that starts with the prefix splits at '!': "委托指令发送失败!资金不足" becomes the text
    // "委托指令发送失败！" with a full-width mark and the tool tip "资金不足". Any other wording is used whole
    // for both. Negative hint kinds and kind-0 return messages are red.
    const Case cases[] = {
        {"check failed", MiniHintFromReturnMsg(0, QStringLiteral("请输入委托手数！")),
         {QStringLiteral("请输入委托手数！"), QStringLiteral("请输入委托手数！"), true}},
        {"check passed", MiniHintFromReturnMsg(1, QString()), {QString(), QString(), false}},
        {"send failed", MiniHintFromEntrustHint(-1, QStringLiteral("10:00:00 000 ->委托失败")),
         {QStringLiteral("10:00:00 000 ->委托失败"), QStringLiteral("10:00:00 000 ->委托失败"), true}},
        {"split refused", MiniHintFromEntrustHint(-2, QStringLiteral("拆单")), {QStringLiteral("拆单"), QStringLiteral("拆单"), true}},
        {"hint success", MiniHintFromEntrustHint(0, QStringLiteral("已发")), {QStringLiteral("已发"), QStringLiteral("已发"), false}},
        {"insert accepted", MiniHintFromInsertAnswer(QStringLiteral("委托指令已发出！委托号：12"), true, refused),
         {QStringLiteral("委托指令已发出！委托号：12"), QStringLiteral("委托指令已发出！委托号：12"), false}},
        {"insert refused: the reason in the tool tip",
         MiniHintFromInsertAnswer(QStringLiteral("委托指令发送失败!资金不足"), false, refused),
         {QStringLiteral("委托指令发送失败！"), QStringLiteral("资金不足"), true}},
        {"refused without a reason", MiniHintFromInsertAnswer(QStringLiteral("委托指令发送失败!"), false, refused),
         {QStringLiteral("委托指令发送失败！"), QString(), true}},
        {"refused in another wording", MiniHintFromInsertAnswer(QStringLiteral("网络断开"), false, refused),
         {QStringLiteral("网络断开"), QStringLiteral("网络断开"), true}},
        {"translated prefix",
         MiniHintFromInsertAnswer(QStringLiteral("Order sending failed!No funds"), false, QStringLiteral("Order sending failed")),
         {QStringLiteral("Order sending failed！"), QStringLiteral("No funds"), true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got.text, c.expected.text);
        EXPECT_EQ(c.got.toolTip, c.expected.toolTip);
        EXPECT_EQ(c.got.red, c.expected.red);
    }
}

namespace {

// What a panel shows, control by control.
QStringList shown(const ui::TEntrustInputPanel& p) {
    auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    QStringList offsets;
    // The item lists are compared too, not just the current entry.
    for (int i = 0; i < p.cbbEntrustKP->count(); ++i) offsets << p.cbbEntrustKP->itemText(i);
    QStringList codes;
    for (int i = 0; i < p.cbbFutuAccount->count(); ++i) codes << p.cbbFutuAccount->itemText(i);
    // isVisibleTo(&p) judges visibility against the panel itself, so the result does not depend on
    // whether the panel's window is shown at that moment.
    return {p.cbbEntrustCode->currentText(), p.cbbFutuAccount->currentText(), codes.join('/'),
            p.cbbEntrustBS->currentText(), p.cbbEntrustKP->currentText(), offsets.join('/'),
            p.edtEntrustPrice->text(), p.edtProductPrice->text(), flag(p.edtProductPrice->isVisibleTo(&p)),
            flag(p.edtProductPrice->isEnabled()), p.edtEntrustAmount->text(), flag(p.chkHedge->isChecked()),
            flag(p.chkHedge->isEnabled()), p.lblEntrustPrice->text(), p.lbledtBuyPrice->text(),
            p.lbledtSellPrice->text(), p.lbledtUpLimit->text(), p.lbledtDownLimit->text(),
            p.lbledtEnableMoney->text(), p.lbledtHoldInfo->text(), p.lbledtEnableAmount->text(),
            p.lbledtMaxEnableAmount->text()};
}

struct MiniWindowFixture : MiniFixture {
    // Initialised after the bases, so the ticket it attaches to already exists.
    ui::TEntrustInputPanel main{ticket};

    // selectAll makes the typed text replace the old value, and the key clicks pass through the
    // box's own input handling.
    void typeInto(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
};

}  // namespace

TEST_F(MiniWindowFixture, TheMiniWindowShowsTheMainPanelsOrderAndGivesItsOwnBack) {
    usePreferences([](TradePreferences& p) { p.OpenDropTodayAndHis = true; });
    main.show();
    enter(QStringLiteral("rb2605"), QStringLiteral("3501"), QStringLiteral("2"));
    main.chkHedge->click();
    // Chosen by item data, not by the caption shown.
    main.cbbEntrustKP->setCurrentIndex(main.cbbEntrustKP->findData(kCloseTodayThenCloseItem));
    const QStringList before = shown(main);

    ticket.setMiniWindow(true);
    main.hide();
    {
        // The scope ends the mini window before the checks below, which show that the main panel
        // keeps the edits on its own.
        ui::TfrmMiniEntrust mini(ticket);
        mini.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mini));
        // The newly opened mini window shows everything the main panel showed, including the hedge
        // box and the offset.
        EXPECT_EQ(shown(*mini.Panel()), before);
        // The trader changes side, price and volume in the mini window.
        mini.Panel()->cbbEntrustBS->setCurrentIndex(mini.Panel()->cbbEntrustBS->findData(kSellItem));
        typeInto(mini.Panel()->edtEntrustPrice, QStringLiteral("3490"));
        typeInto(mini.Panel()->edtEntrustAmount, QStringLiteral("6"));
        mini.Panel()->cbbEntrustCode->setFocus();
        ticket.setMiniWindow(false);
        main.show();
        // Both panels now show the same order, control by control.
        EXPECT_EQ(shown(main), shown(*mini.Panel()));
    }
    EXPECT_EQ(main.cbbEntrustBS->currentData().toString(), kSellItem);
    EXPECT_EQ(main.edtEntrustPrice->text(), QStringLiteral("3490"));
    EXPECT_EQ(main.edtEntrustAmount->text(), QStringLiteral("6"));
    EXPECT_EQ(main.cbbEntrustKP->currentData().toString(), kCloseTodayThenCloseItem);
    EXPECT_TRUE(main.chkHedge->isChecked());
    EXPECT_TRUE(session.sent.empty());
}

TEST_F(MiniWindowFixture, SendingFromTheMiniWindowAndItsHintLine) {
    ticket.setMiniWindow(true);
    ui::TfrmMiniEntrust mini(ticket);
    mini.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mini));
    ui::TEntrustInputPanel& p = *mini.Panel();
    // Top to bottom, "下单" without "预埋" and "取消" even when the main panel has them.
    EXPECT_GT(p.edtEntrustAmount->mapTo(&mini, QPoint()).y(), p.cbbEntrustCode->mapTo(&mini, QPoint()).y());
    EXPECT_TRUE(p.btnEntrust->isVisible());
    EXPECT_FALSE(p.btnPreEntrust->isVisible());
    EXPECT_FALSE(p.btnCancel->isVisible());
    EXPECT_FALSE(p.btnMarketOrder->isVisible());

    p.cbbEntrustCode->setFocus();
    QTest::keyClicks(p.cbbEntrustCode, QStringLiteral("rb2605"));
    // Moving focus to the volume box leaves the code box, which loads the contract and its quoted
    // price.
    typeInto(p.edtEntrustAmount, QStringLiteral("3"));
    QTest::mouseClick(p.btnEntrust, Qt::LeftButton);
    ASSERT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(session.sent[0].contract, QStringLiteral("rb2605"));
    EXPECT_EQ(session.sent[0].volume, 3);
    EXPECT_TRUE(p.edtEntrustAmount->text().isEmpty());
    EXPECT_TRUE(p.btnEntrust->isEnabled());

    // A refused answer shows red, with the reason only in the tool tip.
    mini.ShowHint(MiniHintFromInsertAnswer(QStringLiteral("委托指令发送失败!资金不足"), false,
                                           QStringLiteral("委托指令发送失败")));
    EXPECT_EQ(mini.lblHint->text(), QStringLiteral("委托指令发送失败！"));
    EXPECT_EQ(mini.lblHint->toolTip(), QStringLiteral("资金不足"));
    EXPECT_TRUE(mini.lblHint->styleSheet().contains(QStringLiteral("#FF0000")));
    // An accepted answer shows in black, and its tool tip repeats the text.
    mini.ShowHint(MiniHintFromInsertAnswer(QStringLiteral("委托指令已发出！委托号：7"), true, QString()));
    EXPECT_EQ(mini.lblHint->toolTip(), QStringLiteral("委托指令已发出！委托号：7"));
    EXPECT_TRUE(mini.lblHint->styleSheet().contains(QStringLiteral("#000000")));
}

TEST_F(MiniWindowFixture, MarketOrderButtonOnlyWithItsPreference) {
    usePreferences([](TradePreferences& p) {
        p.MarketOrder = true;
        p.UsePreEntrust = true;
        p.UseCancel = true;
    });
    // Applies the preferences to the main panel's layout, so it shows pre-entrust and cancel while
    // the mini window hides them.
    main.SetEntrustOrder();
    ticket.setMiniWindow(true);
    ui::TfrmMiniEntrust mini(ticket);
    mini.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mini));
    ui::TEntrustInputPanel& p = *mini.Panel();
    EXPECT_TRUE(p.btnMarketOrder->isVisible());
    // The market order button sits on the same row as the send button.
    EXPECT_EQ(p.btnMarketOrder->mapTo(&mini, QPoint()).y(), p.btnEntrust->mapTo(&mini, QPoint()).y());
    EXPECT_FALSE(p.btnPreEntrust->isVisible());
    EXPECT_FALSE(p.btnCancel->isVisible());
    // Buttons the main panel shows.
    main.show();
    EXPECT_TRUE(main.btnPreEntrust->isVisible());
    EXPECT_TRUE(main.btnCancel->isVisible());

    enter(QStringLiteral("SR605"), QStringLiteral("5000"), QStringLiteral("1"));
    QTest::mouseClick(p.btnMarketOrder, Qt::LeftButton);
    ASSERT_EQ(session.sent.size(), 1u);
    // The market order button sends with price 0, not the typed 5000.
    EXPECT_DOUBLE_EQ(session.sent[0].price, 0);
}

TEST_F(MiniWindowFixture, MinimisingHidesOnlyWhenTheTrayCanBringItBack) {
    for (const bool tray : {false, true}) {
        SCOPED_TRACE(tray ? "tray" : "no tray");
        ui::TfrmMiniEntrust mini(ticket);
        // The window asks this callback whether a tray icon can bring it back.
        mini.HideOnMinimise = [tray] { return tray; };
        mini.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mini));
        mini.showMinimized();
        // Gives the event loop time to handle the window-state change before visibility is
        // checked.
        QTest::qWait(20);
        EXPECT_EQ(mini.isVisible(), !tray);
        // Restore brings the window back shown and no longer minimised, whether or not it was
        // hidden.
        mini.Restore();
        EXPECT_TRUE(mini.isVisible());
        EXPECT_FALSE(mini.isMinimized());
    }
}

TEST_F(MiniWindowFixture, StayOnTopFollowsItsBoxAndTellsTheMainWindow) {
    ui::TfrmMiniEntrust mini(ticket);
    std::vector<bool> told;
    mini.OnStayOnTop = [&](bool on) { told.push_back(on); };
    // Setting the state from code ticks the box but does not call OnStayOnTop; only the clicks
    // below do.
    mini.SetStayOnTop(true);
    EXPECT_TRUE(mini.chkTopShow->isChecked());
    EXPECT_TRUE(mini.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(told.empty());  // the main window's own state
    mini.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mini));
    mini.chkTopShow->click();
    EXPECT_FALSE(mini.windowFlags() & Qt::WindowStaysOnTopHint);
    // Changing window flags hides a Qt window, so the window has to show itself again after the
    // toggle.
    EXPECT_TRUE(mini.isVisible());
    mini.chkTopShow->click();
    EXPECT_TRUE(mini.windowFlags() & Qt::WindowStaysOnTopHint);
    // One call per click, each with the new state.
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
}

TEST_F(MiniWindowFixture, ClosingTellsTheWiring) {
    ui::TfrmMiniEntrust mini(ticket);
    QSignalSpy closed(&mini, &ui::TfrmMiniEntrust::closed);
    mini.show();
    mini.close();
    EXPECT_EQ(closed.size(), 1);
}
