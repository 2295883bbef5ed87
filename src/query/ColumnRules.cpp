/*
 * Each grid is chosen by its exact name, and at most one column per grid is hidden. Any other grid
 * gets an empty list.
 */
#include "query/ColumnRules.h"

namespace pravex::query {

QStringList HiddenQueryColumns(const QString& gridName, const QueryColumnSettings& settings) {
    if (gridName == u"AdvGridQueryHisBusin" && !settings.showFee) return {QStringLiteral("FareFee")};
    if (gridName == u"AdvGridQueryBail" && settings.hideBuyBailRatio) return {QStringLiteral("BuyRatio")};
    return {};
}

}  // namespace pravex::query
