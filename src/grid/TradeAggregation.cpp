/*
 * Groups trade records for the views of the trade grid. SetBusinessInfo walks the trades in
 * arrival order and drops those outside the contract filter. In the Detail view it copies each
 * trade; otherwise it merges the trade into the group with the same key, and a hash maps keys to
 * positions so groups stay in first-seen order. A group keeps its first trade's fields and sums
 * volume, commission and price x volume, which shownPrice turns into an average price.
 */
#include "grid/TradeAggregation.h"

#include <QByteArray>
#include <QHash>
#include <cstring>

#include "base/Gbk.h"
#include "data/StoreText.h"

namespace pravex::grid {

using data::TTradeRecord;

double TradeGroup::shownPrice(TradeView view) const {
    // Example: 2 lots at 100 and 3 at 110 give priceVolume 530 over 5 lots, so 106. A zero summed
    // volume falls back to the record's price rather than dividing by zero.
    if ((view == TradeView::ByOrder || view == TradeView::ByContract) && rec.RealAmount != 0)
        return priceVolume / rec.RealAmount;
    return rec.RealPrice;
}

namespace {

QByteArray groupKey(const TTradeRecord& t, TradeView view) {
    QByteArray key;
    auto add = [&key](QByteArrayView part) {
        key.append(part);
        // Each part is followed by the 0x1F separator, so two parts can never run together into
        // the same key as a different pair.
        key.append('\x1f');
    };
    const char side[2] = {t.EntrustBS, t.EntrustKP};
    switch (view) {
    case TradeView::ByOrder:
        add(QByteArray::number(t.EntrustNo));
        add(QByteArrayView(side, 2));
        break;
    case TradeView::ByPrice:
        add(data::fieldCode(t.ContractCode));
        // 17 significant digits keep any two distinct doubles distinct in the key, so close prices
        // never share a price level.
        add(QByteArray::number(t.RealPrice, 'g', 17));
        add(QByteArrayView(side, 2));
        add(data::fieldCode(t.SecondCode));
        add(QByteArrayView(&t.hedge, 1));
        break;
    case TradeView::ByContract:
        add(data::fieldCode(t.ContractCode));
        add(QByteArrayView(side, 2));
        add(data::fieldCode(t.SecondCode));
        add(QByteArrayView(&t.hedge, 1));
        break;
    // Detail gives an empty key, but SetBusinessInfo copies Detail trades before asking for one.
    case TradeView::Detail: break;
    }
    return key;
}

}  // namespace

std::vector<TradeGroup> SetBusinessInfo(const std::vector<TTradeRecord>& trades, TradeView view,
                                        const QString& codeFilter) {
    std::vector<TradeGroup> groups;
    QHash<QByteArray, std::size_t> index;
    const QString filter = codeFilter.trimmed();
    for (const TTradeRecord& t : trades) {
        if (!filter.isEmpty() && getField(t.ContractCode) != filter) continue;
        if (view == TradeView::Detail) {
            groups.push_back({t, t.RealPrice * t.RealAmount});
            continue;
        }
        const QByteArray key = groupKey(t, view);
        auto it = index.find(key);
        if (it == index.end()) {
            TradeGroup g;
            g.rec = t;
            // The trade number and time belong to a single trade, so the merged row blanks them.
            // The order number survives only when grouping by order, where every trade of the
            // group shares it.
            std::memset(g.rec.RealNo, 0, sizeof g.rec.RealNo);
            g.rec.RealTime = 0;
            if (view != TradeView::ByOrder) g.rec.EntrustNo = 0;
            g.priceVolume = t.RealPrice * t.RealAmount;
            index.insert(key, groups.size());
            groups.push_back(g);
            continue;
        }
        TradeGroup& g = groups[*it];
        g.rec.RealAmount += t.RealAmount;
        g.rec.FareFee += t.FareFee;
        g.priceVolume += t.RealPrice * t.RealAmount;
    }
    return groups;
}

}  // namespace pravex::grid
