#pragma once
// The pre-send prompt for individual clients near the delivery month.
#include <QString>
#include <optional>
#include <vector>

#include "orders/OrderPorts.h"

namespace pravex::orders {

enum class DeliveryKind { BeforeMonth = 0, ShanghaiLastDay = 1, EnergyLastDay = 2, OptionExpiry = 3 };

struct DeliveryContext {
    int tradeDate = 0;             // yyyymmdd
    std::vector<int> tradingDays;  // sorted
    QChar clientType;              // '1' institutions: never prompted
    QString promptInfo;            // sPromptInfo
};

// The kind of prompt due for a contract, or nothing.
std::optional<DeliveryKind> DeliveryPromptKind(const ContractFacts& contract, const DeliveryContext& ctx);
// The prompt text (untranslated).
QString DeliveryPromptText(DeliveryKind kind, const QString& code);
// sPromptInfo with the entry of an exchange added or replaced: "F3;202601|".
QString WithPromptSuppressed(const QString& promptInfo, const QString& exchange, int tradeDate);

}  // namespace pravex::orders
