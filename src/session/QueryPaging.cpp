/*
 * Keeps the order, trade and margin paging state under one mutex. Each Begin call closes its gate.
 * The record calls count rows per page and say whether to wait, fetch the next page or finish.
 * Finishing or a refusal opens the gate again.
 */
#include "session/QueryPaging.h"

namespace pravex::session {

bool QueryPaging::IsFinishedStatus(char status) {
    // "D" (the exchange refused a cancel) is not among them: such an order
    // still works and may fill later.
    switch (status) {
    // Only these four codes count as finished; any other code, unknown ones included, keeps the
    // restart position where it is.
    case '5': case '6': case '8': case '9':
        return true;
    default:
        return false;
    }
}

bool QueryPaging::BeginOrderQuery(QByteArray* position) {
    std::lock_guard l(mutex_);
    if (!orderReady_) return false;
    orderReady_ = false;
    // A new scan starts where the finished run ends and may move it on.
    orderScan_ = orderRestart_;
    orderPaging_ = false;
    orderRowsInPage_ = 0;
    if (position) *position = orderScan_;
    return true;
}

QueryPaging::Next QueryPaging::OrderRecord(bool hasRecord, char status, const QByteArray& position, bool isLast) {
    std::lock_guard l(mutex_);
    if (hasRecord) {
        ++orderRowsInPage_;
        orderScan_ = position;
        // Until the first unfinished order of this scan, the restart position follows each row.
        // For example, finished, finished, working, finished moves it past the second row only.
        if (!orderPaging_) {
            if (IsFinishedStatus(status))
                orderRestart_ = position;
            else
                orderPaging_ = true;
        }
    }
    if (!isLast) return Next::Wait;
    // A page counts as full at kOrderRows rows, so a page of exactly 500 asks for one more page,
    // which may come back empty and end the scan.
    const bool full = orderRowsInPage_ >= kOrderRows;
    orderRowsInPage_ = 0;
    if (full) return Next::QueryNextPage;  // the gate stays closed: the scan goes on
    orderReady_ = true;
    return Next::Done;
}

void QueryPaging::OrderRefused() {
    std::lock_guard l(mutex_);
    // The scan position and paging flag are left as they are; the next BeginOrderQuery resets them
    // from the restart position.
    orderRowsInPage_ = 0;
    orderReady_ = true;
}

void QueryPaging::RestartOrderScan() {
    std::lock_guard l(mutex_);
    orderRestart_.clear();
    orderScan_.clear();
    orderPaging_ = false;
    orderRowsInPage_ = 0;
}

bool QueryPaging::BeginTradeQuery(QByteArray* position) {
    std::lock_guard l(mutex_);
    if (!tradeReady_) return false;
    tradeReady_ = false;
    tradeRowsInPage_ = 0;
    if (position) *position = tradePos_;
    return true;
}

QueryPaging::Next QueryPaging::TradeRecord(bool hasRecord, const QByteArray& position, bool isLast) {
    std::lock_guard l(mutex_);
    if (hasRecord) {
        ++tradeRowsInPage_;
        tradePos_ = position;
    }
    if (!isLast) return Next::Wait;
    const bool full = tradeRowsInPage_ >= kTradeRows;
    tradeRowsInPage_ = 0;
    if (full) return Next::QueryNextPage;
    tradeReady_ = true;
    return Next::Done;
}

void QueryPaging::TradeRefused() {
    std::lock_guard l(mutex_);
    tradeRowsInPage_ = 0;
    tradeReady_ = true;
}

QueryPaging::Next QueryPaging::MarginRecord(bool hasRecord, const QByteArray& position, bool isLast) {
    std::lock_guard l(mutex_);
    if (hasRecord) {
        ++marginRowsInPage_;
        marginPos_ = position;
    }
    if (!isLast) return Next::Wait;
    const bool full = marginRowsInPage_ >= kMarginRows;
    marginRowsInPage_ = 0;
    if (full) return Next::QueryNextPage;
    // Margins have no gate. marginLoaded_ turns true only after a short page and stays so until
    // Reset.
    marginLoaded_ = true;
    return Next::Done;
}

void QueryPaging::Reset() {
    std::lock_guard l(mutex_);
    orderReady_ = tradeReady_ = false;
    orderPaging_ = false;
    orderRowsInPage_ = tradeRowsInPage_ = marginRowsInPage_ = 0;
    orderRestart_.clear();
    orderScan_.clear();
    tradePos_.clear();
    marginPos_.clear();
    marginLoaded_ = false;
}

}  // namespace pravex::session
