/*
 * Strictly parses typed prices and volumes, turns a tick into an integer tag of thousandths, and
 * formats, snaps and steps prices on that grid. The tag's trailing zeros choose the decimals
 * shown, SnapToTick rounds to its multiples, and StepPrice snaps before moving one tick.
 */
#include "orders/PriceMath.h"

#include <cfenv>
#include <cmath>

namespace pravex::orders {

std::optional<double> ParsePrice(const QString& raw) {
    const QString text = raw.trimmed();
    if (text.isEmpty()) return std::nullopt;
    int i = 0;
    if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) ++i;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits = true;
        else if (c == QLatin1Char('.') && !point) point = true;
        else return std::nullopt;
    }
    if (!digits) return std::nullopt;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<long long> ParseVolume(const QString& raw) {
    const QString text = raw.trimmed();
    // Eighteen digits at most always fit in long long.
    if (text.isEmpty() || text.size() > 18) return std::nullopt;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return text.toLongLong();
}

int TickTag(double tick) {
    if (!std::isfinite(tick) || tick <= 0) return 1;
    // Tick 0.2 gives tag 200; tick 0.0001 rounds to 0 and is raised to 1.
    const double t = std::nearbyint(tick * 1000.0);
    if (t < 1) return 1;
    if (t > 1e9) return 1000000000;
    return int(t);
}

// Tag 1000 shows 0 decimals, 500 shows 1, 20 shows 2, 5 shows 3.
static int tagDecimals(int tag) {
    if (tag % 1000 == 0) return 0;
    if (tag % 100 == 0) return 1;
    if (tag % 10 == 0) return 2;
    return 3;
}

QString FormatOnTick(double price, int tag) {
    QString s = QString::number(price, 'f', tagDecimals(tag));
    // A small negative value can print as "-0"; it is shown as 0.
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

QString FormatPrice(double price) {
    QString s = QString::number(price, 'f', 6);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.')))) s.chop(1);
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

double SnapToTick(double price, int tag) {
    if (tag <= 0) return price;
    const double t = TickOfTag(tag);
    const double n = std::nearbyint(price / t);  // default rounding: halves to even, as printf does
    // Three ticks of tag 200 give 3 * 200 / 1000 = 0.6.
    return n * tag / 1000.0;
}

PriceStep StepPrice(const QString& price, int tag, bool up, bool allowNegative) {
    const double t = TickOfTag(tag);
    if (price.trimmed().isEmpty()) return {StepResult::Ok, FormatOnTick(t, tag)};
    const std::optional<double> v = ParsePrice(price);
    if (!v) return {StepResult::NotANumber, QStringLiteral("0")};
    double p = t > 0 ? SnapToTick(*v, tag) : *v;
    if (up) {
        p += t;
    } else if (allowNegative) {
        p -= t;
    } else if (p > 0.00001) {
        p -= t;
        if (p < 0.00001) p = 0;
    }
    return {StepResult::Ok, FormatOnTick(p, tag)};
}

std::optional<QString> StepVolume(const QString& volume, int step, bool up) {
    if (volume.trimmed().isEmpty()) return QStringLiteral("1");
    const std::optional<long long> v = ParseVolume(volume);
    if (!v) return std::nullopt;
    if (step <= 0) step = 1;
    long long n = *v;
    if (up) n += step;
    else if (n > 1) n -= step;
    if (n < 1) n = 1;
    return QString::number(n);
}

}  // namespace pravex::orders
