#pragma once
// Quote snapshots and the generator that moves them: a bounded random walk
// per contract within its price limits, five levels a side.
#include "counter/Instruments.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>
#include <random>

namespace pravex::counter {

struct Quote {
    QString code;
    QString exchange;
    double last = 0, open = 0, high = 0, low = 0, close = 0;
    double preSettle = 0, preClose = 0, settle = 0;
    double upLimit = 0, downLimit = 0;
    std::int64_t volume = 0;
    double turnover = 0;
    std::int64_t openInterest = 0, preOpenInterest = 0;
    std::array<double, 5> bid{}, ask{};
    std::array<int, 5> bidVol{}, askVol{};
    int updateTime = 0;  // hhmmss
    int updateMs = 0;
    int tradeDate = 0;
    bool combination = false;

    bool hasBid() const { return bidVol[0] > 0; }
    bool hasAsk() const { return askVol[0] > 0; }
};

class QuoteGenerator {
public:
    explicit QuoteGenerator(std::uint64_t seed = 20260105);

    // Opening snapshots for every future and option of the table.
    void reset(const InstrumentTable& table, int tradeDate);

    // One random step of a contract; returns the new snapshot.
    const Quote& step(const Instrument& inst);
    // Puts the last price at `price` (within limits, on the tick grid) and
    // rebuilds the book around it.
    const Quote& moveTo(const Instrument& inst, double price);
    // Replaces the snapshot as given (tests and replay).
    void set(const Quote& q);
    // Takes `volume` lots away from the book (a fill took them).
    void consume(const QString& code, bool fromAsk, int level, int volume);
    // A trade of `volume` lots at `price`: volume, turnover (with the
    // multiplier, as exchanges count it), last price, high/low and open
    // interest (opening trades add to it, closing trades take from it).
    void addTrade(const QString& code, double price, int volume, int multiplier, bool opening = true);

    const Quote* find(const QString& code) const;
    Quote* findMutable(const QString& code);
    // A combination quote derived from its legs (leg1 − leg2).
    Quote combination(const Instrument& combo) const;
    const QHash<QString, Quote>& all() const { return quotes_; }

    void setClockTime(int hhmmss, int ms) { time_ = hhmmss; ms_ = ms; }

private:
    void rebuildBook(const Instrument& inst, Quote& q);
    std::mt19937_64 rng_;
    QHash<QString, Quote> quotes_;
    int time_ = 90000, ms_ = 0;
};

}  // namespace pravex::counter
