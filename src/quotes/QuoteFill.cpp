/*
 * Turns the cell texts of a quote row into what a double click fills into the order panel, using
 * pure functions with no state. The column name picks the side, the side picks the bid, ask or
 * last price, and an optional price-link line adds its offset before the price is rounded to the
 * tick and clamped to the limits. The plug-in message is built from the same cells as raw text.
 */
#include "quotes/QuoteFill.h"

#include <algorithm>
#include <QStringList>
#include <cmath>

#include "quotes/QuoteText.h"

namespace pravex::quotes {

std::optional<double> CellNumber(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A magnitude below 0.00001 counts as zero, i.e. no limit in the quote.
std::optional<double> LimitOf(double value) {
    if (!std::isfinite(value) || std::fabs(value) < 0.00001) return std::nullopt;
    return value;
}

std::optional<double> LimitOf(const QString& text) {
    const std::optional<double> v = CellNumber(text);
    return v ? LimitOf(*v) : std::nullopt;
}

// Up is applied before down, so with down <= up the result lies in [down, up]; with up 10.2, a
// rounded 10.4 becomes 10.2. A lone limit bounds only its own side.
double LinkedPrice(FillSide side, double price, double offset, std::optional<double> up,
                   std::optional<double> down, double tick) {
    double p = side == FillSide::Buy ? price + offset : price - offset;
    p = RoundToTick(p, tick);
    if (up && down && *down > *up) return p;  // inconsistent limits bound nothing
    if (up) p = std::min(p, *up);
    if (down) p = std::max(p, *down);
    return p;
}

// With a tick of 0 or less the price is formatted unrounded.
QString PriceString(double price, double tick) {
    return GeneralNumber(tick > 0 ? RoundToTick(price, tick) : price);
}

// The bid column sells into the bid and the ask column buys from the ask; any other column,
// including CurrentPrice, gives None.
FillSide SideOfBoardColumn(const QString& c) {
    if (c == QLatin1String("BuyPrice1") || c == QLatin1String("BuyAmount1")) return FillSide::Sell;
    if (c == QLatin1String("SellPrice1") || c == QLatin1String("SellAmount1")) return FillSide::Buy;
    return FillSide::None;
}

// A None side still gets the last price, but without offset and without touching the volume. A
// known side clears the volume box unless a link line supplies a volume. A price of about zero is
// treated as missing, so the price box stays empty.
FillResult BoardDoubleClickFill(const QString& columnName, const QuoteRowCells& row,
                                const std::optional<LinkLine>& link, double tick) {
    FillResult r;
    r.side = SideOfBoardColumn(columnName);
    std::optional<double> price;
    if (r.side == FillSide::Sell)
        price = CellNumber(row.bid);
    else if (r.side == FillSide::Buy)
        price = CellNumber(row.ask);
    if (!price) price = CellNumber(row.last);
    if (price && std::fabs(*price) < 0.00001) price.reset();

    if (r.side != FillSide::None) {
        r.volume = QString();
        if (link) {
            r.volume = r.side == FillSide::Buy ? link->buyVolume : link->sellVolume;
            // No offset on a missing price: the trader types the price.
            if (price) price = LinkedPrice(r.side, *price, link->offset, LimitOf(row.up), LimitOf(row.down), tick);
        }
    }
    if (price) r.price = PriceString(*price, tick);
    return r;
}

// The side is "2" only for the bid column and "1" otherwise, None included. Prices are passed as
// raw cell text, so "-" can appear, and every field ends with ';'.
QString BoardPluginMessage(const QString& code, const QString& columnName, const QuoteRowCells& row) {
    const FillSide side = SideOfBoardColumn(columnName);
    const QString sideText = side == FillSide::Sell ? QStringLiteral("2") : QStringLiteral("1");
    const QString price = side == FillSide::Sell ? row.bid : (side == FillSide::Buy ? row.ask : row.last);
    return code + ';' + sideText + ';' + price + ';' + row.last + ';' + row.up + ';' + row.down + ';';
}

// Splitting keeps the empty field after the last ';', so the trailing separator survives the join:
// "IF;1;-;-;0;0;" becomes "IF;1;0;0;0;0;".
QString ReplacedMessage(const QString& message) {
    QString m = message;
    // Whole fields only: a price such as "12-;" never occurs, but "-;" after
    // a field separator or at the start does.
    QStringList fields = m.split(QLatin1Char(';'));
    for (QString& f : fields)
        if (f == QLatin1String("-")) f = QStringLiteral("0");
    return fields.join(QLatin1Char(';'));
}

}  // namespace pravex::quotes
