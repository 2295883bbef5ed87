#pragma once
// Continuation positions of the paged queries (orders, trades, contract
// margins) and the gates that keep one query of a kind in flight.
//
// Orders keep two positions: the scan position (after the last row
// received, where the next page of the running scan starts) and the restart
// position (after the last row of the unbroken run of finished orders from
// the start, where the next periodic scan starts, so that unfinished orders
// are read again). Only final states count as finished: an order whose
// cancel was refused ("D") still works. A scan goes on page by page while pages come back full;
// both positions are reset together.
//
// Thread-safe: answers arrive on the vendor thread, queries are sent from
// the GUI thread.
#include <QByteArray>
#include <mutex>

namespace pravex::session {

class QueryPaging {
public:
    static constexpr int kOrderRows = 500;
    static constexpr int kTradeRows = 500;
    static constexpr int kMarginRows = 1000;

    // What to do after an answer's record.
    enum class Next { Wait, QueryNextPage, Done };

    // ---- orders
    // Takes the order gate; false while a query is running. Gives the
    // position to send from (the restart position for a new scan).
    bool BeginOrderQuery(QByteArray* position);
    void SetOrderQueryReady() { std::lock_guard l(mutex_); orderReady_ = true; }
    bool OrderQueryReady() const { std::lock_guard l(mutex_); return orderReady_; }
    // One record of an order answer (null record: an empty answer).
    Next OrderRecord(bool hasRecord, char status, const QByteArray& position, bool isLast);
    // The answer was refused: the gate opens again, the scan ends.
    void OrderRefused();
    // After a reconnect: the next scan reads every order again, since
    // pushes sent while the link was down are lost.
    void RestartOrderScan();
    QByteArray OrderRestartPosition() const { std::lock_guard l(mutex_); return orderRestart_; }
    QByteArray OrderScanPosition() const { std::lock_guard l(mutex_); return orderScan_; }
    bool OrderPaging() const { std::lock_guard l(mutex_); return orderPaging_; }

    // ---- trades
    bool BeginTradeQuery(QByteArray* position);
    void SetTradeQueryReady() { std::lock_guard l(mutex_); tradeReady_ = true; }
    bool TradeQueryReady() const { std::lock_guard l(mutex_); return tradeReady_; }
    Next TradeRecord(bool hasRecord, const QByteArray& position, bool isLast);
    void TradeRefused();
    QByteArray TradePosition() const { std::lock_guard l(mutex_); return tradePos_; }

    // ---- contract margins
    Next MarginRecord(bool hasRecord, const QByteArray& position, bool isLast);
    QByteArray MarginPosition() const { std::lock_guard l(mutex_); return marginPos_; }
    bool MarginLoaded() const { std::lock_guard l(mutex_); return marginLoaded_; }

    // New day or new login: every position and count back to the start,
    // gates closed (the login sequence opens them).
    void Reset();

    // Statuses of finished orders: the restart position may pass them.
    static bool IsFinishedStatus(char status);

private:
    mutable std::mutex mutex_;
    bool orderReady_ = false;
    bool orderPaging_ = false;   // an unfinished order was seen in this scan
    int orderRowsInPage_ = 0;
    QByteArray orderRestart_;
    QByteArray orderScan_;
    bool tradeReady_ = false;
    int tradeRowsInPage_ = 0;
    QByteArray tradePos_;
    int marginRowsInPage_ = 0;
    QByteArray marginPos_;
    bool marginLoaded_ = false;
};

}  // namespace pravex::session
