/*
 * Shared gtest fixture: it builds a counter engine over the default instrument table for
 * kTradeDate and ensures one account with a starting balance of 1,000,000 and a known password.
 * Helpers let a test set hand-made five-level books, send orders for that account and read its
 * positions. The fixture owns a FakeClock and hands it to the engine, so a test can move time
 * before calls such as rollDay. The inst, book and openAt helpers look codes up through the
 * engine's table, so they expect a code the table knows.
 */
#pragma once
// A counter engine with one funded account and books the test sets by hand.
#include "base/Clock.h"
#include "counter/CounterEngine.h"
#include "counter/Errors.h"

#include <gtest/gtest.h>

#include <memory>

namespace pravex::counter::test {

inline constexpr int kTradeDate = 20260105;  // a Monday
inline const QString kAccount = QStringLiteral("10001");

// A book with five levels on each side, `tick` apart, every level `vol` lots.
inline Quote makeBook(const Instrument& inst, double bid, double ask, int vol = 10) {
    Quote q;
    q.code = inst.code;
    q.exchange = inst.exchange;
    q.preSettle = inst.preSettle;
    q.upLimit = inst.upLimit();
    q.downLimit = inst.downLimit();
    q.last = bid;
    for (int i = 0; i < 5; ++i) {
        q.bid[i] = bid - i * inst.tick;
        q.ask[i] = ask + i * inst.tick;
        q.bidVol[i] = vol;
        q.askVol[i] = vol;
    }
    return q;
}

// Folds pushed events into one character each. An order adds its own status character and any
// other event adds 'T', so a fill reads as an order push followed by 'T'.
inline QString statuses(const Events& ev) {
    QString s;
    for (const auto& e : ev) {
        if (const auto* o = std::get_if<Order>(&e))
            s += QChar::fromLatin1(o->status);
        else
            s += QLatin1Char('T');
    }
    return s;
}

class EngineTest : public ::testing::Test {
protected:
    // The store defaults to null. The constructor calls make, so every test starts with a fresh
    // engine and the account already in place.
    explicit EngineTest(CounterStore* store = nullptr) { make(store); }

    void make(CounterStore* store) {
        engine = std::make_unique<CounterEngine>(InstrumentTable::buildDefault(kTradeDate), kTradeDate, store, clock);
        AccountInfo a;
        a.account = kAccount;
        a.name = QStringLiteral("模拟客户");
        a.rights = QStringLiteral("78R");
        a.initialBalance = 1'000'000;
        engine->ensureAccount(a, QStringLiteral("test-pass"));
    }

    // Returns a reference into the engine's table, so it follows later changes to that table; the
    // day-roll test copies it for that reason.
    const Instrument& inst(const QString& code) {
        const Instrument* i = engine->instruments().find(code);
        EXPECT_NE(i, nullptr) << code.toStdString();
        return *i;
    }
    // First future of an exchange's product, e.g. future("cu").
    QString future(const QString& product) {
        // Scans in table order and returns the first match, so the chosen contract depends on how
        // the table is ordered. When nothing matches it records a failure and returns an empty
        // code.
        for (const auto& i : engine->instruments().all())
            if (i.product == product && i.kind == InstrumentKind::Future)
                return i.code;
        ADD_FAILURE() << "no future of " << product.toStdString();
        return {};
    }
    void book(const QString& code, double bid, double ask, int vol = 10) {
        engine->setQuote(makeBook(inst(code), bid, ask, vol));
    }
    Outcome send(const QString& code, char d, char o, int vol, double price, bool market = false) {
        OrderRequest r;
        r.code = code;
        r.direction = d;
        r.offsetFlag = o;
        r.volume = vol;
        r.price = price;
        r.market = market;
        return engine->insertOrder(kAccount, r);
    }
    // Opens `vol` lots at the ask of a fresh book around the settlement price.
    void openAt(const QString& code, char d, int vol) {
        const Instrument& i = inst(code);
        // The book brackets preSettle by one tick with 100 lots per level. A buy limit at the ask
        // or a sell limit at the bid therefore fills at once for up to 100 lots.
        book(code, i.preSettle, i.preSettle + i.tick, 100);
        Outcome out = send(code, d, offset::Open, vol, d == dir::Buy ? i.preSettle + i.tick : i.preSettle);
        // A fatal assertion in a void helper only returns from the helper, and the calling test
        // keeps running.
        ASSERT_EQ(out.error, 0) << out.text.toStdString();
        ASSERT_EQ(engine->order(out.orderNo)->status, status::Filled);
    }
    Position pos(const QString& code, char d) {
        for (const auto& p : engine->positions(kAccount))
            if (p.code == code && p.direction == d)
                return p;
        // When the account holds nothing on that side, a default-constructed Position is returned
        // instead of a pointer.
        return Position{};
    }

    // Members are initialized before the constructor body calls make, so the clock already exists
    // when the engine receives it.
    FakeClock clock{QDateTime(QDate(2026, 1, 5), QTime(9, 30, 0))};
    std::unique_ptr<CounterEngine> engine;
};

}  // namespace pravex::counter::test
