/*
 * Keeps the bar layout in RealPL.ini, one section per figure under its table key with Station,
 * Color1 to Color3 and Show, plus iWidths and iHeights in their own sections. Loading lays the
 * file over BarLayout::Defaults, so a missing key keeps the table's value. Only a figure's slot
 * decides whether and where it is shown; the Show flag is stored and read but not consulted here.
 * ApplyConfig turns the configuration window's lists and boxes into a new layout, and the scroll
 * helpers move the bar's offset within what fits.
 */
#include "profit/ProfitLayout.h"

#include <algorithm>

#include "base/IniFile.h"
#include "config/StatusColors.h"

namespace pravex::profit {

namespace {
const QString kStation = QStringLiteral("Station");
const QString kShow = QStringLiteral("Show");
const QString kColour[3] = {QStringLiteral("Color1"), QStringLiteral("Color2"), QStringLiteral("Color3")};
const QString kWidthSection = QStringLiteral("Width"), kWidthKey = QStringLiteral("iWidths");
const QString kHeightSection = QStringLiteral("Height"), kHeightKey = QStringLiteral("iHeights");

QString keyOf(int tag) { return QString::fromLatin1(FigureTable()[std::size_t(tag)].key); }
}  // namespace

// Every figure gets show set to true, even one whose default slot is -1.
BarLayout BarLayout::Defaults() {
    BarLayout l;
    for (const FigureDef& d : FigureTable()) {
        FigureSetting& s = l.figures[std::size_t(d.tag)];
        s.slot = d.slot;
        std::copy(std::begin(d.colours), std::end(d.colours), std::begin(s.colours));
        s.show = true;
    }
    return l;
}

// The stable sort keeps tag order among figures sharing a slot: with tags 3 and 9 both in slot 2,
// tag 3 comes first.
std::vector<int> BarLayout::ShownInOrder() const {
    std::vector<int> tags;
    for (int tag = 0; tag < kFigureCount; ++tag)
        if (figures[std::size_t(tag)].slot >= 0) tags.push_back(tag);
    std::stable_sort(tags.begin(), tags.end(),
                     [this](int a, int b) { return figures[std::size_t(a)].slot < figures[std::size_t(b)].slot; });
    return tags;
}

// Builds and sorts the whole list on each call.
int BarLayout::ShownCount() const { return int(ShownInOrder().size()); }

BarLayout LoadBarLayout(const QString& path) {
    BarLayout l = BarLayout::Defaults();
    const IniFile ini(path, false);
    for (int tag = 0; tag < kFigureCount; ++tag) {
        FigureSetting& s = l.figures[std::size_t(tag)];
        const QString section = keyOf(tag);
        // The current (default) value is passed as the fallback for each key, so an absent key
        // keeps the table's slot and colours.
        s.slot = ini.readInteger(section, kStation, s.slot);
        for (int i = 0; i < 3; ++i) s.colours[i] = parseColor(ini.readString(section, kColour[i]), s.colours[i]);
        s.show = ini.readBool(section, kShow, true);
    }
    l.width = ini.readInteger(kWidthSection, kWidthKey, 150);
    l.height = ini.readInteger(kHeightSection, kHeightKey, 40);
    return l;
}

// Each write result is ANDed into ok, so writing goes on past a failure; save() runs only when
// every write succeeded.
bool SaveBarLayout(const QString& path, const BarLayout& l) {
    IniFile ini(path, false);
    bool ok = true;
    for (int tag = 0; tag < kFigureCount; ++tag) {
        const FigureSetting& s = l.figures[std::size_t(tag)];
        const QString section = keyOf(tag);
        ok &= ini.writeInteger(section, kStation, s.slot);
        for (int i = 0; i < 3; ++i) ok &= ini.writeInteger(section, kColour[i], s.colours[i]);
        ok &= ini.writeBool(section, kShow, s.show);
    }
    ok &= ini.writeInteger(kWidthSection, kWidthKey, l.width);
    ok &= ini.writeInteger(kHeightSection, kHeightKey, l.height);
    return ok && ini.save();
}

// Moves the offset one step nearer 0: -2 becomes -1, and 0 stays 0.
int ScrollLeft(int offset) { return offset < 0 ? offset + 1 : offset; }

// fit is how many slots of width-1 pixels fit in the bar. Example: bar 1000, width 150 gives
// 1000/149 = 6; with 8 shown figures the floor is -2, so offset -1 becomes -2 and then stays at
// -2. A width of 1 or less gives fit 0.
int ScrollRight(int offset, int barWidth, const BarLayout& layout) {
    const int fit = layout.width > 1 ? barWidth / (layout.width - 1) : 0;
    return offset > fit - layout.ShownCount() ? offset - 1 : offset;
}

// An empty or non-numeric box falls back to 150 or 40 before the range check. A refusal returns
// the unchanged copy with ok false.
ConfigOutcome ApplyConfig(const BarLayout& copy, const std::vector<int>& shownTags, const QString& widthText,
                          const QString& heightText) {
    ConfigOutcome out;
    out.layout = copy;
    bool ok = false;
    int width = widthText.trimmed().toInt(&ok);
    if (!ok) width = 150;
    int height = heightText.trimmed().toInt(&ok);
    if (!ok) height = 40;
    if (width < 100 || width > 200) {
        out.error = "宽度应在100-200之间！";
        return out;
    }
    if (height < 40 || height > 60) {
        out.error = "高度应在40-60之间！";
        return out;
    }
    for (FigureSetting& s : out.layout.figures) {
        s.slot = -1;
        s.show = false;
    }
    // Slots are numbered in list order; a tag outside 0 to 20 is skipped without using up a slot.
    int slot = 0;
    for (int tag : shownTags) {
        if (tag < 0 || tag >= kFigureCount) continue;
        out.layout.figures[std::size_t(tag)].slot = slot++;
        out.layout.figures[std::size_t(tag)].show = true;
    }
    out.layout.width = width;
    out.layout.height = height;
    out.ok = true;
    return out;
}

// The count of names sets how many colour boxes the window shows: two for profit figures (their
// third colour is not offered), three for risk figures, one for the rest.
QStringList ColourNames(int tag) {
    switch (KindOf(tag)) {
    case FigureKind::Profit: return {QStringLiteral("盈利"), QStringLiteral("亏损")};
    case FigureKind::Risk: return {QStringLiteral("50%以下"), QStringLiteral("50%以上"), QStringLiteral("80%以上")};
    case FigureKind::Plain: break;
    }
    return {QStringLiteral("颜色")};
}

}  // namespace pravex::profit
