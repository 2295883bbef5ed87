// Combination orders: both legs of a spread as two orders that fill together.
#include "counter/CounterEngine.h"

#include "counter/Errors.h"

#include <algorithm>
#include <cmath>

namespace pravex::counter {

namespace {

constexpr double kSpreadEps = 1e-9;

char otherSide(char direction) { return direction == dir::Buy ? dir::Sell : dir::Buy; }

struct LegBook {
    double price = 0;  // best price the leg trades at now (its settlement without a book)
    int volume = 0;    // lots at that price
};

// A buyer takes the ask, a seller the bid.
LegBook bestFor(const Quote* q, const Instrument& inst, char direction) {
    LegBook b;
    b.price = inst.preSettle;
    if (!q)
        return b;
    const bool buy = direction == dir::Buy;
    const int vol = buy ? q->askVol[0] : q->bidVol[0];
    if (vol > 0) {
        b.price = buy ? q->ask[0] : q->bid[0];
        b.volume = vol;
    }
    return b;
}

}  // namespace

Outcome CounterEngine::insertCombinationOrder(const QString& account, const CombinationOrderRequest& req) {
    std::lock_guard g(mu_);
    return transaction([&] {
        Outcome out;
        auto fail = [&](int error) {
            out.error = error;
            out.text = err::text(error);
            return out;
        };
        if (!accounts_.contains(account))
            return fail(err::NotLoggedIn);
        const Instrument* combo = table_.find(req.code);
        if (!combo || combo->kind != InstrumentKind::Combination)
            return fail(err::NoSuchContract);
        const Instrument* inst1 = table_.find(combo->leg1);
        const Instrument* inst2 = table_.find(combo->leg2);
        if (!inst1 || !inst2)
            return fail(err::NoSuchContract);
        if (req.volume <= 0)
            return fail(err::BadVolume);
        if (req.volume > combo->maxOrderVolume)
            return fail(err::OverMaxVolume);
        if (!std::isfinite(req.price) || !combo->onTick(req.price))
            return fail(err::BadPrice);

        const char d1 = req.direction, d2 = otherSide(req.direction);
        const LegBook b1 = bestFor(quotes_.find(inst1->code), *inst1, d1);
        const LegBook b2 = bestFor(quotes_.find(inst2->code), *inst2, d2);

        // Each leg is checked as an order of its own; the second sees the
        // funds the first one holds.
        auto legRequest = [&](const Instrument& inst, char direction, double price) {
            OrderRequest r;
            r.code = inst.code;
            r.direction = direction;
            r.offsetFlag = req.offsetFlag;
            r.hedge = req.hedge;
            r.volume = req.volume;
            r.price = price;
            r.sessionId = req.sessionId;
            r.requestNo = req.requestNo;
            r.source = req.source;
            return r;
        };
        const OrderRequest r1 = legRequest(*inst1, d1, b1.price);
        const OrderRequest r2 = legRequest(*inst2, d2, b2.price);
        Order o1, o2;
        if (int e = validate(account, inst1, r1, o1))
            return fail(e);
        Funds& f = funds_[account];
        f.account = account;
        f.frozenMargin += o1.frozenMargin;
        f.frozenFee += o1.frozenFee;
        int e2 = 0;
        if (inst1->code == inst2->code) {
            e2 = err::BadFlags;
        } else {
            // A close of the first leg holds its position only once it is placed.
            e2 = validate(account, inst2, r2, o2);
        }
        f.frozenMargin -= o1.frozenMargin;
        f.frozenFee -= o1.frozenFee;
        if (e2)
            return fail(e2);

        auto place = [&](Order& o, const Instrument& inst, const OrderRequest& r) -> Order& {
            o.orderNo = nextOrderNo_++;
            o.account = account;
            o.code = inst.code;
            o.exchange = inst.exchange;
            o.tradingCode = tradingCode(account, inst.exchange);
            o.direction = r.direction;
            o.offsetFlag = r.offsetFlag;
            o.hedge = r.hedge;
            o.volume = r.volume;
            o.price = r.price;
            o.tradeDate = tradeDate_;
            o.insertTime = nowTime();
            o.sessionId = r.sessionId;
            o.requestNo = r.requestNo;
            o.source = r.source;
            o.arbitCode = combo->code;
            o.status = status::Reported;
            f.frozenMargin += o.frozenMargin;
            f.frozenFee += o.frozenFee;
            if (o.offsetFlag != offset::Open) {
                Position& p = position(account, inst, otherSide(o.direction), o.hedge);
                p.frozenHistory += o.closeHistory;
                p.frozenToday += o.closeToday;
                persistPosition(p);
            }
            orders_.insert(o.orderNo, o);
            accountOrders_[account].push_back(o.orderNo);
            out.events.push_back(orders_[o.orderNo]);
            return orders_[o.orderNo];
        };
        Order& leg1 = place(o1, *inst1, r1);
        const int no1 = leg1.orderNo;
        Order& leg2 = place(o2, *inst2, r2);
        const int no2 = leg2.orderNo;
        out.orderNo = no1;

        // The spread is the first leg's price less the second's: a buyer
        // pays at most `price`, a seller gets at least `price`.
        const double spread = b1.price - b2.price;
        const bool crosses = req.direction == dir::Buy ? spread <= req.price + kSpreadEps
                                                      : spread >= req.price - kSpreadEps;
        const int lots = crosses ? std::min({req.volume, b1.volume, b2.volume}) : 0;
        if (lots > 0) {
            quotes_.consume(inst1->code, d1 == dir::Buy, 0, lots);
            fill(orders_[no1], b1.price, lots, out.events);
            quotes_.consume(inst2->code, d2 == dir::Buy, 0, lots);
            fill(orders_[no2], b2.price, lots, out.events);
        }
        // Legs never rest apart: what did not fill now ends on both.
        cancelRest(orders_[no1], out.events);
        cancelRest(orders_[no2], out.events);
        persistOrder(orders_[no1]);
        persistOrder(orders_[no2]);
        persistFunds(f);
        return out;
    });
}

}  // namespace pravex::counter
