#pragma once
// What the GUI thread does with each item of the refresh queue: the record
// goes into the data store and the affected grids and windows are told
// through the session ports. Runs on the GUI thread only, one item at a
// time, in arrival order.
#include <QString>
#include <functional>
#include <vector>

#include "session/CRefreshThd.h"
#include "session/SessionPorts.h"

namespace pravex::data {
class TBasicInfo_Impl;
}

namespace pravex::session {

class TRCThreadRefresh;

class TRefreshHandlers {
public:
    struct Context {
        std::function<QString()> fundAccount;  // the logged-in fund account
        std::function<int()> tradeDate;        // yyyymmdd of the current trading day
    };

    TRefreshHandlers(data::TBasicInfo_Impl& store, SessionPorts ports, Context context);

    // The throttle for full refreshes and the queue for its kinds 43/44.
    void SetThrottle(TRCThreadRefresh* throttle) { throttle_ = throttle; }
    void SetQueue(CRefreshThd* queue) { queue_ = queue; }
    // The order follow-up engine, made after the login (null: none). GUI thread.
    void SetOrderFlow(IOrderFlow* flow) { ports_.orders = flow; }

    void Handle(const RefreshItem& item);
    // Serves a throttled request (see TRCThreadRefresh): 0 orders/trades, 1 positions/funds.
    void ServeRefresh(int kind);

    // The event line of an order push for a status (empty for other statuses).
    static QString OrderEventText(char status, int entrustNo, const QString& localNo, int cancelled);

private:
    void orderPush(const RefreshItem& item);
    void tradePush(const RefreshItem& item);
    void singleQuote(const RefreshItem& item);
    void combQuote(const RefreshItem& item);
    void refreshOnLast(const RefreshItem& item, Grid grid);
    void append(const RefreshItem& item, int list, Grid grid, bool onLast);
    // True for the first piece of an answer of `item`'s kind: lists answered
    // whole are replaced by each answer, so two queries in flight never add up.
    bool startsAnswer(const RefreshItem& item);
    void requestRefresh(int kind);
    void refresh(Grid grid);
    void notify(WindowEvent event, const QByteArray& data);
    QString stamp() const;
    bool ownAccount(const QString& fundAccount) const;

    data::TBasicInfo_Impl& store_;
    SessionPorts ports_;
    Context context_;
    TRCThreadRefresh* throttle_ = nullptr;
    CRefreshThd* queue_ = nullptr;
    std::vector<QByteArray> proxyClients_;  // the pieces of a proxy-client list (GUI thread)
    std::vector<int> openAnswers_;          // kinds whose answer has pieces still to come
};

}  // namespace pravex::session
