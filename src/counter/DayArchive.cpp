/*
 * Answers an account's archived orders and trades for an inclusive range of trading days, sorted
 * by day and then by number, and splits a scan into pages.
 */
#include "counter/DayArchive.h"

#include <algorithm>

namespace pravex::counter {

namespace {

// Copies the records whose date lies within [begin, end], then stable-sorts them by date and then
// by number, so records equal on both keys keep their insertion order.
template <class R, class Date, class No>
QVector<R> between(const QVector<R>& all, int begin, int end, Date date, No number) {
    QVector<R> out;
    for (const R& r : all)
        if (date(r) >= begin && date(r) <= end)
            out.push_back(r);
    std::stable_sort(out.begin(), out.end(), [&](const R& a, const R& b) {
        return date(a) != date(b) ? date(a) < date(b) : number(a) < number(b);
    });
    return out;
}

}  // namespace

QVector<Order> DayArchive::orders(const QString& account, int begin, int end) const {
    return between(orders_.value(account), begin, end, [](const Order& o) { return o.tradeDate; },
                   [](const Order& o) { return o.orderNo; });
}

QVector<Trade> DayArchive::trades(const QString& account, int begin, int end) const {
    return between(trades_.value(account), begin, end, [](const Trade& t) { return t.tradeDate; },
                   [](const Trade& t) { return t.tradeId; });
}

// Example: total 10, after 8, rows 5 gives first 8, count 2, more false. A rows value below 1
// still asks for one row.
PageRange pageAfter(int total, int after, int rows) {
    PageRange p;
    p.first = std::clamp(after, 0, total);
    p.count = std::min(std::max(rows, 1), total - p.first);
    p.more = p.first + p.count < total;
    return p;
}

}  // namespace pravex::counter
