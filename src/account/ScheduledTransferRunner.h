#pragma once
// Carries out the scheduled transfers "预约转账" while the terminal runs.
// GUI thread: the main window's 3-second timer calls Tick(), the session's
// transfer answers come back through Answered().
//
// A record is armed ("1") on a tick before its trigger time on a trading
// day and fires ("2") on the first tick after it, once per trading day; the
// trigger is a moment of a date, so 23:59:59 fires on the first tick after
// midnight and a night session's record is not lost. While the trading link
// is down nothing is sent, logged or marked: the record stays armed and goes
// out with the first tick after the link is back. Passwords are kept in
// memory only (never in SubFund.ini); a record without them asks for them
// when it fires, and one whose owner gives none is marked done for the day
// without a send. Each send carries its own request number, so its answer is
// tied back to its record. Nothing blocks: sends are requests, not waits.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

#include "config/ScheduledTransfer.h"

namespace pravex {
class IClock;
}

namespace pravex::account {

struct ScheduledTransferPorts {
    std::function<bool()> connected;
    // Sends the transfer with the request number; false when it could not go out.
    std::function<bool(const TScheduledTransfer& record, int requestId)> send;
    // Fills both passwords of a record that has none; false: none given.
    std::function<bool(TScheduledTransfer& record)> askPasswords;
    // One line of the order log (level 5).
    std::function<void(const QString& line)> orderLog;
    // Whether a date is a trading day; unset: Monday to Friday.
    std::function<bool(const QDate& date)> tradingDay;
    // The language pack's lookup for the order-log texts; unset: as written.
    std::function<QString(const QString& text)> translate;
};

class ScheduledTransferRunner {
public:
    ScheduledTransferRunner(const IClock& clock, ScheduledTransferPorts ports, int firstRequestId = 880000);

    // Records as loaded at login (state "0", passwords as read: none).
    void Load(std::vector<TScheduledTransfer> records);
    void Add(const TScheduledTransfer& record);
    // Marks the records of a serial number deleted ("3") and wipes their passwords.
    void Remove(const QString& serialNo);
    std::vector<TScheduledTransfer> Records() const;

    void Tick();
    // The answer of a transfer this runner sent (others are ignored).
    void Answered(int requestId, int error, const QString& text);
    // A new trading day: what was sent may go out again.
    void NewTradingDay();

private:
    struct Entry {
        TScheduledTransfer record;
        QDateTime due;
        int requestId = 0;
    };
    static QString state(const Entry& e);
    static void setState(Entry& e, const char* s);
    bool isTradingDay(const QDate& d) const;
    void fire(Entry& e);
    QString describe(const TScheduledTransfer& r) const;
    QString tr(const QString& text) const;

    const IClock& clock_;
    ScheduledTransferPorts ports_;
    std::vector<Entry> entries_;
    int nextRequestId_;
};

}  // namespace pravex::account
