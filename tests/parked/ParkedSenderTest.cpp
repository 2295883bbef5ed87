// "发送选中": which parked orders go out, how, and which lines stay.
#include <gtest/gtest.h>

#include <deque>

#include "base/Clock.h"
#include "orders/OrderFakes.h"
#include "orders/parked/ParkedSender.h"
#include "support/TempHome.h"

using namespace pravex;
using namespace pravex::orders;
using namespace pravex::orders::parked;
using namespace pravex::orders::test;

namespace {

// Answers the confirmations in turn (yes once the list is used up).
struct ScriptedPrompts : FakePrompts {
    // These are the answers still to give, in the order confirm is called; once the list is empty,
    // every confirmation is answered yes.
    std::deque<bool> answers;
    bool confirm(const QString& t, const QString& text) override {
        // Each confirmation text is recorded before answering, even after the answers run out.
        asked << text;
        if (answers.empty()) return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
};

// Records every combination order placed, with all its arguments, and reports success with 0.
struct FakeCombinations : ICombinationOrders {
    struct Sent {
        QString tradingCode, code;
        char direction, offset, hedge;
        int volume;
        double price;
        int source;
    };
    std::vector<Sent> sent;
    int Argorderinsert(const QString& tradingCode, const QString& code, char direction, char offset, char hedge,
                       int volume, double price, int source) override {
        sent.push_back({tradingCode, code, direction, offset, hedge, volume, price, source});
        return 0;
    }
};

// parked is declared after the fakes and the entrust sender it is built from, so those members are
// already constructed when it is.
struct ParkedSendFixture : ::testing::Test {
    pravex::test::TempHome home;
    ParkedOrderBook book{home.file(QStringLiteral("PreEntrust.ini"))};
    FakeMarket market = standardMarket();
    FakeSession session;
    FakeLog log;
    ScriptedPrompts prompts;
    FakeLines lines;
    FakeClock clock;
    EntrustSender sender{session, market, log, prompts, lines, clock};
    FakeCombinations combos;
    ParkedSender parked{{session, sender, combos, prompts, lines, log, clock}};

    void SetUp() override {
        TradePreferences prefs;
        // With confirmations on, every order sent asks the prompts, which is what the scripted
        // answers count on.
        prefs.ConfirmEntrust = true;
        sender.setPreferences(prefs);
    }
    // Parks one order; the numbers come back in parking order.
    QString park(const char* code, const char* dir, const char* offset, const char* volume, const char* price = "3500") {
        ParkedOrder o;
        o.code = QString::fromUtf8(code);
        o.direction = QString::fromLatin1(dir);
        o.offset = QString::fromLatin1(offset);
        o.price = QString::fromLatin1(price);
        o.volume = QString::fromLatin1(volume);
        o.hedge = QStringLiteral("0");
        o.tradingCode = QStringLiteral("SH001");
        // The number and time are left empty here; Park assigns the number from the fixed date and
        // the fake clock.
        return book.Park(o, 20260105, clock.now());
    }
    QStringList numbersOnFile() const {
        QStringList out;
        // Reads the file back through Load, so lines that Load hides are not listed.
        for (const ParkedOrder& o : book.Load()) out << o.number;
        return out;
    }
};

}  // namespace

TEST_F(ParkedSendFixture, NothingGoesOutWithoutConnectionOrConfirmedStatement) {
    const QString n = park("rb2605", "1", "1", "1");
    session.connected = false;
    // A lost connection stops the whole send with a warning, before any confirmation is asked.
    EXPECT_TRUE(parked.Send(book, {n}).stopped);
    EXPECT_EQ(prompts.warnings, QStringList{QStringLiteral("交易服务器断开连接，请稍候重试！")});

    session.connected = true;
    // While the statement is still unconfirmed, the send stops with a message on the return line,
    // and the order stays on file.
    parked.setStatementPending(true);
    EXPECT_TRUE(parked.Send(book, {n}).stopped);
    EXPECT_EQ(lines.lastReturn, QStringLiteral("帐单尚未确认！"));
    EXPECT_EQ(lines.returnKind, 0);
    EXPECT_TRUE(session.sent.empty());
    EXPECT_EQ(numbersOnFile(), QStringList{n});
}

TEST_F(ParkedSendFixture, OldestFirstDeclinedStaysCloseTodayThenCloseAndCombination) {
    market.hold(QStringLiteral("rb2605"), '1', '0', 5, 2);  // long 5, of which 2 today
    // Selling 3 with close today then close, against a long of 5 of which 2 are today's, splits
    // into close today 2 (offset 4) and close 1 (offset 2). That is why this one order takes two
    // confirmations.
    const QString closeBoth = park("rb2605", "2", "6", "3");
    const QString declined = park("ag2606", "1", "1", "1");
    const QString combination = park("SP m2605&m2609", "1", "1", "2", "-12");
    // The list shows the newest first; the ticked rows come from the top down.
    const QStringList ticked{combination, declined, closeBoth};
    // Confirmations in sending order: close today (yes), close (yes), ag2606 (no), combination (yes).
    prompts.answers = {true, true, false, true};

    // Send handles the ticked numbers oldest first, so closeBoth goes out before ag2606 and the
    // combination, although it was ticked last.
    const ParkedSendReport r = parked.Send(book, ticked);
    EXPECT_EQ(r.sent, (QStringList{closeBoth, combination}));
    EXPECT_EQ(r.kept, QStringList{declined});
    EXPECT_EQ(numbersOnFile(), QStringList{declined});

    // Only two plain orders reach the session: the ag2606 order was declined, and the combination
    // goes through combos instead.
    ASSERT_EQ(session.sent.size(), 2u);
    EXPECT_EQ(session.sent[0].offset, '4');
    EXPECT_EQ(session.sent[0].volume, 2);
    EXPECT_EQ(session.sent[1].offset, '2');
    EXPECT_EQ(session.sent[1].volume, 1);
    for (const SentOrder& s : session.sent) EXPECT_EQ(s.source, TEntrustOrderReq::Parked);

    // The combination is placed as one order under its full code, with its volume and its negative
    // price unchanged.
    ASSERT_EQ(combos.sent.size(), 1u);
    EXPECT_EQ(combos.sent[0].code, QStringLiteral("SP m2605&m2609"));
    EXPECT_EQ(combos.sent[0].volume, 2);
    EXPECT_DOUBLE_EQ(combos.sent[0].price, -12);
    EXPECT_EQ(combos.sent[0].source, TEntrustOrderReq::Parked);
    // The last order sent says that it left the list.
    EXPECT_TRUE(lines.lastHint.contains(combination)) << lines.lastHint.toStdString();
    EXPECT_TRUE(lines.lastHint.contains(QStringLiteral("预埋单已发送并从预埋列表移除")));
}

TEST_F(ParkedSendFixture, ShortPositionAndVanishedLinesAreKeptOrSkipped) {
    market.hold(QStringLiteral("rb2605"), '1', '0', 1, 1);
    const QString tooMuch = park("rb2605", "2", "6", "3");
    // Only 1 lot is held against the 3 to close, so the order is kept and nothing is sent; "gone"
    // matches no line and does not appear in kept.
    const QStringList r = parked.Send(book, {QStringLiteral("gone"), tooMuch}).kept;
    EXPECT_EQ(r, QStringList{tooMuch});
    EXPECT_TRUE(session.sent.empty());
    EXPECT_EQ(numbersOnFile(), QStringList{tooMuch});
    // Sent on its own, a number with no line is reported under missing.
    EXPECT_EQ(parked.Send(book, {QStringLiteral("gone")}).missing, QStringList{QStringLiteral("gone")});
}
