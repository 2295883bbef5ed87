#pragma once
// Combination positions built from the position details, with their floating
// profit computed from the legs' last prices.
#include <QByteArray>
#include <functional>
#include <optional>
#include <vector>

#include "data/StoreRecords.h"

namespace pravex::data {

struct CombHoldInputs {
    std::vector<THoldDetailRecord> details;
    std::vector<TCombContractRecord> combContracts;
    // Last price of a contract; nothing when no quote is known.
    std::function<std::optional<double>(const QByteArray& contract)> lastPrice;
    // Volume multiple of a contract; nothing when the contract is unknown.
    std::function<std::optional<int>(const QByteArray& contract)> multiplier;
};

// Groups the details of "F1", "F2" and "F6" by their combination, pairs
// the long and the short leg with a combination contract of the same
// exchange, sums them into rows and computes each row's floating profit.
// Rows whose volume is 0 are left without a computed profit and the walk goes
// on; each leg's average open price is its own amount over its own volume.
std::vector<TCombHoldRecord> DealHoldFloat(const CombHoldInputs& in);

}  // namespace pravex::data
