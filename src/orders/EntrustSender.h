#pragma once
// SendEntrust: the one routine through which every order goes out —
// confirmation, large-order splitting, the session call and the order log.
#include <QString>
#include <vector>

#include "base/Clock.h"
#include "orders/OrderPorts.h"
#include "orders/TradePreferences.h"
#include "vendor/records/EntrustOrder.h"

namespace pravex::orders {

enum class SendOutcome {
    Sent,            // every order went out
    Declined,        // the user said no at the confirmation
    SplitImpossible, // the per-order maximum is 0: nothing sent (red hint)
    Failed,          // an order (possibly one of a split) could not be sent
    Insufficient,    // close today then close: not enough position
};

struct SendResult {
    SendOutcome outcome = SendOutcome::Sent;
    int ordersSent = 0;
    int ordersPlanned = 0;
    // What the send button treats as "went through" (the panel is cleared afterwards).
    bool ok() const { return outcome == SendOutcome::Sent; }
};

// ceil(N / M) orders of at most M lots; empty when N or M is not positive.
std::vector<int> SplitVolume(long long total, long long maxPerOrder);

// "HH:MM:SS ZZZ ->"
QString TimeStamp(const QDateTime& t);

class EntrustSender {
public:
    enum Mode { Normal = 0, NoSplit = 3 };

    EntrustSender(IOrderSession& session, const IOrderMarket& market, IOrderLog& log, IOrderPrompts& prompts,
                  IOrderLines& lines, const IClock& clock);

    void setPreferences(const TradePreferences& prefs) { prefs_ = prefs; }
    void setFundAccount(const QString& account) { fundAccount_ = account; }
    // The reverse-open dialog or the market-reverse action is running: no confirmation.
    void setReverseRunning(bool on) { reverseRunning_ = on; }

    // `requestNo` goes with every order sent and comes back in its insert
    // answer; only a NoSplit order is one order for it.
    SendResult SendEntrust(const TEntrustOrderReq& req, bool noConfirm, int mode, int requestNo = 0);
    SendResult SendDropTodayAndHis(const TEntrustOrderReq& req);
    QString GetEntrustDesc(const TEntrustOrderReq& req) const;

private:
    bool sendOne(const TEntrustOrderReq& req, int volume, const QString& desc, int requestNo);
    QString stamp() const;

    IOrderSession& session_;
    const IOrderMarket& market_;
    IOrderLog& log_;
    IOrderPrompts& prompts_;
    IOrderLines& lines_;
    const IClock& clock_;
    TradePreferences prefs_;
    QString fundAccount_;
    bool reverseRunning_ = false;
};

}  // namespace pravex::orders
