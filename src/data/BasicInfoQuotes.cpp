// Quotes and combination quotes of the store.
#include "data/BasicInfoImpl.h"
#include "data/SpreadQuote.h"
#include "data/StoreLog.h"
#include "data/StoreText.h"

namespace pravex::data {

namespace {
constexpr const char* kClass = "TBasicInfo_Impl";
}

// Combination quotes are keyed by ArbitCode and single ones by ContractCode, in the same table.
bool TBasicInfo_Impl::UpdateMarketDataInfo(const TQuoteRecord& quote, bool combination) {
    return guarded(kClass, "UpdateMarketDataInfo", false, [&] {
        return combination ? MarketDataTable.put(fieldView(quote.ArbitCode), quote)
                           : MarketDataTable.put(fieldView(quote.ContractCode), quote);
    });
}

// Keyed by ContractCode, like a single quote.
bool TBasicInfo_Impl::UpdateMarketDataSnapshot(const TQuoteRecord& quote) {
    return guarded(kClass, "UpdateMarketDataSnapshot", false,
                   [&] { return MarketDataTable.putUnlessOlder(fieldView(quote.ContractCode), quote); });
}

void TBasicInfo_Impl::SetSubscriber(Subscriber subscriber) {
    std::lock_guard lock(valuesMutex_);
    subscriber_ = std::move(subscriber);
}

// The lookup uses the code as given, but subscription uses it trimmed; a blank code with subscribe
// set returns nothing even when a quote was found. The subscriber is copied under valuesMutex_ and
// called without it; codes with '&' go as combinations, and other codes only when ContractTable
// knows them.
std::optional<TQuoteRecord> TBasicInfo_Impl::GetMarketDataInfo(QByteArrayView code, bool subscribe) {
    return guarded(kClass, "GetMarketDataInfo", std::optional<TQuoteRecord>{}, [&]() -> std::optional<TQuoteRecord> {
        std::optional<TQuoteRecord> quote = MarketDataTable.get(code);
        if (subscribe) {
            const QByteArray c = QByteArray(code.data(), code.size()).trimmed();
            if (c.isEmpty()) return std::nullopt;
            Subscriber sub;
            {
                std::lock_guard lock(valuesMutex_);
                sub = subscriber_;
            }
            if (sub) {
                if (c.contains('&'))
                    sub(c, true);
                else if (ContractTable.contains(c))
                    sub(c, false);
            }
        }
        return quote;
    });
}

// Returns 0 when the code does not split into two legs or a leg has no quote; without keep, q is
// first replaced by the stored quote of the combination code itself when one exists.
double TBasicInfo_Impl::CalArgHq(TQuoteRecord& q, bool keep) const {
    return guarded(kClass, "CalArgHq", 0.0, [&] {
        const QByteArray code = fieldCode(q.ArbitCode);
        const CombLegs legs = splitCombCode(code);
        if (!legs.valid()) return 0.0;
        const std::optional<TQuoteRecord> l1 = MarketDataTable.get(legs.leg1);
        const std::optional<TQuoteRecord> l2 = MarketDataTable.get(legs.leg2);
        if (!l1 || !l2) return 0.0;
        if (!keep) {
            if (const std::optional<TQuoteRecord> exch = MarketDataTable.get(code)) q = *exch;
        }
        return combineSpreadQuote(q, *l1, *l2);
    });
}

}  // namespace pravex::data
