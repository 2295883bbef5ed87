#pragma once
// The order ticket's view of the business data store.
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

private:
    data::TBasicInfo_Impl& store_;
};

}  // namespace pravex::orders
