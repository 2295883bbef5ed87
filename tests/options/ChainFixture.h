/*
 * Builds test data for the option chain. opt turns a code, underlying, type and strike into an
 * OptionContract, and sampleOptions lists sixteen such contracts. sampleIndex feeds them to
 * OptionIndex::Build, and quote makes a TQuoteRecord with chosen prices.
 */
#pragma once
// Option contracts for the chain's tests, in contract-table order.
#include <QRegularExpression>
#include <cstring>
#include <vector>

#include "base/Gbk.h"
#include "data/StoreRecords.h"
#include "options/OptionIndex.h"

namespace pravex::options::test {

inline OptionContract opt(const char* code, const char* underlying, char type, double strike) {
    OptionContract o;
    o.code = QString::fromLatin1(code);
    o.underlying = QString::fromLatin1(underlying);
    // The product is the underlying's text before its first digit: SR602 gives SR, sc2602 gives sc
    // and c2602 gives c. With no digit, indexOf returns -1 and left keeps the whole string.
    o.product = o.underlying.left(o.underlying.indexOf(QRegularExpression(QStringLiteral("[0-9]"))));
    // Only SR and sc get their own exchange codes; every other product, such as c, falls to F2.
    o.exchange = o.product == QLatin1String("SR") ? QStringLiteral("F1")
                 : o.product == QLatin1String("sc") ? QStringLiteral("F5")
                                                    : QStringLiteral("F2");
    o.type = type;
    o.strike = strike;
    return o;
}

// Sugar with an adjusted pair on 6000, a serial series, a lone put at 6500;
// crude oil options before corn options of the same month, one crude put
// sharing a corn strike.
inline std::vector<OptionContract> sampleOptions() {
    return {
        opt("SR602C6100", "SR602", '1', 6100),   opt("SR602P6100", "SR602", '2', 6100),
        opt("SR602C5900", "SR602", '1', 5900),   opt("SR602P5900", "SR602", '2', 5900),
        opt("SR602C6000", "SR602", '1', 6000),   opt("SR602P6000", "SR602", '2', 6000),
        opt("SR602C6000A", "SR602", '1', 6000),  opt("SR602P6000A", "SR602", '2', 6000),
        opt("SR602P6500", "SR602", '2', 6500),   opt("SR603SC6000", "SR603", '1', 6000),
        opt("SR603SP6000", "SR603", '2', 6000),  opt("sc2602C550", "sc2602", '1', 550),
        opt("sc2602P2300", "sc2602", '2', 2300), opt("c2602-C-2300", "c2602", '1', 2300),
        opt("c2602-C-2400", "c2602", '1', 2400), opt("c2602-P-2400", "c2602", '2', 2400),
    };
}

inline OptionIndex sampleIndex() {
    OptionIndex index;
    index.Build(sampleOptions());
    return index;
}

inline data::TQuoteRecord quote(const char* code, double last, double bid, double ask, double pre, double up = 0,
                                double down = 0) {
    data::TQuoteRecord q;
    // Zeroing first means every field not set below, SettlementPrice included, starts at 0, which
    // the detail test relies on until it sets settlement itself.
    std::memset(&q, 0, sizeof q);
    setField(q.ContractCode, QString::fromLatin1(code));
    q.LastPrice = last;
    q.BidPrice1 = bid;
    // A side gets a volume only when its price is positive, so a zero bid or ask leaves both its
    // price and its volume at 0.
    q.BidVolume1 = bid > 0 ? 5 : 0;
    q.AskPrice1 = ask;
    q.AskVolume1 = ask > 0 ? 7 : 0;
    q.PreSettlementPrice = pre;
    // The change is computed only when both prices are positive: 6100 against 6000 gives 100,
    // while a previous settlement of 0 gives 0.
    q.PriceChange = last > 0 && pre > 0 ? last - pre : 0;
    q.UpLimitPrice = up;
    q.DownLimitPrice = down;
    q.Volume = 12;
    q.OpenInterest = 34;
    return q;
}

}  // namespace pravex::options::test
