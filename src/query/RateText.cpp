#include "query/RateText.h"

#include <QLocale>

namespace pravex::query {

QString ShortestText(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

// Rounded to twelve significant digits first, so that 0.0003 × 100 shows "0.03", not "0.030000000000000002".
QString PercentText(double ratio) {
    const double pct = QString::number(ratio * 100, 'g', 12).toDouble();
    return ShortestText(pct) + QLatin1Char('%');
}

}  // namespace pravex::query
