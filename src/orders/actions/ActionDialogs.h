#pragma once
// The modal dialogs of the actions, as the core sees them: what they are
// opened with and what "确定" gives back (nothing when cancelled). The
// widget layer implements them (ui/); tests answer them directly.
#include <QString>
#include <optional>

#include "orders/actions/DialogChecks.h"

namespace pravex::actions {

// TfrmModiPrice ("撤单改价").
struct ModiPriceInput {
    int EntrustNo = 0;
    QString ContractCode;
    QString TradingCode;
    char Direction = '1';
    char Offset = '1';
    QString Price;
    int Volume = 0;           // untraded remainder
    QString HedgeText;
    ModiPriceLimits Limits;   // x10000
    bool VolumeEnabled = true;
};
struct ModiPriceResult {
    QString Price;
    int Volume = 0;
};

// TfrmHoldDone ("反向开仓", "市价反手", "快捷平仓").
struct HoldDoneInput {
    QString Title;
    QString ContractCode;
    QString Exchange;
    QString TradingCode;
    char Direction = '2';
    QString OffsetText;
    QString Price;
    int Volume = 0;
    int Available = 0;
    bool HedgeVisible = false;
    bool HedgeChecked = false;
    bool PriceEditable = true;
    bool VolumeEditable = true;
    double UpLimit = 0;
    double DownLimit = 0;
};
struct HoldDoneResult {
    QString Price;
    int Volume = 0;
    bool Hedge = false;
};

// TfrmLockHold ("锁仓"): stays open and sends through TOrderActions::SendLockOrder.
struct LockHoldInput {
    QString ContractCode;
    QString Exchange;
    QString TradingCode;
    char Hedge = '0';
    bool HedgeEnabled = true;  // not on F4
};

class IActionDialogs {
public:
    virtual ~IActionDialogs() = default;
    virtual std::optional<ModiPriceResult> ModiPrice(const ModiPriceInput& in) = 0;
    virtual std::optional<HoldDoneResult> HoldDone(const HoldDoneInput& in) = 0;
    virtual void LockHold(const LockHoldInput& in) = 0;
};

}  // namespace pravex::actions
