/*
 * Turns the bIsShowBailAndFree value into fee-query and margin-information menu visibility for the
 * window to apply.
 */
#include "config/MainFormConfig.h"

namespace pravex {

BailAndFareMenus bailAndFareMenus(const QString& v) {
    using V = MenuVisibility;
    if (v == QLatin1String("1")) return {V::Shown, V::Shown};
    if (v == QLatin1String("2")) return {V::Hidden, V::Unchanged};
    if (v == QLatin1String("3")) return {V::Unchanged, V::Hidden};
    return {V::Hidden, V::Hidden};
}

}  // namespace pravex
