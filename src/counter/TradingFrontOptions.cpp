// Exercise applications, quote requests, option hedge settings and
// combinations of the trading front. A change is answered first, then the
// account's sessions get the push that makes them query again.
#include "counter/TradingFront.h"

#include "base/Gbk.h"
#include "counter/Errors.h"
#include "counter/RequestFields.h"
#include "counter/WireOptionRecords.h"
#include "counter/WireRecords.h"
#include "vendor/FunctionIds.h"
#include "vendor/records/KestrinRecords.h"

#include <algorithm>
#include <cstring>

namespace pravex::counter {

namespace {

using FID = ::pravex::FunctionId;


}  // namespace

void TradingFront::addOptionHandlers() {
    // Each option, quote, hedge and combination function id is bound to one handler. The change
    // handlers among them push a change notice after answering.
    handlers_.insert(FID::FuncExecorderinsert, &TradingFront::onExecInsert);
    handlers_.insert(FID::FuncExecorderaction, &TradingFront::onExecCancel);
    handlers_.insert(FID::FuncExpireinvestorpositionQry, &TradingFront::onExpiringQry);
    handlers_.insert(FID::FuncFutuExpireserialQry, &TradingFront::onExecFlowQry);
    handlers_.insert(FID::FuncForquoteinsert, &TradingFront::onQuoteRequest);
    handlers_.insert(FID::FuncOptHedgeSet, &TradingFront::onHedgeSet);
    handlers_.insert(FID::FuncOptHedgeCancel, &TradingFront::onHedgeCancel);
    handlers_.insert(FID::FuncOptHedgeResultQry, &TradingFront::onHedgeResultQry);
    handlers_.insert(FID::FuncOptHedgeFlowQry, &TradingFront::onHedgeFlowQry);
    handlers_.insert(FID::FuncFutuCombmarginactionInsert, &TradingFront::onCombAction);
    handlers_.insert(FID::FuncFutuComholeinfoQry, &TradingFront::onCombHoldQry);
    handlers_.insert(FID::FuncFutuComentrustinfoQry, &TradingFront::onCombOrderQry);
    handlers_.insert(FID::FuncFuemgholdSumQry, &TradingFront::onEmergencyHoldQry);
}

void TradingFront::pushChanged(const QString& account, int functionId) {
    // The push carries only the function id and no body.
    pushTo(account, net::Frame::push(std::uint32_t(functionId), nullptr, 0));
}

void TradingFront::onExecInsert(net::ConnectionId id, const net::Frame& f, const Session& s) {
    const auto req = readRecord<CExecorderinsertReqField>(f);
    ExecAsk ask;
    ask.code = getField(req.ContractCode);
    ask.exchange = getField(req.ExchType);
    ask.flag = req.ExecFlag;
    // Zero bytes take defaults: hedge '0' and position choice '2'. futuresHedge is true only for
    // '1'; any other byte is false.
    ask.hedge = req.Hedge ? req.Hedge : '0';
    ask.position = req.PositionChoice ? req.PositionChoice : '2';
    ask.futuresHedge = req.FuturesHedge == '1';
    ask.volume = req.Amount;
    const ExecOutcome out = engine_.insertExecApplication(s.account, ask);
    // An error returns before the push, so only a successful insert notifies the account's
    // sessions.
    if (out.error) {
        answerEmpty(id, f, out.error, err::text(out.error));
        return;
    }
    answerOne(id, f, wire::execAnswer(out.application));
    pushChanged(s.account, FID::FuncExecChanged);
}

void TradingFront::onExecCancel(net::ConnectionId id, const net::Frame& f, const Session& s) {
    const auto req = readRecord<CExecorderactionReqField>(f);
    // The application to cancel is found by its serial number together with the exchange.
    const ExecOutcome out = engine_.cancelExecApplication(s.account, req.SerialNo, getField(req.ExchType));
    if (out.error) {
        answerEmpty(id, f, out.error, err::text(out.error));
        return;
    }
    answerOne(id, f, wire::execAnswer(out.application));
    pushChanged(s.account, FID::FuncExecChanged);
}

void TradingFront::onExpiringQry(net::ConnectionId id, const net::Frame& f, const Session& s) {
    const auto req = readRecord<CExpireinvestorpositionQryReqField>(f);
    QVector<CExpireinvestorpositionField> out;
    for (const ExpiringPosition& p : engine_.expiringPositions(s.account, getField(req.ExchType)))
        out.push_back(wire::expiringRecord(p, s.account));
    answerRows(id, f, out);
}

void TradingFront::onExecFlowQry(net::ConnectionId id, const net::Frame& f, const Session& s) {
    QVector<CFutuExpireserialField> out;
    for (const ExecApplication& a : engine_.execApplications(s.account))
        out.push_back(wire::execFlowRecord(a, s.account));
    answerRows(id, f, out);
}

// The request carries the trading password; the counter needs none of it
// and drops the copy at once.
void TradingFront::onQuoteRequest(net::ConnectionId id, const net::Frame& f, const Session& s) {
    auto req = readRecord<CForquoteinsertReqField>(f);
    const QString code = getField(req.ContractCode);
    // Only the contract code is kept before the wipe clears the record.
    wipe(req);
    int error = 0;
    Events events;
    // The entrust number is the return value, and failure is reported through error. events
    // collects what the engine produced for publishing after the answer.
    const int no = engine_.requestQuote(s.account, code, &error, &events);
    if (error) {
        answerEmpty(id, f, error, err::text(error));
        return;
    }
    CForquoteinsertRspField rsp;
    std::memset(&rsp, 0, sizeof rsp);
    rsp.EntrustNo = no;
    setField(rsp.ContractCode, code);
    answerOne(id, f, rsp);
    // The events are published only after the requester has its answer.
    publishLocked(events);
    // The market maker's quote reaches every market-data session.
    if (tradedHook_)
        tradedHook_({code});
}

void TradingFront::onHedgeSet(net::ConnectionId id, const net::Frame& f, const Session& s) {
    const auto req = readRecord<COptHedgeSetReqField>(f);
    HedgeSettingRec r;
    r.account = s.account;
    r.exchange = getField(req.ExchType);
    r.code = getField(req.ContractCode);
    r.product = getField(req.ProductCode);
    r.series = getField(req.OptionSeries);
    r.type = req.HedgeType;
    r.flag = req.HedgeFlag;
    r.amount = req.Amount;
    const int error = engine_.setHedge(r);
    // The engine's code, zero on success, is answered in every case; the change push happens only
    // when it is zero.
    answerEmpty(id, f, error, err::text(error));
    if (!error)
        pushChanged(s.account, FID::FuncOptOffsetChanged);
}

void TradingFront::onHedgeCancel(net::ConnectionId id, const net::Frame& f, const Session& s) {
    const auto req = readRecord<COptHedgeCancelReqField>(f);
    // The setting to cancel is named by exchange, contract, hedge type and option series.
    const int error = engine_.cancelHedge(s.account, getField(req.ExchType), getField(req.ContractCode),
                                          req.HedgeType, getField(req.OptionSeries));
    answerEmpty(id, f, error, err::text(error));
    if (!error)
        pushChanged(s.account, FID::FuncOptOffsetChanged);
}

void TradingFront::onHedgeResultQry(net::ConnectionId id, const net::Frame& f, const Session& s) {
    QVector<COptHedgeResultField> out;
    for (const HedgeSettingRec& r : engine_.hedgeSettings(s.account))
        out.push_back(wire::hedgeSettingRecord(r));
    answerRows(id, f, out);
}

void TradingFront::onHedgeFlowQry(net::ConnectionId id, const net::Frame& f, const Session& s) {
    QVector<COptHedgeFlowField> out;
    for (const HedgeFlowRec& r : engine_.hedgeFlows(s.account))
        out.push_back(wire::hedgeFlowRecord(r));
    answerRows(id, f, out);
}

void TradingFront::onCombAction(net::ConnectionId id, const net::Frame& f, const Session& s) {
    const auto req = readRecord<CFutuCombmarginactionReqField>(f);
    CombAsk ask;
    ask.exchange = getField(req.ExchType);
    const QString code = getField(req.ArbitCode);
    // ArbitCode is split at the first '&'. "a & b" gives leg1 "a" and leg2 "b", and "a&b&c" gives
    // leg2 "b&c". With no '&', leg1 is the whole code and leg2 is empty.
    ask.leg1 = code.section(QLatin1Char('&'), 0, 0).trimmed();
    ask.leg2 = code.section(QLatin1Char('&'), 1).trimmed();
    ask.firstBS = req.FirstBS;
    // A zero hedge byte on either leg defaults to '0'.
    ask.hedge1 = req.FirstHedge ? req.FirstHedge : '0';
    ask.hedge2 = req.SecondHedge ? req.SecondHedge : '0';
    ask.action = req.Action;
    ask.volume = req.Amount;
    const CombOutcome out = engine_.combAction(s.account, ask);
    if (out.error) {
        answerEmpty(id, f, out.error, err::text(out.error));
        return;
    }
    answerOne(id, f, wire::combAnswer(out.order));
    pushChanged(s.account, FID::FuncCombChanged);
}

void TradingFront::onCombHoldQry(net::ConnectionId id, const net::Frame& f, const Session& s) {
    QVector<CFutuComholeinfoField> out;
    for (const CombinationHold& h : engine_.combinations(s.account))
        out.push_back(wire::combHoldRecord(h));
    answerRows(id, f, out);
}

void TradingFront::onCombOrderQry(net::ConnectionId id, const net::Frame& f, const Session& s) {
    QVector<CFutuComentrustinfoField> out;
    for (const CombOrderRec& o : engine_.combOrders(s.account))
        out.push_back(wire::combOrderRecord(o));
    answerRows(id, f, out);
}

// The emergency system keeps the same books: its summary is the account's
// open positions at their margin, lots bound in a combination not available.
void TradingFront::onEmergencyHoldQry(net::ConnectionId id, const net::Frame& f, const Session& s) {
    QVector<CFuemgholdSumField> out;
    // The combinations are read once and reused for every position below.
    const QVector<CombinationHold> combinations = engine_.combinations(s.account);
    for (const Position& p : engine_.positions(s.account)) {
        int bound = 0;
        double margin = 0;
        for (const PositionPiece& piece : PositionPieces(p, engine_.instrument(p.code), combinations)) {
            // A piece that has an arbitrage code is held in a combination, so its lots count as
            // bound. Every piece's margin is summed either way.
            if (!piece.arbitCode.isEmpty()) bound += piece.lots;
            margin += piece.margin;
        }
        // With 3 lots closable today, 5 from history and 6 bound, 2 are available. If more lots
        // are bound than can be closed, max keeps the result at 0.
        const int available = std::max(0, p.closableToday() + p.closableHistory() - bound);
        // The trading code is looked up for each position's own exchange.
        out.push_back(wire::emergencyHoldRecord(p, engine_.tradingCode(s.account, p.exchange), available, margin));
    }
    answerRows(id, f, out);
}

}  // namespace pravex::counter
