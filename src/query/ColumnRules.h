#pragma once
// Which columns of the query windows' grids the main window's settings hide:
// the commission of the history trades grid unless the fee display is on
// (the first flag the site sends), and the buy margin ratio of the margin
// window when "bHideBuyBailRatio" is set. The live trades grid follows the
// same fee flag through its style (grid/GridStyleFile). Pure.
#include <QString>
#include <QStringList>

namespace pravex::query {

struct QueryColumnSettings {
    bool showFee = false;           // the fee display of the main window
    bool hideBuyBailRatio = false;  // "Param"/"bHideBuyBailRatio" of Client.ini
};

// Names of the columns of `gridName` that the settings hide (none for other grids).
QStringList HiddenQueryColumns(const QString& gridName, const QueryColumnSettings& settings);

}  // namespace pravex::query
