// The order panel under the trader's hands, with real key and mouse events
// in the logged-in main window: what he types right after a send stays as he
// typed it whatever the counter answers, pushes or quotes meanwhile, and an
// order is entered and sent from the keyboard alone in every keyboard mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "MainWindowActionsFixture.h"

using namespace pravex;
using pravex::test::MainWindowActions;
using pravex::test::WaitFor;

namespace {

class PanelKeyboard : public MainWindowActions {
protected:
    const orders::EntrustPanel& ticket() { return wiring->Orders()->Ticket().panel(); }
    void click(QWidget* w) {
        // Into a line edit (or the code box's) as the mouse does.
        auto* combo = qobject_cast<QComboBox*>(w);
        QWidget* target = combo && combo->lineEdit() ? combo->lineEdit() : w;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }
    // Clicks into the box, selects what it holds and types over it.
    void retype(QLineEdit* box, const QString& text) {
        click(box);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        typeKeys(text);
    }
    // Types into whatever has the keyboard focus, as the keyboard does.
    void typeKeys(const QString& text) {
        for (QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    int orderCount() { return int(store.Orders().size()); }
    int counterOrderCount() { return int(sim->engine().orders(kAccount).size()); }
};

}  // namespace

// Right after "下单" the trader clicks "数量" and types: the side he chose,
// the volume and the price he types are not changed by the insert answer,
// the order push or the quotes that come meanwhile.
TEST_F(PanelKeyboard, WhatIsTypedRightAfterASendStaysAsTyped) {
    // Sell above the ask: the order rests.
    const QString sellPrice = price(inst->preSettle + 5 * inst->tick);
    click(panel->cbbEntrustCode);
    typeKeys(inst->code);
    retype(panel->edtEntrustPrice, sellPrice);
    retype(panel->edtEntrustAmount, QStringLiteral("2"));
    panel->cbbEntrustBS->setFocus(Qt::MouseFocusReason);
    typeKeys(QStringLiteral("2"));  // the side box finds "2 卖出"
    ASSERT_EQ(panel->cbbEntrustBS->currentText(), QStringLiteral("2 卖出"));
    ASSERT_EQ(panel->edtEntrustPrice->text(), sellPrice);
    ASSERT_EQ(panel->edtEntrustAmount->text(), QStringLiteral("2"));
    const int before = orderCount();
    QTest::mouseClick(panel->btnEntrust, Qt::LeftButton);

    // At once, before any answer is handled: the next order's volume and price.
    retype(panel->edtEntrustAmount, QStringLiteral("1"));
    // Into the empty price box; a quote comes before the first key.
    click(panel->edtEntrustPrice);
    counter::Quote early = book();
    for (double& a : early.ask) a += 2 * inst->tick;
    sim->setQuote(early);
    ASSERT_TRUE(WaitFor([&] { return panel->lbledtSellPrice->text() == price(early.ask[0]) && orderCount() == before + 1; }, 10000));
    const QString nextPrice = price(inst->preSettle + 6 * inst->tick);
    typeKeys(nextPrice);
    // The market moves while the answers come in.
    counter::Quote moved = book();
    for (std::size_t k = 0; k < 5; ++k) {
        moved.bid[k] += inst->tick;
        moved.ask[k] += inst->tick;
    }
    moved.last += inst->tick;
    sim->setQuote(moved);
    const QString movedBid = price(moved.bid[0]);
    ASSERT_TRUE(WaitFor([&] { return orderCount() == before + 1 && status(store.Orders().back().EntrustNo) == QStringLiteral("已报"); }, 10000));
    ASSERT_TRUE(WaitFor([&] { return panel->lbledtBuyPrice->text() == movedBid; }, 10000))
        << panel->lbledtBuyPrice->text().toStdString();

    EXPECT_EQ(panel->cbbEntrustBS->currentText(), QStringLiteral("2 卖出"));
    EXPECT_EQ(panel->edtEntrustAmount->text(), QStringLiteral("1"));
    EXPECT_EQ(panel->edtEntrustPrice->text(), nextPrice);
    EXPECT_EQ(QApplication::focusWidget(), panel->edtEntrustPrice);
    EXPECT_EQ(ticket().direction, QStringLiteral("2 卖出"));
    EXPECT_EQ(ticket().volume, QStringLiteral("1"));
    EXPECT_EQ(ticket().price, nextPrice);
}

// Every keyboard mode enters and sends an order without the mouse: the
// fields in their order, then "下单", which Enter presses; after the send
// the focus goes where "下单后鼠标位置" says.
TEST_F(PanelKeyboard, AnOrderIsEnteredAndSentFromTheKeyboard) {
    const struct Mode {
        const char* name;
        bool upDownTab;
        bool leftRightTab;
        Qt::Key next;          // the key that moves to the next field
        int backPlace;         // CurBackPlace
    } modes[] = {
        {"UPDOWNTAB: Enter", true, false, Qt::Key_Return, 0},
        {"UPDOWNTAB: Down", true, false, Qt::Key_Down, 3},
        {"LEFTRIGHTTAB: Right", false, true, Qt::Key_Right, 4},
        {"both off: Enter", false, false, Qt::Key_Return, 1},
    };
    QWidget* backPlaces[] = {panel->cbbEntrustCode, panel->cbbEntrustBS, panel->cbbEntrustKP, panel->edtEntrustPrice,
                             panel->edtEntrustAmount};
    int lots = 1;
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        orders::TradePreferences prefs = wiring->Orders()->Ticket().preferences();
        prefs.UPDOWNTAB = m.upDownTab;
        prefs.LEFTRIGHTTAB = m.leftRightTab;
        prefs.CurBackPlace = m.backPlace;
        wiring->Orders()->Ticket().setPreferences(prefs);
        wiring->Orders()->Ticket().btnCancelClick();
        ++lots;
        const QString buyPrice = price(inst->preSettle - double(lots) * inst->tick);

        panel->cbbEntrustCode->setFocus(Qt::OtherFocusReason);
        typeKeys(inst->code);
        press(m.next);  // the trading code is the only one: on to the side
        ASSERT_EQ(QApplication::focusWidget(), panel->cbbEntrustBS);
        typeKeys(QStringLiteral("1"));
        press(m.next);
        ASSERT_EQ(QApplication::focusWidget(), panel->cbbEntrustKP);
        typeKeys(QStringLiteral("1"));
        press(m.next);
        ASSERT_EQ(QApplication::focusWidget(), panel->edtEntrustPrice);
        QTest::keyClick(panel->edtEntrustPrice, Qt::Key_A, Qt::ControlModifier);
        typeKeys(buyPrice);
        press(m.next);
        ASSERT_EQ(QApplication::focusWidget(), panel->edtEntrustAmount);
        typeKeys(QString::number(lots));
        press(m.next);
        ASSERT_EQ(QApplication::focusWidget(), panel->btnEntrust);
        const int before = counterOrderCount();
        press(Qt::Key_Return);
        QWidget* focus = QApplication::focusWidget();  // where the send put it
        ASSERT_TRUE(WaitFor([&] { return counterOrderCount() == before + 1; }, 10000))
            << main->pnlReturnMsg->text().toStdString();
        const auto sent = sim->engine().orders(kAccount);
        EXPECT_EQ(sent.back().code, inst->code);
        EXPECT_EQ(sent.back().direction, '1');
        EXPECT_EQ(sent.back().offsetFlag, '1');
        EXPECT_EQ(sent.back().volume, lots);
        EXPECT_EQ(price(sent.back().price), buyPrice);
        QWidget* back = backPlaces[m.backPlace];
        EXPECT_TRUE(focus == back || (back == panel->cbbEntrustCode && focus == panel->cbbEntrustCode->lineEdit()))
            << (focus ? focus->objectName().toStdString() : std::string("none"));
    }
}
