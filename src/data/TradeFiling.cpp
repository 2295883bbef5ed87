/*
 * Files an order's trades. Each trade id is normalised (blanks and leading zeros removed) and
 * recorded only once. A trade without a combination code goes to the plain list. A trade with one
 * goes to leg 1 when its contract matches leg 1, otherwise to leg 2. averagePrice then combines
 * the volume-weighted averages of these lists according to the order type.
 */
#include "data/TradeFiling.h"

#include "data/StoreText.h"

namespace pravex::data {

QByteArray normaliseTradeId(QByteArrayView id) {
    QByteArray s = QByteArray(id.data(), id.size()).trimmed();
    qsizetype i = 0;
    while (i < s.size() && s[i] == '0') ++i;
    // For example, "  000 " trims to "000", i reaches 3, and "0" is returned. An empty id stays
    // empty.
    if (i == s.size() && !s.isEmpty()) return QByteArray("0");
    return s.mid(i);
}

QByteArray tradeKey(QByteArrayView id, int entrustNo) {
    return normaliseTradeId(id) + ';' + QByteArray::number(entrustNo);
}

CombLegs splitCombCode(QByteArrayView code) {
    const QByteArray s = QByteArray(code.data(), code.size()).trimmed();
    const qsizetype amp = s.indexOf('&');
    if (amp < 0) return {};
    QByteArray first = s.left(amp).trimmed();
    // For example, "X A1&B2" gives leg1 "A1" and leg2 "B2", and any part after a further "&" is
    // dropped.
    const qsizetype blank = first.lastIndexOf(' ');
    if (blank >= 0) first = first.mid(blank + 1);
    QByteArray second = s.mid(amp + 1).trimmed();
    const qsizetype nextAmp = second.indexOf('&');
    if (nextAmp >= 0) second = second.left(nextAmp);
    return {first, second};
}

std::optional<double> averagePrice(const std::vector<TTradeRecord>& trades) {
    double amount = 0;
    long long volume = 0;
    for (const TTradeRecord& t : trades) {
        amount += double(t.RealAmount) * t.RealPrice;
        volume += t.RealAmount;
    }
    if (volume == 0) return std::nullopt;
    return amount / double(volume);
}

bool EntrustTradeInfo::hasTrade(QByteArrayView normalisedId) const {
    // Whole-token match: "12" must not be found inside "112;".
    qsizetype from = 0;
    while (from < TradeIds.size()) {
        qsizetype end = TradeIds.indexOf(';', from);
        if (end < 0) end = TradeIds.size();
        if (QByteArrayView(TradeIds.constData() + from, end - from) == normalisedId) return true;
        from = end + 1;
    }
    return false;
}

bool EntrustTradeInfo::file(const TTradeRecord& trade) {
    const QByteArray id = normaliseTradeId(fieldBytes(trade.RealNo));
    if (hasTrade(id)) return false;
    TradeIds += id + ';';
    const CombLegs legs = splitCombCode(fieldBytes(trade.ArbitCode));
    if (!legs.valid()) {
        PlainTrades.push_back(trade);
        return true;
    }
    const QByteArray contract = upperKey(fieldCode(trade.ContractCode));
    // The match ignores case. A trade that matches neither leg still lands in Leg2Trades.
    if (contract == upperKey(legs.leg1))
        Leg1Trades.push_back(trade);
    else
        Leg2Trades.push_back(trade);
    return true;
}

std::optional<double> EntrustTradeInfo::averagePrice(char orderType) const {
    if (!PlainTrades.empty()) return data::averagePrice(PlainTrades);
    const std::optional<double> a1 = data::averagePrice(Leg1Trades);
    const std::optional<double> a2 = data::averagePrice(Leg2Trades);
    if (!a1 && !a2) return std::nullopt;
    // Types D and E add the two leg averages, with a missing leg counting as 0. Other types give
    // leg 1 minus leg 2, or leg 2 alone when leg 1 is absent or zero.
    if (orderType == 'D' || orderType == 'E') return a1.value_or(0) + a2.value_or(0);
    if (a1 && *a1 != 0) return *a1 - a2.value_or(0);
    return a2;
}

}  // namespace pravex::data
