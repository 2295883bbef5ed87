#pragma once
// Conversions from the counter's answer records to the stored layouts.
#include "data/BasicInfoImpl.h"
#include "data/StoreRecords.h"
#include "vendor/records/Contracts.h"
#include "vendor/records/Orders.h"
#include "vendor/records/Positions.h"
#include "vendor/records/Quotes.h"
#include "vendor/records/Trades.h"

namespace pravex::data {

OrderUpdate orderUpdateFrom(const COrderField& answer);
OrderUpdate orderUpdateFrom(const CQhEntrustPushField& push);
OrderUpdate orderUpdateFrom(const CQhRealPushField& push);
OrderUpdate orderUpdateFrom(const COrderinsertRspField& answer);
OrderUpdate orderUpdateFrom(const COrderactionRspField& answer);

TTradeRecord tradeRecordFrom(const CTradeField& answer);
TTradeRecord tradeRecordFrom(const CQhRealPushField& push);

THoldRecord holdRecordFrom(const CInvestorpositionField& answer);
THoldRecord holdRecordFrom(const CFutuInvestorpositioninitField& answer);

TContractRecord contractRecordFrom(const CFutuContractbailField& answer);
// A contract answer is kept unless its last trading date is unknown (0) or
// already past the current trading date.
bool contractIsCurrent(const CFutuContractbailField& answer, std::int32_t tradingDate);

// The combination push as a stored quote keyed by its combination code.
TQuoteRecord combQuoteFrom(const CKestrinCombineHqField& push);
MarginRates marginRatesFrom(const CInstrumentmarginrateField& answer);
TCommissionRates commissionRatesFrom(const CInstrumentcommissionrateField& answer);

}  // namespace pravex::data
