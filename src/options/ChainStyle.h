#pragma once
// The option chain's look file, TOption.ini in the account's "style"
// folder: fonts, colours, row height, the moneyness colours and the width
// of every column. Colours are 0x00BBGGRR integers.
#include <QString>
#include <array>

#include "options/ChainColumns.h"

namespace pravex::options {

struct ChainFont {
    QString name = QStringLiteral("Tahoma");
    int size = 9;
    int color = 65535;  // yellow
    int style = 0;      // bold 1, italic 2, underline 4, strike-out 8
    int charSet = 134;
};

struct ChainStyle {
    int bgColor = 0;
    ChainFont headerFont;
    ChainFont font;
    int headerBackground = 0;  // the fixed rows
    int inTheMoney = 668233;   // ViewOptionUp
    int outOfTheMoney = 4936534;  // ViewOptionDown
    int atTheMoney = 2850942;  // ViewOptionFlat
    int strike = 10235045;     // ViewOptionEP
    std::array<int, col::Count> widths{};

    // The design: the grid's widths, `fixedColor` for the header rows.
    static ChainStyle Design(int fixedColor);
    int rowHeight() const { return font.size + (font.size / 17 + 1) * 10; }
    int fixedRowHeight() const { return headerFont.size + (headerFont.size / 20 + 1) * 12; }
};

QString ChainStylePath(const QString& userDir);
// Reads the file; a missing file is written from the design first. Missing
// keys take their defaults (`fixedColor` for the header background, 64 for
// a width); hidden columns stay 0 wide.
ChainStyle LoadChainStyle(const QString& path, int fixedColor);
// Writes every key, widths of the columns wider than 0; false on failure.
bool SaveChainStyle(const QString& path, const ChainStyle& style);

}  // namespace pravex::options
