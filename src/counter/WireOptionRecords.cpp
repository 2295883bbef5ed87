/*
 * Copies the counter's exercise applications, expiring positions, hedge settings and flows, and
 * combination orders and holds into wire records. Each builder starts from zeroed<T>(), so every
 * field it does not set stays zero or empty text. Text values go through setField, and chars and
 * numbers are assigned directly. The builders share no state and can be called in any order.
 */
#include "counter/WireOptionRecords.h"

#include "base/Gbk.h"
#include "counter/WireRecords.h"

namespace pravex::counter::wire {

// Carries only the serial number, code, status and volume; all other answer fields stay zero.
CExecorderRspField execAnswer(const ExecApplication& a) {
    auto r = zeroed<CExecorderRspField>();
    r.SerialNo = a.serialNo;
    setField(r.ContractCode, a.code);
    r.Status = a.status;
    r.Amount = a.volume;
    return r;
}

CFutuExpireserialField execFlowRecord(const ExecApplication& a, const QString& fundAccount) {
    auto r = zeroed<CFutuExpireserialField>();
    r.SerialNo = a.serialNo;
    r.InitDate = a.tradeDate;
    r.ApplyTime = a.time;
    setField(r.ExchType, a.exchange);
    setField(r.ContractCode, a.code);
    setField(r.FundAccount, fundAccount);
    setField(r.FutuAccount, a.tradingCode);
    r.ExecFlag = a.flag;
    r.Hedge = a.hedge;
    r.PositionChoice = a.position;
    r.Status = a.status;
    r.Amount = a.volume;
    // The realised amount equals the applied volume only when status is '8', and is 0 otherwise.
    // For example, volume 5 with status '8' gives 5; with status '0' it gives 0.
    r.RealAmount = a.status == '8' ? a.volume : 0;
    setField(r.StatusText, a.text);
    r.FrozenMargin = a.frozenMargin;
    r.FrozenFare = a.frozenFee;
    // The bool becomes the character '1' or '0'.
    r.FuturesHedge = a.futuresHedge ? '1' : '0';
    r.Multiplier = a.multiplier;
    return r;
}

CExpireinvestorpositionField expiringRecord(const ExpiringPosition& p, const QString& fundAccount) {
    auto r = zeroed<CExpireinvestorpositionField>();
    setField(r.ExchType, p.exchange);
    setField(r.ContractCode, p.code);
    setField(r.FundAccount, fundAccount);
    setField(r.FutuAccount, p.tradingCode);
    // EntrustBS is always '1', whatever the position holds.
    r.EntrustBS = '1';
    r.HedgeType = p.hedge;
    r.OptionType = p.optionType;
    r.TotalHold = p.total;
    r.TotalEnable = p.available;
    r.TodayEnable = p.todayAvailable;
    r.ExecAmount = p.applied;
    r.ExpireDate = p.expireDate;
    r.StrikePrice = p.strike;
    r.UnderlyingPrice = p.underlyingPrice;
    setField(r.UnderlyingCode, p.underlying);
    r.ExerciseStyle = p.exerciseStyle;
    r.ExecProfit = p.execProfit;
    r.ExecExchFee = p.execExchFee;
    r.ExecClientFee = p.execClientFee;
    return r;
}

// The account is taken from the setting itself; the exercise and expiring builders take it as a
// separate argument instead.
COptHedgeResultField hedgeSettingRecord(const HedgeSettingRec& s) {
    auto r = zeroed<COptHedgeResultField>();
    setField(r.FundAccount, s.account);
    setField(r.ExchType, s.exchange);
    setField(r.FutuAccount, s.tradingCode);
    setField(r.ContractCode, s.code);
    r.Amount = s.amount;
    r.HedgeType = s.type;
    setField(r.ProductCode, s.product);
    setField(r.OptionSeries, s.series);
    r.HedgeFlag = s.flag;
    return r;
}

COptHedgeFlowField hedgeFlowRecord(const HedgeFlowRec& f) {
    auto r = zeroed<COptHedgeFlowField>();
    r.SerialNo = f.serialNo;
    r.InitDate = f.date;
    r.OccurTime = f.time;
    setField(r.FundAccount, f.account);
    setField(r.ExchType, f.exchange);
    setField(r.FutuAccount, f.tradingCode);
    setField(r.ContractCode, f.code);
    r.Amount = f.amount;
    r.HedgeType = f.type;
    r.HedgeFlag = f.flag;
    // The flow's action is reported in the Status field.
    r.Status = f.action;
    setField(r.Remark, f.remark);
    return r;
}

CFutuCombmarginactionRspField combAnswer(const CombOrderRec& o) {
    auto r = zeroed<CFutuCombmarginactionRspField>();
    r.EntrustNo = o.orderNo;
    setField(r.FutuAccount, o.tradingCode);
    setField(r.ExchType, o.exchange);
    r.Action = o.action;
    r.Status = o.status;
    r.Amount = o.volume;
    // The combination code is the two legs joined by "&", e.g. legs "a" and "b" give "a&b";
    // combOrderRecord builds it the same way.
    setField(r.ArbitCode, o.leg1 + QStringLiteral("&") + o.leg2);
    return r;
}

CFutuComentrustinfoField combOrderRecord(const CombOrderRec& o) {
    auto r = zeroed<CFutuComentrustinfoField>();
    r.EntrustNo = o.orderNo;
    r.EntrustTime = o.time;
    setField(r.ExchType, o.exchange);
    setField(r.ArbitCode, o.leg1 + QStringLiteral("&") + o.leg2);
    setField(r.FundAccount, o.account);
    setField(r.FutuAccount, o.tradingCode);
    r.ArbitType = o.type;
    r.Action = o.action;
    r.EntrustBS = o.firstBS;
    r.Hedge = o.hedge;
    r.Status = o.status;
    r.Amount = o.volume;
    // The realised amount is always set to the full volume, independent of status.
    r.RealAmount = o.volume;
    return r;
}

CFutuComholeinfoField combHoldRecord(const CombinationHold& h) {
    // Most fields come from the combination in h.rec; only the margins and leg prices come from
    // the hold itself.
    const CombinationRec& c = h.rec;
    auto r = zeroed<CFutuComholeinfoField>();
    setField(r.ExchType, c.exchange);
    setField(r.ArbitCode, c.code());
    setField(r.FundAccount, c.account);
    setField(r.FutuAccount, c.tradingCode);
    r.ArbitType = c.type;
    r.EntrustBS = c.firstBS;
    // Only the first leg's hedge flag is reported.
    r.Hedge = c.hedge1;
    r.TotalHold = c.volume;
    // The available amount always equals the held volume.
    r.TotalEnable = c.volume;
    r.BailFee = h.marginAfter;
    r.BailFeeBefore = h.marginBefore;
    r.FirstPrice = h.firstPrice;
    r.SecondPrice = h.secondPrice;
    return r;
}

}  // namespace pravex::counter::wire
