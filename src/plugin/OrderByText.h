#pragma once
// Orders a plug-in asks for as a "|"-separated text (request 1002): fill the
// order panel ("0"), send one order ("1"), or close a position ("2"), first
// cancelling the working close orders that hold its volume.
//
// A close that needs cancels goes out only once none of the cancelled orders
// works any more, so the counter never sees the close before it has freed
// the volume; a close still waiting after kCancelWaitMs is dropped with the
// failure hint. When the trader declines the confirmation of the close-today
// part, nothing more of that close is sent. GUI thread only.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "base/Clock.h"
#include "vendor/records/EntrustOrder.h"

namespace pravex::plugin {

// The panel fields of a fill request ("0").
struct TextOrderFill {
    QString code, exchange, tick, direction, offset, volume, price;
};

// One order of the terminal's order table, as the close needs it.
struct TextOrderRow {
    int entrustNo = 0;
    QString contract;
    char direction = '1';
    char offset = '1';
    char status = '0';
};

enum class TextSendOutcome { Sent, Declined, Failed };

// What the requests act through: the main window's order panel, its order
// routine, the order table and the cancel routine.
class IOrderByTextPort {
public:
    virtual ~IOrderByTextPort() = default;
    virtual bool TradeConnected() const = 0;
    virtual void FillPanel(const TextOrderFill& fill) = 0;
    // The order routine without splitting; `noConfirm` skips the confirmation.
    virtual TextSendOutcome SendEntrust(const TEntrustOrderReq& req, bool noConfirm) = 0;
    // Close today, then close the rest.
    virtual TextSendOutcome SendDropTodayAndHis(const TEntrustOrderReq& req) = 0;
    virtual std::vector<TextOrderRow> Orders() const = 0;
    virtual bool CancelEntrust(int entrustNo) = 0;
    virtual void ClearStatus() = 0;
    // Warning box titled "操作提示".
    virtual void Warn(const QString& text) = 0;
    // Red order hint, the text already stamped.
    virtual void HintFailure(const QString& text) = 0;
};

class OrderByText {
public:
    static constexpr std::int64_t kCancelWaitMs = 10001;

    OrderByText(IOrderByTextPort& port, const IClock& clock) : port_(port), clock_(clock) {}

    // `value` is the request's value: the character code of "0", "1" or "2".
    void Request(std::int64_t value, const QString& text);
    // The order table changed (or the housekeeping timer ticked): a close
    // whose cancels are all done goes out; one waiting too long is dropped.
    void OrdersChanged();
    bool Waiting() const { return !pending_.empty(); }

private:
    struct PendingClose {
        TEntrustOrderReq req{};
        QString exchange;
        int today = 0;
        int other = 0;
        std::vector<int> cancelled;  // entrust numbers the close waits for
        std::int64_t since = 0;
    };
    void fill(const QStringList& f);
    void send(const QStringList& f);
    void close(const QStringList& f);
    void sendClose(const PendingClose& c);
    QString stamp() const;

    IOrderByTextPort& port_;
    const IClock& clock_;
    std::vector<PendingClose> pending_;
};

// A request record for the order routine: contract, direction, offset,
// volume and price as given, empty trading code, speculation.
TEntrustOrderReq TextOrderRequest(const QString& code, const QString& direction, const QString& offset,
                                  const QString& volume, const QString& price);

}  // namespace pravex::plugin
