#pragma once
// One column of a business grid and the grid-wide style values.
//
// A column is found by its Name and filled by its Tag, so it keeps its
// meaning wherever the user drags it. Colours are kept as the texts of the
// layout file ("$00BBGGRR" or a colour name) and resolved when painting.
#include <QString>

namespace pravex::grid {

enum class Align { Left, Right, Center };

struct GridFont {
    QString name = QStringLiteral("Tahoma");
    int size = 9;
    QString color = QStringLiteral("$00000000");
    int style = 0;  // 0 regular, 1 bold, 2 italic, 3 bold italic
    int charSet = 134;
    bool operator==(const GridFont&) const = default;
};

struct TGridColumn {
    int Tag = 0;
    QString Name;
    QString Header;       // empty: the column is always hidden
    int Width = 0;        // pixels; 0 hides the column
    int DesignWidth = 0;
    int DesignIndex = 0;  // position in the design
    Align Alignment = Align::Left;
    GridFont HeaderFont;
    GridFont Font;
    QString Color = QStringLiteral("$00FFFFFF");
    bool visible() const { return Width > 0 && !Header.isEmpty(); }
};

// Grid-wide values of the layout file's "Common" section.
struct GridCommonStyle {
    QString BgColor = QStringLiteral("$00FFFFFF");
    QString HeaderBackGround;  // empty: the design's header colour
    QString SelRowBgColor = QStringLiteral("clGradientInactiveCaption");
    int RowHeight = 19;
    int HeaderRowHeight = 21;
    int ActiveCellFontSize = 9;
    bool operator==(const GridCommonStyle&) const = default;
};

// Row heights derived from font sizes (9-point fonts give 19 and 21 pixels).
inline int rowHeightForFont(int s) { return s + (s / 17) * 10 + 10; }
inline int headerHeightForFont(int h) { return h + (h / 20) * 12 + 12; }

}  // namespace pravex::grid
