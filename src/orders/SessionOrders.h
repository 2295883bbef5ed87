#pragma once
// Plugs a trading session (CTraderMode or anything with the same three
// operations) into the order ticket without a link dependency on it.
#include "orders/OrderPorts.h"

namespace pravex::orders {

template <class Session>
class SessionOrders final : public IOrderSession {
public:
    explicit SessionOrders(Session& session) : session_(session) {}
    bool IsConnected() const override { return session_.IsConnected(); }
    int Orderinsert(const QString& tradingCode, const QString& contract, char direction, char offset, char hedge,
                    int volume, double price, const QString& priceMarker, int requestNo, int source) override {
        return session_.Orderinsert(tradingCode, contract, direction, offset, hedge, volume, price, priceMarker,
                                    requestNo, source);
    }
    int Maxordervolume(const QString& contract, char direction, char offset, double price, char hedge) override {
        return session_.Maxordervolume(contract, direction, offset, price, hedge);
    }

private:
    Session& session_;
};

}  // namespace pravex::orders
