#pragma once
// The few facts of the counter's answers and pushes the follow-up actions
// look at, converted once from the vendor and store records.
#include <QString>
#include <vector>

namespace pravex {
struct COrderinsertRspField;
struct CQhEntrustPushField;
struct COrderField;
struct CTradeField;
struct CQhRealPushField;
namespace data {
struct TOrderRecord;
}
}  // namespace pravex

namespace pravex::actions {

// An accepted order-insert answer.
struct InsertAnswer {
    int EntrustNo = 0;
    QString ContractCode;
    QString TradingCode;
    char Direction = 0;
    char Offset = 0;
    int Volume = 0;
    double Price = 0;
    int RequestNo = 0;  // the request number the order was sent with
};

// An order's state, from a push or from the order table.
struct OrderReport {
    int EntrustNo = 0;
    char Status = 0;
    int EntrustAmount = 0;
    int RealAmount = 0;
};

// A trade on an order.
struct TradeReport {
    int EntrustNo = 0;
    int TotalRealAmount = 0;  // the order's traded volume after this trade
    int EntrustAmount = 0;
};

InsertAnswer ToInsertAnswer(const COrderinsertRspField& r);
OrderReport ToOrderReport(const CQhEntrustPushField& r);
OrderReport ToOrderReport(const COrderField& r);
OrderReport ToOrderReport(const data::TOrderRecord& r);
TradeReport ToTradeReport(const CTradeField& r);
TradeReport ToTradeReport(const CQhRealPushField& r);

}  // namespace pravex::actions
