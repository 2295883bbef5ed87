/*
 * Copies the counter's orders, trades, positions, funds, instruments and quotes into wire records.
 * Every builder starts from zeroed<T>(), so fields it leaves unset stay zero, and text goes
 * through setField. Order records share fillOrderCommon. Trade records share fillTradeFields, and
 * fillTradeCommon adds the scan position and the running total. Position records value holdings at
 * the last price, falling back to the previous settlement when there is no positive quote. Quote
 * records take their average price from averagePrice and their time from millisOfDay.
 */
#include "counter/WireRecords.h"

#include "base/Gbk.h"

#include <algorithm>
#include <cstring>

namespace pravex::counter::wire {

namespace {

// Shared by the order list, order push and history-order records, which differ only in the fields
// set after this call.
template <class R>
void fillOrderCommon(R& r, const Order& o) {
    r.EntrustNo = o.orderNo;
    r.RequestNo = o.requestNo;
    setField(r.ExchType, o.exchange);
    setField(r.ContractCode, o.code);
    setField(r.FundAccount, o.account);
    setField(r.FutuAccount, o.tradingCode);
    r.EntrustBS = o.direction;
    r.EntrustKP = o.offsetFlag;
    r.Hedge = o.hedge;
    r.EntrustAmount = o.volume;
    r.RealAmount = o.traded;
    r.EntrustTime = o.insertTime;
    r.EntrustDate = o.tradeDate;
    r.WeaveType = '0';
    setField(r.EntrustProperty, o.market ? QStringLiteral("1") : QStringLiteral("0"));  // market or limit order
    r.ForceCloseReason = '0';
    r.Status = o.status;
    r.EntrustPrice = o.price;
    // Average fill price: for example, 3 lots filled for a traded amount of 10500 give 3500. With
    // nothing filled it is 0, which avoids a division by zero.
    r.RealPrice = o.traded ? o.tradedAmount / o.traded : 0;
    r.WithdrawAmount = o.cancelled;
    r.MinVolume = 1;
    // ConfirmNo is derived from the order number, e.g. order 42 becomes "100000042". LocalNo
    // repeats the request number as text.
    setField(r.ConfirmNo, QString::number(o.orderNo + 100000000));
    setField(r.ErrorMsg, o.text);
    setField(r.LocalNo, QString::number(o.requestNo));
    // Only market orders get a PriceType; limit orders leave it empty.
    if (o.market)
        setField(r.PriceType, QStringLiteral("F1"));
    r.FrozenBail = o.frozenMargin;
    r.FrozenFare = o.frozenFee;
    setField(r.ArbitCode, o.arbitCode);
    // A source of 0 leaves EntrustSource empty.
    if (o.source != 0)
        setField(r.EntrustSource, QString::number(o.source));
}

// The fields every trade record shares, today's or a past day's.
template <class R>
void fillTradeFields(R& r, const Trade& t) {
    r.EntrustNo = t.orderNo;
    setField(r.ExchType, t.exchange);
    setField(r.ContractCode, t.code);
    setField(r.FundAccount, t.account);
    setField(r.FutuAccount, t.tradingCode);
    r.EntrustBS = t.direction;
    r.EntrustKP = t.offsetFlag;
    r.Hedge = t.hedge;
    r.RealAmount = t.volume;
    r.RealTime = t.tradeTime;
    r.RealDate = t.tradeDate;
    setField(r.RealNo, QString::number(t.tradeId));
    r.RealPrice = t.price;
    r.FareFee = t.fee;
    r.CloseProfit = t.closeProfit;
}

// Adds the trade id as the scan position and the order's running total to the shared trade fields.
template <class R>
void fillTradeCommon(R& r, const Trade& t, int totalTraded) {
    fillTradeFields(r, t);
    setField(r.PositionStr, QString::number(t.tradeId));
    r.TotalRealAmount = totalTraded;
}

// Per unit: the turnover counts the multiplier, the board shows a price.
double averagePrice(const Quote& q, int multiplier) {
    // For example, turnover 1000000, volume 10 and multiplier 10 give 10000. A multiplier of 0 or
    // below is treated as 1, and zero volume gives 0.
    return q.volume ? q.turnover / double(q.volume) / std::max(1, multiplier) : 0;
}

}  // namespace

int millisOfDay(int hhmmss, int ms) {
    // No range check is made. For example, 93015 with 500 ms gives (9*3600 + 30*60 + 15)*1000 +
    // 500 = 34215500.
    return ((hhmmss / 10000) * 3600 + (hhmmss / 100 % 100) * 60 + hhmmss % 100) * 1000 + ms;
}

COrderField orderRecord(const Order& o) {
    auto r = zeroed<COrderField>();
    fillOrderCommon(r, o);
    // For today's order list, the scan position is the order number itself.
    setField(r.PositionStr, QString::number(o.orderNo));
    return r;
}

CQhEntrustPushField orderPush(const Order& o) {
    auto r = zeroed<CQhEntrustPushField>();
    fillOrderCommon(r, o);
    // The remainder is reported only while the order is still working; otherwise it is 0.
    r.RemainAmount = o.working() ? o.remaining() : 0;
    return r;
}

// Does not use fillOrderCommon, so only the listed fields are set, and Status is always '0'
// whatever the order's own status is.
COrderinsertRspField insertAnswer(const Order& o) {
    auto r = zeroed<COrderinsertRspField>();
    r.EntrustNo = o.orderNo;
    r.RequestNo = o.requestNo;
    setField(r.ExchType, o.exchange);
    setField(r.ContractCode, o.code);
    setField(r.FundAccount, o.account);
    setField(r.FutuAccount, o.tradingCode);
    r.EntrustBS = o.direction;
    r.EntrustKP = o.offsetFlag;
    r.Hedge = o.hedge;
    r.Status = '0';
    r.EntrustAmount = o.volume;
    r.EntrustTime = o.insertTime;
    r.EntrustPrice = o.price;
    setField(r.LocalNo, QString::number(o.requestNo));
    return r;
}

CHisorderField historyOrderRecord(const Order& o, const QString& position) {
    auto r = zeroed<CHisorderField>();
    fillOrderCommon(r, o);
    r.HisDate = o.tradeDate;
    setField(r.PositionStr, position);
    return r;
}

CHistoryTradeField historyTradeRecord(const Trade& t, const QString& position) {
    auto r = zeroed<CHistoryTradeField>();
    // Uses only the shared trade fields: a history row has no running total, and its scan position
    // comes from the caller.
    fillTradeFields(r, t);
    setField(r.PositionStr, position);
    return r;
}

CTradeField tradeRecord(const Trade& t, int totalTraded) {
    auto r = zeroed<CTradeField>();
    fillTradeCommon(r, t, totalTraded);
    return r;
}

CQhRealPushField tradePush(const Trade& t, const Order& o) {
    auto r = zeroed<CQhRealPushField>();
    // The running total comes from the order's traded volume, not from a caller argument as in
    // tradeRecord.
    fillTradeCommon(r, t, o.traded);
    r.EntrustAmount = o.volume;
    r.RequestNo = o.requestNo;
    r.Status = o.status;
    r.RemainAmount = o.working() ? o.remaining() : 0;
    // A leg of a combination order names its combination.
    setField(r.ArbitCode, o.arbitCode);
    return r;
}

CInvestorpositionField positionRecord(const Position& p, const Instrument& inst, const Quote* q,
                                      const QString& tradingCode) {
    auto r = zeroed<CInvestorpositionField>();
    setField(r.ExchType, p.exchange);
    setField(r.ContractCode, p.code);
    setField(r.FundAccount, p.account);
    setField(r.FutuAccount, tradingCode);
    r.EntrustBS = p.direction;
    r.HedgeType = p.hedge;
    r.ProductKind = char(inst.kind);
    r.TotalHold = p.total();
    // Closable today and closable from history add up to TotalEnable; TodayOpen reports only the
    // closable-today part.
    r.TotalEnable = p.closableToday() + p.closableHistory();
    r.TodayOpen = p.closableToday();
    r.TodayHold = p.today;
    r.YesterdayHold = p.history;
    r.FrozenAmount = p.frozenToday + p.frozenHistory;
    r.AvgPrice = p.openPrice();
    r.HoldAvgPrice = p.holdPrice();
    // Falls back to the previous settlement when there is no quote or the last price is not
    // positive.
    const double last = q && q->last > 0 ? q->last : inst.preSettle;
    const double s = p.direction == dir::Buy ? 1.0 : -1.0;
    // The sign makes profit positive when price moves in the holder's favour. For example, a buy
    // of 2 lots at last 3600 against hold amounts of 7000 with multiplier 10 gives (7200-7000)*10
    // = 2000; the same sell gives -2000. HoldProfit_F measures against the open amount instead.
    r.HoldProfit = (last * p.total() - (p.holdAmountToday + p.holdAmountHistory)) * inst.multiplier * s;
    r.HoldProfit_F = (last * p.total() - p.openAmount) * inst.multiplier * s;
    // Margin is the hold amounts times the multiplier times the margin rate.
    r.BailFee = (p.holdAmountToday + p.holdAmountHistory) * inst.multiplier * inst.marginRate;
    // Market value is reported only for options, signed like the profit; other kinds get 0.
    r.MarketValue = inst.kind == InstrumentKind::Option ? last * p.total() * inst.multiplier * s : 0;
    r.LastPrice = last;
    r.PreSettlement = inst.preSettle;
    return r;
}

CInvestorpositiondetailField positionDetail(const Position& p, const Instrument& inst, const Quote* q,
                                            const QString& tradingCode, int tradeDate, const PositionPiece& piece) {
    auto r = zeroed<CInvestorpositiondetailField>();
    setField(r.ExchType, p.exchange);
    setField(r.ContractCode, p.code);
    setField(r.FundAccount, p.account);
    setField(r.FutuAccount, tradingCode);
    r.EntrustBS = p.direction;
    r.HedgeType = p.hedge;
    r.ProductKind = char(inst.kind);
    const int vol = piece.lots;
    const double amount = piece.holdAmount;
    // Only pieces opened today carry the trade date; older pieces get OpenDate 0.
    r.OpenDate = piece.today ? tradeDate : 0;
    r.HoldAmount = vol;
    // Per-lot open price, with 0 for a piece of no lots.
    r.OpenPrice = vol ? amount / vol : 0;
    r.PreSettlement = inst.preSettle;
    const double last = q && q->last > 0 ? q->last : inst.preSettle;
    const double s = p.direction == dir::Buy ? 1.0 : -1.0;
    r.HoldProfit = (last * vol - amount) * inst.multiplier * s;
    // A piece reports the same profit in both fields.
    r.HoldProfit_F = r.HoldProfit;
    r.BailFee = piece.margin;
    setField(r.ArbitCode, piece.arbitCode);
    return r;
}

// The available volume and the margin come from the caller, not from the position.
CFuemgholdSumField emergencyHoldRecord(const Position& p, const QString& tradingCode, int available, double margin) {
    auto r = zeroed<CFuemgholdSumField>();
    setField(r.ExchType, p.exchange);
    setField(r.ContractCode, p.code);
    setField(r.FundAccount, p.account);
    setField(r.FutuAccount, tradingCode);
    r.EntrustBS = p.direction;
    r.HedgeType = p.hedge;
    r.TotalHold = p.total();
    r.TotalEnable = available;
    r.AvgPrice = p.openPrice();
    r.BailFee = margin;
    return r;
}

CTradingaccountField fundsRecord(const Funds& f) {
    auto r = zeroed<CTradingaccountField>();
    setField(r.FundAccount, f.account);
    // Only the first character of MoneyType is set; the rest stays NUL from zeroed.
    r.MoneyType[0] = f.currency;
    r.EnableBalance = f.available();
    r.FetchBalance = f.withdrawable();
    // Frozen amounts combine margin and fee.
    r.EntrustFrozen = f.frozenMargin + f.frozenFee;
    r.PreBalance = f.preBalance;
    // Net transfers: deposits minus withdrawals.
    r.InOutBalance = f.deposit - f.withdraw;
    r.HoldProfit = f.positionProfit;
    r.HoldProfit_F = f.positionProfit;
    r.BeginBalance = f.preBalance;
    r.CurrentBalance = f.balance();
    // Scaled by 100, so a ratio of 0.35 is sent as 35.
    r.RiskRatio = f.riskRatio() * 100;
    r.DropProfit = f.closeProfit;
    r.DropProfit_F = f.closeProfit;
    r.Fare = f.commission;
    r.HoldBail = f.margin;
    r.ExchBail = f.margin;
    r.EntrustBail = f.frozenMargin;
    r.EntrustFare = f.frozenFee;
    r.MarketEquity = f.balance();
    r.Deposit = f.deposit;
    r.Withdraw = f.withdraw;
    return r;
}

CFutuContractbailField contractRecord(const Instrument& i, int index) {
    auto r = zeroed<CFutuContractbailField>();
    setField(r.ExchType, i.exchange);
    setField(r.ContractCode, i.code);
    setField(r.ContractName, i.name);
    setField(r.ProductCode, i.product);
    // ProductClass carries the raw kind character; ProductKind below reports combinations as '8'
    // instead.
    setField(r.ProductClass, QString(QChar::fromLatin1(char(i.kind))));
    r.TradeFlag = '1';
    r.Multiplier = i.multiplier;
    r.DeliveryFlag = '0';
    r.OpenFlag = '1';
    r.PriceTick = i.tick;
    r.MinOrderVolume = 1;
    r.MaxOrderVolume = i.maxOrderVolume;
    // Instruments without market orders get both market volume limits as 0.
    r.MaxMarketVolume = i.marketOrders ? i.maxOrderVolume : 0;
    r.MinMarketVolume = i.marketOrders ? 1 : 0;
    setField(r.UnderlyingCode, i.underlying);
    r.StrikePrice = i.strike;
    r.PreSettlement = i.preSettle;
    r.ProductKind = i.kind == InstrumentKind::Combination ? '8' : char(i.kind);
    // Non-options get OptionType '0'.
    r.OptionType = i.kind == InstrumentKind::Option ? i.optionType : '0';
    setField(r.ProductName, i.name);
    r.LastTradeDate = i.expireDate;
    r.ExpireDate = i.expireDate;
    r.StatusFlag = '0';
    // The year is deliveryMonth divided by 100, and the month is the remainder.
    r.DeliveryYear = i.deliveryMonth / 100;
    r.DeliveryMonth = i.deliveryMonth % 100;
    // The scan position is one-based, so the first instrument gets "1".
    setField(r.PositionStr, QString::number(index + 1));
    // Combinations get no price limits; other kinds take them from the instrument.
    r.UpLimitPrice = i.kind == InstrumentKind::Combination ? 0 : i.upLimit();
    r.DownLimitPrice = i.kind == InstrumentKind::Combination ? 0 : i.downLimit();
    r.ExchangeStatus = '2';
    return r;
}

CInstrumentmarginrateField marginRateRecord(const Instrument& i) {
    auto r = zeroed<CInstrumentmarginrateField>();
    setField(r.ExchType, i.exchange);
    setField(r.ContractCode, i.code);
    setField(r.ProductCode, i.product);
    // The same rate is reported for buy and sell, under hedge type '0'.
    r.HedgeType = '0';
    r.BuyBailRatio = i.marginRate;
    r.SellBailRatio = i.marginRate;
    return r;
}

CInstrumentcommissionrateField commissionRateRecord(const Instrument& i) {
    auto r = zeroed<CInstrumentcommissionrateField>();
    setField(r.ExchType, i.exchange);
    setField(r.ContractCode, i.code);
    setField(r.ProductCode, i.product);
    r.HedgeType = '0';
    r.OpenRatio = i.feeRate;
    r.OpenAmount = i.feePerLot;
    r.CloseRatio = i.feeRate;
    r.CloseAmount = i.feePerLot;
    // Close-today fees are the normal fees times the factor, e.g. rate 0.0001 with factor 3 gives
    // 0.0003.
    r.CloseTodayRatio = i.feeRate * i.closeTodayFeeFactor;
    r.CloseTodayAmount = i.feePerLot * i.closeTodayFeeFactor;
    // Exercise fees are set only for options; other kinds keep them at 0.
    if (i.kind == InstrumentKind::Option) {
        r.ExerciseRatio = i.feeRate;
        r.ExerciseAmount = i.feePerLot;
    }
    return r;
}

CArginstrumentField comboRecord(const Instrument& c) {
    auto r = zeroed<CArginstrumentField>();
    setField(r.ArbitCode, c.code);
    setField(r.ExchType, c.exchange);
    r.ArbitType = '1';  // calendar spread
    setField(r.LegName, c.name);
    setField(r.FirstCode, c.leg1);
    setField(r.SecondCode, c.leg2);
    // Every combination is reported as buy the first leg, sell the second, in a 1:1 ratio.
    r.FirstBS = dir::Buy;
    r.SecondBS = dir::Sell;
    r.FirstRatio = 1;
    r.SecondRatio = 1;
    r.PriceTick = c.tick;
    return r;
}

CFutuMarginCombinationLegField comboLegRecord(const Instrument& c, int priority) {
    auto r = zeroed<CFutuMarginCombinationLegField>();
    // Uses the same "leg1&leg2" code form as the combination order records.
    setField(r.ArbitCode, c.leg1 + QStringLiteral("&") + c.leg2);
    r.FirstBS = dir::Buy;
    r.SecondBS = dir::Sell;
    r.ArbitType = '1';
    setField(r.ExchType, c.exchange);
    r.Priority = priority;
    return r;
}

CFutuContracthqField snapshotRecord(const Quote& q, int multiplier) {
    auto r = zeroed<CFutuContracthqField>();
    setField(r.ExchType, q.exchange);
    setField(r.ContractCode, q.code);
    r.LastPrice = q.last;
    r.OpenPrice = q.open;
    r.HighPrice = q.high;
    r.LowPrice = q.low;
    r.SettlementPrice = q.settle;
    r.PreSettlementPrice = q.preSettle;
    r.PreClosePrice = q.preClose;
    r.UpLimitPrice = q.upLimit;
    r.DownLimitPrice = q.downLimit;
    // The per-unit average price needs the contract multiplier, which the quote itself does not
    // carry.
    r.AveragePrice = averagePrice(q, multiplier);
    r.Volume = int(q.volume);
    r.OpenInterest = int(q.openInterest);
    r.PreOpenInterest = double(q.preOpenInterest);
    r.BidPrice1 = q.bid[0];
    r.BidVolume1 = q.bidVol[0];
    r.AskPrice1 = q.ask[0];
    r.AskVolume1 = q.askVol[0];
    return r;
}

CKestrinSingleHqField singleHq(const Quote& q, int tradeDate, int multiplier) {
    auto r = zeroed<CKestrinSingleHqField>();
    setField(r.ExchType, q.exchange);
    setField(r.ContractCode, q.code);
    r.UpdateTime = millisOfDay(q.updateTime, q.updateMs);
    r.TradeDate = tradeDate;
    r.LastPrice = q.last;
    r.OpenPrice = q.open;
    r.HighPrice = q.high;
    r.LowPrice = q.low;
    r.ClosePrice = q.close;
    r.SettlementPrice = q.settle;
    r.PreSettlementPrice = q.preSettle;
    r.PreClosePrice = q.preClose;
    r.UpLimitPrice = q.upLimit;
    r.DownLimitPrice = q.downLimit;
    r.AveragePrice = averagePrice(q, multiplier);
    // The change is measured from the previous settlement, not from the previous close.
    r.PriceChange = q.last - q.preSettle;
    r.Volume = int(q.volume);
    r.Turnover = q.turnover;
    r.OpenInterest = int(q.openInterest);
    r.PreOpenInterest = double(q.preOpenInterest);
    // Copies five book levels. The totals start at zero from zeroed and sum the bid and ask
    // volumes of those five levels.
    for (int i = 0; i < 5; ++i) {
        r.Levels[i].BidPrice = q.bid[i];
        r.Levels[i].BidVolume = q.bidVol[i];
        r.Levels[i].AskPrice = q.ask[i];
        r.Levels[i].AskVolume = q.askVol[i];
        r.TotalBidVolume += q.bidVol[i];
        r.TotalAskVolume += q.askVol[i];
    }
    return r;
}

// A combination quote carries only the last price and the top level of the book.
CKestrinCombineHqField combineHq(const Quote& q) {
    auto r = zeroed<CKestrinCombineHqField>();
    setField(r.ExchType, q.exchange);
    setField(r.ArbitCode, q.code);
    r.LastPrice = q.last;
    r.BidPrice = q.bid[0];
    r.BidVolume = q.bidVol[0];
    r.AskPrice = q.ask[0];
    r.AskVolume = q.askVol[0];
    return r;
}

}  // namespace pravex::counter::wire
