#pragma once
// Per-account layout files of the grids: UserDir/style/<grid name without
// "AdvGrid">.ini, GBK, keys without regard to case. A missing file is
// rebuilt from the design; the layout is written back at close.
#include <QString>
#include <cstdint>

#include "grid/GridLayout.h"

namespace pravex::grid {

// Empty when the grid name is not a plain identifier (it names a file).
QString styleFilePath(const QString& userDir, const QString& gridName);

struct StyleOptions {
    std::uint32_t commFlags = 0;  // byte 0 = CommFiled flag 1, byte 1 = flag 2, byte 2 = flag 3
    bool english = false;         // English interface (language 1033)
};

inline bool commFlag(std::uint32_t flags, int k) { return ((flags >> (8 * (k - 1))) & 0xFF) != 0; }

// Reads the grid's layout file into `layout` (creating the file from the
// layout when missing) and applies the CommFiled and English-mode rules.
// False when the file could neither be read nor created; the layout then
// keeps its design values.
bool ApplyGridStyle(TGridLayout& layout, const QString& userDir, const StyleOptions& options);

// Writes the layout's current widths, order and fonts. Nothing is deleted
// from the file. False when it cannot be written.
bool SaveGridStyle(const TGridLayout& layout, const QString& userDir);

}  // namespace pravex::grid
