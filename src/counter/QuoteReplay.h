#pragma once
// Replays recorded quotes from a CSV file instead of the random walk.
//
// One quote per line: code,time,last,bid1,bidvol1,ask1,askvol1,volume,openinterest
// (time as hhmmss). Lines starting with '#' and a header line whose first
// field is "code" are skipped. Each tick applies the lines of the next time
// stamp; at the end the replay starts again from the top.
#include "counter/Instruments.h"
#include "counter/Quotes.h"

#include <QString>
#include <QVector>

namespace pravex::counter {

struct ReplayRow {
    QString code;
    int time = 0;
    double last = 0, bid = 0, ask = 0;
    int bidVol = 0, askVol = 0;
    qint64 volume = 0, openInterest = 0;
};

class QuoteReplay {
public:
    // False with `error` naming the line when the file cannot be used.
    bool load(const QString& path, QString* error);
    bool empty() const { return rows_.isEmpty(); }
    int size() const { return int(rows_.size()); }
    // The rows of the next time stamp.
    QVector<ReplayRow> nextBatch();
    // A full five-level snapshot built from a row and the contract's terms.
    static Quote toQuote(const ReplayRow& row, const Instrument& inst, const Quote* previous);

private:
    QVector<ReplayRow> rows_;
    int pos_ = 0;
};

}  // namespace pravex::counter
