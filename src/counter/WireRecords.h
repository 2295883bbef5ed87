#pragma once
// Builds the wire records the terminal reads from the counter's own state.
#include "counter/Instruments.h"
#include "counter/PositionPieces.h"
#include "counter/Quotes.h"
#include "counter/Records.h"
#include "vendor/records/KestrinRecords.h"

#include <cstring>

namespace pravex::counter::wire {

// A wire record with every byte zero (unused text fields end in NUL).
template <class T>
T zeroed() {
    T t;
    std::memset(&t, 0, sizeof t);
    return t;
}

COrderField orderRecord(const Order& o);
CQhEntrustPushField orderPush(const Order& o);
COrderinsertRspField insertAnswer(const Order& o);
CTradeField tradeRecord(const Trade& t, int totalTraded);
// Past days' records; `position` continues the scan after the row (empty on its last row).
CHisorderField historyOrderRecord(const Order& o, const QString& position);
CHistoryTradeField historyTradeRecord(const Trade& t, const QString& position);
CQhRealPushField tradePush(const Trade& t, const Order& o);
CInvestorpositionField positionRecord(const Position& p, const Instrument& inst, const Quote* q,
                                      const QString& tradingCode);
// One piece of a position: its lots, holding amount, combination and margins.
CInvestorpositiondetailField positionDetail(const Position& p, const Instrument& inst, const Quote* q,
                                            const QString& tradingCode, int tradeDate, const PositionPiece& piece);
// A position as the emergency system's summary shows it: volumes, average
// open price and `margin`.
CFuemgholdSumField emergencyHoldRecord(const Position& p, const QString& tradingCode, int available, double margin);
// The funds of `f` in its own currency.
CTradingaccountField fundsRecord(const Funds& f);
CFutuContractbailField contractRecord(const Instrument& i, int index);
CInstrumentmarginrateField marginRateRecord(const Instrument& i);
CInstrumentcommissionrateField commissionRateRecord(const Instrument& i);
CArginstrumentField comboRecord(const Instrument& c);
CFutuMarginCombinationLegField comboLegRecord(const Instrument& c, int priority);
// The average price is per unit (turnover / volume / multiplier), as an
// exchange feed sends it.
CFutuContracthqField snapshotRecord(const Quote& q, int multiplier);
CKestrinSingleHqField singleHq(const Quote& q, int tradeDate, int multiplier);
CKestrinCombineHqField combineHq(const Quote& q);
// Milliseconds of the day from hhmmss and a millisecond part.
int millisOfDay(int hhmmss, int ms);

}  // namespace pravex::counter::wire
