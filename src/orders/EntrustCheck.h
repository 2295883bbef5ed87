#pragma once
// Validation of the order panel: the checks run in a fixed order and stop
// at the first failure, naming the message and the control to focus.
#include <QString>

#include "vendor/records/EntrustOrder.h"

namespace pravex::orders {

enum class EntrustField { None, Code, TradingCode, Direction, Offset, Price, ProtectPrice, Volume };

// What the panel shows, as text.
struct EntrustInput {
    QString code;           // code box text, may carry "|name"
    QString exchange;       // "F1".."F6" (code box hint)
    QString tradingCode;    // trading-code box text ("code" or on F4 "code|hedge word")
    QString direction;      // "1 买入" / "2 卖出"
    QString offset;         // "1 开仓" ...
    QString price;
    QString protectPrice;
    bool protectVisible = false;
    QString volume;
    bool hedgeChecked = false;
    QString upLimit, downLimit;  // information fields, for the log line
    std::int32_t source = TEntrustOrderReq::Normal;
    bool allowNegativePrice = false;   // combination products may trade below zero
    bool needConfirmBill = false;      // login answer demands statement confirmation
    bool billConfirmed = true;
};

struct EntrustCheckResult {
    bool ok = false;
    QString message;     // shown (translated) in the answer line
    QString logMessage;  // written untranslated to the order log
    EntrustField focus = EntrustField::None;
    TEntrustOrderReq req{};
    QString code;        // the code without a name part
};

// Runs the checks and, when they pass, fills the request. The request never
// carries a password: the session adds the credential when it sends.
EntrustCheckResult ValidateEntrust(const EntrustInput& in);

// "(普通下单)  合约：… 涨跌停：up down" — the panel as shown, for the order log.
QString PanelDescription(const EntrustInput& in);

// The code without a list item's name part, trimmed.
QString CodeOnly(const QString& codeBoxText);

}  // namespace pravex::orders
