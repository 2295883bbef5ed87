#pragma once
// Wire records of the bank-futures transfers and the fund journal, built
// from the counter's own bank state.
#include "counter/CounterEngine.h"
#include "counter/Records.h"
#include "vendor/records/KestrinRecords.h"

namespace pravex::counter::wire {

// Answer of a transfer (Amount = the amount moved) or of a balance query
// (Amount = the bank balance); FetchBalance = the withdrawable funds afterwards.
CBankTransferRspField transferAnswer(const BankAnswer& a, bool balanceQuery);
CBanktransferField transferRecord(const BankTransfer& t);
CSvrbankHisBktransferField historyTransferRecord(const BankTransfer& t);
CClientBankacctField bankAccountRecord(const BankBinding& b);
COptFundField optionFundRecord(const QString& account, double cash);

// The day's fund journal of one currency: the done transfers, a fee line per
// fill and a profit line per closing fill, in time order, each with the
// balance after it.
QVector<CFundjourField> fundJournal(const Funds& f, const QVector<Trade>& trades, const QVector<BankTransfer>& transfers);

}  // namespace pravex::counter::wire
