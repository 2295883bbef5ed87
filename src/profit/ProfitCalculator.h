#pragma once
// The real-time profit calculator behind the profit bar: a fund answer sets
// every figure; a quote push revalues the positions in its contract and moves
// the totals derived from them (floating profit, equity, market-value equity,
// the three risk ratios) without waiting for the next fund answer.
//
// The per-position rules are free functions (the price fallback, the cost of
// a position with TAS volume, its floating profit, option value and profit
// points). The calculator keeps its own small mirror of the positions, set
// whenever the position grid is refreshed, so that a quote push touches only
// the positions of its contract and allocates nothing.
//
// GUI thread (the refresh queue hands over fund answers, position answers and
// quote pushes in arrival order); not thread-safe.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/StoreRecords.h"
#include "data/toolkit/TextBuf.h"
#include "profit/ProfitFigures.h"

namespace pravex::profit {

// The price a quote push values positions at: last, else settlement (when at
// least 0.00001), else previous settlement; 0 when none of them is usable.
double QuotePrice(double last, double settlement, double preSettlement);

// The cost a position is valued against: the open average price, or, when
// part of the volume is TAS volume kept at `tasPrice`, the average of the
// other part; 0 when the whole volume is TAS.
double PositionCost(int volume, double avgPrice, int tasVolume, double tasPrice);

struct PositionInput {
    int volume = 0;
    double avgPrice = 0;
    int tasVolume = 0;
    double tasPrice = 0;
    int multiplier = 0;
    double tick = 0;
    bool isShort = false;  // direction other than "1"
    bool option = false;   // position kind "2"
};

struct PositionValue {
    double floating = 0;     // on the non-TAS volume, negative for short positions
    double optionValue = 0;  // options: volume × multiplier × price, negative when short
    double points = 0;
    bool hasPoints = false;  // only with a positive tick and multiplier
};

// `pointsByTick`: profit points in ticks (the "ProfitPointDivPriceStep" preference), else in price.
PositionValue ValuePosition(const PositionInput& p, double price, bool pointsByTick);

// The profit points of a floating profit over the whole volume: in ticks
// with `pointsByTick`, else in price; none without a positive tick and
// multiplier. The position grid shows the same points as the calculator keeps.
std::optional<double> ProfitPoints(double floating, int volume, int multiplier, double tick, bool pointsByTick);

// One position as the calculator keeps it.
struct PositionState {
    QByteArray code;  // as the position answer gives it
    // With the code, what tells the positions of a contract apart.
    char direction = 0;
    char hedge = 0;
    QByteArray tradingCode;
    PositionInput input;
    double floating = 0;
    double mtmDifference = 0;  // mark-to-market profit − floating profit, from the answer
    double optionValue = 0;
    double points = 0;
    bool quoted = false;  // valued at a quote push since the answer that gave this position

    // The mark-to-market profit that goes with the floating one (none for options).
    double MarkToMarket() const { return input.option ? 0 : floating + mtmDifference; }
};

class ProfitCalculator {
public:
    // Multiplier and tick of a contract, for positions whose answer had none;
    // false when the contract is not known.
    using ContractLookup = std::function<bool(const QByteArray& code, int& multiplier, double& tick)>;

    void SetRiskMode(bool mode) { riskMode_ = mode; }
    void SetPointsByTick(bool on) { pointsByTick_ = on; }
    void SetContractLookup(ContractLookup lookup) { lookup_ = std::move(lookup); }

    // A fund answer: false (nothing changes) unless its currency code is "0".
    bool ShowFundRecord(const data::TFundRecord& fund);
    // The positions of the store, after every position answer. True when the
    // last open position has just gone (the funds are then asked for again).
    bool SetPositions(const std::vector<data::THoldRecord>& holds);
    // A quote push of `code`: true when a position's floating profit moved
    // and the totals were recomputed.
    bool RecalcForQuote(QByteArrayView code, double last, double settlement, double preSettlement);

    double Value(int tag) const { return values_[std::size_t(tag)]; }
    // The shown text: money with "," grouping, risk figures as ratio texts.
    const TextBuf& Text(int tag) const { return texts_[std::size_t(tag)]; }
    // Sum of the futures' floating profit and mark-to-market differences at the last recalculation.
    double MarkToMarketProfit() const { return s2_; }
    // A fund answer with its position profits and equity as of the latest
    // quotes: once every open position has been valued at a quote push, the
    // floating and mark-to-market profits are the positions' sums and the
    // equity follows the mark-to-market profit, as a quote push would set
    // them; otherwise (or with no open position) the answer as it is. An
    // answer the counter computed before the last quote push thus says what
    // the push says, not what the price before it said.
    data::TFundRecord AtLatestQuotes(data::TFundRecord fund) const;
    // The fund summary text for the plug-ins, the fund grid and the alarms:
    // eleven fields, each followed by "|" (reuses the capacity of `out`).
    void SummaryTextTo(std::string& out) const;
    QString SummaryText() const;
    const std::vector<PositionState>& Positions() const { return positions_; }
    // The position of `code` with this direction, hedge and
    // trading code as the last position refresh gave it; null when unknown.
    const PositionState* Find(QByteArrayView code, char direction, char hedge, QByteArrayView tradingCode) const;
    // Calls `fn` with every position of `code`.
    template <class Fn>
    void ForEachPositionOf(QByteArrayView code, Fn&& fn) const {
        const auto it = byCode_.constFind(QByteArray::fromRawData(code.data(), code.size()));
        if (it == byCode_.cend()) return;
        for (int index : *it) fn(positions_[std::size_t(index)]);
    }
    int OpenPositions() const { return openPositions_; }

private:
    void set(int tag, double value);
    void setRisk(int tag, double a, double b);
    void recomputeTotals();
    static void keepRevaluation(PositionState& p, const std::vector<PositionState>& previous,
                                const std::vector<int>& sameCode);

    bool riskMode_ = false;
    bool pointsByTick_ = true;
    ContractLookup lookup_;
    std::array<double, kFigureCount> values_{};
    std::array<TextBuf, kFigureCount> texts_{};
    double closedMtm_ = 0, base_ = 0, correction_ = 0, exchMargin_ = 0, s2_ = 0;
    std::vector<PositionState> positions_;
    QHash<QByteArray, std::vector<int>> byCode_;
    int openPositions_ = 0;
};

}  // namespace pravex::profit
