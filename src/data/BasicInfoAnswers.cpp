// The store's writers fed directly with the counter's answer records.
#include "data/BasicInfoImpl.h"
#include "data/StoreConversions.h"
#include "data/StoreLog.h"
#include "data/StoreText.h"

namespace pravex::data {

namespace {
// The class label handed to guarded together with each method's own name.
constexpr const char* kClass = "TBasicInfo_Impl";
}

// Every wrapper in this file follows the same pattern. A null answer returns the failure value
// (-1, or false for the bool ones) without touching the store. Otherwise the answer is converted
// to a store record and passed, inside guarded with that same failure value as its third argument,
// to the overload that takes a source tag.
int TBasicInfo_Impl::UpdateOrderInfo(const COrderField* answer) {
    if (!answer) return -1;
    return guarded(kClass, "UpdateOrderInfo order", -1,
                   [&] { return UpdateOrderInfo(OrderSource::Order, orderUpdateFrom(*answer)); });
}

// An entrust push updates the order under OrderSource::Entrust, so the record-level overload can
// tell it apart from a direct order answer.
int TBasicInfo_Impl::UpdateOrderInfo(const CQhEntrustPushField* push) {
    if (!push) return -1;
    return guarded(kClass, "UpdateOrderInfo Entrust", -1,
                   [&] { return UpdateOrderInfo(OrderSource::Entrust, orderUpdateFrom(*push)); });
}

// The same real push type also feeds AddTradeInfo and UpdateOrderInfobyPush. Here it only updates
// the order, tagged OrderSource::Real.
int TBasicInfo_Impl::UpdateOrderInfo(const CQhRealPushField* push) {
    if (!push) return -1;
    return guarded(kClass, "UpdateOrderInfo Real", -1,
                   [&] { return UpdateOrderInfo(OrderSource::Real, orderUpdateFrom(*push)); });
}

int TBasicInfo_Impl::UpdateOrderInfo(const COrderinsertRspField* answer) {
    if (!answer) return -1;
    return guarded(kClass, "UpdateOrderInfo Orderinsert", -1,
                   [&] { return UpdateOrderInfo(OrderSource::Orderinsert, orderUpdateFrom(*answer)); });
}

int TBasicInfo_Impl::UpdateOrderInfo(const COrderactionRspField* answer) {
    if (!answer) return -1;
    return guarded(kClass, "UpdateOrderInfo Orderaction", -1,
                   [&] { return UpdateOrderInfo(OrderSource::Orderaction, orderUpdateFrom(*answer)); });
}

int TBasicInfo_Impl::AddTradeInfo(const CTradeField* answer) {
    if (!answer) return -1;
    return guarded(kClass, "AddTradeInfo Trade", -1,
                   [&] { return AddTradeInfo(TradeSource::Trade, tradeRecordFrom(*answer)); });
}

// Converted with the same tradeRecordFrom used for CTradeField answers, but tagged
// TradeSource::Real.
int TBasicInfo_Impl::AddTradeInfo(const CQhRealPushField* push) {
    if (!push) return -1;
    return guarded(kClass, "AddTradeInfo Real", -1,
                   [&] { return AddTradeInfo(TradeSource::Real, tradeRecordFrom(*push)); });
}

// Uses the trade answer's record to update the order it belongs to. False means a null answer or a
// false result from the record overload.
bool TBasicInfo_Impl::UpdateOrderInfoByTrade(const CTradeField* answer) {
    if (!answer) return false;
    return guarded(kClass, "UpdateOrderInfoByTrade", false,
                   [&] { return UpdateOrderInfoByTrade(tradeRecordFrom(*answer)); });
}

bool TBasicInfo_Impl::UpdateOrderInfobyPush(const CQhRealPushField* push) {
    if (!push) return false;
    return guarded(kClass, "UpdateOrderInfobyPush", false,
                   [&] { return UpdateOrderInfobyPush(tradeRecordFrom(*push)); });
}

// AddHoldInfo, AddMHoldInfo and AddInitHoldInfo all convert with holdRecordFrom and differ only in
// the store method they call. The init one takes its own answer type.
int TBasicInfo_Impl::AddHoldInfo(const CInvestorpositionField* answer) {
    if (!answer) return -1;
    return guarded(kClass, "AddHoldInfo", -1, [&] { return AddHoldInfo(holdRecordFrom(*answer)); });
}

int TBasicInfo_Impl::AddMHoldInfo(const CInvestorpositionField* answer) {
    if (!answer) return -1;
    return guarded(kClass, "AddMHoldInfo", -1, [&] { return AddMHoldInfo(holdRecordFrom(*answer)); });
}

int TBasicInfo_Impl::AddInitHoldInfo(const CFutuInvestorpositioninitField* answer) {
    if (!answer) return -1;
    return guarded(kClass, "AddInitHoldInfo", -1, [&] { return AddInitHoldInfo(holdRecordFrom(*answer)); });
}

bool TBasicInfo_Impl::AddFutuContract(const CFutuContractbailField* answer) {
    if (!answer) return false;
    return guarded(kClass, "AddFutuContract", false, [&] { return AddFutuContract(contractRecordFrom(*answer)); });
}

bool TBasicInfo_Impl::AddMarginRateInfo(const CInstrumentmarginrateField* answer) {
    if (!answer) return false;
    // The contract code is read from the answer's ContractCode and passed separately from the
    // converted rates.
    return guarded(kClass, "AddMarginRateInfo", false,
                   [&] { return AddMarginRateInfo(fieldCode(answer->ContractCode), marginRatesFrom(*answer)); });
}

bool TBasicInfo_Impl::AddCommissionRateInfo(const CInstrumentcommissionrateField* answer) {
    if (!answer) return false;
    return guarded(kClass, "AddCommissionRateInfo", false, [&] {
        // Same pattern as the margin rates: the code comes from ContractCode, and the rates are
        // converted by commissionRatesFrom.
        return AddCommissionRateInfo(fieldCode(answer->ContractCode), commissionRatesFrom(*answer));
    });
}

}  // namespace pravex::data
