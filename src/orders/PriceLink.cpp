#include "orders/PriceLink.h"

#include <QFile>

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
        if (!ok) continue;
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

PriceLinkFill FillByPriceLink(const QString& code, char direction, const std::optional<QuoteFacts>& quote,
                              const PriceLinkTable& table, int tickTag) {
    PriceLinkFill fill;
    const std::optional<PriceLinkEntry> entry = table.find(code);
    if (!entry) return fill;
    fill.volume = direction == '2' ? entry->sellVolume : entry->buyVolume;
    // A contract without a quote leaves the price empty rather than "0",
    // which would turn the order into a market order.
    if (!quote) return fill;
    double price;
    if (direction == '2') {
        price = (quote->HasBid ? quote->Bid : quote->Last) - entry->offset;
        if (price <= quote->DownLimit) price = quote->DownLimit;
    } else {
        price = (quote->HasAsk ? quote->Ask : quote->Last) + entry->offset;
        if (price > quote->UpLimit) price = quote->UpLimit;
        if (price < quote->DownLimit) price = quote->UpLimit;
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
