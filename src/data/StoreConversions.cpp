/*
 * Turns the counter's answer and push records into the store's fixed layouts, field by field.
 * Order sources become an OrderUpdate, while trade, position, contract and combination-quote
 * sources become zero-filled records, so unset and reserved bytes are zero. Answers that share
 * field names go through one template each for orders, trades and positions, and text moves
 * through copyText.
 */
#include "data/StoreConversions.h"

#include <cstring>

#include "data/StoreText.h"

namespace pravex::data {

namespace {

// Copies one text field into another of a different width (never splitting a GBK character).
template <std::size_t N, std::size_t M>
void copyText(char (&dst)[N], const char (&src)[M]) {
    // Measures the source within its M bytes and writes it into the N-byte destination, so the
    // source and destination widths may differ.
    putField(dst, QByteArrayView(src, qsizetype(fieldLength(src, M))));
}

// Shared by COrderField and CQhEntrustPushField, which carry the same field names; the template
// compiles for any answer that has them.
template <class Answer>
void copyOrderCommon(TOrderRecord& o, const Answer& a) {
    copyText(o.ExchType, a.ExchType);
    copyText(o.ContractCode, a.ContractCode);
    o.EntrustNo = a.EntrustNo;
    o.RequestNo = a.RequestNo;
    copyText(o.AccountText, a.FundAccount);
    copyText(o.ConfirnSerial, a.ConfirmNo);
    o.EntrustTime = a.EntrustTime;
    o.EntrustKP = a.EntrustKP;
    o.EntrustBS = a.EntrustBS;
    o.Hedge = a.Hedge;
    o.EntrustAmount = a.EntrustAmount;
    o.EntrustPrice = a.EntrustPrice;
    o.Status = a.Status;
    o.RealAmount = a.RealAmount;
    // The answer's RealPrice lands in PushPrice, not EntrustPrice.
    o.PushPrice = a.RealPrice;
    o.ForceCloseReason = a.ForceCloseReason;
    copyText(o.ErrorMsg, a.ErrorMsg);
    copyText(o.EntrustProperty, a.EntrustProperty);
    copyText(o.ArbitCode, a.ArbitCode);
    copyText(o.FutuAccount, a.FutuAccount);
    o.MinVolume = a.MinVolume;
    o.FrozenFare[0] = a.FrozenBail;
    o.FrozenFare[1] = a.FrozenFare;
    o.FrozenFare[2] = a.FrozenPremium;
    copyText(o.AnswerText, a.LocalNo);
    o.WeaveType = a.WeaveType;
}

template <class Answer>
void copyTradeCommon(TTradeRecord& t, const Answer& a) {
    copyText(t.ExchType, a.ExchType);
    copyText(t.ContractCode, a.ContractCode);
    copyText(t.SecondCode, a.FutuAccount);
    t.EntrustNo = a.EntrustNo;
    copyText(t.AccountText, a.FundAccount);
    copyText(t.RealNo, a.RealNo);
    copyText(t.ArbitCode, a.ArbitCode);
    copyText(t.AnswerText, a.LocalNo);
    t.RealTime = a.RealTime;
    t.EntrustKP = a.EntrustKP;
    t.EntrustBS = a.EntrustBS;
    t.hedge = a.Hedge;
    t.RealAmount = a.RealAmount;
    t.RealPrice = a.RealPrice;
    t.FareFee = a.FareFee;
    t.AnswerAmounts[0] = a.CloseProfit;
    t.AnswerAmounts[1] = a.BailFee;
}

template <class Answer>
void copyHoldCommon(THoldRecord& h, const Answer& a) {
    copyText(h.ExchType, a.ExchType);
    copyText(h.FutuAccount, a.FutuAccount);
    copyText(h.ContractCode, a.ContractCode);
    h.EntrustBS = a.EntrustBS;
    h.HedgeType = a.HedgeType;
    h.ProductKind = a.ProductKind;
    h.TotalHold = a.TotalHold;
    h.TotalEnable = a.TotalEnable;
    h.TodayOpen = a.TodayOpen;
    // TodayHold, YesterdayHold and FrozenAmount go to AnswerCount1 to 3.
    h.AnswerCount1 = a.TodayHold;
    h.AnswerCount2 = a.YesterdayHold;
    h.AnswerCount3 = a.FrozenAmount;
    h.AvgPrice = a.AvgPrice;
    h.AnswerValue1 = a.HoldAvgPrice;
    h.HoldProfit = a.HoldProfit;
    h.HoldProfit_F = a.HoldProfit_F;
    // Options carry no mark-to-market profit of their own.
    h.ProfitDifference = a.ProductKind == '2' ? -a.HoldProfit_F : a.HoldProfit - a.HoldProfit_F;
    h.BailFee = a.BailFee;
    h.AnswerValues[0] = a.MarketValue;
    h.AnswerValues[1] = a.LastPrice;
}

}  // namespace

OrderUpdate orderUpdateFrom(const COrderField& answer) {
    OrderUpdate u;
    copyOrderCommon(u.fields, answer);
    return u;
}

OrderUpdate orderUpdateFrom(const CQhEntrustPushField& push) {
    OrderUpdate u;
    copyOrderCommon(u.fields, push);
    return u;
}

// From a trade push, the order's RealAmount takes TotalRealAmount, and this push's own RealAmount
// goes to fillVolume.
OrderUpdate orderUpdateFrom(const CQhRealPushField& push) {
    OrderUpdate u;
    TOrderRecord& o = u.fields;
    copyText(o.ExchType, push.ExchType);
    copyText(o.ContractCode, push.ContractCode);
    copyText(o.AccountText, push.FundAccount);
    copyText(o.FutuAccount, push.FutuAccount);
    o.EntrustNo = push.EntrustNo;
    o.EntrustBS = push.EntrustBS;
    o.EntrustKP = push.EntrustKP;
    o.Hedge = push.Hedge;
    o.EntrustAmount = push.EntrustAmount;
    o.RealAmount = push.TotalRealAmount;
    o.Status = push.Status;
    u.fillVolume = push.RealAmount;
    return u;
}

// The insert response fills identifiers, direction, volume, price, time, status and LocalNo, but
// no traded volume.
OrderUpdate orderUpdateFrom(const COrderinsertRspField& answer) {
    OrderUpdate u;
    TOrderRecord& o = u.fields;
    o.EntrustNo = answer.EntrustNo;
    o.RequestNo = answer.RequestNo;
    copyText(o.ExchType, answer.ExchType);
    copyText(o.ContractCode, answer.ContractCode);
    copyText(o.AccountText, answer.FundAccount);
    copyText(o.FutuAccount, answer.FutuAccount);
    o.EntrustBS = answer.EntrustBS;
    o.EntrustKP = answer.EntrustKP;
    o.Hedge = answer.Hedge;
    o.Status = answer.Status;
    o.EntrustAmount = answer.EntrustAmount;
    o.EntrustTime = answer.EntrustTime;
    o.EntrustPrice = answer.EntrustPrice;
    copyText(o.AnswerText, answer.LocalNo);
    return u;
}

// The action response sets only the order number, exchange, contract, account and status.
OrderUpdate orderUpdateFrom(const COrderactionRspField& answer) {
    OrderUpdate u;
    TOrderRecord& o = u.fields;
    o.EntrustNo = answer.EntrustNo;
    copyText(o.ExchType, answer.ExchType);
    copyText(o.ContractCode, answer.ContractCode);
    copyText(o.AccountText, answer.FundAccount);
    o.Status = answer.Status;
    return u;
}

TTradeRecord tradeRecordFrom(const CTradeField& answer) {
    TTradeRecord t;
    // Zero-filled first, so the reserved blocks and the fields not copied stay zero.
    zeroFill(t);
    copyTradeCommon(t, answer);
    return t;
}

TTradeRecord tradeRecordFrom(const CQhRealPushField& push) {
    TTradeRecord t;
    zeroFill(t);
    copyTradeCommon(t, push);
    return t;
}

THoldRecord holdRecordFrom(const CInvestorpositionField& answer) {
    THoldRecord h;
    zeroFill(h);
    copyHoldCommon(h, answer);
    // Only the position answer fills AnswerText2, tasAmount and TasPrice.
    copyText(h.AnswerText2, answer.ArbitCode);
    h.tasAmount = answer.TasAmount;
    h.TasPrice = answer.TasPrice;
    return h;
}

THoldRecord holdRecordFrom(const CFutuInvestorpositioninitField& answer) {
    THoldRecord h;
    zeroFill(h);
    copyHoldCommon(h, answer);
    // The init answer fills AnswerText1 with its ProductCode instead.
    copyText(h.AnswerText1, answer.ProductCode);
    return h;
}

TContractRecord contractRecordFrom(const CFutuContractbailField& answer) {
    TContractRecord c;
    zeroFill(c);
    // The first kContractAnswerBytes bytes are copied as they are, relying on the offsets asserted
    // equal to the answer's; the commission and margin fields past them stay zero.
    std::memcpy(&c, &answer, kContractAnswerBytes);
    return c;
}

bool contractIsCurrent(const CFutuContractbailField& answer, std::int32_t tradingDate) {
    // Equal dates count as current; 0 is rejected before the comparison.
    return answer.LastTradeDate != 0 && answer.LastTradeDate >= tradingDate;
}

TQuoteRecord combQuoteFrom(const CKestrinCombineHqField& push) {
    TQuoteRecord q;
    // Only the first bid and ask level and the last price are filled; all other quote fields stay
    // zero.
    zeroFill(q);
    copyText(q.ExchType, push.ExchType);
    copyText(q.ArbitCode, push.ArbitCode);
    q.LastPrice = push.LastPrice;
    q.BidPrice1 = push.BidPrice;
    q.BidVolume1 = push.BidVolume;
    q.AskPrice1 = push.AskPrice;
    q.AskVolume1 = push.AskVolume;
    return q;
}

MarginRates marginRatesFrom(const CInstrumentmarginrateField& a) {
    // Aggregate initialisation is positional, so the order of these arguments decides which
    // MarginRates field gets each value.
    return MarginRates{a.BuyBailRatio, a.BuyBailAmount, a.SellBailRatio, a.SellBailAmount};
}

TCommissionRates commissionRatesFrom(const CInstrumentcommissionrateField& a) {
    // This is positional as well: each Amount fills the matching PerLot field of TCommissionRates.
    return TCommissionRates{a.OpenRatio,       a.OpenAmount,       a.CloseRatio,    a.CloseAmount,
                            a.CloseTodayRatio, a.CloseTodayAmount, a.ExerciseRatio, a.ExerciseAmount};
}

}  // namespace pravex::data
