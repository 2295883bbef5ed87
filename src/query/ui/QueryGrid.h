#pragma once
// The grids of the query windows: a grid model of declared columns whose
// every even data row is light grey, and its view with the "数据导出" popup.
// GUI thread.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "grid/GridModel.h"
#include "grid/ui/GridExport.h"
#include "grid/ui/GridView.h"

class QComboBox;
class QPushButton;
class QWidget;

namespace pravex::query::ui {

struct ColumnSpec {
    const char* name;
    const char* header;  // Chinese; translated when shown
    int width;
    grid::Align align = grid::Align::Left;
};

std::unique_ptr<grid::TGridModel> MakeQueryModel(const QString& gridName, const std::vector<ColumnSpec>& columns);

// How a window exports its grid (a save dialog and a message box unless
// replaced, e.g. by tests).
struct ExportSettings {
    grid::AskSavePath ask;
    bool report = true;
};

// A view of the model whose popup exports it; `owner` names the window in the log.
grid::TGridView* MakeQueryView(grid::TGridModel& model, QWidget* parent, const char* owner, ExportSettings& settings);

// Gives the columns of the model their designed widths, except those of
// `hidden`, which get width 0.
void ApplyHiddenColumns(grid::TGridModel& model, const QStringList& hidden);

// The rows (text cells) as the model's data rows.
void SetQueryRows(grid::TGridModel& model, const std::vector<QStringList>& rows);

// The exchange box: the six exchanges by translated name, their codes as item data.
QComboBox* MakeExchangeBox(QWidget* parent);
QPushButton* MakeButton(const char* objectName, const char* text, QWidget* parent);
// The rate windows' face: a bar of labelled boxes and the query and refresh
// buttons over the grid, the closing button under it, all wired.
struct RateWindowParts {
    std::vector<std::pair<const char*, QWidget*>> boxes;  // label (Chinese), box
    QWidget* grid = nullptr;
    QPushButton* query = nullptr;
    QPushButton* refresh = nullptr;
    QPushButton* close = nullptr;
};
void LayOutRateWindow(QWidget* window, const RateWindowParts& parts);

// A refused query in a message box under "操作提示".
void ShowQueryRefusal(QWidget* parent, const QString& text);

}  // namespace pravex::query::ui
