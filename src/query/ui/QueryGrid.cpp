/*
 * Widget helpers shared by the query windows. MakeQueryModel turns column specs into a grid model
 * with striped rows. MakeQueryView shows that model with a "数据导出" context action.
 * ApplyHiddenColumns and SetQueryRows update the model afterwards. The remaining helpers build the
 * exchange box and buttons, arrange a rate window and show a refusal.
 */
#include "query/ui/QueryGrid.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QMessageBox>
#include <QPushButton>

#include "data/toolkit/BusinessToolKit.h"
#include "data/toolkit/DictText.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"

namespace pravex::query::ui {

std::unique_ptr<grid::TGridModel> MakeQueryModel(const QString& gridName, const std::vector<ColumnSpec>& columns) {
    std::vector<grid::TGridColumn> cols;
    int index = 0;
    for (const ColumnSpec& c : columns) {
        grid::TGridColumn col;
        col.Tag = index;
        col.Name = QString::fromLatin1(c.name);
        col.Header = dict::translated(QString::fromUtf8(c.header));
        // Width and DesignWidth start equal, so ApplyHiddenColumns can bring a hidden column back
        // to its designed width.
        col.Width = col.DesignWidth = c.width;
        col.DesignIndex = index++;
        col.Alignment = c.align;
        cols.push_back(col);
    }
    auto model = std::make_unique<grid::TGridModel>(std::make_shared<grid::TGridLayout>(gridName, std::move(cols)));
    // Data rows count from 1: the 2nd, 4th ... are grey.
    model->setColorRule([](const grid::TGridModel&, int row, int) {
        grid::CellColors c;
        if (row % 2 == 1) c.background = grid::WinColor(0x00F5F5F5);
        return c;
    });
    return model;
}

grid::TGridView* MakeQueryView(grid::TGridModel& model, QWidget* parent, const char* owner, ExportSettings& settings) {
    auto* view = new grid::TGridView(parent);
    view->setGridModel(&model);
    // ActionsContextMenu makes the view's own actions, here only the export item, its right-click
    // menu.
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* item = new QAction(dict::translated(QStringLiteral("数据导出")), view);
    item->setObjectName(QStringLiteral("mniExportData"));
    // The model and settings are captured by reference and owner by pointer, so all three must
    // outlive the view. settings.ask falls back to a save dialog on the view when it is empty.
    QObject::connect(item, &QAction::triggered, view, [view, &model, owner, &settings] {
        logsys::guarded(owner, "mniExportDataClick", [&] {
            grid::ExportGridData(view, model, false, settings.ask ? settings.ask : grid::saveDialog(view), settings.report);
        });
    });
    view->addAction(item);
    return view;
}

void ApplyHiddenColumns(grid::TGridModel& model, const QStringList& hidden) {
    grid::TGridLayout& layout = model.layout();
    for (int i = 0; i < layout.columnCount(); ++i) {
        grid::TGridColumn& c = layout.column(i);
        // Every column not in the list is restored, so an empty list shows all columns again. A
        // hidden column keeps its place with zero width.
        c.Width = hidden.contains(c.Name) ? 0 : c.DesignWidth;
    }
    model.layoutChangedExternally();
}

void SetQueryRows(grid::TGridModel& model, const std::vector<QStringList>& rows) {
    std::vector<grid::TGridModel::Row> out;
    out.reserve(rows.size());
    for (const QStringList& r : rows) {
        grid::TGridModel::Row row = model.blankRow();
        // Texts beyond the model's column count are dropped, and missing ones leave the blank
        // row's cells as they are.
        for (int i = 0; i < r.size() && i < int(row.cells.size()); ++i) row.cells[std::size_t(i)] = r[i];
        out.push_back(std::move(row));
    }
    // setRows replaces all earlier rows rather than appending.
    model.setRows(std::move(out));
}

QComboBox* MakeExchangeBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("cbbExchange"));
    for (const char* code : {"F1", "F2", "F3", "F4", "F5", "F6"})
        box->addItem(TBusinessToolKit::ExchangeText(QString::fromLatin1(code), true), QString::fromLatin1(code));
    return box;
}

QPushButton* MakeButton(const char* objectName, const char* text, QWidget* parent) {
    auto* b = new QPushButton(dict::translated(QString::fromUtf8(text)), parent);
    b->setObjectName(QString::fromLatin1(objectName));
    return b;
}

void LayOutRateWindow(QWidget* window, const RateWindowParts& parts) {
    auto* top = new QHBoxLayout;
    for (const auto& [label, box] : parts.boxes) {
        top->addWidget(new QLabel(dict::translated(QString::fromUtf8(label)), window));
        // A line edit gets stretch 1 and takes the spare width. Combo boxes stay at their natural
        // size.
        top->addWidget(box, qobject_cast<QLineEdit*>(box) ? 1 : 0);
    }
    top->addWidget(parts.query);
    top->addWidget(parts.refresh);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(parts.close);
    auto* layout = new QVBoxLayout(window);
    layout->addLayout(top);
    // The grid gets stretch 1 and takes all spare height, while the close button row stays at the
    // bottom right.
    layout->addWidget(parts.grid, 1);
    layout->addLayout(bottom);
}

void ShowQueryRefusal(QWidget* parent, const QString& text) {
    // The text is translated here because the logic classes return their refusals untranslated.
    QMessageBox::warning(parent, GetTransInfo(QStringLiteral("操作提示")), GetTransInfo(text));
}

}  // namespace pravex::query::ui
