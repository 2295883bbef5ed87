#pragma once
// Decides at login whether the data kept from an earlier login still belongs
// to this account and trading day.
#include <QString>
#include <cstdint>

namespace pravex::data {

class TBasicInfo_Impl;

class TLocalData {
public:
    // When the account remembered from the last login differs from the one
    // logging in, or the remembered trading date differs from the counter's,
    // the contract, trade and order tables are emptied. Returns true then.
    // The trading date is remembered for the next check.
    bool CheckLocalData(TBasicInfo_Impl& store, const QString& rememberedAccount, const QString& loginAccount,
                        std::int32_t tradingDate);
    std::int32_t RememberedTradingDate() const { return tradingDate_; }

private:
    std::int32_t tradingDate_ = 0;
};

}  // namespace pravex::data
