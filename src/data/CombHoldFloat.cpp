/*
 * Turns position details into combination position rows with a floating profit. DealHoldFloat
 * groups details by combination code into a long and a short Leg and pairs them with a combination
 * contract. It then sums matching pairs into rows. Only after that does computeFloat price each
 * row, through the caller's lastPrice and multiplier callbacks.
 */
#include "data/CombHoldFloat.h"

#include <algorithm>
#include <map>

#include "data/StoreText.h"
#include "data/TradeFiling.h"

namespace pravex::data {

namespace {

// Running sums of one side of one combination; exchange, contract, direction and hedge come from
// the last detail added.
struct Leg {
    QByteArray exchange;
    QByteArray contract;
    char direction = 0;
    char hedge = 0;
    long long volume = 0;
    double amount = 0;
    double floatProfit = 0, holdProfit = 0, bail = 0;
};

struct Working {
    Leg longLeg;
    Leg shortLeg;
};

void addDetail(Leg& leg, const THoldDetailRecord& d) {
    // Negative holds count as nothing.
    const long long remaining = std::max<std::int32_t>(0, d.HoldAmount);  // volume still held
    leg.exchange = fieldCode(d.ExchType).left(3);
    leg.contract = fieldCode(d.ContractCode);
    leg.direction = d.EntrustBS;
    leg.hedge = d.HedgeType;
    leg.volume += remaining;
    // Amount is volume times open price, so amount over volume is the weighted average: 2 lots at
    // 100 and 3 at 105 give 515 over 5, average 103.
    leg.amount += double(remaining) * d.OpenPrice;
    leg.floatProfit += d.HoldProfit_F;
    leg.holdProfit += d.HoldProfit;
    leg.bail += d.BailFee;
}

bool sameCode(const QByteArray& a, const QByteArray& b) { return upperKey(a) == upperKey(b); }

void computeFloat(TCombHoldRecord& row, const CombHoldInputs& in) {
    if (row.Volume == 0) return;  // nothing held: no profit, and later rows still count
    const QByteArray c1 = fieldCode(row.Leg1Code);
    const QByteArray c2 = fieldCode(row.Leg2Code);
    const std::optional<double> l1 = in.lastPrice ? in.lastPrice(c1) : std::nullopt;
    const std::optional<double> l2 = in.lastPrice ? in.lastPrice(c2) : std::nullopt;
    // Without both last prices the row keeps no computed profit.
    if (!l1 || !l2) return;
    const double v = row.Volume;
    const double sign = row.EntrustBS == '2' ? -1.0 : 1.0;
    double profit = 0;
    const std::optional<int> m1 = in.multiplier ? in.multiplier(c1) : std::nullopt;
    if (m1 && row.Leg1Volume > 0) {
        const double avg1 = row.Leg1Amount / row.Leg1Volume;
        // Leg 1 gains as its price rises and leg 2 as its price falls, each over the row's paired
        // volume. For example, volume 2 with multiples of 10, leg 1 moving from 100 to 110 and leg
        // 2 from 95 to 97, gives 200 - 40 = 160. A leg with no multiple or no volume adds nothing,
        // but the profit is still marked computed.
        profit += sign * (*l1 - avg1) * v * *m1;
    }
    const std::optional<int> m2 = in.multiplier ? in.multiplier(c2) : std::nullopt;
    if (m2 && row.Leg2Volume > 0) {
        const double avg2 = row.Leg2Amount / row.Leg2Volume;
        profit += sign * (avg2 - *l2) * v * *m2;
    }
    row.CalcFloatProfit = profit;
    row.HasCalcFloatProfit = true;
}

}  // namespace

std::vector<TCombHoldRecord> DealHoldFloat(const CombHoldInputs& in) {
    // 1. One working record per combination key, long and short leg apart.
    std::map<QByteArray, Working> working;
    // std::map sorts its keys, so this keeps the order in which combinations first appear.
    std::vector<QByteArray> keyOrder;
    for (const THoldDetailRecord& d : in.details) {
        const QByteArray exchange = fieldCode(d.ExchType);
        if (exchange != "F1" && exchange != "F2" && exchange != "F6") continue;
        // The combination the lots are bound in; its first 20 characters group them.
        const QByteArray key = fieldCode(d.ArbitCode).left(20);
        if (key.isEmpty()) continue;  // lots outside any combination
        auto [it, inserted] = working.try_emplace(key);
        if (inserted) keyOrder.push_back(key);
        // Direction '1' makes the long leg; any other value goes to the short side.
        addDetail(d.EntrustBS == '1' ? it->second.longLeg : it->second.shortLeg, d);
    }

    std::vector<TCombHoldRecord> rows;
    for (const QByteArray& key : keyOrder) {
        const Working& w = working[key];
        // A combination needs lots on both sides.
        if (w.longLeg.contract.isEmpty() || w.shortLeg.contract.isEmpty()) continue;

        // 2. The combination contract of the same exchange naming both legs.
        const TCombContractRecord* match = nullptr;
        bool reversed = false;
        for (const TCombContractRecord& c : in.combContracts) {
            // Compared with the long leg's exchange, first three characters only. The first
            // contract naming both legs in either order wins, and reversed marks that its first
            // leg is the short one.
            if (fieldCode(c.ExchType).left(3) != w.longLeg.exchange) continue;
            const CombLegs legs = splitCombCode(fieldBytes(c.ArbitCode));
            if (!legs.valid()) continue;
            if (sameCode(legs.leg1, w.longLeg.contract) && sameCode(legs.leg2, w.shortLeg.contract)) {
                match = &c;
                reversed = false;
                break;
            }
            if (sameCode(legs.leg1, w.shortLeg.contract) && sameCode(legs.leg2, w.longLeg.contract)) {
                match = &c;
                reversed = true;
                break;
            }
        }
        if (!match) continue;

        // 3. Sum into the row of the same exchange, code, direction and hedge.
        const Leg& first = reversed ? w.shortLeg : w.longLeg;
        const Leg& second = reversed ? w.longLeg : w.shortLeg;
        const QByteArray code = fieldCode(match->ArbitCode);
        auto row = std::find_if(rows.begin(), rows.end(), [&](const TCombHoldRecord& r) {
            return fieldBytes(r.ExchType) == first.exchange && fieldBytes(r.CombCode) == code &&
                   r.EntrustBS == first.direction && r.Hedge == first.hedge;
        });
        if (row == rows.end()) {
            TCombHoldRecord r;
            zeroFill(r);
            putField(r.ExchType, first.exchange);
            putField(r.CombCode, code);
            putField(r.Leg1Code, first.contract);
            putField(r.Leg2Code, second.contract);
            r.EntrustBS = first.direction;
            r.Hedge = first.hedge;
            rows.push_back(r);
            row = rows.end() - 1;
        }
        // Only paired lots count: 5 long and 3 short add 3.
        row->Volume += std::int32_t(std::min(first.volume, second.volume));
        row->Leg1Volume += std::int32_t(first.volume);
        row->Leg2Volume += std::int32_t(second.volume);
        row->Leg1Amount += first.amount;
        row->Leg2Amount += second.amount;
        row->FloatProfit += first.floatProfit + second.floatProfit;
        row->HoldProfit += first.holdProfit + second.holdProfit;
        row->BailFee += first.bail + second.bail;
    }

    // 4. Floating profit from the legs' last prices.
    for (TCombHoldRecord& row : rows) computeFloat(row, in);
    return rows;
}

}  // namespace pravex::data
