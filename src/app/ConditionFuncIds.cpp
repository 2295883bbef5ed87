/*
 * Decides whether a function id is routed to the condition-order server.
 */
#include "app/ConditionFuncIds.h"

#include <algorithm>

namespace pravex::app {

bool IsConditionFuncId(const QString& conditionAddress, int funcId) {
    // A blank or whitespace-only address sends every id to the counter.
    if (conditionAddress.trimmed().isEmpty()) return false;
    return std::find(kConditionFuncIds.begin(), kConditionFuncIds.end(), funcId) != kConditionFuncIds.end();
}

}  // namespace pravex::app
