/*
 * Maps the grid's font and background colour codes to Qt colours; an empty QVariant leaves the
 * view's own colour in use.
 */
#pragma once
// Palette of the quote colours.
#include <QColor>
#include <QPalette>
#include <QVariant>

#include "quotes/TRCPriceGrid.h"

namespace pravex::quotes::ui {

inline QVariant FontColorValue(FontColor c) {
    switch (c) {
    case FontColor::Yellow: return QColor(Qt::yellow);
    case FontColor::Red: return QColor(Qt::red);
    case FontColor::White: return QColor(Qt::white);
    case FontColor::Lime: return QColor(0, 255, 0);
    // Styled ends up as white here, but QuoteBoardModel checks for Styled first and returns no
    // colour instead.
    case FontColor::Styled: break;
    }
    return QColor(Qt::white);
}

inline QVariant BackgroundValue(Background b, const QPalette& palette) {
    switch (b) {
    case Background::Highlight: return palette.color(QPalette::Highlight);
    case Background::Selected: return QColor(0x33, 0x33, 0x66);
    // Grid gives an empty value, so the cell keeps the view's background.
    case Background::Grid: break;
    }
    return QVariant();
}

}  // namespace pravex::quotes::ui
