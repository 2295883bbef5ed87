/*
 * Adapts a TBasicInfo_Impl store to IQuoteStore; the contract table is passed through unchanged,
 * and the other lookups are in StoreQuoteSource.cpp.
 */
#pragma once
// The quote boards' view of the business data store.
#include "data/BasicInfoImpl.h"
#include "quotes/QuoteStore.h"

namespace pravex::quotes {

class StoreQuoteSource final : public IQuoteStore {
public:
    explicit StoreQuoteSource(data::TBasicInfo_Impl& store) : store_(store) {}
    std::vector<data::TContractRecord> Contracts() const override { return store_.Contracts(); }
    std::optional<data::TContractRecord> Contract(const QString& code) const override;
    std::optional<data::TQuoteRecord> Quote(const QString& code) const override;
    std::optional<data::TQuoteRecord> CombQuoteFromLegs(const QString& combCode, double& last) const override;
    QString CombTypeText(const QString& combCode, const QString& exchange) const override;

private:
    // Held by reference, so the store must outlive this source.
    data::TBasicInfo_Impl& store_;
};

}  // namespace pravex::quotes
