#pragma once
// Warning dates before a contract's last trading day or delivery month,
// computed on the trading calendar of the data store.
#include <QString>
#include <vector>

namespace pravex {

// What the warnings need from the data store.
class ITradeCalendarSource {
public:
    virtual ~ITradeCalendarSource() = default;
    // Trading dates as yyyymmdd, ascending.
    virtual std::vector<int> tradingDates() const = 0;
    // Last trading date (yyyymmdd) of a contract by its code (trimmed and
    // upper-cased by the caller); 0 when the contract is unknown.
    virtual int lastTradeDate(const QString& code) const = 0;
};

// The trading date n trading days before the contract's last trading date
// (the first calendar date when fewer exist). 0 when the calendar is empty,
// the contract is unknown or its last trading date is not in the calendar.
int GetLastTradeWarnDate(const ITradeCalendarSource& store, const QString& code, int n);

// The trading date n trading days before the first trading date of the month
// of the contract's last trading date. 0 in the same cases as above, or when
// the calendar has no date in that month.
int GetDeliveryMonthWarnDate(const ITradeCalendarSource& store, const QString& code, int n);

}  // namespace pravex
