#pragma once
// Plugs the order ticket's EntrustSender and a trading session (CTraderMode
// or anything with the same operations) into the order actions without a
// link dependency on the session.
#include "orders/EntrustSender.h"
#include "orders/actions/ActionPorts.h"

namespace pravex::actions {

class EntrustSenderPort final : public IEntrustPort {
public:
    explicit EntrustSenderPort(orders::EntrustSender& sender) : sender_(sender) {}
    bool SendEntrust(const TEntrustOrderReq& req, bool noConfirm, int mode, int requestNo) override {
        return sender_.SendEntrust(req, noConfirm, mode, requestNo).ok();
    }
    QString GetEntrustDesc(const TEntrustOrderReq& req) const override { return sender_.GetEntrustDesc(req); }

private:
    orders::EntrustSender& sender_;
};

template <class Session>
class SessionActions final : public IActionSession {
public:
    // `holdByHedge`: positions are queried per hedge type ("查持仓区分投机套保").
    SessionActions(Session& session, bool holdByHedge) : session_(session), holdByHedge_(holdByHedge) {}
    bool IsConnected() const override { return session_.IsConnected(); }
    int Orderaction(int entrustNo) override { return session_.Orderaction(entrustNo); }
    int QryOrder() override { return session_.QryOrder(); }
    int QryInvestorposition() override { return session_.QryInvestorposition(holdByHedge_); }

private:
    Session& session_;
    bool holdByHedge_;
};

}  // namespace pravex::actions
