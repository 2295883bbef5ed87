#pragma once
// One series as a T: a row per call strike in ascending order, the put of
// the same strike beside it, and the at-the-money band.
//
// Calls of the series (and of the product, when one is chosen) make the
// rows, equal strikes in table order; puts are matched by exact underlying,
// never by a code that merely contains the series. The k-th put of a strike
// goes beside the k-th call of that strike, so an adjusted pair sharing a
// strike keeps both puts; a put whose strike has no call is not shown.
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

#include "options/OptionIndex.h"

namespace pravex::options {

struct ChainRow {
    double strike = 0;
    QString strikeText;  // the strike's plain number text
    QString callCode;
    QString putCode;     // empty when the strike has no put
};

struct ChainSpot {
    int row = -1;
    bool put = false;
};

struct Chain {
    QString series;
    std::vector<ChainRow> rows;
    // First and last at-the-money row; -1 while there are none.
    int atmFirst = -1;
    int atmLast = -1;
    QHash<QString, ChainSpot> spots;  // option code -> row and side

    bool hasBand() const { return atmFirst >= 0; }
    ChainSpot Locate(const QString& code) const { return spots.value(code); }
};

// `product` empty: every product. `underlyingPreSettle`: the series' previous
// settlement from its quote; nothing when the series has no quote, which
// makes every strike at the money; 0 means no band at all.
Chain BuildChain(const OptionIndex& index, const QString& series, const QString& product, OptionKind kind,
                 std::optional<double> underlyingPreSettle);

// Marks the at-the-money band anew (the underlying's quote came after the build).
void MarkBand(Chain& chain, std::optional<double> underlyingPreSettle);

// The subscription of the rows on screen: every call and put code of rows
// `top` through `top + count` (never beyond the last row), each followed by ",".
QString ChainSubscriptionText(const Chain& chain, int top, int count);

}  // namespace pravex::options
