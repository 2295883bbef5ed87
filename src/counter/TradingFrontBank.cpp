// The trading front's bank-futures transfer requests: transfers both ways,
// the bank balance, the day's transfers and past ones, the client's bank
// accounts, the fund password check, the fund journal and the stock-option
// fund transfer with its fund query.
#include "counter/TradingFront.h"

#include "base/Gbk.h"
#include "counter/BankWire.h"
#include "counter/Errors.h"
#include "counter/RequestFields.h"
#include "vendor/FunctionIds.h"
#include "vendor/records/KestrinRecords.h"

namespace pravex::counter {

namespace {

using FID = ::pravex::FunctionId;

// Function numbers the transfer record carries.
constexpr std::int32_t kTransferFunction = 1011;
// onBankTransfer accepts only kTransferFunction and onBankBalanceQry only this number. Any other
// function number in the record gets an Unsupported answer before the engine is asked.
constexpr std::int32_t kBalanceFunction = 1013;

// Copies the request into the engine's ask. The bank number is trimmed, a zero currency byte
// becomes '0', and both passwords are kept only in encoded form, so the caller can wipe the raw
// record straight after.
BankTransferAsk askOf(const CBankTransferReqField& r) {
    BankTransferAsk a;
    a.bankId = getField(r.BankNo).trimmed();
    a.type = r.TransferType;
    a.currency = r.MoneyType ? r.MoneyType : '0';
    a.fundPassword = encodedField(r.FundPassword);
    a.bankPassword = encodedField(r.BankPassword);
    a.amount = getField(r.Amount);
    a.remark = getField(r.Remark);
    return a;
}


}  // namespace

void TradingFront::addBankHandlers() {
    // The transfer and the balance query read the same CBankTransferReqField and differ only by
    // the function number inside it.
    handlers_.insert(FID::FuncBankTransfer, &TradingFront::onBankTransfer);
    handlers_.insert(FID::FuncFundamtQry, &TradingFront::onBankBalanceQry);
    handlers_.insert(FID::FuncBanktransferQry, &TradingFront::onBankTransferQry);
    handlers_.insert(FID::FuncSvrbankHisBktransferQry, &TradingFront::onBankTransferHistoryQry);
    handlers_.insert(FID::FuncClientBankacctQry, &TradingFront::onClientBankAccountQry);
    handlers_.insert(FID::FuncClientPwdChk, &TradingFront::onFundPasswordCheck);
    handlers_.insert(FID::FuncFundDrawer, &TradingFront::onOptionFundTransfer);
    handlers_.insert(FID::FuncOptFundQry, &TradingFront::onOptionFundQry);
}

void TradingFront::onBankTransfer(net::ConnectionId id, const net::Frame& f, const Session& s) {
    auto req = readRecord<CBankTransferReqField>(f);
    const BankTransferAsk ask = askOf(req);
    const std::int32_t function = req.FunctionNo;
    // The record is wiped once the ask and function number are copied out and before the early
    // return, so the raw passwords leave the request copy on every path.
    wipe(req);
    if (function != kTransferFunction) {
        answerEmpty(id, f, err::Unsupported, err::text(err::Unsupported));
        return;
    }
    // A nonzero engine error is sent back with the engine's own text, not a record.
    const BankAnswer a = engine_.bankTransfer(s.account, ask);
    if (a.error) {
        answerEmpty(id, f, a.error, a.text);
        return;
    }
    // The same answer builder serves the balance query, which passes true here instead of false.
    answerOne(id, f, wire::transferAnswer(a, false));
}

void TradingFront::onBankBalanceQry(net::ConnectionId id, const net::Frame& f, const Session& s) {
    auto req = readRecord<CBankTransferReqField>(f);
    const BankTransferAsk ask = askOf(req);
    const std::int32_t function = req.FunctionNo;
    wipe(req);
    if (function != kBalanceFunction) {
        answerEmpty(id, f, err::Unsupported, err::text(err::Unsupported));
        return;
    }
    const BankAnswer a = engine_.bankBalance(s.account, ask);
    if (a.error) {
        answerEmpty(id, f, a.error, a.text);
        return;
    }
    answerOne(id, f, wire::transferAnswer(a, true));
}

void TradingFront::onBankTransferQry(net::ConnectionId id, const net::Frame& f, const Session& s) {
    QVector<CBanktransferField> out;
    // Only the account is passed, giving the current transfers, unlike the history query, which
    // passes a date range.
    for (const BankTransfer& t : engine_.bankTransfers(s.account))
        out.push_back(wire::transferRecord(t));
    answerRows(id, f, out);
}

void TradingFront::onBankTransferHistoryQry(net::ConnectionId id, const net::Frame& f, const Session& s) {
    const auto req = readRecord<CFundjourQryReqField>(f);
    QVector<CSvrbankHisBktransferField> out;
    // An unusable range is not an error here. A begin of zero or below, or an end before the
    // begin, yields an empty row set.
    if (req.BeginDate > 0 && req.EndDate >= req.BeginDate)
        for (const BankTransfer& t : engine_.bankTransfers(s.account, req.BeginDate, req.EndDate))
            out.push_back(wire::historyTransferRecord(t));
    answerRows(id, f, out);
}

void TradingFront::onClientBankAccountQry(net::ConnectionId id, const net::Frame& f, const Session& s) {
    QVector<CClientBankacctField> out;
    for (const BankBinding& b : engine_.bankAccounts(s.account))
        out.push_back(wire::bankAccountRecord(b));
    answerRows(id, f, out);
}

void TradingFront::onFundPasswordCheck(net::ConnectionId id, const net::Frame& f, const Session& s) {
    auto req = readRecord<CClientPwdChkReqField>(f);
    // Only the encoded password survives the wipe. The engine's code, zero on success, is answered
    // with its text either way.
    const QString password = encodedField(req.Password);
    wipe(req);
    const int error = engine_.checkFundPassword(s.account, password);
    answerEmpty(id, f, error, err::text(error));
}

void TradingFront::onFundJournalQry(net::ConnectionId id, const net::Frame& f, const Session& s) {
    const auto req = readRecord<CFundjourQryReqField>(f);
    // Only a first byte of '1' selects that currency. Any other byte, including an empty field,
    // means '0'.
    const char currency = req.MoneyType[0] == '1' ? '1' : '0';
    answerRows(id, f, wire::fundJournal(engine_.funds(s.account, currency), engine_.trades(s.account),
                                        engine_.bankTransfers(s.account)));
}

void TradingFront::onOptionFundTransfer(net::ConnectionId id, const net::Frame& f, const Session& s) {
    auto req = readRecord<CFundDrawerReqField>(f);
    const char direction = req.Direction;
    const double amount = req.Amount;
    wipe(req);
    // Only the engine's error and text are answered, with no record even on success.
    const BankAnswer a = engine_.optionTransfer(s.account, direction, amount);
    answerEmpty(id, f, a.error, a.text);
}

void TradingFront::onOptionFundQry(net::ConnectionId id, const net::Frame& f, const Session& s) {
    // No request record is read; the session's account alone decides the answer.
    answerOne(id, f, wire::optionFundRecord(s.account, engine_.optionCash(s.account)));
}

}  // namespace pravex::counter
