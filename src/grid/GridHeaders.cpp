/*
 * Rewrites every non-empty column header of a layout into the current language, keyed by form,
 * grid and design index; nothing changes while no translator is active.
 */
#include "grid/GridHeaders.h"

#include "i18n/Translation.h"

namespace pravex::grid {

void TranslateHeaders(TGridLayout& layout, const QString& formName) {
    const i18n::Translator& t = i18n::Translator::current();
    if (!t.active()) return;
    for (int l = 0; l < layout.columnCount(); ++l) {
        TGridColumn& c = layout.column(l);
        if (c.Header.isEmpty()) continue;
        // For example, form "Main", grid "Orders" and design index 3 give
        // "Main.Orders.Columns[3].Header"; the message translation of the header is passed
        // alongside it.
        const QString key = QStringLiteral("%1.%2.Columns[%3].Header").arg(formName, layout.gridName()).arg(c.DesignIndex);
        c.Header = t.GetTransByKey(key, t.GetTransInfo(c.Header));
    }
}

}  // namespace pravex::grid
