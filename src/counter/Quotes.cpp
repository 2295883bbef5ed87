/*
 * Keeps one quote snapshot per contract, keyed by code, and moves it. reset seeds every
 * non-combination contract at its previous settlement, step walks the last price by a few ticks
 * and records a random trade, and moveTo jumps it to a given price. Each of these rebuilds a
 * five-level book around the new last price, with random volumes from the one shared generator.
 * consume takes fill volume off the book, and addTrade updates the session statistics. Combination
 * quotes are never stored; they are derived from their two legs on demand.
 */
#include "counter/Quotes.h"

#include <algorithm>
#include <cmath>

namespace pravex::counter {

QuoteGenerator::QuoteGenerator(std::uint64_t seed) : rng_(seed) {}

void QuoteGenerator::reset(const InstrumentTable& table, int tradeDate) {
    quotes_.clear();
    std::uniform_int_distribution<int> oi(2000, 200000);
    for (const auto& inst : table.all()) {
        if (inst.kind == InstrumentKind::Combination)
            continue;
        Quote q;
        q.code = inst.code;
        q.exchange = inst.exchange;
        q.preSettle = inst.preSettle;
        q.preClose = inst.preSettle;
        q.last = inst.preSettle;
        // Zero open, high and low mean nothing has traded yet; the first later price fills them.
        q.open = q.high = q.low = 0;
        q.upLimit = inst.upLimit();
        q.downLimit = inst.downLimit();
        q.preOpenInterest = q.openInterest = oi(rng_);
        q.tradeDate = tradeDate;
        rebuildBook(inst, q);
        quotes_.insert(q.code, q);
    }
}

void QuoteGenerator::rebuildBook(const Instrument& inst, Quote& q) {
    std::uniform_int_distribution<int> vol(1, 60);
    const double t = inst.tick;
    // Bids start at the last price and asks one tick above it: last 3500 with tick 1 gives bids
    // 3500 … 3496 and asks 3501 … 3505. A level beyond a limit is emptied.
    for (int i = 0; i < 5; ++i) {
        double b = q.last - t * i;
        double a = q.last + t * (i + 1);
        if (b >= q.downLimit - 1e-9) {
            q.bid[i] = b;
            q.bidVol[i] = vol(rng_);
        } else {
            q.bid[i] = 0;
            q.bidVol[i] = 0;
        }
        if (a <= q.upLimit + 1e-9) {
            q.ask[i] = a;
            q.askVol[i] = vol(rng_);
        } else {
            q.ask[i] = 0;
            q.askVol[i] = 0;
        }
    }
    // The time is the one last given to setClockTime, not the wall clock.
    q.updateTime = time_;
    q.updateMs = ms_;
}

const Quote& QuoteGenerator::step(const Instrument& inst) {
    Quote& q = quotes_[inst.code];
    std::uniform_int_distribution<int> move(-2, 2);
    // Moves -2 to +2 ticks, so 3500 with tick 1 can become anything from 3498 to 3502 before
    // clamping.
    double next = q.last + move(rng_) * inst.tick;
    // Pulled back inside the limits: the walk is bounded.
    next = std::clamp(next, q.downLimit, q.upLimit);
    q.last = inst.roundToTick(next);
    std::uniform_int_distribution<int> traded(0, 20);
    int v = traded(rng_);
    // The market's own trades open and close about as often.
    addTrade(inst.code, q.last, v, inst.multiplier, v % 2 == 0);
    rebuildBook(inst, q);
    return q;
}

const Quote& QuoteGenerator::moveTo(const Instrument& inst, double price) {
    Quote& q = quotes_[inst.code];
    // An entry that operator[] just created has an empty code, so it is filled from the contract
    // before the price is set.
    if (q.code.isEmpty()) {
        q.code = inst.code;
        q.exchange = inst.exchange;
        q.preSettle = inst.preSettle;
        q.upLimit = inst.upLimit();
        q.downLimit = inst.downLimit();
    }
    q.last = inst.roundToTick(std::clamp(price, q.downLimit, q.upLimit));
    if (q.open == 0)
        q.open = q.last;
    q.high = std::max(q.high, q.last);
    q.low = q.low == 0 ? q.last : std::min(q.low, q.last);
    rebuildBook(inst, q);
    return q;
}

void QuoteGenerator::set(const Quote& q) { quotes_[q.code] = q; }

void QuoteGenerator::consume(const QString& code, bool fromAsk, int level, int volume) {
    auto it = quotes_.find(code);
    if (it == quotes_.end() || level < 0 || level >= 5)
        return;
    int& v = fromAsk ? it->askVol[level] : it->bidVol[level];
    // Volume never goes below zero, however much a fill takes.
    v = std::max(0, v - volume);
}

void QuoteGenerator::addTrade(const QString& code, double price, int volume, int multiplier, bool opening) {
    auto it = quotes_.find(code);
    if (it == quotes_.end() || volume <= 0)
        return;
    it->volume += volume;
    it->turnover += price * volume * multiplier;
    it->last = price;
    if (it->open == 0)
        it->open = price;
    it->high = std::max(it->high, price);
    it->low = it->low == 0 ? price : std::min(it->low, price);
    // Turnover counts the multiplier: 2 lots at 3500 with multiplier 10 add 70000. Open interest
    // grows on opening trades and shrinks on closing ones, never below zero.
    it->openInterest = opening ? it->openInterest + volume : std::max<std::int64_t>(0, it->openInterest - volume);
}

const Quote* QuoteGenerator::find(const QString& code) const {
    auto it = quotes_.constFind(code);
    return it == quotes_.cend() ? nullptr : &*it;
}

Quote* QuoteGenerator::findMutable(const QString& code) {
    auto it = quotes_.find(code);
    return it == quotes_.end() ? nullptr : &*it;
}

Quote QuoteGenerator::combination(const Instrument& combo) const {
    Quote c;
    c.code = combo.code;
    c.exchange = combo.exchange;
    c.combination = true;
    const Quote* a = find(combo.leg1);
    const Quote* b = find(combo.leg2);
    // Without both legs, the quote carries only code, exchange and the combination flag, with an
    // empty book.
    if (!a || !b)
        return c;
    c.last = a->last - b->last;
    c.preSettle = a->preSettle - b->preSettle;
    // The widest range pairs leg 1 at its upper limit against leg 2 at its lower limit, and the
    // reverse.
    c.upLimit = a->upLimit - b->downLimit;
    c.downLimit = a->downLimit - b->upLimit;
    for (int i = 0; i < 5; ++i) {
        // Buying the spread buys leg 1 at its ask and sells leg 2 at its bid.
        if (a->bidVol[i] > 0 && b->askVol[i] > 0) {
            c.bid[i] = a->bid[i] - b->ask[i];
            c.bidVol[i] = std::min(a->bidVol[i], b->askVol[i]);
        }
        if (a->askVol[i] > 0 && b->bidVol[i] > 0) {
            c.ask[i] = a->ask[i] - b->bid[i];
            c.askVol[i] = std::min(a->askVol[i], b->bidVol[i]);
        }
    }
    c.updateTime = std::max(a->updateTime, b->updateTime);
    c.tradeDate = a->tradeDate;
    return c;
}

}  // namespace pravex::counter
