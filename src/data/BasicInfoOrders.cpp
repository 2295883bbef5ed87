// Orders and trades of the business data store.
#include <algorithm>
#include <cstring>

#include "data/BasicInfoImpl.h"
#include "data/OrderStatusRule.h"
#include "data/StoreLog.h"
#include "data/StoreText.h"

namespace pravex::data {

namespace {

// Class name handed to guarded together with each method's label.
constexpr const char* kClass = "TBasicInfo_Impl";

// Byte offset and size of one TOrderRecord member, so the listed fields can be copied and tested
// as raw byte ranges.
struct FieldSpan {
    std::size_t offset;
    std::size_t size;
};

#define PRAVEX_ORDER_FIELD(name) FieldSpan{offsetof(TOrderRecord, name), sizeof(TOrderRecord::name)}
// Fields an answer may carry. Status, ConfirnSerial, the changed flags and the
// frozen amounts follow their own rules and are not listed.
constexpr FieldSpan kCopiedFields[] = {
    PRAVEX_ORDER_FIELD(ExchType),        PRAVEX_ORDER_FIELD(ContractCode),   PRAVEX_ORDER_FIELD(RequestNo),
    PRAVEX_ORDER_FIELD(AccountText),     PRAVEX_ORDER_FIELD(EntrustTime),    PRAVEX_ORDER_FIELD(EntrustKP),
    PRAVEX_ORDER_FIELD(EntrustBS),       PRAVEX_ORDER_FIELD(Hedge),          PRAVEX_ORDER_FIELD(EntrustAmount),
    PRAVEX_ORDER_FIELD(EntrustPrice),    PRAVEX_ORDER_FIELD(RealAmount),     PRAVEX_ORDER_FIELD(PushPrice),
    PRAVEX_ORDER_FIELD(AnswerTime),      PRAVEX_ORDER_FIELD(ForceCloseReason), PRAVEX_ORDER_FIELD(ErrorMsg),
    PRAVEX_ORDER_FIELD(EntrustProperty), PRAVEX_ORDER_FIELD(OrderKind),      PRAVEX_ORDER_FIELD(ArbitCode),
    PRAVEX_ORDER_FIELD(FutuAccount),     PRAVEX_ORDER_FIELD(MinVolume),      PRAVEX_ORDER_FIELD(AnswerText),
    PRAVEX_ORDER_FIELD(WeaveType),
};
#undef PRAVEX_ORDER_FIELD

// True when all n bytes are zero, and also when n is 0; copyFields takes an all-zero field as one
// the answer does not carry.
bool allZero(const unsigned char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (p[i]) return false;
    return true;
}

// Copies the listed fields; with onlyCarried, fields that are all zero in the
// answer (not carried by it) keep their stored value.
void copyFields(TOrderRecord& dst, const TOrderRecord& src, bool onlyCarried) {
    // Works on raw bytes, so with onlyCarried a numeric field that really is 0 counts as not
    // carried: an answer with MinVolume 0 keeps the stored MinVolume.
    auto* d = reinterpret_cast<unsigned char*>(&dst);
    const auto* s = reinterpret_cast<const unsigned char*>(&src);
    for (const FieldSpan& f : kCopiedFields) {
        if (onlyCarried && allZero(s + f.offset, f.size)) continue;
        std::memcpy(d + f.offset, s + f.offset, f.size);
    }
}

// Decimal order number as the order table's key.
std::string orderKey(std::int32_t no) { return std::to_string(no); }

// Order and Entrust answers carry a whole record, so every listed field is copied even when zero;
// other sources carry only some fields.
bool carriesEverything(OrderSource source) {
    return source == OrderSource::Order || source == OrderSource::Entrust;
}

// Label passed to guarded; the final return covers a value outside the listed cases.
const char* updateMethod(OrderSource source) {
    switch (source) {
    case OrderSource::Order: return "UpdateOrderInfo order";
    case OrderSource::Entrust: return "UpdateOrderInfo Entrust";
    case OrderSource::Real: return "UpdateOrderInfo Real";
    case OrderSource::Orderinsert: return "UpdateOrderInfo Orderinsert";
    case OrderSource::Orderaction: return "UpdateOrderInfo Orderaction";
    }
    return "UpdateOrderInfo";
}

void clearFrozen(TOrderRecord& rec) {
    for (double& f : rec.FrozenFare) f = 0;
}

// A Status of '\0' means the answer carries no status, and outside Order and Entrust a RealAmount
// of 0 means it carries no traded volume. Both changed flags go to 1 when any carried value
// differs: stored Status '2' and RealAmount 3, then a Real answer with no status and RealAmount 5,
// gives 1.
void applyToExisting(OrderSource source, TOrderRecord& rec, const OrderUpdate& u) {
    const TOrderRecord& a = u.fields;
    const bool everything = carriesEverything(source);
    const bool carriesStatus = a.Status != '\0';
    const bool carriesTraded = everything || a.RealAmount != 0;
    const bool same = (!carriesStatus || a.Status == rec.Status) && (!carriesTraded || a.RealAmount == rec.RealAmount);
    rec.StatusChanged = rec.TradedChanged = same ? 0 : 1;

    // Taken before copyFields overwrites RealAmount, so the Real branch can tell whether this
    // answer raised the traded volume.
    const std::int32_t tradedBefore = rec.RealAmount;
    copyFields(rec, a, !everything);
    // Status is not in the copied list, so rec still holds the stored status here; the new one is
    // taken only when statusUpdateAllowed accepts the step.
    if (carriesStatus && statusUpdateAllowed(rec.Status, a.Status)) rec.Status = a.Status;
    // The first confirmation serial stored is never replaced by a later one.
    if (fieldEmpty(rec.ConfirnSerial)) std::memcpy(rec.ConfirnSerial, a.ConfirnSerial, sizeof rec.ConfirnSerial);

    switch (source) {
    case OrderSource::Order:
    case OrderSource::Entrust:
        // The counter's order answers and pushes carry what is still frozen
        // for the whole order, not a change: a later or re-sent one replaces it.
        std::memcpy(rec.FrozenFare, a.FrozenFare, sizeof rec.FrozenFare);
        break;
    case OrderSource::Real:
        // What stays frozen is proportional to the volume still open: before
        // this fill open = o + fill, after it open = o.
        if (rec.RealAmount > tradedBefore && u.fillVolume > 0) {
            const double open = std::max<std::int32_t>(0, rec.EntrustAmount - rec.RealAmount);
            const double before = open + u.fillVolume;
            for (double& f : rec.FrozenFare) f = f * open / before;
        }
        break;
    case OrderSource::Orderinsert:
        break;
    case OrderSource::Orderaction:
        clearFrozen(rec);
        break;
    }
}

// A new record takes the whole answer, frozen amounts included, and counts as changed; a missing
// status starts at '0'.
void applyToNew(OrderSource source, TOrderRecord& rec, const OrderUpdate& u) {
    rec = u.fields;
    rec.StatusChanged = rec.TradedChanged = 1;
    if (rec.Status == '\0') rec.Status = '0';
    if (source == OrderSource::Real || source == OrderSource::Orderaction) clearFrozen(rec);
}

}  // namespace

// Returns the order's master-list index; the callback always returns true, so a new record is
// always kept.
int TBasicInfo_Impl::UpdateOrderInfo(OrderSource source, const OrderUpdate& update) {
    return guarded(kClass, updateMethod(source), -1, [&] {
        const std::int32_t no = update.fields.EntrustNo;
        return OrderTable.upsert(orderKey(no), [&](TOrderRecord& rec, bool created) {
            if (created)
                applyToNew(source, rec, update);
            else
                applyToExisting(source, rec, update);
            rec.EntrustNo = no;
            // Runs after every source's branch, so a status that releases frozen amounts clears
            // them even when an Order or Entrust answer has just replaced them.
            if (statusReleasesFrozen(rec.Status)) clearFrozen(rec);
            return true;
        });
    });
}

std::optional<TOrderRecord> TBasicInfo_Impl::GetOrderInfo(std::int32_t entrustNo) const {
    return guarded(kClass, "GetOrderInfo", std::optional<TOrderRecord>{},
                   [&] { return OrderTable.get(orderKey(entrustNo)); });
}

// Linear scan in insertion order; the first record with the request number wins, and the result is
// empty when none matches.
std::optional<TOrderRecord> TBasicInfo_Impl::GetOrderInfoByRequest(std::int32_t requestNo) const {
    return guarded(kClass, "GetOrderInfo", std::optional<TOrderRecord>{}, [&] {
        std::optional<TOrderRecord> found;
        OrderTable.forEach([&](const TOrderRecord& rec) {
            if (!found && rec.RequestNo == requestNo) found = rec;
        });
        return found;
    });
}

// The normalised trade id goes both into the key and into the stored RealNo; a later trade with
// the same key overwrites the whole record.
int TBasicInfo_Impl::AddTradeInfo(TradeSource source, const TTradeRecord& trade) {
    const char* method = source == TradeSource::Trade ? "AddTradeInfo Trade" : "AddTradeInfo Real";
    return guarded(kClass, method, -1, [&] {
        const QByteArray id = normaliseTradeId(fieldBytes(trade.RealNo));
        return TradeTable.upsert(tradeKey(id, trade.EntrustNo), [&](TTradeRecord& rec, bool) {
            rec = trade;
            putField(rec.RealNo, id);
            return true;
        });
    });
}

std::optional<TTradeRecord> TBasicInfo_Impl::GetTradeInfo(QByteArrayView tradeId, std::int32_t entrustNo) const {
    return guarded(kClass, "GetTradeInfo", std::optional<TTradeRecord>{},
                   [&] { return TradeTable.get(tradeKey(tradeId, entrustNo)); });
}

// The order's entry is created when absent and gets its order number before the trade is filed;
// the result of file is returned.
bool TBasicInfo_Impl::fileTrade(const TTradeRecord& trade) {
    std::unique_lock lock(tradesByOrderMutex_);
    EntrustTradeInfo& info = EntrustTradeList[trade.EntrustNo];
    info.EntrustNo = trade.EntrustNo;
    return info.file(trade);
}

bool TBasicInfo_Impl::UpdateOrderInfoByTrade(const TTradeRecord& trade) {
    return guarded(kClass, "UpdateOrderInfoByTrade", false, [&] { return fileTrade(trade); });
}

bool TBasicInfo_Impl::UpdateOrderInfobyPush(const TTradeRecord& trade) {
    return guarded(kClass, "UpdateOrderInfobyPush", false, [&] { return fileTrade(trade); });
}

// The copy is made under the shared lock, so the caller keeps no reference into EntrustTradeList
// once the lock is released.
std::optional<EntrustTradeInfo> TBasicInfo_Impl::GetOrderInfoMy(std::int32_t entrustNo) const {
    return guarded(kClass, "GetOrderInfoMy", std::optional<EntrustTradeInfo>{}, [&] {
        std::shared_lock lock(tradesByOrderMutex_);
        auto it = EntrustTradeList.constFind(entrustNo);
        if (it == EntrustTradeList.cend()) return std::optional<EntrustTradeInfo>{};
        EntrustTradeInfo copy = *it;
        copy.TradeIds = detached(it->TradeIds);
        return std::optional(std::move(copy));
    });
}

std::optional<double> TBasicInfo_Impl::GetTradeInfoByEntrustNO(std::int32_t entrustNo) const {
    return guarded(kClass, "GetTradeInfoByEntrustNO", std::optional<double>{}, [&]() -> std::optional<double> {
        // The order is read before tradesByOrderMutex_ is taken, so both locks are never held
        // together. Without an order the weave type is '\0'; without filed trades the answer is
        // empty.
        const std::optional<TOrderRecord> order = OrderTable.get(orderKey(entrustNo));
        const char orderType = order ? order->WeaveType : '\0';
        std::shared_lock lock(tradesByOrderMutex_);
        auto it = EntrustTradeList.constFind(entrustNo);
        if (it == EntrustTradeList.cend()) return std::nullopt;
        return it->averagePrice(orderType);
    });
}

}  // namespace pravex::data
