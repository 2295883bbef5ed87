/*
 * Converts the vendor's answer and push records, and the store's order records, into the small
 * InsertAnswer, OrderReport and TradeReport values the follow-up engine reads. Each overload
 * copies fields one to one. Only the insert answer's text fields go through getField.
 */
#include "orders/actions/OrderEvents.h"

#include "base/Gbk.h"
#include "data/StoreRecords.h"
#include "vendor/records/Orders.h"
#include "vendor/records/Trades.h"

namespace pravex::actions {

// TradingCode is taken from FutuAccount. RequestNo is the value OnInsertAnswer compares with a
// reverse action's CloseRequestNo to bind it.
InsertAnswer ToInsertAnswer(const COrderinsertRspField& r) {
    InsertAnswer a;
    a.EntrustNo = r.EntrustNo;
    a.ContractCode = getField(r.ContractCode);
    a.TradingCode = getField(r.FutuAccount);
    a.Direction = r.EntrustBS;
    a.Offset = r.EntrustKP;
    a.Volume = r.EntrustAmount;
    a.Price = r.EntrustPrice;
    a.RequestNo = r.RequestNo;
    return a;
}

OrderReport ToOrderReport(const CQhEntrustPushField& r) {
    return {r.EntrustNo, r.Status, r.EntrustAmount, r.RealAmount};
}

OrderReport ToOrderReport(const COrderField& r) { return {r.EntrustNo, r.Status, r.EntrustAmount, r.RealAmount}; }

OrderReport ToOrderReport(const data::TOrderRecord& r) {
    return {r.EntrustNo, r.Status, r.EntrustAmount, r.RealAmount};
}

// TotalRealAmount comes before EntrustAmount here, matching TradeReport's field order; swapping
// them would break the full-fill check in UpdateProceEntrustByRB2.
TradeReport ToTradeReport(const CTradeField& r) { return {r.EntrustNo, r.TotalRealAmount, r.EntrustAmount}; }

TradeReport ToTradeReport(const CQhRealPushField& r) { return {r.EntrustNo, r.TotalRealAmount, r.EntrustAmount}; }

}  // namespace pravex::actions
