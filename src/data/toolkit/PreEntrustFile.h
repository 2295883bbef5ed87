#pragma once
// The per-account parked-order file: one order per line (CR LF), fields each
// followed by ";" (GBK):
//   0 number, 1 contract code ("leg1&leg2" for a combination), 2 direction,
//   3 offset, 4 price, 5 volume, 6 hedge, 7 time parked, 8 up limit,
//   9 down limit, 10 trading code, 11 status, 12.. combination fields.
// PreEntrustOrder is what one line gives for sending; the order layer copies
// it into the order request (whose field widths cut longer texts: contract
// and legs 129, direction/offset/hedge 2, price 16, volume 10, limits 16,
// trading code 13, field 13 129, fields 16/17 4 and 2 bytes).
#include <QString>

namespace pravex {

struct PreEntrustOrder {
    bool combination = false;
    QString contractCode;  // field 1 as stored
    QString leg1, leg2;    // combination legs: before and after "&"
    QString direction;
    QString offset;
    QString volume;
    QString price;
    QString hedge;
    QString upLimit;      // field 8
    QString downLimit;    // field 9
    QString tradingCode;  // field 10; empty when shorter than 2 characters
    // Combination orders only.
    int field12 = 0;
    QString field13;
    int field14 = 0;
    int field15 = 0;
    QString field16;
    QString field17;
    int valid = 0;        // 1 once filled from a line
    int orderSource = 1;  // parked order ("预埋委托")
};

namespace preentrust {

// Field n of a parked-order line.
QString field(const QString& line, int n);

}  // namespace preentrust

}  // namespace pravex
