#pragma once
// The order ticket's view of the business data store.
#include <functional>

#include "orders/OrderPorts.h"

namespace pravex::data {
class TBasicInfo_Impl;
}

namespace pravex::orders {

class StoreOrderMarket final : public IOrderMarket {
public:
    explicit StoreOrderMarket(data::TBasicInfo_Impl& store) : store_(store) {}

    std::optional<ContractFacts> contract(const QString& code) const override;
    std::optional<QuoteFacts> quote(const QString& code) const override;
    std::optional<HoldFacts> position(const QString& code, char direction, char hedge) const override;
    std::vector<ContractFacts> contracts() const override;
    std::vector<int> tradingDays() const override;
    std::vector<TradingCodeFacts> tradingCodes(const QString& exchange) const override;
    std::optional<double> availableFunds() const override;

    // Told of every contract the ticket asks a quote for, so that its quotes
    // can be subscribed (the panel's contracts are kept up to date).
    void setQuoteWanted(std::function<void(const QString& code)> wanted) { quoteWanted_ = std::move(wanted); }

private:
    data::TBasicInfo_Impl& store_;
    std::function<void(const QString& code)> quoteWanted_;
};

}  // namespace pravex::orders
