/*
 * Reads recorded quote rows from a comma-separated file into memory and hands them back one time
 * stamp at a time, wrapping to the top at the end. load fills rows_ and resets pos_. nextBatch
 * advances pos_ over runs of equal times. toQuote lays one row over the contract's previous
 * snapshot to make a five-level quote.
 */
#include "counter/QuoteReplay.h"

#include <QFile>
#include <QTextStream>
#include <cmath>

namespace pravex::counter {

// Every call starts from an empty table, and a bad line empties it again, so a failed load leaves
// no partial replay behind.
bool QuoteReplay::load(const QString& path, QString* error) {
    rows_.clear();
    pos_ = 0;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(path, f.errorString());
        return false;
    }
    QTextStream in(&f);
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNo;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList p = line.split(QLatin1Char(','));
        if (p.value(0).trimmed().compare(QLatin1String("code"), Qt::CaseInsensitive) == 0)
            continue;
        // There is one flag per numeric field, and all start false, so a line with fewer than nine
        // fields fails the check below.
        bool ok[8] = {};
        ReplayRow r;
        if (p.size() >= 9) {
            r.code = p[0].trimmed();
            r.time = p[1].toInt(&ok[0]);
            r.last = p[2].toDouble(&ok[1]);
            r.bid = p[3].toDouble(&ok[2]);
            r.bidVol = p[4].toInt(&ok[3]);
            r.ask = p[5].toDouble(&ok[4]);
            r.askVol = p[6].toInt(&ok[5]);
            r.volume = p[7].toLongLong(&ok[6]);
            r.openInterest = p[8].toLongLong(&ok[7]);
        }
        bool all = p.size() >= 9 && !r.code.isEmpty();
        for (bool b : ok)
            all = all && b;
        // "nan" and "inf" read as numbers: every price must be a finite one.
        const bool prices = std::isfinite(r.last) && std::isfinite(r.bid) && std::isfinite(r.ask) && r.bid >= 0 &&
                            r.ask >= 0;
        if (!all || !prices || r.last < 0 || r.bidVol < 0 || r.askVol < 0) {
            if (error)
                *error = QStringLiteral("%1:%2: expected code,time,last,bid1,bidvol1,ask1,askvol1,volume,openinterest")
                             .arg(path)
                             .arg(lineNo);
            rows_.clear();
            return false;
        }
        rows_.push_back(r);
    }
    // A file holding only comments and a header loads nothing and counts as a failure.
    if (rows_.isEmpty() && error)
        *error = QStringLiteral("%1: no quotes").arg(path);
    return !rows_.isEmpty();
}

// Takes the run of consecutive rows sharing the time of the row at pos_. Rows are not sorted, so
// times 90000, 90000, 90001 give a batch of two, then one, then wrap to the first two again.
QVector<ReplayRow> QuoteReplay::nextBatch() {
    QVector<ReplayRow> out;
    if (rows_.isEmpty())
        return out;
    if (pos_ >= rows_.size())
        pos_ = 0;
    const int time = rows_[pos_].time;
    while (pos_ < rows_.size() && rows_[pos_].time == time)
        out.push_back(rows_[pos_++]);
    return out;
}

Quote QuoteReplay::toQuote(const ReplayRow& row, const Instrument& inst, const Quote* previous) {
    // Starting from the previous snapshot keeps open, turnover and the other fields a row does not
    // carry.
    Quote q = previous ? *previous : Quote{};
    q.code = inst.code;
    q.exchange = inst.exchange;
    q.preSettle = inst.preSettle;
    q.upLimit = inst.upLimit();
    q.downLimit = inst.downLimit();
    q.last = row.last;
    q.volume = row.volume;
    q.openInterest = row.openInterest;
    q.updateTime = row.time;
    if (q.open == 0)
        q.open = row.last;
    q.high = std::max(q.high, row.last);
    q.low = q.low == 0 ? row.last : std::min(q.low, row.last);
    for (int i = 0; i < 5; ++i) {
        // Deeper levels step one tick away from the recorded best price, each with the best
        // level's volume: bid 3500 with tick 1 gives 3500, 3499 … 3496. The 1e-9 slack keeps a
        // level that lands on a limit despite rounding.
        const double b = row.bid - i * inst.tick, a = row.ask + i * inst.tick;
        const bool bidOk = row.bidVol > 0 && b >= q.downLimit - 1e-9;
        const bool askOk = row.askVol > 0 && a <= q.upLimit + 1e-9;
        q.bid[i] = bidOk ? b : 0;
        q.bidVol[i] = bidOk ? row.bidVol : 0;
        q.ask[i] = askOk ? a : 0;
        q.askVol[i] = askOk ? row.askVol : 0;
    }
    return q;
}

}  // namespace pravex::counter
