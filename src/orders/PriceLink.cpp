#include "orders/PriceLink.h"

#include <QFile>
#include <cmath>

#include "base/Gbk.h"
#include "orders/PriceMath.h"

namespace pravex::orders {

bool PriceLinkTable::load(const QString& path) {
    entries_.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    for (QByteArray raw : f.readAll().split('\n')) {
        raw = raw.trimmed();
        if (raw.isEmpty()) continue;
        const QStringList fields = fromGbk(raw).split(QLatin1Char(','));
        if (fields.size() < 4) continue;
        bool ok = false;
        const double offset = fields[3].trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(offset)) continue;  // "nan" and "inf" read as numbers
        entries_.push_back({fields[0].trimmed(), fields[1].trimmed(), fields[2].trimmed(), offset});
    }
    return true;
}

QString ProductPrefix(const QString& code) {
    int i = 0;
    while (i < code.size() && !code[i].isDigit()) ++i;
    return code.left(i);
}

std::optional<PriceLinkEntry> PriceLinkTable::findExact(const QString& code) const {
    for (const auto& e : entries_)
        if (QString::compare(e.code, code.trimmed(), Qt::CaseInsensitive) == 0) return e;
    return std::nullopt;
}

std::optional<PriceLinkEntry> PriceLinkTable::find(const QString& code) const {
    if (auto e = findExact(code)) return e;
    const QString prefix = ProductPrefix(code.trimmed());
    if (prefix.isEmpty()) return std::nullopt;
    return findExact(prefix);
}

namespace {

// A price the quote gives; the boards show "-" for the others.
std::optional<double> given(double value, bool has = true) {
    if (!has || !std::isfinite(value) || std::fabs(value) < 0.00001) return std::nullopt;
    return value;
}

}  // namespace

PriceLinkFill FillByPriceLink(const QString& code, char direction, const std::optional<QuoteFacts>& quote,
                              const PriceLinkTable& table, int tickTag) {
    PriceLinkFill fill;
    const std::optional<PriceLinkEntry> entry = table.find(code);
    if (!entry) return fill;
    fill.volume = direction == '2' ? entry->sellVolume : entry->buyVolume;
    // Without a price to start from (no quote, or before the open: no best
    // price and no last) the price stays empty: never a limit, and never "0",
    // which would go out as a market order.
    if (!quote) return fill;
    const bool sell = direction == '2';
    std::optional<double> base = sell ? given(quote->Bid, quote->HasBid) : given(quote->Ask, quote->HasAsk);
    if (!base) base = given(quote->Last);
    if (!base) return fill;
    // A limit the quote does not give bounds nothing.
    const std::optional<double> up = given(quote->UpLimit), down = given(quote->DownLimit);
    double price;
    if (sell) {
        price = *base - entry->offset;
        if (down && price <= *down) price = *down;
    } else {
        price = *base + entry->offset;
        if (up && price > *up) price = *up;
        if (up && down && price < *down) price = *up;
    }
    fill.price = FormatOnTick(price, tickTag);
    return fill;
}

std::optional<double> FollowPrice(char direction, const QuoteFacts& q, bool followAsLast,
                                  const std::optional<PriceLinkEntry>& link) {
    double price;
    if (direction == '1') {
        price = followAsLast ? q.Last : q.Ask;
        if (price == 0) price = q.Last;
        if (link && price + link->offset <= q.UpLimit) price += link->offset;
    } else {
        price = followAsLast ? q.Last : q.Bid;
        if (price == 0) price = q.Last;  // no bid: never follow to "0" (a market order)
        if (link && price - link->offset >= q.DownLimit) price -= link->offset;
    }
    if (price == 0) return std::nullopt;
    return price;
}

}  // namespace pravex::orders
