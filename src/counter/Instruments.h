#pragma once
// The counter's instrument table: futures, options and combination contracts of
// the six exchanges F1..F6, generated for a trade date.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace pravex::counter {

enum class InstrumentKind : char { Future = '1', Option = '2', Combination = '3' };

struct Instrument {
    QString code;          // contract code, e.g. "cu2602", "SR602", "SP m2602&m2603"
    QString exchange;      // "F1".."F6"
    QString product;       // product letters, e.g. "cu"
    QString name;          // display name (Chinese)
    InstrumentKind kind = InstrumentKind::Future;
    int multiplier = 1;
    double tick = 1.0;
    double limitRatio = 0.05;     // daily limit as a share of the previous settlement
    double marginRate = 0.1;      // share of the contract value, per lot, both sides
    double feePerLot = 0.0;       // fixed fee per lot (open and close)
    double feeRate = 0.0;         // fee as a share of the turnover
    double closeTodayFeeFactor = 1.0;  // close-today fee relative to the normal fee
    double preSettle = 0.0;       // previous settlement price
    int deliveryMonth = 0;        // yyyymm
    int expireDate = 0;           // last trading date yyyymmdd
    int maxOrderVolume = 1000;    // per order
    bool marketOrders = true;     // the exchange accepts market orders
    // Options
    QString underlying;
    char optionType = '0';        // '1' call, '2' put, '0' not an option
    double strike = 0.0;
    bool serial = false;
    char exerciseStyle = '2';     // '1' European: exercised on the expiry day only; '2' American
    double exchangeExerciseFee = 0.0;  // per lot, the exchange's part of feePerLot on an exercise
    // Combinations
    QString leg1, leg2;

    double upLimit() const;
    double downLimit() const;
    bool onTick(double price) const;
    double roundToTick(double price) const;
    // Whether close orders must say today (offset "4") or history (offset "2").
    bool splitsCloseToday() const { return exchange == QLatin1String("F3") || exchange == QLatin1String("F5"); }
};

class InstrumentTable {
public:
    // Standard products of F1..F6 with contract months after `tradeDate`
    // (yyyymmdd), options on several underlyings and combination contracts.
    static InstrumentTable buildDefault(int tradeDate);

    void add(const Instrument& i);
    const Instrument* find(const QString& code) const;
    Instrument* findMutable(const QString& code);
    const QVector<Instrument>& all() const { return items_; }
    int size() const { return int(items_.size()); }
    QVector<const Instrument*> ofKind(InstrumentKind kind) const;

private:
    QVector<Instrument> items_;
    QHash<QString, int> index_;
};

// Number of decimals needed to show prices of this tick.
int tickDecimals(double tick);
// The next trading day after `date` (yyyymmdd): weekends are skipped.
int nextTradeDate(int date);

}  // namespace pravex::counter
