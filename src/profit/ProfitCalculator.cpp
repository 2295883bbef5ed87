/*
 * Keeps the fund bar's figures: each has a numeric value and formatted text, stored by tag in
 * values_ and texts_. ShowFundRecord takes the counter's fund answer and keeps the parts that
 * quotes do not move. SetPositions rebuilds the position list and the byCode_ index while keeping
 * earlier revaluations of positions that have not changed. RecalcForQuote revalues the positions
 * of one code and recomputes equity and risk from the stored parts. AtLatestQuotes rewrites a fund
 * record with the revalued profits once every open position has been quoted.
 */
#include "profit/ProfitCalculator.h"

#include <algorithm>
#include <cstdlib>

#include "base/Gbk.h"
#include "data/toolkit/BusinessToolKit.h"
#include "data/toolkit/ToolKit.h"

namespace pravex::profit {

// Example: last 0, settlement 0, pre-settlement 3500 gives 3500. When no price is positive the
// result is 0, which callers treat as no price.
double QuotePrice(double last, double settlement, double preSettlement) {
    if (last > 0.0001) return last;
    const double price = settlement >= 0.00001 ? settlement : preSettlement;
    return price > 0.0001 ? price : 0;
}

// The TAS volume at the TAS price is taken out of the cost. Example: 10 at 100 with 4 TAS at 95
// gives (1000 - 380) / 6 = 103.33. TAS covering the whole volume gives 0.
double PositionCost(int volume, double avgPrice, int tasVolume, double tasPrice) {
    if (tasVolume < 1) return avgPrice;
    if (tasVolume >= volume) return 0;
    return (volume * avgPrice - tasVolume * tasPrice) / (volume - tasVolume);
}

// Example: long 10, average 100, no TAS, multiplier 10, price 102 gives floating (102 - 100) * 10
// * 10 = 200; short gives -200. The option value uses the full volume, TAS included.
PositionValue ValuePosition(const PositionInput& p, double price, bool pointsByTick) {
    PositionValue v;
    const double sign = p.isShort ? -1.0 : 1.0;
    const double cost = PositionCost(p.volume, p.avgPrice, p.tasVolume, p.tasPrice);
    // More TAS volume than volume leaves nothing to value, not a negative volume.
    const int valued = std::max(0, p.volume - std::max(0, p.tasVolume));
    v.floating = (price - cost) * valued * p.multiplier * sign;
    if (p.option) v.optionValue = double(p.volume) * p.multiplier * price * sign;
    if (const std::optional<double> points = ProfitPoints(v.floating, p.volume, p.multiplier, p.tick, pointsByTick)) {
        v.points = *points;
        v.hasPoints = true;
    }
    return v;
}

// Example: floating 200, volume 10, multiplier 10 gives 2 points per unit; by tick 0.2 it gives
// 200 / (10 * 0.2 * 10) = 10. A zero or negative tick, multiplier or volume gives no points.
std::optional<double> ProfitPoints(double floating, int volume, int multiplier, double tick, bool pointsByTick) {
    if (tick <= 0 || multiplier <= 0 || volume <= 0) return std::nullopt;
    return pointsByTick ? floating / (volume * tick * multiplier) : floating / (double(volume) * multiplier);
}

// The tag indexes values_ and texts_ directly, so it must be one of the known tags.
void ProfitCalculator::set(int tag, double value) {
    values_[std::size_t(tag)] = value;
    TToolKit::FormatMoneyTo(texts_[std::size_t(tag)], value);
}

void ProfitCalculator::setRisk(int tag, double a, double b) {
    TextBuf& text = texts_[std::size_t(tag)];
    TBusinessToolKit::RiskRatioTextTo(text, riskMode_, a, b);
    // The value is read back from the text, so it equals the displayed ratio. Text with no leading
    // number gives 0.
    values_[std::size_t(tag)] = std::strtod(text.c_str(), nullptr);
}

// Only money type "0" is taken; any other returns false and changes nothing. Example correction:
// balance 1000, pre-balance 900, closed 30, hold 50 gives 20, and recomputeTotals with s2 = 50
// gives 900 + 20 + 50 + 30 = 1000 again.
bool ProfitCalculator::ShowFundRecord(const data::TFundRecord& f) {
    if (f.MoneyType[0] != '0' || f.MoneyType[1] != '\0') return false;
    closedMtm_ = f.DropProfit;
    base_ = f.PreBalance;
    exchMargin_ = f.ExchBail;
    // The pledge is taken from this answer before the own funds are derived from it.
    set(PledgeMoney, f.ReceiptPledge);
    set(IniRight, f.BeginBalance);
    set(CurRight, f.CurrentBalance);
    set(EnableMoney, f.EnableBalance);
    set(FetchMoney, f.FetchBalance);
    set(CloseFloatPL, f.DropProfit_F);
    set(HoldFloatPL, f.HoldProfit_F);
    set(TotalFloatPL, f.DropProfit_F + f.HoldProfit_F);
    set(FreezeMoney, f.EntrustFrozen);
    set(Fee, f.Fare);
    set(HoldMargin, f.HoldBail);
    set(TotalPLDecFee, Value(TotalFloatPL) - f.Fare);
    set(OptionPL, f.PremiumIncome - f.PremiumPay);
    set(MarketRight, f.MarketEquity);
    set(DynaMarketValue, f.OptionMarketValue);
    set(FrozenBalance, f.FrozenBalance);
    set(UnfrozenBalance, f.UnfrozenBalance);
    set(SelfBalance, f.CurrentBalance - Value(PledgeMoney));
    // What equity holds besides the profits the quotes move: the next push
    // replaces the answer's mark-to-market profit by the revalued one.
    correction_ = f.CurrentBalance - base_ - (f.DropProfit + f.HoldProfit);
    // The answer's hold profit stands in for the summary until the first recompute replaces it.
    s2_ = f.HoldProfit;
    setRisk(ClientRisk, f.CurrentBalance, f.HoldBail);
    setRisk(ExchRisk, f.CurrentBalance, exchMargin_);
    setRisk(MarketRisk, f.MarketEquity, f.HoldBail);
    return true;
}

// The old list and index are moved out so keepRevaluation can look up the previous state. The
// result is true only when open positions went from some to none. Example: 2 before and 0 now
// gives true; 0 and 0 gives false.
bool ProfitCalculator::SetPositions(const std::vector<data::THoldRecord>& holds) {
    const int before = openPositions_;
    const std::vector<PositionState> previous = std::move(positions_);
    const QHash<QByteArray, std::vector<int>> previousByCode = std::move(byCode_);
    positions_.clear();
    byCode_.clear();
    openPositions_ = 0;
    positions_.reserve(holds.size());
    for (const data::THoldRecord& h : holds) {
        PositionState p;
        p.code = getFieldBytes(h.ContractCode).trimmed();
        p.direction = h.EntrustBS;
        p.hedge = h.HedgeType;
        p.tradingCode = getFieldBytes(h.FutuAccount).trimmed();
        p.input.volume = h.TotalHold;
        p.input.avgPrice = h.AvgPrice;
        p.input.tasVolume = h.tasAmount;
        p.input.tasPrice = h.TasPrice;
        p.input.multiplier = h.Multiplier;
        p.input.tick = h.PriceTick;
        p.input.isShort = h.EntrustBS != '1';
        p.input.option = h.ProductKind == '2';
        p.floating = h.HoldProfit_F;
        p.mtmDifference = h.ProfitDifference;
        p.optionValue = h.OptionValue;
        p.points = h.ProfitPoints;
        // This runs before p is appended, and the indexes it gets refer to the previous list.
        keepRevaluation(p, previous, previousByCode.value(p.code));
        if (p.input.volume > 0) ++openPositions_;
        byCode_[p.code].push_back(int(positions_.size()));
        positions_.push_back(std::move(p));
    }
    return before > 0 && openPositions_ == 0;
}

// A position the answer repeats unchanged keeps what the quotes made of it:
// the answer's profit is as old as the counter's price of that moment, the
// revalued one as new as the last quote, and the bar's totals are built on it.
void ProfitCalculator::keepRevaluation(PositionState& p, const std::vector<PositionState>& previous,
                                       const std::vector<int>& sameCode) {
    // The first earlier entry with the same direction, hedge and trading code decides. If its
    // inputs differ, nothing is carried over; otherwise the revaluation is kept. The old
    // multiplier and tick fill in when the new answer has multiplier 0.
    for (int index : sameCode) {
        const PositionState& old = previous[std::size_t(index)];
        if (old.direction != p.direction || old.hedge != p.hedge || old.tradingCode != p.tradingCode) continue;
        const PositionInput& a = old.input;
        const PositionInput& b = p.input;
        if (a.volume != b.volume || a.avgPrice != b.avgPrice || a.tasVolume != b.tasVolume || a.tasPrice != b.tasPrice ||
            a.option != b.option)
            return;
        if (b.multiplier == 0) {
            p.input.multiplier = a.multiplier;
            p.input.tick = a.tick;
        }
        p.floating = old.floating;
        p.optionValue = old.optionValue;
        p.points = old.points;
        p.quoted = old.quoted;
        if (b.option) p.mtmDifference = -p.floating;
        return;
    }
}

const PositionState* ProfitCalculator::Find(QByteArrayView code, char direction, char hedge,
                                           QByteArrayView tradingCode) const {
    // Both the code and the trading code are trimmed before matching.
    const auto it = byCode_.constFind(QByteArray(code.data(), code.size()).trimmed());
    if (it == byCode_.cend()) return nullptr;
    const QByteArrayView trading = QByteArrayView(tradingCode).trimmed();
    for (int index : *it) {
        const PositionState& p = positions_[std::size_t(index)];
        if (p.direction == direction && p.hedge == hedge && p.tradingCode == trading) return &p;
    }
    return nullptr;
}

bool ProfitCalculator::RecalcForQuote(QByteArrayView code, double last, double settlement, double preSettlement) {
    const double price = QuotePrice(last, settlement, preSettlement);
    if (price <= 0.0001) return false;
    // The quote's code is used untrimmed, so it must match the stored trimmed code exactly.
    const auto it = byCode_.constFind(QByteArray::fromRawData(code.data(), code.size()));
    if (it == byCode_.cend()) return false;
    bool changed = false;
    for (int index : *it) {
        PositionState& p = positions_[std::size_t(index)];
        if (p.input.volume < 1) continue;
        // lookup_ fills the multiplier and tick. One that stays 0 ends the pass with false, and
        // the totals are not recomputed.
        if (p.input.multiplier == 0) {
            if (lookup_) lookup_(p.code, p.input.multiplier, p.input.tick);
            if (p.input.multiplier == 0) return false;  // unknown contract: nothing can be valued
        }
        const PositionValue v = ValuePosition(p.input, price, pointsByTick_);
        p.optionValue = v.optionValue;
        // quoted is set even when the value is unchanged, so AtLatestQuotes can count the position
        // as revalued.
        p.quoted = true;
        if (v.floating != p.floating) {
            p.floating = v.floating;
            changed = true;
            if (v.hasPoints) p.points = v.points;
        }
    }
    // Totals and risk texts are rebuilt only when some floating profit actually changed.
    if (!changed) return false;
    recomputeTotals();
    return true;
}

// s1 sums futures floating profit, s2 sums futures mark-to-market (floating plus difference), and
// s3 sums options floating profit. Equity uses s2 and the answer's stored parts, and option values
// add to market equity.
void ProfitCalculator::recomputeTotals() {
    double s1 = 0, s2 = 0, s3 = 0, options = 0;
    for (PositionState& p : positions_) {
        if (p.input.volume < 1) continue;
        if (p.input.option) {
            // An option's profit is all floating: no mark-to-market difference.
            p.mtmDifference = -p.floating;
            s3 += p.floating;
            options += p.optionValue;
        } else {
            s1 += p.floating;
            s2 += p.floating + p.mtmDifference;
        }
    }
    s2_ = s2;
    set(HoldFloatPL, s1 + s3);
    set(TotalFloatPL, Value(HoldFloatPL) + Value(CloseFloatPL));
    set(CurRight, base_ + correction_ + s2 + closedMtm_);
    set(MarketRight, Value(CurRight) + options);
    set(DynaMarketValue, options);
    set(TotalPLDecFee, Value(TotalFloatPL) - Value(Fee));
    setRisk(ClientRisk, Value(CurRight), Value(HoldMargin));
    setRisk(ExchRisk, Value(CurRight), exchMargin_);
    setRisk(MarketRisk, Value(MarketRight), Value(HoldMargin));
}

// The record comes back unchanged when no position is open or any open one is not yet quoted.
// Example: balance 1000 with answered hold profit 50 and revalued 70 gives 1020.
data::TFundRecord ProfitCalculator::AtLatestQuotes(data::TFundRecord fund) const {
    if (openPositions_ == 0) return fund;
    double floating = 0, markToMarket = 0;
    for (const PositionState& p : positions_) {
        if (p.input.volume < 1) continue;
        if (!p.quoted) return fund;
        floating += p.floating;
        markToMarket += p.MarkToMarket();
    }
    const double answeredMtm = fund.HoldProfit;
    fund.CurrentBalance = fund.CurrentBalance - answeredMtm + markToMarket;
    fund.HoldProfit_F = floating;
    fund.HoldProfit = markToMarket;
    return fund;
}

// Eleven fields, each followed by '|'. Risk fields use their stored text; the others are formatted
// from values through one reused buffer.
void ProfitCalculator::SummaryTextTo(std::string& out) const {
    out.clear();
    TextBuf money;
    auto field = [&](std::string_view text) {
        out.append(text);
        out.push_back('|');
    };
    auto moneyField = [&](double v) {
        TToolKit::FormatMoneyTo(money, v);
        field(money.view());
    };
    moneyField(Value(HoldFloatPL));
    moneyField(s2_);
    moneyField(Value(TotalFloatPL));
    moneyField(s2_ + closedMtm_);
    moneyField(Value(CurRight));
    field(Text(ClientRisk).view());
    field(Text(ExchRisk).view());
    moneyField(Value(MarketRight));
    moneyField(Value(EnableMoney));
    field(Text(MarketRisk).view());
    moneyField(Value(DynaMarketValue));
}

QString ProfitCalculator::SummaryText() const {
    std::string out;
    SummaryTextTo(out);
    // The bytes are read as Latin-1.
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

}  // namespace pravex::profit
