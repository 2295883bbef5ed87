/*
 * Generates and looks up the counter's contracts. buildDefault walks a fixed product table and
 * creates four futures months per product. It then adds option series on chosen months,
 * calendar-spread combinations of adjacent months, and finally a few unusual option series. Each
 * contract is stored by InstrumentTable, which keeps a vector in insertion order plus a
 * code-to-index hash. Price helpers on Instrument derive daily limits and tick checks from the
 * previous settlement, tick and limit ratio, and the date helpers work on yyyymmdd and yyyymm
 * integers.
 */
#include "counter/Instruments.h"

#include <QDate>
#include <cmath>

namespace pravex::counter {

// Rounds down to a whole tick; the 1e-9 keeps an exact multiple from losing a tick through
// floating-point error. Example: preSettle 6000, ratio 0.05, tick 1 gives 6300.
double Instrument::upLimit() const {
    return std::floor(preSettle * (1.0 + limitRatio) / tick + 1e-9) * tick;
}

// Rounds up to a whole tick and never goes below one tick, so a large ratio on a low price still
// leaves a positive limit. Example: 6000 at 0.05 gives 5700.
double Instrument::downLimit() const {
    double v = std::ceil(preSettle * (1.0 - limitRatio) / tick - 1e-9) * tick;
    return v < tick ? tick : v;
}

// Accepts prices within a millionth of a tick of a whole multiple. So 6000.5 fails on tick 1,
// while 0.3 passes on tick 0.1 despite binary rounding.
bool Instrument::onTick(double price) const {
    double n = price / tick;
    return std::fabs(n - std::round(n)) < 1e-6;
}

double Instrument::roundToTick(double price) const {
    return std::round(price / tick) * tick;
}

int tickDecimals(double tick) {
    for (int d = 0; d < 6; ++d) {
        double scaled = tick * std::pow(10.0, d);
        if (std::fabs(scaled - std::round(scaled)) < 1e-9)
            return d;
    }
    return 6;
}

// Only Saturdays and Sundays are skipped, so Friday 20260116 gives 20260119.
int nextTradeDate(int date) {
    QDate d(date / 10000, date / 100 % 100, date % 100);
    do {
        d = d.addDays(1);
    } while (d.dayOfWeek() >= 6);
    return d.year() * 10000 + d.month() * 100 + d.day();
}

// Adding an existing code overwrites that record in place and keeps its position; a new code is
// appended. Appending may reallocate items_, so pointers from find or findMutable stay good only
// until the next add of a new code.
void InstrumentTable::add(const Instrument& i) {
    auto it = index_.find(i.code);
    if (it != index_.end()) {
        items_[*it] = i;
        return;
    }
    index_.insert(i.code, int(items_.size()));
    items_.push_back(i);
}

const Instrument* InstrumentTable::find(const QString& code) const {
    auto it = index_.find(code);
    return it == index_.end() ? nullptr : &items_[*it];
}

Instrument* InstrumentTable::findMutable(const QString& code) {
    auto it = index_.find(code);
    return it == index_.end() ? nullptr : &items_[*it];
}

// Returns pointers into items_ in table order; they have the same lifetime as those returned by
// find.
QVector<const Instrument*> InstrumentTable::ofKind(InstrumentKind kind) const {
    QVector<const Instrument*> out;
    for (const auto& i : items_)
        if (i.kind == kind)
            out.push_back(&i);
    return out;
}

namespace {

struct ProductSpec {
    const char* exchange;
    const char* product;
    const char* name;  // UTF-8
    int multiplier;
    double tick;
    double price;       // typical price level
    double limitRatio;
    double marginRate;
    double feePerLot;
    double feeRate;
    // The close-today fee factor; 0 makes closing today's position cost no fee.
    double closeTodayFactor;
    bool option;        // options are listed on this product
    bool combination;   // calendar spreads are listed
};

// Realistic levels; the walk of the quote generator moves from here.
const ProductSpec kProducts[] = {
    {"F1", "SR", "白糖", 10, 1, 6000, 0.05, 0.07, 3.0, 0, 1.0, true, true},
    {"F1", "CF", "棉花", 5, 5, 15000, 0.05, 0.07, 4.3, 0, 1.0, false, true},
    {"F1", "TA", "PTA", 5, 2, 5800, 0.05, 0.07, 3.0, 0, 1.0, false, false},
    {"F1", "MA", "甲醇", 10, 1, 2500, 0.06, 0.08, 2.0, 0, 1.0, false, false},
    {"F2", "m", "豆粕", 10, 1, 3000, 0.05, 0.08, 1.5, 0, 1.0, true, true},
    {"F2", "i", "铁矿石", 100, 0.5, 800, 0.08, 0.12, 0, 0.0001, 1.0, false, true},
    {"F2", "c", "玉米", 10, 1, 2300, 0.05, 0.08, 1.2, 0, 1.0, false, false},
    {"F2", "y", "豆油", 10, 2, 8000, 0.05, 0.08, 2.5, 0, 1.0, false, false},
    {"F3", "cu", "铜", 5, 10, 75000, 0.06, 0.09, 0, 0.00005, 2.0, true, false},
    {"F3", "au", "黄金", 1000, 0.02, 600, 0.06, 0.10, 10.0, 0, 0.0, false, false},
    {"F3", "rb", "螺纹钢", 10, 1, 3300, 0.06, 0.09, 0, 0.0001, 1.0, false, false},
    {"F3", "al", "铝", 5, 5, 20000, 0.06, 0.09, 3.0, 0, 1.0, false, false},
    {"F4", "IF", "沪深300", 300, 0.2, 3900, 0.10, 0.12, 0, 0.000023, 15.0, true, true},
    {"F4", "IC", "中证500", 200, 0.2, 5800, 0.10, 0.14, 0, 0.000023, 15.0, false, true},
    {"F4", "T", "十年国债", 10000, 0.005, 108, 0.02, 0.02, 3.0, 0, 0.0, false, false},
    {"F5", "sc", "原油", 1000, 0.1, 550, 0.07, 0.10, 20.0, 0, 0.0, true, false},
    {"F5", "nr", "20号胶", 10, 5, 12000, 0.07, 0.10, 0, 0.00002, 1.0, false, false},
    {"F6", "si", "工业硅", 5, 5, 12000, 0.07, 0.09, 0, 0.0001, 1.0, false, true},
    {"F6", "lc", "碳酸锂", 1, 50, 80000, 0.09, 0.12, 0, 0.00008, 1.0, false, true},
};

QString monthCode(const ProductSpec& p, int yyyymm) {
    int yy = yyyymm / 100 % 100;
    int mm = yyyymm % 100;
    // Zhengzhou codes carry one year digit ("SR602"), the others two ("cu2602").
    if (QLatin1String(p.exchange) == QLatin1String("F1"))
        return QString::fromLatin1(p.product) + QString::number(yy % 10) + QString::asprintf("%02d", mm);
    return QString::fromLatin1(p.product) + QString::asprintf("%02d%02d", yy, mm);
}

// Example: 202611 plus 3 months gives m = 10 + 3 = 13, so the year rises by one and the month
// becomes 1, giving 202702.
int addMonths(int yyyymm, int n) {
    int y = yyyymm / 100, m = yyyymm % 100 - 1 + n;
    y += m / 12;
    m = m % 12;
    return y * 100 + m + 1;
}

// Last trading date: the 15th of the month before delivery, moved to a weekday.
int lastTradingDate(int deliveryMonth) {
    int prev = addMonths(deliveryMonth, -1);
    QDate d(prev / 100, prev % 100, 15);
    while (d.dayOfWeek() >= 6)
        d = d.addDays(1);
    return d.year() * 10000 + d.month() * 100 + d.day();
}

// Whole strikes print without decimals, others with two. Serial options insert S (SR603SC6000). F2
// joins the parts with dashes (m2603-C-3000). F4 replaces the product with IO (IF2603 gives
// IO2603-C-3900). All others append the parts directly (SR603C6000).
QString optionCode(const ProductSpec& p, const QString& underlying, char type, double strike, bool serial) {
    QString k = QString::number(strike, 'f', strike == std::floor(strike) ? 0 : 2);
    QString cp = type == '1' ? QStringLiteral("C") : QStringLiteral("P");
    if (serial)  // a letter before C/P marks a serial option
        return underlying + QStringLiteral("S") + cp + k;
    QString ex = QString::fromLatin1(p.exchange);
    if (ex == QLatin1String("F2") || ex == QLatin1String("F4"))
        return (ex == QLatin1String("F4") ? QStringLiteral("IO") + underlying.mid(2) : underlying) + QStringLiteral("-") + cp + QStringLiteral("-") + k;
    return underlying + cp + k;
}


Instrument makeOption(const ProductSpec& p, const Instrument& under, char type, double strike, bool serial) {
    Instrument o;
    o.kind = InstrumentKind::Option;
    o.exchange = under.exchange;
    o.product = under.product;
    o.underlying = under.code;
    o.optionType = type;
    o.strike = strike;
    o.serial = serial;
    o.code = optionCode(p, under.code, type, o.strike, o.serial);
    o.name = under.name + (type == '1' ? QStringLiteral("购") : QStringLiteral("沽")) + QString::number(o.strike);
    o.multiplier = under.multiplier;
    // The option tick is 0.2 on F4. Elsewhere it is half the underlying's tick when that exceeds
    // 0.01, otherwise the full tick: sugar's tick 1 gives 0.5, while gold's 0.02 stays 0.02.
    o.tick = under.exchange == QLatin1String("F4") ? 0.2 : under.tick / 2 > 0.01 ? under.tick / 2 : under.tick;
    o.limitRatio = 0.5;
    o.marginRate = under.marginRate;
    o.feePerLot = 1.5;
    o.exchangeExerciseFee = 1.0;
    o.exerciseStyle = under.exchange == QLatin1String("F4") ? '1' : '2';
    o.closeTodayFeeFactor = 1.0;
    // The previous settlement is the intrinsic value plus 2% of the underlying as time value,
    // rounded to a tick and at least one tick. Example: a call at strike 5800 on 6000 gives 200 +
    // 120 = 320.
    double intrinsic = type == '1' ? under.preSettle - o.strike : o.strike - under.preSettle;
    double timeValue = under.preSettle * 0.02;
    o.preSettle = std::max(o.tick, o.roundToTick(std::max(0.0, intrinsic) + timeValue));
    // Serial options deliver one month before their underlying. Expiry is set five days before the
    // last trading date of the option's delivery month.
    o.deliveryMonth = o.serial ? addMonths(under.deliveryMonth, -1) : under.deliveryMonth;
    o.expireDate = lastTradingDate(o.deliveryMonth) - 5;
    o.marketOrders = under.marketOrders;
    o.maxOrderVolume = 100;
    return o;
}

// Nine strikes around the underlying's previous settlement, a call and a put each.
// `under` is a copy: adding to the table moves its records.
void addOptionSeries(InstrumentTable& t, const ProductSpec& p, const Instrument under, bool serial) {
    // The step is the tick scaled by the power of ten nearest 1% of the price. Sugar at 6024 gives
    // log10(60.24) ≈ 1.78, which rounds to 2, so the step is 100. The 18 options then span strikes
    // 5600 to 6400 around the at-the-money 6000.
    const double step =
        under.tick * std::pow(10.0, std::max(0.0, std::round(std::log10(under.preSettle * 0.01 / under.tick))));
    const double atm = std::round(under.preSettle / step) * step;
    for (int s = -4; s <= 4; ++s)
        for (char type : {'1', '2'})
            t.add(makeOption(p, under, type, atm + s * step, serial));
}

// Linear search by exact product letters; returns nullptr when none matches.
const ProductSpec* productSpec(const char* product) {
    for (const auto& p : kProducts)
        if (QLatin1String(p.product) == QLatin1String(product))
            return &p;
    return nullptr;
}

// Series the option chain must cope with, on the first month with options: an
// adjusted call and put sharing the strike of a regular pair, a put listed
// without a call, and options on "c"
// listed after those on "sc" of the same month, so the underlying "c2602" is a
// part of "sc2602" that comes first in the table.
void addEdgeSeries(InstrumentTable& t, int optionMonth) {
    // Both lookups dereference without checks, so SR and c must stay in kProducts and the option
    // month must be one of the generated months.
    const ProductSpec& sr = *productSpec("SR");
    const Instrument sugar = *t.find(monthCode(sr, optionMonth));
    // This is the same at-the-money strike as the regular sugar series (step 100), so the
    // A-suffixed pair repeats a strike. The put at atm + 500 lies beyond the regular ±400 strikes,
    // so no call sits beside it.
    const double atm = std::round(sugar.preSettle / 100) * 100;
    for (char type : {'1', '2'}) {
        Instrument adjusted = makeOption(sr, sugar, type, atm, false);
        adjusted.code += QStringLiteral("A");
        t.add(adjusted);
    }
    t.add(makeOption(sr, sugar, '2', atm + 500, false));

    const ProductSpec& corn = *productSpec("c");
    // Corn is not marked for options in kProducts, so this is its only series.
    addOptionSeries(t, corn, *t.find(monthCode(corn, optionMonth)), false);
}
}  // namespace

InstrumentTable InstrumentTable::buildDefault(int tradeDate) {
    InstrumentTable t;
    // Example: trade date 20260115 gives base month 202602 and futures for 202602 to 202605. Their
    // names end in deliveryMonth % 10000, for example 2602.
    const int baseMonth = addMonths(tradeDate / 100, 1);
    const int months = 4;
    for (const auto& p : kProducts) {
        QStringList codes;
        for (int k = 0; k < months; ++k) {
            Instrument f;
            f.deliveryMonth = addMonths(baseMonth, k);
            f.code = monthCode(p, f.deliveryMonth);
            f.exchange = QString::fromLatin1(p.exchange);
            f.product = QString::fromLatin1(p.product);
            f.name = QString::fromUtf8(p.name) + QString::number(f.deliveryMonth % 10000);
            f.kind = InstrumentKind::Future;
            f.multiplier = p.multiplier;
            f.tick = p.tick;
            f.limitRatio = p.limitRatio;
            f.marginRate = p.marginRate;
            f.feePerLot = p.feePerLot;
            f.feeRate = p.feeRate;
            f.closeTodayFeeFactor = p.closeTodayFactor;
            // Later months trade at a small contango.
            f.preSettle = f.roundToTick(p.price * (1.0 + 0.004 * k));
            f.expireDate = lastTradingDate(f.deliveryMonth);
            f.marketOrders = !f.splitsCloseToday();  // F3 and F5 accept limit orders only
            // F4 orders are capped at 20 lots per order, other exchanges at 1000.
            f.maxOrderVolume = f.exchange == QLatin1String("F4") ? 20 : 1000;
            t.add(f);
            codes << f.code;
        }
        // Each find result is copied into addOptionSeries before any add can move items_. A
        // product with options gets three series of 18 options each.
        if (p.option) {
            // Regular options on the second and third months, serial options on
            // the third: the front month's options stop trading before the 10th
            // of the trade month, so these trade on every day of it.
            for (int k = 1; k < 3; ++k)
                for (int serialPass = 0; serialPass < (k == 2 ? 2 : 1); ++serialPass)
                    addOptionSeries(t, p, *t.find(codes[k]), serialPass == 1);
        }
        if (p.combination) {
            for (int k = 0; k + 1 < months; ++k) {
                // a and b are copies because adding the combination may reallocate items_, which
                // would invalidate pointers into it.
                const Instrument a = *t.find(codes[k]);
                const Instrument b = *t.find(codes[k + 1]);
                Instrument c;
                c.kind = InstrumentKind::Combination;
                c.exchange = a.exchange;
                c.product = a.product;
                // Example: F1 gives SPD SR602&SR603 and the others SP m2602&m2603. The price is
                // the near leg minus the far leg, with limitRatio 0 and market orders off.
                QString prefix = a.exchange == QLatin1String("F1") ? QStringLiteral("SPD ") : QStringLiteral("SP ");
                c.code = prefix + a.code + QStringLiteral("&") + b.code;
                c.name = a.name + QStringLiteral("-") + b.name;
                c.leg1 = a.code;
                c.leg2 = b.code;
                c.multiplier = a.multiplier;
                c.tick = a.tick;
                c.marginRate = a.marginRate;
                c.feePerLot = a.feePerLot;
                c.feeRate = a.feeRate;
                c.preSettle = a.preSettle - b.preSettle;
                c.limitRatio = 0;
                c.deliveryMonth = a.deliveryMonth;
                c.expireDate = a.expireDate;
                c.marketOrders = false;
                c.maxOrderVolume = a.maxOrderVolume;
                t.add(c);
            }
        }
    }
    // The first month that carries options is baseMonth + 1, matching k = 1 above.
    addEdgeSeries(t, addMonths(baseMonth, 1));
    return t;
}

}  // namespace pravex::counter
