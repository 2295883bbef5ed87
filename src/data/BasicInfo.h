#pragma once
// The read interface of the business data store, in the slot order the
// plug-in host relies on. Every getter returns a copy taken under the store's
// locks (or nothing), never a pointer into the store.
#include <QByteArray>
#include <QByteArrayView>
#include <functional>
#include <optional>
#include <vector>

#include "data/StoreRecords.h"

namespace pravex::data {

// Margin rates of a contract as written by the margin-rate answer.
struct MarginRates {
    double BuyMarginRatio = 0;
    double BuyMarginPerLot = 0;
    double SellMarginRatio = 0;
    double SellMarginPerLot = 0;
};

// Match test over a raw counter answer kept in one of the answer lists.
using RawMatch = std::function<bool(const QByteArray& record)>;

class TBasicInfo {
public:
    virtual ~TBasicInfo() = default;

    virtual std::optional<TOrderRecord> GetOrderInfo(std::int32_t entrustNo) const = 0;                     // 1
    virtual std::optional<TTradeRecord> GetTradeInfo(QByteArrayView tradeId, std::int32_t entrustNo) const = 0;  // 2
    // An empty trading code matches any.
    virtual std::optional<THoldRecord> GetHoldInfo(QByteArrayView contract, char direction,
                                                   QByteArrayView tradingCode, char hedge) const = 0;      // 3
    virtual std::optional<TContractRecord> GetFutuContract(QByteArrayView code) const = 0;                  // 4
    virtual std::optional<QByteArray> GetFuturesAccount(QByteArrayView exchange) const = 0;                 // 5
    virtual std::optional<THoldRecord> GetBSAmountBYHoldInfo(QByteArrayView contract, char direction,
                                                             QByteArrayView tradingCode, char hedge) const = 0;  // 6
    virtual std::optional<QByteArray> GetMarginDiscount(const RawMatch& match) const = 0;                   // 7
    virtual std::optional<QByteArray> GetSysConfig(const RawMatch& match) const = 0;                        // 8
    virtual std::optional<QByteArray> GetLockInfoByTrade(const RawMatch& match) const = 0;                  // 9
    virtual std::optional<QByteArray> GetSHPreferenceInfo(const RawMatch& match) const = 0;                 // 10
    virtual std::optional<QByteArray> GetZJPreferenceInfo(const RawMatch& match) const = 0;                 // 11
    virtual std::optional<MarginRates> GetMarginRateInfo(QByteArrayView code) const = 0;                    // 12
    virtual int Reserved13() const { return 0; }                                                             // 13
    virtual void AddCalHoldInfo(const THoldRecord& hold) = 0;                                                // 14
    virtual std::optional<THoldRecord> GetMHoldInfo(QByteArrayView contract, char direction,
                                                    QByteArrayView tradingCode, char hedge) const = 0;     // 15
    virtual std::optional<TQuoteRecord> GetMarketDataInfo(QByteArrayView code, bool subscribe) = 0;         // 16
    virtual double CalArgHq(TQuoteRecord& combinationQuote, bool keep) const = 0;                           // 17
    virtual std::optional<QByteArray> FindCodeRecord(char kind, QByteArrayView code1, QByteArrayView code2) const = 0;  // 18
    virtual std::optional<TOrderRecord> GetOrderInfoByRequest(std::int32_t requestNo) const = 0;            // 19
    virtual QByteArray GetFutuCodeInfo(QByteArrayView code, int part) const = 0;                            // 20
    virtual int GetFutuCodeInt(QByteArrayView code, int kind) const = 0;                                    // 21
    virtual double GetFutuCodeDouble(QByteArrayView code, int kind) const = 0;                              // 22
    virtual std::vector<THoldRecord> GetHoldList() const = 0;                                               // 23
};

}  // namespace pravex::data
