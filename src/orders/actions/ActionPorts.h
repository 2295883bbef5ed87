#pragma once
// The narrow views the order actions need of the terminal: the trading
// session (cancel, order re-query, connection), the one order-sending
// routine, and the order panel for the refill after a cancel. The answer
// line, order hint, order log and user questions reuse the order ticket's
// ports. Tests plug in fakes; the terminal plugs in EntrustSender and
// CTraderMode (see ActionAdapters.h).
#include <QString>

#include "orders/OrderPorts.h"
#include "vendor/records/EntrustOrder.h"

namespace pravex::actions {

class IActionSession {
public:
    virtual ~IActionSession() = default;
    virtual bool IsConnected() const = 0;
    // 0 when the cancel request went out.
    virtual int Orderaction(int entrustNo) = 0;
    // Re-query the order table; 0 when the request went out.
    virtual int QryOrder() = 0;
    // Re-query the positions; 0 when the request went out.
    virtual int QryInvestorposition() = 0;
};

// SendEntrust of the order ticket.
class IEntrustPort {
public:
    enum Mode { Normal = 0, NoSplit = 3 };
    virtual ~IEntrustPort() = default;
    // True when every order went out. `requestNo` comes back in the insert answer.
    virtual bool SendEntrust(const TEntrustOrderReq& req, bool noConfirm, int mode, int requestNo) = 0;
    virtual QString GetEntrustDesc(const TEntrustOrderReq& req) const = 0;
};

// What the order panel is filled with after a cancel ("撤单填单").
struct RefillOrder {
    QString ContractCode;
    char Direction = '1';
    char Offset = '1';
    int Volume = 0;
    QString TradingCode;
};

class IRefillPanel {
public:
    virtual ~IRefillPanel() = default;
    virtual void RefillOrder(const RefillOrder& order) = 0;
};

}  // namespace pravex::actions
