#pragma once
// What the quote boards read from the data store. The production form wraps
// TBasicInfo_Impl (StoreQuoteSource); tests give a table of their own.
#include <QString>
#include <optional>
#include <vector>

#include "data/StoreRecords.h"

namespace pravex::quotes {

class IQuoteStore {
public:
    virtual ~IQuoteStore() = default;
    // The contract table in table order.
    virtual std::vector<data::TContractRecord> Contracts() const = 0;
    virtual std::optional<data::TContractRecord> Contract(const QString& code) const = 0;
    // The latest quote of a contract (or of a combination code).
    virtual std::optional<data::TQuoteRecord> Quote(const QString& code) const = 0;
    // A combination's quote computed from its legs; `last` gets the computed
    // last price. Nothing when a leg has no quote.
    virtual std::optional<data::TQuoteRecord> CombQuoteFromLegs(const QString& combCode, double& last) const = 0;
    // The shown type of a combination ("跨期", "跨品种", or the order-type
    // text of a financial-exchange combination), translated.
    virtual QString CombTypeText(const QString& combCode, const QString& exchange) const = 0;
};

}  // namespace pravex::quotes
