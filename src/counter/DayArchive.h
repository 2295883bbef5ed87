#pragma once
// The orders and trades of past trading days, kept when the day rolls (and
// read back from the store after a restart) so that history queries can be
// answered. Not thread-safe: the engine serialises.
#include "counter/Records.h"

#include <QHash>
#include <QString>
#include <QVector>

namespace pravex::counter {

class DayArchive {
public:
    void addOrder(const Order& o) { orders_[o.account].push_back(o); }
    void addTrade(const Trade& t) { trades_[t.account].push_back(t); }

    // The account's records of trading days `begin` … `end` (yyyymmdd, both
    // included), by day, then by number.
    QVector<Order> orders(const QString& account, int begin, int end) const;
    QVector<Trade> trades(const QString& account, int begin, int end) const;

private:
    QHash<QString, QVector<Order>> orders_;
    QHash<QString, QVector<Trade>> trades_;
};

// One page of a scan that continues after position `after` (0 = from the
// start): the rows' positions are 1-based; `more` tells whether rows follow.
struct PageRange {
    int first = 0;  // index of the first row of the page
    int count = 0;
    bool more = false;
};
PageRange pageAfter(int total, int after, int rows);

}  // namespace pravex::counter
