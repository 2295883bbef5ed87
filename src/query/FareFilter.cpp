/*
 * Builds the fee window's rows. It filters by exchange or by code, then by product kind, and
 * formats each ratio as a percentage and each per-lot amount as its shortest text.
 */
#include "query/FareFilter.h"

#include "base/Gbk.h"
#include "data/toolkit/BusinessToolKit.h"
#include "data/toolkit/DictText.h"
#include "query/RateText.h"

namespace pravex::query {

std::vector<QStringList> FareRows(const std::vector<data::TContractRecord>& contracts, const FareFilter& filter) {
    const QString wanted = filter.code.trimmed().toUpper();
    std::vector<QStringList> rows;
    for (const data::TContractRecord& c : contracts) {
        const QString exchange = getField(c.ExchType);
        const QString code = getField(c.ContractCode);
        if (wanted.isEmpty() && exchange != filter.exchange) continue;
        // A productKind of 0 disables this test.
        if (filter.productKind && c.ProductKind != filter.productKind) continue;
        // Containment is tested both ways. Typing "CU" keeps a code "CU2501", and typing "CU2501"
        // also keeps a code "CU".
        if (!wanted.isEmpty() && !code.toUpper().contains(wanted) && !wanted.contains(code.toUpper())) continue;
        const data::TCommissionRates& f = c.Commission;
        // Any kind other than '2' is shown as futures.
        const QString kind = c.ProductKind == '2' ? QStringLiteral("期权") : QStringLiteral("期货");
        rows.push_back({TBusinessToolKit::ExchangeText(exchange, true), dict::translated(kind), getField(c.ProductCode), code,
                        PercentText(f.OpenRatio), ShortestText(f.OpenPerLot), PercentText(f.CloseRatio),
                        ShortestText(f.ClosePerLot), PercentText(f.CloseTodayRatio), ShortestText(f.CloseTodayPerLot),
                        PercentText(f.ExerciseRatio), ShortestText(f.ExercisePerLot)});
    }
    return rows;
}

}  // namespace pravex::query
