#pragma once
// Which figures the profit bar shows, in which slot and colours, and how wide
// and high it is: RealPL.ini in the account's folder, the scrolling of the
// slots, and the rules of the configuration window "资金栏自定义". GUI-free.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "profit/ProfitFigures.h"

namespace pravex::profit {

inline constexpr char kLayoutFile[] = "RealPL.ini";

struct FigureSetting {
    int slot = -1;  // -1 hidden
    std::int32_t colours[3] = {kBlack, kBlack, kBlack};
    bool show = true;
};

struct BarLayout {
    std::array<FigureSetting, kFigureCount> figures{};
    int width = 150;  // slot width
    int height = 40;  // bar height

    static BarLayout Defaults();
    // The shown figures' tags in slot order.
    std::vector<int> ShownInOrder() const;
    int ShownCount() const;
};

// Missing keys take the defaults of the figure table.
BarLayout LoadBarLayout(const QString& path);
bool SaveBarLayout(const QString& path, const BarLayout& layout);

// "向左移动": one slot back towards the first figure (the offset is 0 or negative).
int ScrollLeft(int offset);
// "向右移动": one slot on, until the last shown figure sits in the last slot that fits.
int ScrollRight(int offset, int barWidth, const BarLayout& layout);

// "确定" of the configuration window: the shown list gets slots 0, 1, 2 …,
// every other figure is hidden; width 100–200 and height 40–60, a box that
// is not a number counting as 150 and 40. `error` is the refusal text (Chinese key).
struct ConfigOutcome {
    bool ok = false;
    const char* error = nullptr;
    BarLayout layout;
};
ConfigOutcome ApplyConfig(const BarLayout& copy, const std::vector<int>& shownTags, const QString& widthText,
                          const QString& heightText);

// The names of a figure's colour boxes in the configuration window.
QStringList ColourNames(int tag);

}  // namespace pravex::profit
