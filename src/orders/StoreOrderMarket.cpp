#include "orders/StoreOrderMarket.h"

#include <algorithm>

#include "base/Gbk.h"
#include "data/BasicInfoImpl.h"

namespace pravex::orders {
namespace {

ContractFacts facts(const data::TContractRecord& c) {
    ContractFacts f;
    f.Exchange = getField(c.ExchType);
    f.Code = getField(c.ContractCode);
    f.Name = getField(c.ContractName);
    f.ProductKind = c.ProductKind ? c.ProductKind : '1';
    f.PriceTick = c.PriceTick;
    // The contract answer carries one per-order maximum; it bounds both kinds of order.
    f.MaxLimitVolume = c.MaxVolume;
    f.MaxMarketVolume = c.MaxVolume;
    f.LastTradeDate = c.LastTradeDate;
    return f;
}

}  // namespace

std::optional<ContractFacts> StoreOrderMarket::contract(const QString& raw) const {
    const QString code = raw.section(QLatin1Char('|'), 0, 0).trimmed();
    if (code.isEmpty()) return std::nullopt;
    for (const QString& candidate : {code, code.toUpper(), code.toLower()})
        if (auto c = store_.GetFutuContract(toGbk(candidate))) return facts(*c);
    // Codes are matched without regard to case (Zhengzhou and the financial exchange use capitals).
    for (const data::TContractRecord& c : store_.Contracts())
        if (QString::compare(getField(c.ContractCode), code, Qt::CaseInsensitive) == 0) return facts(c);
    return std::nullopt;
}

std::optional<QuoteFacts> StoreOrderMarket::quote(const QString& code) const {
    if (quoteWanted_) quoteWanted_(code.trimmed());
    const std::optional<data::TQuoteRecord> q = store_.GetMarketDataInfo(toGbk(code.trimmed()), true);
    if (!q) return std::nullopt;
    QuoteFacts f;
    f.Bid = q->BidPrice1;
    f.Ask = q->AskPrice1;
    f.Last = q->LastPrice;
    f.UpLimit = q->UpLimitPrice;
    f.DownLimit = q->DownLimitPrice;
    // As on the boards: a side without volume has no price ("-"), whatever
    // price the feed left in it.
    f.HasBid = q->BidVolume1 > 0;
    f.HasAsk = q->AskVolume1 > 0;
    return f;
}

std::optional<HoldFacts> StoreOrderMarket::position(const QString& code, char direction, char hedge) const {
    const std::optional<data::THoldRecord> h =
        store_.GetBSAmountBYHoldInfo(toGbk(code.trimmed()), direction, QByteArrayView(), hedge);
    if (!h) return std::nullopt;
    // Copied out of the packed record before std::min takes references.
    const std::int32_t total = h->TotalEnable;
    const std::int32_t todayOpen = h->TodayOpen;
    return HoldFacts{total, std::min(todayOpen, total)};
}

std::vector<ContractFacts> StoreOrderMarket::contracts() const {
    std::vector<ContractFacts> out;
    for (const data::TContractRecord& c : store_.Contracts()) out.push_back(facts(c));
    return out;
}

std::vector<int> StoreOrderMarket::tradingDays() const {
    std::vector<int> days;
    for (std::int32_t d : store_.TradeCalendar()) days.push_back(d);
    std::sort(days.begin(), days.end());
    return days;
}

std::vector<TradingCodeFacts> StoreOrderMarket::tradingCodes(const QString& exchange) const {
    std::vector<TradingCodeFacts> out;
    // The store hands back the account fields after the exchange code: the
    // trading code (13 bytes), the fund account (19) and the code kind.
    if (auto fields = store_.GetFuturesAccount(toGbk(exchange))) {
        constexpr qsizetype kCode = sizeof(CTradingcodeField::FutuAccount);
        constexpr qsizetype kKind = kCode + sizeof(CTradingcodeField::FundAccount);
        QByteArray code = fields->left(kCode);
        code.truncate(code.indexOf('\0') < 0 ? code.size() : code.indexOf('\0'));
        const QString text = fromGbk(code).trimmed();
        const QString kind = fields->size() > kKind && (*fields)[kKind] != '\0' ? QString(QLatin1Char((*fields)[kKind])) : QString();
        if (!text.isEmpty()) out.push_back({text, kind});
    }
    return out;
}

std::optional<double> StoreOrderMarket::availableFunds() const { return store_.Fund().EnableBalance; }

}  // namespace pravex::orders
