/*
 * Turns quote numbers into the text the boards show and reads that text back. Each writer returns
 * kDash for a value it cannot show. ReadNumber is the inverse used by colour and fill logic: it
 * keeps only the leading numeric part of a cell's text, so a percent or unit suffix does not stop
 * it from being read.
 */
#include "quotes/QuoteText.h"

#include <cmath>
#include <cstdio>

namespace pravex::quotes {

QString FormatPrice3(double x) {
    if (!std::isfinite(x)) return kDash;
    // Rounds to three decimals before formatting, e.g. 1.23456 becomes 1.235 and 2.5 becomes
    // "2.500", which is then trimmed to "2.5"; 3 goes from "3.000" to "3." to "3".
    double r = std::round(x * 1000.0) / 1000.0;
    if (r == 0) r = 0;  // drops the sign of -0
    QString s = QString::number(r, 'f', 3);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

QString GeneralNumber(double x) {
    if (!std::isfinite(x)) return kDash;
    if (x == 0) return QStringLiteral("0");
    return QString::number(x, 'g', 15);
}

QString QuotePriceText(char productKind, bool force, double x) {
    // A near-zero price counts as missing on ordinary products, but kind '8' always shows its
    // number, even 0.
    if (force || std::fabs(x) >= 0.00001 || productKind == '8') return FormatPrice3(x);
    return kDash;
}

QString VolumeText(qint64 v) { return v == 0 ? kDash : QString::number(v); }

QString ChangePercentText(double preSettlement, double change) {
    if (change == 0) return QStringLiteral("0.00%");
    if (preSettlement == 0) return kDash;
    // For example, a previous settlement of 2500 and a change of 10 give 0.4, formatted as "
    // 0.40", trimmed and shown as "0.40%".
    const double pct = change / preSettlement * 100.0;
    if (!std::isfinite(pct)) return kDash;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%8.2f", pct);
    return QString::fromLatin1(buf).trimmed() + QLatin1Char('%');
}

std::optional<double> ReadNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t == kDash) return std::nullopt;
    qsizetype end = 0;
    // A sign is accepted only at the start or right after an exponent mark, so "1.5e-3x" reads as
    // 1.5e-3 and "3-2" reads as 3.
    while (end < t.size()) {
        const QChar c = t[end];
        if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('e') || c == QLatin1Char('E') ||
            ((c == QLatin1Char('-') || c == QLatin1Char('+')) &&
             (end == 0 || t[end - 1] == QLatin1Char('e') || t[end - 1] == QLatin1Char('E'))))
            ++end;
        else
            break;
    }
    bool ok = false;
    const double v = t.left(end).toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

double RoundToTick(double price, double tick) {
    // The negated comparison also catches a NaN tick. For example, 10.07 with tick 0.05 gives
    // round(201.4) = 201, which is 10.05.
    if (!(tick > 0) || !std::isfinite(price)) return price;
    return std::round(price / tick) * tick;
}

}  // namespace pravex::quotes
