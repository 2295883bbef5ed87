// Positions, position details and combination positions of the store.
#include "data/BasicInfoImpl.h"
#include "data/CombHoldFloat.h"
#include "data/StoreLog.h"
#include "data/StoreText.h"

namespace pravex::data {

namespace {

// Class name that every guarded call in this file logs alongside the operation's name when the
// operation fails.
constexpr const char* kClass = "TBasicInfo_Impl";

// Two records are the same position when contract (ignoring case), direction, hedge type and
// trading account all match; addHold uses this to choose between update and create.
bool sameHold(const THoldRecord& a, const THoldRecord& b) {
    return upperKey(fieldCode(a.ContractCode)) == upperKey(fieldCode(b.ContractCode)) && a.EntrustBS == b.EntrustBS &&
           a.HedgeType == b.HedgeType && fieldCode(a.FutuAccount) == fieldCode(b.FutuAccount);
}

}  // namespace

std::optional<THoldRecord> TBasicInfo_Impl::findHold(const RecordList<THoldRecord>& list, QByteArrayView contract,
                                                     char direction, QByteArrayView tradingCode, char hedge,
                                                     bool containsCode) const {
    const QByteArray code = upperKey(QByteArray(contract.data(), contract.size()).trimmed());
    const QByteArray trading = QByteArray(tradingCode.data(), tradingCode.size()).trimmed();
    // Direction and hedge must match exactly; an empty trading code matches any account; with
    // containsCode the held code only needs to contain the asked code, e.g. held "IF2406&IF2409"
    // matches "IF2406"; both sides are upper-cased.
    return list.findFirst([&](const THoldRecord& h) {
        if (h.EntrustBS != direction || h.HedgeType != hedge) return false;
        if (!trading.isEmpty() && fieldCode(h.FutuAccount) != trading) return false;
        const QByteArray held = upperKey(fieldCode(h.ContractCode));
        return containsCode ? held.contains(code) : held == code;
    });
}

std::optional<THoldRecord> TBasicInfo_Impl::GetHoldInfo(QByteArrayView contract, char direction,
                                                        QByteArrayView tradingCode, char hedge) const {
    return guarded(kClass, "GetHoldInfo", std::optional<THoldRecord>{},
                   [&] { return findHold(HoldList_, contract, direction, tradingCode, hedge, false); });
}

std::optional<THoldRecord> TBasicInfo_Impl::GetMHoldInfo(QByteArrayView contract, char direction,
                                                         QByteArrayView tradingCode, char hedge) const {
    return guarded(kClass, "GetMHoldInfo", std::optional<THoldRecord>{},
                   [&] { return findHold(MHoldList_, contract, direction, tradingCode, hedge, false); });
}

std::optional<THoldRecord> TBasicInfo_Impl::GetBSAmountBYHoldInfo(QByteArrayView contract, char direction,
                                                                  QByteArrayView tradingCode, char hedge) const {
    return guarded(kClass, "GetBSAmountBYHoldInfo", std::optional<THoldRecord>{}, [&] {
        // The contract is looked up with the code as given, not cut at a bar; a product kind of
        // '8' turns on substring matching of the held code.
        const std::optional<TContractRecord> c = ContractTable.get(contract);
        const bool combination = c && c->ProductKind == '8';
        // With positions shown by hedge type, MHoldList is searched instead of HoldList.
        const RecordList<THoldRecord>& list = holdsByHedge_.load() ? MHoldList_ : HoldList_;
        return findHold(list, contract, direction, tradingCode, hedge, combination);
    });
}

bool TBasicInfo_Impl::ModifyHold(bool separated, QByteArrayView contract, char direction, QByteArrayView tradingCode,
                                 char hedge, const std::function<void(THoldRecord&)>& fn) {
    return guarded(kClass, "ModifyHold", false, [&] {
        const QByteArray code = upperKey(QByteArray(contract.data(), contract.size()).trimmed());
        const QByteArray trading = QByteArray(tradingCode.data(), tradingCode.size()).trimmed();
        RecordList<THoldRecord>& list = separated ? MHoldList_ : HoldList_;
        bool found = false;
        // modifyAll visits every record, but found makes only the first match change; matching is
        // exact, as in findHold without containsCode.
        list.modifyAll([&](THoldRecord& h) {
            if (found || h.EntrustBS != direction || h.HedgeType != hedge) return;
            if (!trading.isEmpty() && fieldCode(h.FutuAccount) != trading) return;
            if (upperKey(fieldCode(h.ContractCode)) != code) return;
            fn(h);
            found = true;
        });
        return found;
    });
}

std::vector<THoldRecord> TBasicInfo_Impl::GetHoldList() const {
    return guarded(kClass, "GetHoldList", std::vector<THoldRecord>{},
                   [&] { return holdsByHedge_.load() ? MHoldList_.snapshot() : HoldList_.snapshot(); });
}

int TBasicInfo_Impl::addHold(RecordList<THoldRecord>& list, const THoldRecord& hold) {
    const bool created = list.upsert([&](const THoldRecord& h) { return sameHold(h, hold); },
                                     [&](THoldRecord& h, bool isNew) {
                                         // Values kept by the profit bar survive an answer.
                                         const double points = h.ProfitPoints, value = h.OptionValue, tick = h.PriceTick;
                                         const std::int32_t multiplier = h.Multiplier;
                                         // The whole record is replaced first; for an existing
                                         // position the four saved values are then restored.
                                         h = hold;
                                         if (!isNew) {
                                             h.ProfitPoints = points;
                                             h.OptionValue = value;
                                             h.Multiplier = multiplier;
                                             h.PriceTick = tick;
                                         }
                                     });
    // 1 means a new position, 255 an update of an existing one.
    return created ? 1 : 255;
}

int TBasicInfo_Impl::AddHoldInfo(const THoldRecord& hold) {
    return guarded(kClass, "AddHoldInfo", -1, [&] { return addHold(HoldList_, hold); });
}

int TBasicInfo_Impl::AddMHoldInfo(const THoldRecord& hold) {
    return guarded(kClass, "AddMHoldInfo", -1, [&] { return addHold(MHoldList_, hold); });
}

int TBasicInfo_Impl::AddInitHoldInfo(const THoldRecord& hold) {
    return guarded(kClass, "AddInitHoldInfo", -1, [&] { return addHold(InitHoldList_, hold); });
}

void TBasicInfo_Impl::AddCalHoldInfo(const THoldRecord& hold) {
    guarded(kClass, "AddCalHoldInfo", 0, [&] {
        // Appended without matching, so a position already in HoldList is not merged here as
        // addHold would merge it.
        HoldList_.append(hold);
        return 0;
    });
}

void TBasicInfo_Impl::UpdateHolddetail(const THoldDetailRecord& detail) {
    guarded(kClass, "UpdateHolddetail", 0, [&] {
        // Details are only appended; they pile up until ClearHolddetail and each one feeds the
        // next DealHoldFloat.
        HoldDetailList.append(detail);
        return 0;
    });
}

std::vector<TCombHoldRecord> TBasicInfo_Impl::DealHoldFloat() {
    return guarded(kClass, "DealHoldFloat", std::vector<TCombHoldRecord>{}, [&] {
        CombHoldInputs in;
        in.details = HoldDetailList.snapshot();
        in.combContracts = CombContractList.snapshot();
        // Prices and multipliers are looked up on demand by callbacks; a code with no quote or no
        // contract gives nothing instead of a zero.
        in.lastPrice = [this](const QByteArray& code) -> std::optional<double> {
            const std::optional<TQuoteRecord> q = MarketDataTable.get(code);
            if (!q) return std::nullopt;
            return double(q->LastPrice);  // a copy: the packed field must not be bound to a reference
        };
        in.multiplier = [this](const QByteArray& code) -> std::optional<int> {
            const std::optional<TContractRecord> c = ContractTable.get(code);
            if (!c) return std::nullopt;
            return int(c->Multiplier);
        };
        std::vector<TCombHoldRecord> rows = data::DealHoldFloat(in);
        // The stored combination positions are replaced wholesale, so rows from an earlier run
        // that are not rebuilt disappear.
        CombHoldList.replaceAll(rows);
        return rows;
    });
}

}  // namespace pravex::data
