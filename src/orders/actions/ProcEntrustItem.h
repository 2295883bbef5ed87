#pragma once
// One pending follow-up action: an order waited for and the order to send
// once it reaches the right state.
#include <QString>
#include <cstdint>

namespace pravex::actions {

enum class ProcKind : std::int16_t {
    Reprice = 1,        // cancel and re-send at a new price (also fast close)
    ReverseOpen = 2,    // close, then open the opposite side
    MarketReverse = 3,  // the same at limit prices
    Refill = 5,         // cancel, then fill the order panel
};

struct TProcEntrustItem {
    int Id = 0;                   // engine-local identity
    ProcKind Kind = ProcKind::Reprice;
    std::int64_t Created = 0;     // monotonic ms
    int EntrustNo = -1;           // order waited for; -1 until its insert answer binds it
    QString ContractCode;
    char Direction = '1';
    char Offset = '1';            // the follow-up's offset
    QString Price;                // follow-up price text
    int Volume = 0;               // follow-up volume
    char Hedge = '0';
    QString UpLimit;
    QString DownLimit;
    QString TradingCode;
    // Reverse actions: the request number the close order went out with; its
    // insert answer carries it back and so binds the action to that order,
    // whatever other order of the same terms is answered first.
    int CloseRequestNo = 0;
    // Send the volume the cancel report leaves untraded instead of Volume.
    bool VolumeFromReport = false;

    bool bound() const { return EntrustNo > 0; }
};

}  // namespace pravex::actions
