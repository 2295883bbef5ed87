// Parked orders in the real main window against the simulated counter:
// three orders parked at the panel survive a restart; sending them, with
// one confirmation declined, leaves that one parked and the counter sees the
// close-today-then-close order as its two orders with the parked source; a
// parked combination order fills both legs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>

#include "app/ui/ParkedWiring.h"
#include "counter/SimulatedCounter.h"
#include "login/LoginFakes.h"
#include "orders/EntrustChoices.h"
#include "orders/parked/ui/ParkedOrdersPage.h"
#include "orders/ui/EntrustConfigDialog.h"
#include "orders/ui/EntrustInputPanel.h"
#include "session/login/EmbeddedSite.h"
#include "support/mainwindow/MainWindowHarness.h"

using namespace pravex;
using login::test::WaitFor;

namespace {

// The trade date given to the simulated counter, which is also the date the combination test parks
// under.
constexpr int kFirstDay = 20260105;

// Answers the order confirmations in turn, keeping their texts.
class ConfirmationScript {
public:
    // Polls every 50 ms for a modal message box and answers it. This lets the boxes opened by a
    // click inside a test be closed while that click is still running; answers are given only as
    // long as the script object lives.
    explicit ConfirmationScript(std::deque<bool> answers) : answers_(std::move(answers)) {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            // Texts are collected in the order the boxes appear, so the tests can count how many
            // confirmations came up.
            texts << box->text();
            // Once the answers run out, each further box is answered no.
            const bool yes = answers_.empty() ? false : answers_.front();
            if (!answers_.empty()) answers_.pop_front();
            // A box without the wanted button is closed instead.
            if (QAbstractButton* b = box->button(yes ? QMessageBox::Yes : QMessageBox::No)) b->click();
            else box->close();
        });
        timer_.start();
    }
    QStringList texts;

private:
    std::deque<bool> answers_;
    QTimer timer_;
};

class ParkedE2E : public ::testing::Test, protected test::MainWindowHarness {
protected:
    void SetUp() override {
        QString error;
        // The counter starts on the fixed trade date.
        sim = test::startSampleCounter(counterHome.path(), [](counter::CounterConfig& cfg) { cfg.tradeDate = kFirstDay; },
                                       &error);
        ASSERT_TRUE(sim) << error.toStdString();
        counter::CounterEngine& e = sim->engine();
        for (const auto& i : e.instruments().all()) {
            // Among the F3 futures and the F2 combinations, the one with the latest expiry is
            // picked; the current choice's expiry is looked up again at each comparison.
            if (i.kind == counter::InstrumentKind::Future && i.exchange == QLatin1String("F3") &&
                (f3.isEmpty() || i.expireDate > e.instrument(f3).expireDate))
                f3 = i.code;
            if (i.kind == counter::InstrumentKind::Combination && i.exchange == QLatin1String("F2") &&
                (combo.isEmpty() || i.expireDate > e.instrument(combo).expireDate))
                combo = i.code;
        }
        ASSERT_FALSE(f3.isEmpty());
        ASSERT_FALSE(combo.isEmpty());
        // The chosen combination's second leg is the instrument that the plain open orders use.
        other = e.instrument(combo).leg2;
        // Long two lots from yesterday and one of today.
        buy(f3, 2);
        // Rolling the day turns the two lots bought before into yesterday's, so the account ends
        // up 3 long, of which 1 is today's.
        sim->rollDay();
        buy(f3, 1);
        // Sets books at settlement for the future and for both combination legs.
        for (const QString& code : {f3, other, e.instrument(combo).leg1})
            sim->setQuote(test::bookAtSettlement(e.instrument(code)));

        options.size = {1400, 900};
        // The account's preferences file is listed before the window opens, with order
        // confirmations and parked orders turned on.
        options.files = {{kAccount + QStringLiteral("/MyTrade.ini"),
                          "[Param]\nConfirmEntrust=1\nUsePreEntrust=1\nOpenDropTodayAndHis=1\n"}};
        start();
    }
    void TearDown() override { close(); }

    // This is also called after close() in the restart test, reopening the window on the same
    // counter.
    void start() {
        open();
        wiring->Sessions().Embedded().Adopt(sim);
        ASSERT_TRUE(logIn());
        ASSERT_NE(parked(), nullptr);
        for (const QString& code : {f3, other})
            ASSERT_TRUE(WaitFor([&] { return wiring->Orders()->Market().contract(code).has_value(); }, 20000))
                << code.toStdString();
        // Leaving the code box loads the contract, which needs the active window.
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    app::ParkedWiring* parked() const { return wiring->Parked(); }

    void buy(const QString& code, int lots) {
        const counter::Instrument inst = sim->engine().instrument(code);
        sim->setQuote(test::bookAtSettlement(inst));
        counter::OrderRequest r;
        r.code = code;
        r.direction = counter::dir::Buy;
        r.volume = lots;
        // The price is one tick above the previous settlement, against a book that was just set at
        // settlement; any error code other than 0 fails the setup.
        r.price = inst.preSettle + inst.tick;
        ASSERT_EQ(sim->engine().insertOrder(kAccount, r).error, 0);
    }

    // Composes an order in the panel as a trader does and clicks "预埋".
    void parkAtPanel(const QString& code, const QString& direction, const QString& offset, const QString& price,
                     int volume) {
        orders::ui::TEntrustInputPanel& panel = *wiring->Orders()->Panel();
        // The code is typed after selecting everything in the box, so it replaces whatever the box
        // held.
        panel.cbbEntrustCode->setFocus();
        panel.cbbEntrustCode->lineEdit()->selectAll();
        QTest::keyClicks(panel.cbbEntrustCode, code);
        panel.edtEntrustPrice->setFocus();  // leaving the code box loads the contract
        // The direction and offset boxes are set through their item data, not their visible text.
        panel.cbbEntrustBS->setCurrentIndex(panel.cbbEntrustBS->findData(direction));
        const int kp = panel.cbbEntrustKP->findData(offset);
        // An offset item missing from the box fails here, instead of silently leaving the previous
        // offset selected.
        ASSERT_GE(kp, 0) << offset.toStdString();
        panel.cbbEntrustKP->setCurrentIndex(kp);
        // The price field takes focus a second time to select and replace its text once the
        // contract has loaded.
        panel.edtEntrustPrice->setFocus();
        panel.edtEntrustPrice->selectAll();
        QTest::keyClicks(panel.edtEntrustPrice, price);
        panel.edtEntrustAmount->setFocus();
        panel.edtEntrustAmount->selectAll();
        QTest::keyClicks(panel.edtEntrustAmount, QString::number(volume));
        ASSERT_TRUE(panel.btnPreEntrust->isVisible());
        QTest::mouseClick(panel.btnPreEntrust, Qt::LeftButton);
    }

    QVector<counter::Order> parkedOrdersAtCounter() {
        QVector<counter::Order> out;
        for (const counter::Order& o : sim->engine().orders(kAccount))
            if (o.source == 1) out << o;
        return out;
    }

    QTemporaryDir counterHome;
    std::shared_ptr<counter::SimulatedCounter> sim;
    QString f3, combo, other;
};

// "预埋单" in the trade menu brings the page to the front while parked
// orders are on, and goes with them when the preferences turn them off.
TEST_F(ParkedE2E, TheTradeMenuItemBringsTheParkedPage) {
    auto* item = main->findChild<QAction*>(QStringLiteral("mniPreEntrust"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(item->isVisible());
    // Starting from page 0 makes the switch to the parked page observable.
    main->pcTrade->setCurrentIndex(0);
    item->trigger();
    EXPECT_EQ(main->pcTrade->currentIndex(), parked()->PageIndex());

    main->pcTrade->setCurrentIndex(0);
    ASSERT_TRUE(editPreferences([](orders::ui::TfrmEntrustConfig& dialog) {
        // Turns parked orders off through the preferences dialog.
        dialog.check(QStringLiteral("启用预埋委托"))->setChecked(false);
    }));
    EXPECT_FALSE(item->isVisible());
    item->trigger();
    // With the item hidden, triggering it leaves the current page at 0.
    EXPECT_EQ(main->pcTrade->currentIndex(), 0);
}

TEST_F(ParkedE2E, ParkedOrdersSurviveARestartAndGoOutOldestFirst) {
    const counter::Instrument f3i = sim->engine().instrument(f3);
    const counter::Instrument oi = sim->engine().instrument(other);
    // The previous settlement, written without decimals, is used as the price of the closing sell.
    const QString f3Bid = QString::number(f3i.preSettle, 'f', 0);
    const qsizetype ordersBefore = sim->engine().orders(kAccount).size();
    parkAtPanel(f3, orders::kSellItem, orders::kCloseTodayThenCloseItem, f3Bid, 3);
    parkAtPanel(other, orders::kBuyItem, orders::kOpenItem, QString::number(oi.preSettle + oi.tick, 'f', 0), 1);
    parkAtPanel(other, orders::kBuyItem, orders::kOpenItem, QString::number(oi.preSettle + oi.tick, 'f', 0), 2);
    orders::parked::ui::TParkedOrdersPage* page = parked()->Page();
    // The list shows the newest order first, so row 0 is the two-lot order and row 2 is the
    // closing sell.
    ASSERT_EQ(page->RowCount(), 3);
    EXPECT_EQ(main->pcTrade->currentWidget(), page);
    EXPECT_EQ(page->CellText(2, QStringLiteral("EntrustKP")), QStringLiteral("平今+平仓"));
    EXPECT_EQ(page->CellText(0, QStringLiteral("EntrustAmount")), QStringLiteral("2"));
    EXPECT_EQ(sim->engine().orders(kAccount).size(), ordersBefore);  // parking sends nothing
    QCoreApplication::processEvents();
    pravex::test::snapshot(*main, "parked-orders.png");

    // A restart reads them back.
    close();
    start();
    page = parked()->Page();
    ASSERT_EQ(page->RowCount(), 3);
    // Row 1 is the one-lot order: the third to be confirmed, and the one that is declined.
    const QString declined = page->OrderAt(1)->number;
    EXPECT_EQ(page->CellText(2, QStringLiteral("ContractCode")), f3);

    // Sending waits until the position shows 3 closable with 1 of today, so that the split below
    // is known.
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto hold = wiring->Orders()->Market().position(f3, '1', '0');
            return hold && hold->Closable == 3 && hold->ClosableToday == 1;
        },
        15000));
    // Oldest first: close today (yes), close (yes), the one-lot order (no), the two-lot order (yes).
    ConfirmationScript answers({true, true, false, true});
    page->chkSelectAll->click();
    page->btnSendPreEntrust->click();
    // The closing sell of 3 asks twice, so three orders give four texts; the click returns only
    // after every box is answered.
    ASSERT_EQ(answers.texts.size(), 4);
    ASSERT_EQ(page->RowCount(), 1);
    EXPECT_EQ(page->OrderAt(0)->number, declined);
    EXPECT_EQ(parked()->Book().Load().size(), 1);
    // The button stays enabled for the order that is still parked.
    EXPECT_TRUE(page->btnSendPreEntrust->isEnabled());

    // Against 3 long with 1 of today, the sell of 3 split into close today 1 and close 2, followed
    // by the two-lot open; the declined one-lot order never reached the counter.
    ASSERT_TRUE(WaitFor([&] { return parkedOrdersAtCounter().size() == 3; }, 15000));
    const QVector<counter::Order> seen = parkedOrdersAtCounter();
    EXPECT_EQ(seen[0].code, f3);
    EXPECT_EQ(seen[0].offsetFlag, counter::offset::CloseToday);
    EXPECT_EQ(seen[0].volume, 1);
    EXPECT_EQ(seen[1].code, f3);
    EXPECT_EQ(seen[1].offsetFlag, counter::offset::Close);
    EXPECT_EQ(seen[1].volume, 2);
    EXPECT_EQ(seen[2].code, other);
    EXPECT_EQ(seen[2].volume, 2);
    for (const counter::Order& o : seen) EXPECT_NE(o.status, counter::status::Refused) << o.text.toStdString();
}

TEST_F(ParkedE2E, AParkedCombinationFillsBothLegs) {
    const counter::Instrument c = sim->engine().instrument(combo);
    const counter::Instrument leg1 = sim->engine().instrument(c.leg1);
    const counter::Instrument leg2 = sim->engine().instrument(c.leg2);
    // Buying the spread pays the first leg's ask less the second leg's bid.
    const double spread = (leg1.preSettle + leg1.tick) - leg2.preSettle;
    // A combination is parked by the plug-ins that compose it; the list shows it after a reload.
    orders::parked::ParkedOrder o;
    o.code = combo;
    o.direction = QStringLiteral("1");
    o.offset = QStringLiteral("1");
    o.price = QString::number(spread, 'f', 0);
    o.volume = QStringLiteral("2");
    o.hedge = QStringLiteral("0");
    // The order is parked straight into the book with no trading code, and the page shows it only
    // after Reload.
    ASSERT_FALSE(parked()->Book().Park(o, kFirstDay, QDateTime::currentDateTime()).isEmpty());
    parked()->Reload();
    orders::parked::ui::TParkedOrdersPage* page = parked()->Page();
    ASSERT_EQ(page->RowCount(), 1);

    ConfirmationScript answers({true});
    page->chkSelectAll->click();
    page->btnSendPreEntrust->click();
    // The sent order leaves the list by the time the click returns.
    EXPECT_EQ(page->RowCount(), 0);
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto legs = parkedOrdersAtCounter();
            // One parked combination shows up at the counter as two orders, one per leg, each of
            // which must trade 2 lots.
            return legs.size() == 2 && legs[0].traded == 2 && legs[1].traded == 2;
        },
        15000));
    const QVector<counter::Order> legs = parkedOrdersAtCounter();
    EXPECT_EQ(legs[0].code, c.leg1);
    EXPECT_EQ(legs[1].code, c.leg2);
    // Both leg orders name the combination as their arbitrage code.
    for (const counter::Order& leg : legs) EXPECT_EQ(leg.arbitCode, combo);
    // Both legs are held now, and each charged its margin.
    bool long1 = false, short2 = false;
    for (const counter::Position& p : sim->engine().positions(kAccount)) {
        // The account should be long the first leg and short the second, 2 lots each, all of them
        // today's.
        long1 |= p.code == c.leg1 && p.direction == counter::dir::Buy && p.today == 2;
        short2 |= p.code == c.leg2 && p.direction == counter::dir::Sell && p.today == 2;
    }
    EXPECT_TRUE(long1 && short2);
    EXPECT_GT(sim->engine().funds(kAccount).margin, 0);
}

}  // namespace
