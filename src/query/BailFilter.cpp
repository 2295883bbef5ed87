/*
 * Turns the store's contracts into the margin window's rows. BailRows normalises the typed value
 * once. It then keeps the contracts of the selected exchange when the value is empty, keeps every
 * contract for "*", and otherwise asks matches, which tests one field picked by the criterion
 * across all exchanges.
 */
#include "query/BailFilter.h"

#include <cmath>

#include "base/Gbk.h"
#include "data/toolkit/BusinessToolKit.h"
#include "query/RateText.h"

namespace pravex::query {

namespace {

// The value as a ratio: "12%" → 0.12, "0.12" → 0.12; nothing when it is no number.
bool ratioOf(const QString& value, double* out) {
    QString v = value;
    // The "%" is stripped before trimming, so "12 %" still reads as 12 and then becomes 0.12.
    const bool percent = v.endsWith(QLatin1Char('%'));
    if (percent) v.chop(1);
    bool ok = false;
    double d = v.trimmed().toDouble(&ok);
    if (!ok) return false;
    *out = percent ? d / 100 : d;
    return true;
}

// The tolerance is relative to b once |b| exceeds 1. For example, 0.12 and 0.12000000001 differ by
// 1e-11, which is within 1e-9, so they match.
bool sameRatio(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b)); }

bool matches(const data::TContractRecord& c, const QString& value, BailCriterion criterion) {
    switch (criterion) {
    // The value reaching here is already upper-cased, so upper-casing the field makes this
    // substring test case-blind.
    case BailCriterion::Code: return getField(c.ContractCode).toUpper().contains(value);
    case BailCriterion::Name: return fromGbk(c.ContractName, fieldLength(c.ContractName, sizeof c.ContractName)).toUpper().contains(value);
    // Numeric criteria compare texts exactly, so "10.0" does not match a multiplier shown as "10".
    case BailCriterion::Multiplier: return QString::number(c.Multiplier) == value;
    case BailCriterion::Tick: return ShortestText(c.PriceTick) == value;
    case BailCriterion::MinVolume: return QString::number(c.MinVolume) == value;
    case BailCriterion::MaxVolume: return QString::number(c.MaxVolume) == value;
    case BailCriterion::MarginRatio: {
        double r = 0;
        // Text that does not parse as a number matches nothing. Otherwise the contract is kept if
        // either its buy or its sell ratio matches.
        return ratioOf(value, &r) && (sameRatio(c.BuyMarginRatio, r) || sameRatio(c.SellMarginRatio, r));
    }
    }
    // This is reached only for a value outside the enum, and then the contract is not kept.
    return false;
}

}  // namespace

std::vector<QStringList> BailRows(const std::vector<data::TContractRecord>& contracts, const BailFilter& filter) {
    const QString value = filter.value.trimmed().toUpper();
    const bool all = value == QLatin1String("*");
    std::vector<QStringList> rows;
    for (const data::TContractRecord& c : contracts) {
        const QString exchange = getField(c.ExchType);
        // The exchange box applies only to an empty value. Any typed value searches every
        // exchange.
        if (value.isEmpty() && exchange != filter.exchange) continue;
        if (!value.isEmpty() && !all && !matches(c, value, filter.criterion)) continue;
        const QString code = getField(c.ContractCode);
        const QString name = filter.english ? code : fromGbk(c.ContractName, fieldLength(c.ContractName, sizeof c.ContractName));
        // The margin ratios are shown as plain fractions through ShortestText, while the fee
        // window shows its ratios as percentages.
        rows.push_back({TBusinessToolKit::ExchangeText(exchange, true), code, name, QString::number(c.Multiplier), ShortestText(c.PriceTick),
                        QString::number(c.MinVolume), QString::number(c.MaxVolume), ShortestText(c.BuyMarginRatio),
                        ShortestText(c.BuyMarginPerLot), ShortestText(c.SellMarginRatio), ShortestText(c.SellMarginPerLot)});
    }
    return rows;
}

}  // namespace pravex::query
