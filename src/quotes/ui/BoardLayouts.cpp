/*
 * Turns a board's column table into a grid layout, keeping only columns that have a header. Every
 * kept column gets the board's fixed text and grid colours, and the layout's background uses the
 * same grid colour.
 */
#include "quotes/ui/BoardLayouts.h"

#include "quotes/QuoteColumns.h"

namespace pravex::quotes::ui {

namespace {
const QString kWhiteText = QStringLiteral("$00FFFFFF");
const QString kBlackGrid = QStringLiteral("$00000000");
}  // namespace

grid::TGridLayout BoardDesignLayout(int board) {
    std::vector<grid::TGridColumn> columns;
    for (const QuoteColumn& q : ColumnsOfBoard(board)) {
        if (q.header.isEmpty()) continue;
        grid::TGridColumn c;
        c.Tag = q.tag;
        c.Name = q.name;
        c.Header = q.header;
        c.Width = q.width;
        c.DesignWidth = q.width;
        // DesignIndex counts only the kept columns, so the third column with a header gets 2,
        // whatever its place in the table.
        c.DesignIndex = int(columns.size());
        c.Alignment = q.rightAligned ? grid::Align::Right : grid::Align::Left;
        c.Font.color = kWhiteText;
        c.Color = kBlackGrid;
        columns.push_back(c);
    }
    grid::TGridLayout layout(GridNameOfBoard(board), std::move(columns));
    layout.common().BgColor = kBlackGrid;
    return layout;
}

}  // namespace pravex::quotes::ui
