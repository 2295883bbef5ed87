/*
 * Builds store records for the tests, setting only the fields a test relies on. Every builder
 * except orderUpdate first calls zeroFill, so fields it does not set start out zeroed. Text fields
 * are written through putField and numbers are assigned directly. Each builder returns its record
 * by value, so records from separate calls share nothing. combQuote is built on quote with an
 * empty contract code and puts the combination code in ArbitCode instead.
 */
#pragma once
// Builders of stored records for the store tests.
#include <QByteArray>

#include "data/BasicInfoImpl.h"
#include "data/StoreText.h"

namespace pravex::data::test {

// Every update built here has exchange "F3" and contract "cu2501"; later tests read these back,
// for example ContractCode after a trade push that carries no texts. The OrderUpdate is not
// zero-filled, so its other members keep their defaults.
inline OrderUpdate orderUpdate(std::int32_t no, char status, std::int32_t amount = 10, std::int32_t traded = 0) {
    OrderUpdate u;
    u.fields.EntrustNo = no;
    u.fields.Status = status;
    u.fields.EntrustAmount = amount;
    u.fields.RealAmount = traded;
    putField(u.fields.ExchType, "F3");
    putField(u.fields.ContractCode, "cu2501");
    return u;
}

// An empty arbit makes a plain trade. Passing a combination code makes it a leg trade, which is
// filed by its contract against the code's legs.
inline TTradeRecord trade(QByteArrayView id, std::int32_t order, QByteArrayView contract, std::int32_t volume,
                          double price, QByteArrayView arbit = {}) {
    TTradeRecord t;
    zeroFill(t);
    putField(t.RealNo, id);
    t.EntrustNo = order;
    putField(t.ContractCode, contract);
    putField(t.ArbitCode, arbit);
    t.RealAmount = volume;
    t.RealPrice = price;
    return t;
}

// Bid and ask default to 0 with zero volume; the spread tests treat a leg bid of 0 as no bid.
inline TQuoteRecord quote(QByteArrayView code, double last, double bid = 0, std::int32_t bidVolume = 0,
                          double ask = 0, std::int32_t askVolume = 0) {
    TQuoteRecord q;
    zeroFill(q);
    putField(q.ContractCode, code);
    q.LastPrice = last;
    q.BidPrice1 = bid;
    q.BidVolume1 = bidVolume;
    q.AskPrice1 = ask;
    q.AskVolume1 = askVolume;
    return q;
}

inline TQuoteRecord combQuote(QByteArrayView combCode, double bid = 0, std::int32_t bidVolume = 0, double ask = 0,
                              std::int32_t askVolume = 0) {
    // The combination quote's ContractCode stays empty, and its code is held only in ArbitCode.
    TQuoteRecord q = quote({}, 0, bid, bidVolume, ask, askVolume);
    putField(q.ArbitCode, combCode);
    return q;
}

inline TContractRecord contract(QByteArrayView code, QByteArrayView exchange = "F2", std::int32_t multiplier = 10,
                                char kind = '1') {
    TContractRecord c;
    zeroFill(c);
    putField(c.ContractCode, code);
    putField(c.ExchType, exchange);
    c.Multiplier = multiplier;
    c.ProductKind = kind;
    return c;
}

inline TCombContractRecord comb(QByteArrayView code, QByteArrayView exchange = "F2") {
    TCombContractRecord c;
    zeroFill(c);
    putField(c.ArbitCode, code);
    putField(c.ExchType, exchange);
    return c;
}

inline THoldRecord hold(QByteArrayView contract, char direction, char hedge = '1', QByteArrayView tradingCode = "T1",
                        std::int32_t total = 5) {
    THoldRecord h;
    zeroFill(h);
    putField(h.ContractCode, contract);
    putField(h.FutuAccount, tradingCode);
    h.EntrustBS = direction;
    h.HedgeType = hedge;
    h.TotalHold = total;
    return h;
}

// The volume goes into HoldAmount and the combination code into ArbitCode.
inline THoldDetailRecord detail(QByteArrayView exchange, QByteArrayView contract, char direction,
                                std::int32_t volume, double openPrice, QByteArrayView combination, char hedge = '1') {
    THoldDetailRecord d;
    zeroFill(d);
    putField(d.ExchType, exchange);
    putField(d.ContractCode, contract);
    putField(d.ArbitCode, combination);
    d.EntrustBS = direction;
    d.HedgeType = hedge;
    d.HoldAmount = volume;
    d.OpenPrice = openPrice;
    return d;
}

}  // namespace pravex::data::test
