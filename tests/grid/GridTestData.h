/*
 * Builders for the store records used by the grid tests. Each one starts from an all-zero record,
 * writes the values it is given, and fills the rest with fixed defaults: exchange "F3", hedge '0',
 * fixed times and prices. bytes() copies a record raw, in the form an answer list stores it, so
 * tests can append it with AppendAnswer.
 */
#pragma once
// Store records for the grid tests.
#include <cstring>

#include "data/BasicInfoImpl.h"
#include "data/StoreText.h"

namespace pravex::grid::testdata {

// A wire record with every byte zero, and its bytes as an answer list holds them.
template <class T>
T zeroed() {
    // The cast to void* lets memset clear the whole object, padding included, so two records built
    // the same way compare equal byte for byte once bytes() copies them.
    T r;
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    return r;
}
template <class T>
QByteArray bytes(const T& r) {
    // A raw copy of sizeof r bytes, so it only makes sense for plain-layout wire records such as
    // the ones zeroed() builds.
    return QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
}

inline data::OrderUpdate order(std::int32_t no, const char* contract, char status, char bs = '1', char kp = '1',
                               std::int32_t amount = 1, double price = 3500, std::int32_t real = 0) {
    // Status, buy/sell and open/close are passed through as wire chars. With the defaults this is
    // a one-lot buy-open at 3500 with nothing filled yet.
    data::OrderUpdate u;
    u.fields.EntrustNo = no;
    data::putField(u.fields.ContractCode, contract);
    data::putField(u.fields.ExchType, "F3");
    u.fields.Status = status;
    u.fields.EntrustBS = bs;
    u.fields.EntrustKP = kp;
    u.fields.Hedge = '0';
    u.fields.EntrustAmount = amount;
    u.fields.RealAmount = real;
    u.fields.EntrustPrice = price;
    u.fields.EntrustTime = 93005;
    return u;
}

inline data::TTradeRecord trade(const char* id, std::int32_t orderNo, const char* contract, double price,
                                std::int32_t volume, char bs = '1', char kp = '1', const char* exch = "F3") {
    data::TTradeRecord t;
    // Zeroed first so that any bytes putField leaves unwritten, and any fields not set here, stay
    // zero.
    data::zeroFill(t);
    data::putField(t.RealNo, id);
    data::putField(t.ContractCode, contract);
    data::putField(t.ExchType, exch);
    t.EntrustNo = orderNo;
    t.RealPrice = price;
    t.RealAmount = volume;
    t.EntrustBS = bs;
    t.EntrustKP = kp;
    t.hedge = '0';
    t.RealTime = 101500;
    t.FareFee = 1.5;
    return t;
}

inline data::THoldRecord hold(const char* contract, char bs, std::int32_t total, std::int32_t today, double margin,
                              double floatProfit = 0) {
    data::THoldRecord h;
    data::zeroFill(h);
    data::putField(h.ContractCode, contract);
    data::putField(h.ExchType, "F3");
    h.EntrustBS = bs;
    h.TotalHold = total;
    // TotalEnable is set equal to the total, so the whole hold counts as available.
    h.TotalEnable = total;
    h.TodayOpen = today;
    h.BailFee = margin;
    h.HoldProfit_F = floatProfit;
    h.AvgPrice = 3500;
    h.HedgeType = '0';
    return h;
}

inline data::TContractRecord contract(const char* code, double tick, std::int32_t multiplier) {
    data::TContractRecord c;
    data::zeroFill(c);
    data::putField(c.ContractCode, code);
    data::putField(c.ExchType, "F3");
    c.PriceTick = tick;
    c.Multiplier = multiplier;
    c.ProductKind = '1';
    return c;
}

}  // namespace pravex::grid::testdata
