/*
 * Builds zeroed contract and quote records and two in-memory test doubles: a store whose tables
 * the test fills directly, and a subscriber that records every request. Pages and boards under
 * test read contracts and quotes through FakeStore and send their visible codes to
 * RecordingSubscriber, so a test seeds the public fields first and then checks what was recorded.
 */
#pragma once
// A contract table and quote table the boards read in tests.
#include <QHash>
#include <cstring>

#include "base/Gbk.h"
#include "quotes/QuoteStore.h"
#include "quotes/TRCPriceGrid.h"
#include "quotes/VisibleSubscription.h"

namespace pravex::quotes::test {

inline data::TContractRecord MakeContract(const QString& exch, const QString& code, const QString& name,
                                          char kind = '1', double tick = 1) {
    data::TContractRecord c;
    // Zeroing first leaves every field not set here at 0, so a test sets only the prices and
    // volumes it checks.
    std::memset(&c, 0, sizeof c);
    setField(c.ExchType, exch);
    setField(c.ContractCode, code);
    setField(c.ContractName, name);
    c.ProductKind = kind;
    c.PriceTick = tick;
    return c;
}

inline data::TQuoteRecord MakeQuote(const QString& exch, const QString& code) {
    data::TQuoteRecord q;
    std::memset(&q, 0, sizeof q);
    setField(q.ExchType, exch);
    setField(q.ContractCode, code);
    return q;
}

class FakeStore final : public IQuoteStore {
public:
    std::vector<data::TContractRecord> contracts;
    QHash<QString, data::TQuoteRecord> quotes;
    QHash<QString, std::pair<data::TQuoteRecord, double>> combFromLegs;

    mutable int contractCopies = 0;  // calls of Contracts(), each a copy of the whole table

    std::vector<data::TContractRecord> Contracts() const override {
        ++contractCopies;
        return contracts;
    }
    std::optional<data::TContractRecord> Contract(const QString& code) const override {
        for (const auto& c : contracts)
            if (getField(c.ContractCode) == code) return c;
        return std::nullopt;
    }
    std::optional<data::TQuoteRecord> Quote(const QString& code) const override {
        auto it = quotes.find(code);
        return it == quotes.end() ? std::nullopt : std::optional(*it);
    }
    // Hands back the leg-derived last price through the out parameter and leaves it untouched when
    // the code is unknown.
    std::optional<data::TQuoteRecord> CombQuoteFromLegs(const QString& code, double& last) const override {
        auto it = combFromLegs.find(code);
        if (it == combFromLegs.end()) return std::nullopt;
        last = it->second;
        return it->first;
    }
    QString CombTypeText(const QString&, const QString&) const override { return QStringLiteral("跨期"); }
};

class RecordingSubscriber final : public IQuoteSubscriber {
public:
    // Tests set this to false to check that nothing is sent while market data is down.
    bool connected = true;
    QStringList singles, combos;
    bool IsMdConnected() const override { return connected; }
    void ReqSubMarketData(const QString& s, const QString& c) override {
        singles.append(s);
        combos.append(c);
    }
};

}  // namespace pravex::quotes::test
