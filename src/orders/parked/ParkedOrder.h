#pragma once
// One parked order as its line in PreEntrust.ini: fields each followed by
// ";" (GBK, lines ended by CR LF):
//   0 number (trading date + "hhmmsszzz" of parking), 1 contract code
//   ("leg1&leg2" for a combination), 2 direction, 3 offset, 4 price text,
//   5 volume text, 6 hedge, 7 time parked "HH:MM:SS", 8 up limit,
//   9 down limit, 10 trading code, 11 status ("0" parked, "1" sent,
//   "-1" removed), 12.. further fields of combination orders.
// The protection price of the order panel is not part of the line.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "vendor/records/EntrustOrder.h"

namespace pravex::orders::parked {

struct ParkedOrder {
    QString number;
    QString code;
    QString direction;
    QString offset;
    QString price;
    QString volume;
    QString hedge;
    QString time;
    QString upLimit;
    QString downLimit;
    QString tradingCode;  // empty when the line holds fewer than 2 characters
    QString status = QStringLiteral("0");
    QStringList extra;    // fields 12 and later, as stored

    bool combination() const { return code.contains(QLatin1Char('&')); }
    QString leg1() const { return code.section(QLatin1Char('&'), 0, 0); }
    QString leg2() const { return code.section(QLatin1Char('&'), 1); }
};

// "YYYYMMDD" + "hhmmsszzz".
QString ParkedNumber(int tradeDate, const QTime& time);

QString EncodeLine(const ParkedOrder& o);
// Nothing for lines the list does not show: empty lines, lines without a
// number or a contract, and lines whose status is "-1".
std::optional<ParkedOrder> DecodeLine(const QString& line);

// The order request a simple parked order is sent with (order source
// "预埋委托"; no protection price).
TEntrustOrderReq ToRequest(const ParkedOrder& o);
// A parked order from a checked request of the order panel, parked at `now`
// (the number is given by the list, which keeps it unique).
ParkedOrder FromRequest(const TEntrustOrderReq& req, const QDateTime& now);

// What the modification dialog changes, as the parked list shows it.
struct ParkedEdit {
    QString directionText;  // "买入" or "卖出"
    QString offsetText;     // "开仓", "平仓", "平今仓" or "平今+平仓"
    QString price;
    QString volume;
};
// The line with fields 2 to 5 replaced (direction "1" for "买入", else "2";
// offset "1" "开仓", "2" "平仓", "4" "平今仓", "6" for anything else) and
// every other field, also those after the status, kept as it was.
QString ModifyLine(const QString& line, const ParkedEdit& edit);

}  // namespace pravex::orders::parked
