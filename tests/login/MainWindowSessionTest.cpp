// The logged-in main window against the local-simulation site while the
// session lives: the trade page and "显示持仓" reach the sessions, dropped
// links come back through the reconnect timer with the grids complete and
// without doubles, and a keep-alive with a new trade date restarts.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "app/ui/OrderSounds.h"
#include "base/IniFile.h"
#include "counter/SimulatedCounter.h"
#include "grid/GridSet.h"
#include "login/LoginFakes.h"
#include "orders/ui/EntrustConfigDialog.h"
#include "session/CMdMode.h"
#include "session/CTraderMode.h"
#include "session/login/ui/ufrmLogin.h"
#include "support/mainwindow/MainWindowHarness.h"

using namespace pravex;
using namespace pravex::login::test;

namespace {

class MainWindowSession : public ::testing::Test, protected pravex::test::MainWindowHarness {
protected:
    void SetUp() override {
        options.restartSucceeds = true;
        open();
        main->ShowModalQuestionMessage = [this](const QString&, const QString& text) { questions << text; };
        wiring->Shutdown = shutdown.get();
        wiring->OnAnswerLine = [this](const QString& text, bool ok) { answers << QStringLiteral("%1:%2").arg(ok).arg(text); };
    }
    void TearDown() override { close(); }

    // Logged in, with the market-data link up.
    void logIn() {
        ASSERT_TRUE(MainWindowHarness::logIn());
        ASSERT_TRUE(WaitFor([&] { return wiring->Sessions().Md().IsMdConnected(); }, 10000));
    }

    counter::SimulatedCounter& counter() { return *wiring->Sessions().Embedded().Counter(); }

    // A limit order sent at the counter itself (not through the terminal);
    // its pushes reach whatever session of the account is logged in.
    int placeAtCounter(const QString& code, double price, int volume) {
        counter::OrderRequest req;
        req.code = code;
        req.volume = volume;
        req.price = price;
        int orderNo = 0;
        counter().trading().publishFrom([&] {
            counter::Outcome o = counter().engine().insertOrder(kAccount, req);
            orderNo = o.orderNo;
            return o.events;
        });
        return orderNo;
    }

    // A future with both sides quoted.
    counter::Quote liquidQuote() {
        for (const counter::Instrument& i : counter().engine().instruments().all()) {
            if (i.kind != counter::InstrumentKind::Future) continue;
            const auto q = counter().engine().quote(i.code);
            if (q && q->hasAsk() && q->hasBid()) return *q;
        }
        return {};
    }

    QStringList questions;
    QStringList answers;
};

// Keys of the data rows (not the subtotal rows) of a grid, by a column.
QStringList columnTexts(const grid::TGridModel& model, const QString& column) {
    QStringList texts;
    for (int r = 0; r < model.rowCount(); ++r)
        if (!model.row(r).pinned) texts << model.cellByName(r, column);
    return texts;
}

// Records the file names that would play.
struct RecordingOutput final : orders::ISoundOutput {
    std::shared_ptr<QStringList> played = std::make_shared<QStringList>();
    bool playFile(const QString& path) override {
        *played << QFileInfo(path).fileName();
        return true;
    }
    void beep() override { *played << QStringLiteral("beep"); }
};

// Sounds on, one file per kind, as the first preferences of every account.
void writeSoundPreferences(const pravex::test::TempHome& home) {
    for (const char* name : {"ok.wav", "refused.wav", "fill.wav", "cancel.wav"})
        home.write(QStringLiteral("sounds/") + QLatin1String(name), "RIFF");
    home.write(QStringLiteral("Default.ini"),
               "[Param]\nUseSoundHint=1\nEntrustOKSound=sounds/ok.wav\nEntrustFalseSound=sounds/refused.wav\n"
               "RealBackSound=sounds/fill.wav\nWithDrawSound=sounds/cancel.wav\n");
}

QString sortedJoin(QStringList list) {
    list.sort();
    return list.join(QLatin1Char(','));
}

}  // namespace

TEST_F(MainWindowSession, TradePageAndShowHoldReachTheSessions) {
    const session::ISessionHost& host = wiring->Sessions().Host();
    // pcTrade: orders, order query, trades, funds, positions, fund journal, bank, messages.
    const std::pair<int, int> pages[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {6, 6}, {7, -1}, {0, 0}};
    for (const auto& [tab, page] : pages) {
        main->pcTrade->setCurrentIndex(tab);
        EXPECT_EQ(host.ActiveTradePage(), page) << "tab " << tab;
    }
    main->chkShowHold->setChecked(false);
    EXPECT_FALSE(host.ShowHoldChecked());
    main->chkShowHold->setChecked(true);
    EXPECT_TRUE(host.ShowHoldChecked());
}

TEST_F(MainWindowSession, DroppedLinksReconnectAndTheGridsHoldEveryRecordOnce) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    // Shortened through the wiring's knobs: the refresh page every 15 ticks of 20 ms.
    wiring->ReconnectRetryMs = 200;
    wiring->tmrRefresh->setInterval(20);
    const counter::Quote q = liquidQuote();
    ASSERT_FALSE(q.code.isEmpty());
    grid::TGridSet& grids = *wiring->Grids().Set();

    // Before the drop: a filled order whose pushes reach the terminal.
    const int filledBefore = placeAtCounter(q.code, q.ask[0], 1);
    ASSERT_GT(filledBefore, 0);
    ASSERT_TRUE(WaitFor([&] { return grids.QueryEntrust().findRow(filledBefore) >= 0; }, 10000));

    // The trading link drops; meanwhile one order fills and one rests at the counter.
    ASSERT_GT(counter().trading().drop(kAccount, 4097, QStringLiteral("drop")), 0);
    ASSERT_TRUE(WaitFor([&] { return !wiring->Sessions().Trader().IsConnected() &&
                                     counter().trading().sessionCount(kAccount) == 0; }, 10000));
    const int filledWhileDown = placeAtCounter(q.code, q.ask[0], 1);
    const int restingWhileDown = placeAtCounter(q.code, q.downLimit, 1);
    ASSERT_GT(filledWhileDown, 0);
    ASSERT_GT(restingWhileDown, 0);
    ASSERT_TRUE(WaitFor([&] { return answers.contains(QStringLiteral("1:切换服务器完成！")); }, 30000))
        << answers.join('|').toStdString();
    EXPECT_TRUE(wiring->Sessions().Trader().IsConnected());

    // The market-data link drops: reconnected directly, the trading link stays.
    answers.clear();
    ASSERT_GT(counter().md().drop(4097, QStringLiteral("drop")), 0);
    ASSERT_TRUE(WaitFor([&] { return answers.contains(QStringLiteral("1:切换服务器完成！")); }, 30000))
        << answers.join('|').toStdString();
    EXPECT_TRUE(wiring->Sessions().Md().IsMdConnected());
    EXPECT_TRUE(wiring->Sessions().Trader().IsConnected());
    EXPECT_FALSE(wiring->tmrReconn->isActive());

    // The grids end up with exactly the counter's orders, trades and positions.
    QStringList orders, trades, positions;
    for (const counter::Order& o : counter().engine().orders(kAccount)) orders << QString::number(o.orderNo);
    for (const counter::Trade& t : counter().engine().trades(kAccount)) trades << QString::number(t.tradeId);
    for (const counter::Position& p : counter().engine().positions(kAccount))
        if (p.total() > 0) positions << p.code;
    ASSERT_TRUE(orders.contains(QString::number(restingWhileDown)));
    ASSERT_GE(trades.size(), 2);
    const auto complete = [&] {
        return sortedJoin(columnTexts(grids.QueryEntrust(), QStringLiteral("EntrustNo"))) == sortedJoin(orders) &&
               sortedJoin(columnTexts(grids.QueryBusin(), QStringLiteral("RealNo"))) == sortedJoin(trades) &&
               sortedJoin(columnTexts(grids.QueryHold(), QStringLiteral("ContractCode"))) == sortedJoin(positions);
    };
    const bool filled = WaitFor(complete, 15000);
    EXPECT_TRUE(filled) << "orders " << sortedJoin(columnTexts(grids.QueryEntrust(), QStringLiteral("EntrustNo"))).toStdString()
                        << " / " << sortedJoin(orders).toStdString() << "; trades "
                        << sortedJoin(columnTexts(grids.QueryBusin(), QStringLiteral("RealNo"))).toStdString() << " / "
                        << sortedJoin(trades).toStdString() << "; positions "
                        << sortedJoin(columnTexts(grids.QueryHold(), QStringLiteral("ContractCode"))).toStdString()
                        << " / " << sortedJoin(positions).toStdString();
    // Further refresh rounds change nothing.
    WaitFor([] { return false; }, 700);
    EXPECT_TRUE(complete());
}

TEST_F(MainWindowSession, KeepAliveWithANewTradeDateRestarts) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    const int today = wiring->Sessions().Trader().Info().TradeDate;
    // An unchanged date changes nothing.
    main->KeepAlive();
    WaitFor([] { return false; }, 300);
    EXPECT_FALSE(shutdown->HasRun());

    counter().rollDay();
    const int next = counter().engine().tradeDate();
    ASSERT_NE(next, today);
    main->KeepAlive();
    ASSERT_TRUE(WaitFor([&] { return shutdown->HasRun(); }, 10000));
    EXPECT_EQ(questions, QStringList{QStringLiteral("当前为第二天交易日,请重新登录客户端")});
    EXPECT_FALSE(main->Session.SessionReady);
    EXPECT_EQ(process->starts, 1);
    EXPECT_EQ(process->exits, 1);
    EXPECT_EQ(config->CurrentTradeDate, QString::number(next));
    EXPECT_FALSE(wiring->tmrRefresh->isActive());
}

TEST_F(MainWindowSession, LanguagePictureStoresTheOtherLanguageAndRestarts) {
    wiring->OnLoginDialog = [](login::TfrmLogin& dialog) {
        QTimer::singleShot(20, &dialog, [&dialog] { QTest::mouseClick(dialog.img2, Qt::LeftButton); });
    };
    main->show();
    ASSERT_TRUE(WaitFor([&] { return shutdown->HasRun(); }, 10000));
    EXPECT_EQ(IniFile(home.file(QStringLiteral("UserInfo.ini"))).readInteger(QStringLiteral("Language"), QStringLiteral("LType"), 0),
              1033);
    EXPECT_EQ(process->starts, 1);
    EXPECT_FALSE(main->Session.LoggedIn);
}

TEST_F(MainWindowSession, OrderPushesAndRefusedInsertsPlayTheirSounds) {
    writeSoundPreferences(home);
    ASSERT_NO_FATAL_FAILURE(logIn());
    RecordingOutput* output = new RecordingOutput;
    const std::shared_ptr<QStringList> played = output->played;
    wiring->Sounds().SetOutput(std::unique_ptr<orders::ISoundOutput>(output));
    const counter::Quote q = liquidQuote();
    ASSERT_FALSE(q.code.isEmpty());

    ASSERT_GT(placeAtCounter(q.code, q.downLimit, 1), 0);  // rests: reported
    EXPECT_TRUE(WaitFor([&] { return played->contains(QStringLiteral("ok.wav")); })) << played->join(',').toStdString();
    ASSERT_GT(placeAtCounter(q.code, q.ask[0], 1), 0);  // fills
    EXPECT_TRUE(WaitFor([&] { return played->contains(QStringLiteral("fill.wav")); })) << played->join(',').toStdString();
    // An insert the counter refuses (above the upper limit).
    EXPECT_EQ(wiring->Sessions().Trader().Orderinsert({}, q.code, '1', '1', '0', 1, q.upLimit * 2, QStringLiteral("F0")), 0);
    EXPECT_TRUE(WaitFor([&] { return played->contains(QStringLiteral("refused.wav")); })) << played->join(',').toStdString();
    EXPECT_FALSE(played->contains(QStringLiteral("beep")));
}

TEST(OrderSounds, FollowThePreferencesInUseAndPlayTheRefusalForSound57) {
    pravex::test::TempHome home;
    writeSoundPreferences(home);
    orders::SoundPreferences prefs;
    prefs.UseSoundHint = true;
    prefs.EntrustOKSound = home.file(QStringLiteral("sounds/ok.wav"));
    prefs.EntrustFalseSound = home.file(QStringLiteral("sounds/refused.wav"));
    auto* output = new RecordingOutput;
    const std::shared_ptr<QStringList> played = output->played;
    app::OrderSounds sounds([&] { return prefs; }, std::unique_ptr<orders::ISoundOutput>(output));

    sounds.PlaySound(app::OrderSounds::kRefusedOrderSound);
    sounds.PlaySound(1);  // no file for other numbers
    sounds.PlayEntrustSound('2');
    prefs.UseSoundHint = false;  // switched off in the preferences window
    sounds.PlayEntrustSound('2');
    EXPECT_EQ(*played, (QStringList{QStringLiteral("refused.wav"), QStringLiteral("ok.wav")}));
}

TEST_F(MainWindowSession, HedgeBoxReachesTheSessionsAndFollowsThePreference) {
    const session::ISessionHost& host = wiring->Sessions().Host();
    EXPECT_EQ(main->chkQryHoldByAction->parentWidget(), main->chkShowHold->parentWidget());
    main->chkQryHoldByAction->setChecked(true);
    EXPECT_TRUE(host.HoldByHedgeChecked());
    main->chkQryHoldByAction->setChecked(false);
    EXPECT_FALSE(host.HoldByHedgeChecked());

    // "查持仓区分投机套保" is on unless the account's preferences say otherwise.
    ASSERT_NO_FATAL_FAILURE(logIn());
    EXPECT_TRUE(main->chkQryHoldByAction->isChecked());
    EXPECT_TRUE(host.HoldByHedgeChecked());
}

TEST_F(MainWindowSession, SetupAndLockItemsWorkAfterLogin) {
    int locks = 0;
    main->OpenLock = [&] { ++locks; };
    EXPECT_FALSE(main->mniEntrustConfig->isEnabled());
    EXPECT_FALSE(main->mniLock->isEnabled());
    ASSERT_NO_FATAL_FAILURE(logIn());
    ASSERT_TRUE(main->mniEntrustConfig->isEnabled());
    ASSERT_TRUE(main->mniLock->isEnabled());

    main->mniLock->trigger();
    EXPECT_EQ(locks, 1);

    // The preferences window opens over the account's MyTrade.ini; saving
    // hands the new values to the order panel.
    ASSERT_FALSE(wiring->Orders()->Ticket().preferences().DonotClearLastEntrustData);
    EXPECT_TRUE(editPreferences([](orders::ui::TfrmEntrustConfig& dialog) {
        dialog.check(QStringLiteral("下单不清空上次委托数据"))->setChecked(true);
    }));
    EXPECT_TRUE(wiring->Orders()->Ticket().preferences().DonotClearLastEntrustData);
    EXPECT_TRUE(IniFile(main->Session.UserDir + QStringLiteral("/MyTrade.ini"))
                    .readBool(QStringLiteral("Param"), QStringLiteral("DonotClearLastEntrustData"), false));
}
