// Contracts, rates, combination contracts and exchange trading accounts.
#include <algorithm>
#include <cstring>

#include "data/BasicInfoImpl.h"
#include "data/CombCodeFile.h"
#include "data/StoreLog.h"
#include "data/StoreText.h"

namespace pravex::data {

namespace {

// Class name that every guarded call in this file logs alongside the operation's name when the
// operation fails.
constexpr const char* kClass = "TBasicInfo_Impl";

// A code may carry more text after "|"; only the part before it names the contract.
QByteArray contractPart(QByteArrayView code) {
    QByteArray s(code.data(), code.size());
    // The code is cut at the first bar and then trimmed, so " IF2406 |x" and "IF2406" both look up
    // "IF2406".
    const qsizetype bar = s.indexOf('|');
    if (bar >= 0) s.truncate(bar);
    return s.trimmed();
}

}  // namespace

bool TBasicInfo_Impl::AddFutuContract(const TContractRecord& contract) {
    return guarded(kClass, "AddFutuContract", false, [&] {
        const QByteArray code = fieldCode(contract.ContractCode);
        // A contract whose code field is empty is rejected before the table is touched.
        if (code.isEmpty()) return false;
        bool added = false;
        ContractTable.upsert(code, [&](TContractRecord& rec, bool created) {
            // When the code is already stored, the existing record is kept unchanged and added
            // stays false, so a duplicate code returns false.
            if (created) {
                rec = contract;
                added = true;
            }
            return true;
        });
        return added;
    });
}

bool TBasicInfo_Impl::AddMarginRateInfo(QByteArrayView code, const MarginRates& rates) {
    return guarded(kClass, "AddMarginRateInfo", false, [&] {
        // Margin rates are kept inside the contract record, not in a table of their own; only the
        // four margin fields are overwritten, and GetMarginRateInfo reads them back from the same
        // record.
        return ContractTable.modify(contractPart(code), [&](TContractRecord& rec) {
            rec.BuyMarginRatio = rates.BuyMarginRatio;
            rec.BuyMarginPerLot = rates.BuyMarginPerLot;
            rec.SellMarginRatio = rates.SellMarginRatio;
            rec.SellMarginPerLot = rates.SellMarginPerLot;
        });
    });
}

bool TBasicInfo_Impl::AddCommissionRateInfo(QByteArrayView code, const TCommissionRates& rates) {
    return guarded(kClass, "AddCommissionRateInfo", false, [&] {
        // The whole commission block of the contract record is replaced; the result comes from the
        // table's modify call.
        return ContractTable.modify(contractPart(code), [&](TContractRecord& rec) { rec.Commission = rates; });
    });
}

std::optional<TContractRecord> TBasicInfo_Impl::GetFutuContract(QByteArrayView code) const {
    return guarded(kClass, "GetFutuContract", std::optional<TContractRecord>{},
                   [&] { return ContractTable.get(contractPart(code)); });
}

std::optional<MarginRates> TBasicInfo_Impl::GetMarginRateInfo(QByteArrayView code) const {
    return guarded(kClass, "GetMarginRateInfo", std::optional<MarginRates>{}, [&]() -> std::optional<MarginRates> {
        const std::optional<TContractRecord> c = ContractTable.get(contractPart(code));
        if (!c) return std::nullopt;
        return MarginRates{c->BuyMarginRatio, c->BuyMarginPerLot, c->SellMarginRatio, c->SellMarginPerLot};
    });
}

// part selects the field: 0 gives the exchange, 1 the contract code and 2 the product code; any
// other part, or an unknown contract, gives an empty array.
QByteArray TBasicInfo_Impl::GetFutuCodeInfo(QByteArrayView code, int part) const {
    return guarded(kClass, "GetFutuCodeInfo", QByteArray{}, [&] {
        const std::optional<TContractRecord> c = ContractTable.get(contractPart(code));
        if (!c) return QByteArray{};
        switch (part) {
        case 0: return fieldBytes(c->ExchType);
        case 1: return fieldBytes(c->ContractCode);
        case 2: return fieldBytes(c->ProductCode);
        default: return QByteArray{};
        }
    });
}

int TBasicInfo_Impl::GetFutuCodeInt(QByteArrayView code, int kind) const {
    return guarded(kClass, "GetFutuCodeInt", 0, [&] {
        const std::optional<TContractRecord> c = ContractTable.get(contractPart(code));
        // Only kind 3, the multiplier, is answered; every other kind gives 0, even for a known
        // contract.
        if (kind != 3) return 0;
        // An unknown contract gives 1 here rather than 0.
        return c ? int(c->Multiplier) : 1;
    });
}

double TBasicInfo_Impl::GetFutuCodeDouble(QByteArrayView code, int kind) const {
    return guarded(kClass, "GetFutuCodeDouble", 0.0, [&] {
        const std::optional<TContractRecord> c = ContractTable.get(contractPart(code));
        if (!c) return 0.0;
        // Kinds 4, 5 and 6 map to the tick and two price values; other kinds and unknown contracts
        // give 0.0.
        switch (kind) {
        case 4: return c->PriceTick;
        case 5: return c->PriceValue5;
        case 6: return c->PriceValue6;
        default: return 0.0;
        }
    });
}

bool TBasicInfo_Impl::AddFutucombinContract(const TCombContractRecord& comb, bool writeFile) {
    return guarded(kClass, "AddFutucombinContract", false, [&] {
        const QByteArray code = fieldBytes(comb.ArbitCode);
        // A code that is blank after trimming is refused, and nothing is added or written.
        if (code.trimmed().isEmpty()) return false;
        const bool added = CombContractList.upsert(
            [&](const TCombContractRecord& c) { return fieldBytes(c.ArbitCode) == code; },
            [&](TCombContractRecord& c, bool created) {
                if (created) c = comb;
            });
        // The leg index grows only for a new code, so adding a duplicate does not file the same
        // combination twice under its legs.
        if (added) {
            const CombLegs legs = splitCombCode(code);
            // A code that splitCombCode cannot split into two legs is still stored, but
            // CombCodesOfLeg will not find it.
            if (legs.valid()) {
                std::unique_lock lock(legIndexMutex_);
                const QByteArray trimmed = code.trimmed();
                // Leg keys go through upperKey, so leg lookups ignore case; the stored combination
                // code is trimmed.
                combCodesByLeg_[upperKey(legs.leg1)].push_back(trimmed);
                combCodesByLeg_[upperKey(legs.leg2)].push_back(trimmed);
            }
        }
        // The files are rewritten whenever writeFile is set, even when the code was a duplicate
        // and nothing was added.
        if (writeFile) SetCombCodeInfo();
        return added;
    });
}

std::optional<TCombContractRecord> TBasicInfo_Impl::GetFutuArbitCode(QByteArrayView code) const {
    return guarded(kClass, "GetFutuArbitCode", std::optional<TCombContractRecord>{}, [&] {
        // The key is clipped to the size of the ArbitCode field, so a longer input is compared
        // only as far as that field reaches.
        const QByteArray key = QByteArray(code.data(), code.size()).left(sizeof(TCombContractRecord::ArbitCode));
        return CombContractList.findFirst(
            [&](const TCombContractRecord& c) { return fieldBytes(c.ArbitCode) == key; });
    });
}

std::vector<QByteArray> TBasicInfo_Impl::CombCodesOfLeg(QByteArrayView contract) const {
    return guarded(kClass, "CombCodesOfLeg", std::vector<QByteArray>{}, [&] {
        std::shared_lock lock(legIndexMutex_);
        std::vector<QByteArray> codes;
        // A leg with no combinations gives an empty vector; copies are detached so callers hold no
        // data shared with the index.
        for (const QByteArray& code : combCodesByLeg_.value(upperKey(contract))) codes.push_back(detached(code));
        return codes;
    });
}

bool TBasicInfo_Impl::SetCombCodeInfo() const {
    return guarded(kClass, "SetCombCodeInfo", false,
                   [&] { return writeCombCodeFiles(FundAccount(), CombContractList.snapshot()); });
}

void TBasicInfo_Impl::AddFuturesAccount(const TFuturesAccountRecord& account) {
    guarded(kClass, "AddFuturesAccount", 0, [&] {
        // Appended without any duplicate check, so a second record for one exchange is stored, but
        // GetFuturesAccount only finds the first.
        FuturesAccountList.append(account);
        return 0;
    });
}

std::optional<QByteArray> TBasicInfo_Impl::GetFuturesAccount(QByteArrayView exchange) const {
    return guarded(kClass, "GetFuturesAccount", std::optional<QByteArray>{}, [&]() -> std::optional<QByteArray> {
        // The exchange is trimmed so that padded input still matches the record's exchange code.
        const QByteArray exch = QByteArray(exchange.data(), exchange.size()).trimmed();
        const std::optional<TFuturesAccountRecord> rec = FuturesAccountList.findFirst(
            [&](const TFuturesAccountRecord& a) { return fieldCode(a.ExchType) == exch; });
        if (!rec) return std::nullopt;
        // Everything after the exchange code.
        const char* base = reinterpret_cast<const char*>(&*rec);
        return QByteArray(base + sizeof rec->ExchType, qsizetype(sizeof(TFuturesAccountRecord) - sizeof rec->ExchType));
    });
}

}  // namespace pravex::data
