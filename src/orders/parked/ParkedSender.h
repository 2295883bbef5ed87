#pragma once
// "发送选中" of the parked-order list: sends the ticked parked orders through
// the order panel's send routine (simple orders, with its confirmation and
// splitting; close-today-then-close split into its two orders) or as
// combination orders, and removes the line of every order that went out.
// A line leaves the list once its order is sent, also when the counter then
// refuses it; the hint line says so for every order sent. GUI-free.
#include <QString>
#include <QStringList>

#include "orders/EntrustSender.h"
#include "orders/OrderPorts.h"
#include "orders/parked/ParkedOrderBook.h"

namespace pravex::orders::parked {

// The trading session's combination-order insert.
class ICombinationOrders {
public:
    virtual ~ICombinationOrders() = default;
    // 0 when the request went out. `source` is the order source (1 parked).
    virtual int Argorderinsert(const QString& tradingCode, const QString& combinationCode, char direction, char offset,
                               char hedge, int volume, double price, int source) = 0;
};

struct ParkedSendPorts {
    IOrderSession& session;
    EntrustSender& sender;
    ICombinationOrders& combinations;
    IOrderPrompts& prompts;
    IOrderLines& lines;
    IOrderLog& log;
    const IClock& clock;
};

struct ParkedSendReport {
    bool stopped = false;   // disconnected or statement unconfirmed: nothing sent
    QStringList sent;       // numbers removed from the list
    QStringList kept;       // numbers left (declined, refused before sending, short position)
    QStringList missing;    // numbers no longer in the file
};

class ParkedSender {
public:
    explicit ParkedSender(ParkedSendPorts ports) : p_(ports) {}

    void setConfirm(bool confirm) { confirm_ = confirm; }
    // The statement must be confirmed before anything is sent.
    void setStatementPending(bool pending) { statementPending_ = pending; }

    // `numbers` are the ticked rows from the top of the list down; they are
    // sent from the last up (the list shows the newest first).
    ParkedSendReport Send(ParkedOrderBook& book, const QStringList& numbers);

private:
    bool sendOne(const ParkedOrder& o);
    bool sendCombination(const ParkedOrder& o);

    ParkedSendPorts p_;
    bool confirm_ = true;
    bool statementPending_ = false;
};

}  // namespace pravex::orders::parked
