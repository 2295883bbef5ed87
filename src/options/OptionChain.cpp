/*
 * Builds a series' T in passes. Calls of the kind (and the product) become rows sorted by strike,
 * and puts are paired to rows by their strike text. A code-to-spot map is then filled for both
 * sides, and MarkBand marks the rows nearest the underlying's previous settlement.
 * ChainSubscriptionText lists the codes of a range of rows.
 */
#include "options/OptionChain.h"

#include <algorithm>
#include <cmath>

#include "quotes/QuoteText.h"

namespace pravex::options {

namespace {
// Distances come from one previous settlement, so a tie is exact up to rounding.
constexpr double kTie = 1e-9;
}  // namespace

Chain BuildChain(const OptionIndex& index, const QString& series, const QString& product, OptionKind kind,
                 std::optional<double> underlyingPreSettle) {
    Chain chain;
    chain.series = series;
    const std::vector<const OptionContract*> options = index.OptionsOf(series);
    for (const OptionContract* o : options) {
        // Only calls (type '1') make rows; puts are handled in the second pass.
        if (o->type != '1' || !FitsKind(o->code, kind)) continue;
        // The product filter is applied to calls only. A put appears only beside a call's row, so
        // it cannot bring in another product's strike.
        if (!product.isEmpty() && o->product != product) continue;
        // strikeText, produced by GeneralNumber, is the key puts are matched on. A put pairs with
        // a row whose strike renders to the same text.
        chain.rows.push_back({o->strike, quotes::GeneralNumber(o->strike), o->code, QString()});
    }
    // The stable sort keeps table order among equal strikes, so the k-th call of a strike stays
    // the k-th row of that strike.
    std::stable_sort(chain.rows.begin(), chain.rows.end(),
                     [](const ChainRow& a, const ChainRow& b) { return a.strike < b.strike; });

    // Rows of each strike text, top down, and how many of them have their put.
    QHash<QString, std::vector<int>> rowsOfStrike;
    for (int r = 0; r < int(chain.rows.size()); ++r) rowsOfStrike[chain.rows[std::size_t(r)].strikeText].push_back(r);
    QHash<QString, int> putsTaken;
    for (const OptionContract* o : options) {
        if (o->type != '2' || !FitsKind(o->code, kind)) continue;
        const QString strike = quotes::GeneralNumber(o->strike);
        const auto it = rowsOfStrike.constFind(strike);
        if (it == rowsOfStrike.cend()) continue;
        int& taken = putsTaken[strike];
        // Extra puts are dropped. For example, with calls of 3000 in rows 4 and 5, the first put
        // of 3000 goes to row 4, the second to row 5 and a third is ignored.
        if (taken >= int(it->size())) continue;
        chain.rows[std::size_t((*it)[std::size_t(taken++)])].putCode = o->code;
    }

    for (int r = 0; r < int(chain.rows.size()); ++r) {
        const ChainRow& row = chain.rows[std::size_t(r)];
        chain.spots.insert(row.callCode, {r, false});
        if (!row.putCode.isEmpty()) chain.spots.insert(row.putCode, {r, true});
    }

    MarkBand(chain, underlyingPreSettle);
    return chain;
}

void MarkBand(Chain& chain, std::optional<double> underlyingPreSettle) {
    chain.atmFirst = chain.atmLast = -1;
    // A previous settlement within 0.00001 of zero leaves no band. Without a quote, every distance
    // below is 0, so every row is at the money.
    if (chain.rows.empty() || (underlyingPreSettle && std::fabs(*underlyingPreSettle) < 0.00001)) return;
    const double pre = underlyingPreSettle.value_or(0);
    double best = 99999999;
    for (const ChainRow& row : chain.rows)
        best = std::min(best, underlyingPreSettle ? std::fabs(pre - row.strike) : 0.0);
    for (int r = 0; r < int(chain.rows.size()); ++r) {
        const double d = underlyingPreSettle ? std::fabs(pre - chain.rows[std::size_t(r)].strike) : 0.0;
        // Every row within kTie of the smallest distance is in the band. For example, a previous
        // settlement of 3050 with strikes 3000 and 3100 gives both rows distance 50, so atmFirst
        // and atmLast span both.
        if (d - best > kTie) continue;
        if (chain.atmFirst < 0) chain.atmFirst = r;
        chain.atmLast = r;
    }
}

QString ChainSubscriptionText(const Chain& chain, int top, int count) {
    QString text;
    // The range is inclusive, rows top through top + count, clamped to the last row. An empty
    // chain gives last = -1, so the text is empty.
    const int last = std::min(top + count, int(chain.rows.size()) - 1);
    // A negative top starts at row 0.
    for (int r = std::max(0, top); r <= last; ++r) {
        const ChainRow& row = chain.rows[std::size_t(r)];
        if (!row.callCode.isEmpty()) text += row.callCode + QLatin1Char(',');
        if (!row.putCode.isEmpty()) text += row.putCode + QLatin1Char(',');
    }
    return text;
}

}  // namespace pravex::options
