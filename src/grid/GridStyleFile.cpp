/*
 * Reads and writes each grid's per-account layout file. ApplyGridStyle first has SaveGridStyle
 * create the file from the design layout when it is missing. It then reorders the columns by their
 * "Index" values, copies the "Common" fonts and colours and each column's "Width" onto the layout,
 * and finally applies the CommFiled and English-mode hiding. SaveGridStyle stores the first shown
 * column's fonts as the shared ones, plus "Width" and "Index" for each headed column.
 */
#include "grid/GridStyleFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>

#include "base/IniFile.h"
#include "grid/GridColor.h"

namespace pravex::grid {
namespace {

const QString kCommon = QStringLiteral("Common");

// Reads one font group from "Common": prefix "Font" reads Font, FontSize, FontColor, FontStyle and
// FontCharSet. Style is forced into 0..3, and a size of 0 or less falls back to 9. SaveGridStyle
// writes no Style or CharSet, so these keep the defaults unless the file holds them.
GridFont readFont(const IniFile& ini, const QString& prefix) {
    GridFont f;
    f.name = ini.readString(kCommon, prefix, QStringLiteral("Tahoma"));
    f.size = ini.readInteger(kCommon, prefix + QStringLiteral("Size"), 9);
    f.color = ini.readString(kCommon, prefix + QStringLiteral("Color"), QStringLiteral("$00000000"));
    f.style = std::clamp(ini.readInteger(kCommon, prefix + QStringLiteral("Style"), 0), 0, 3);
    f.charSet = ini.readInteger(kCommon, prefix + QStringLiteral("CharSet"), 134);
    if (f.size <= 0) f.size = 9;
    return f;
}

// Columns added after early layout files existed: shown when their section is missing.
void addLateColumns(TGridLayout& layout, IniFile& ini) {
    struct Late {
        const char* name;
        int width;
    };
    static constexpr Late kLate[] = {{"EntrustProperty", 60}, {"WeaveType", 60}, {"ArbitCode", 120}};
    for (const Late& l : kLate) {
        const QString name = QLatin1String(l.name);
        const int logical = layout.logicalByName(name);
        // A column whose section already exists is left alone, so a width the user chose, 0
        // included, is never replaced.
        if (logical < 0 || ini.sectionExists(name)) continue;
        ini.writeInteger(name, QStringLiteral("width"), l.width);
        // Index is the column's current display position, so ApplyGridStyle's sort keeps it where
        // it is.
        ini.writeInteger(name, QStringLiteral("Index"), layout.visualIndex(logical));
    }
}

}  // namespace

QString styleFilePath(const QString& userDir, const QString& gridName) {
    static const QRegularExpression kPlain(QStringLiteral("^[A-Za-z0-9_]+$"));
    // The grid name becomes a file name, so anything but letters, digits and underscores is
    // refused. Every "AdvGrid" is stripped: "AdvGridEntrust" gives UserDir/style/Entrust.ini, and
    // a name that was only "AdvGrid" gives empty.
    if (userDir.isEmpty() || !kPlain.match(gridName).hasMatch()) return {};
    QString base = gridName;
    base.remove(QStringLiteral("AdvGrid"));
    if (base.isEmpty()) return {};
    return QDir(userDir).filePath(QStringLiteral("style/") + base + QStringLiteral(".ini"));
}

bool SaveGridStyle(const TGridLayout& layout, const QString& userDir) {
    const QString path = styleFilePath(userDir, layout.gridName());
    if (path.isEmpty() || layout.columnCount() == 0) return false;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    IniFile ini(path, false);
    // All columns share one font, so the first column in display order speaks for every column.
    const TGridColumn& first = layout.column(layout.logicalAt(0));
    ini.writeString(kCommon, QStringLiteral("HeaderFont"), first.HeaderFont.name);
    ini.writeInteger(kCommon, QStringLiteral("HeaderFontSize"), first.HeaderFont.size);
    ini.writeString(kCommon, QStringLiteral("HeaderFontColor"), first.HeaderFont.color);
    ini.writeString(kCommon, QStringLiteral("Font"), first.Font.name);
    ini.writeInteger(kCommon, QStringLiteral("FontSize"), first.Font.size);
    ini.writeString(kCommon, QStringLiteral("FontColor"), first.Font.color);
    ini.writeString(kCommon, QStringLiteral("BgColor"), layout.common().BgColor);
    ini.writeInteger(kCommon, QStringLiteral("RowHight"), layout.common().RowHeight);
    for (int i = 0; i < layout.columnCount(); ++i) {
        const TGridColumn& c = layout.column(layout.logicalAt(i));
        // Shown headed columns store their width and display position. Hidden headed columns store
        // only Width 0, leaving any older Index in place. Columns without a header are not
        // written.
        if (c.Width > 0 && !c.Header.isEmpty()) {
            ini.writeInteger(c.Name, QStringLiteral("Width"), c.Width);
            ini.writeInteger(c.Name, QStringLiteral("Index"), i);
        } else if (!c.Header.isEmpty()) {
            ini.writeInteger(c.Name, QStringLiteral("Width"), 0);
        }
    }
    return ini.save();
}

bool ApplyGridStyle(TGridLayout& layout, const QString& userDir, const StyleOptions& options) {
    const QString path = styleFilePath(userDir, layout.gridName());
    if (path.isEmpty() || layout.columnCount() == 0) return false;
    const bool existed = QFileInfo::exists(path);
    if (!existed && !SaveGridStyle(layout, userDir)) return false;
    IniFile ini(path);
    // Only files that already existed need the late columns, because a file just created already
    // holds them.
    if (existed && layout.gridName() == u"AdvGridQueryEntrust") addLateColumns(layout, ini);
    if (layout.gridName() == u"AdvGridQueryBusin" && !commFlag(options.commFlags, 1))
        layout.hideByName(QStringLiteral("FareFee"));

    // Display order: by each shown column's "Index"; ties and hidden columns keep their place.
    const int n = layout.columnCount();
    std::vector<std::pair<int, int>> keyed;  // (target position, logical)
    for (int pos = 0; pos < n; ++pos) {
        const int logical = layout.logicalAt(pos);
        TGridColumn& c = layout.column(logical);
        // Columns without a header are forced hidden and keep their position. Example: positions
        // 0, 1, 2 with Index 2, 0 and no Index give targets 2, 0, 2, and the stable sort orders
        // the columns from positions 1, 0, 2.
        int target = pos;
        if (c.Header.isEmpty())
            c.Width = 0;
        else
            target = ini.readInteger(c.Name, QStringLiteral("Index"), pos);
        keyed.emplace_back(target, logical);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> order;
    for (const auto& k : keyed) order.push_back(k.second);
    layout.setOrder(order);

    const GridFont headerFont = readFont(ini, QStringLiteral("HeaderFont"));
    const GridFont cellFont = readFont(ini, QStringLiteral("Font"));
    GridCommonStyle& common = layout.common();
    common.BgColor = ini.readString(kCommon, QStringLiteral("BgColor"), QStringLiteral("$00FFFFFF"));
    // Without a HeaderBackGround key, the layout keeps its own header colour.
    if (ini.valueExists(kCommon, QStringLiteral("HeaderBackGround")))
        common.HeaderBackGround = colorText(WinColor(ini.readInteger(kCommon, QStringLiteral("HeaderBackGround"), 0)));
    common.SelRowBgColor =
        ini.readString(kCommon, QStringLiteral("SelRowBgColor"), QStringLiteral("clGradientInactiveCaption"));
    for (int l = 0; l < n; ++l) {
        TGridColumn& c = layout.column(l);
        // Width defaults to 0, so a headed column with no section in the file ends up hidden.
        c.Width = c.Header.isEmpty() ? 0 : std::max(0, ini.readInteger(c.Name, QStringLiteral("Width"), 0));
        c.Color = common.BgColor;
        c.HeaderFont = headerFont;
        c.Font = cellFont;
    }
    // Row and header heights come from the font sizes just read; the file's "RowHight" value is
    // not read back here.
    common.RowHeight = rowHeightForFont(cellFont.size);
    common.HeaderRowHeight = headerHeightForFont(headerFont.size);
    common.ActiveCellFontSize = headerFont.size;

    // This runs after the width loop, so that loop's file values cannot undo the hiding.
    if (options.english) {
        const QString g = layout.gridName();
        if (g == u"AdvGridEntrust" || g == u"AdvGridQueryEntrust") layout.hideByName(QStringLiteral("WeaveType"));
        if (g == u"AdvGridQueryHold" || g == u"AdvGridQueryHoldF")
            for (const char* name : {"ExchType", "FutuAccount", "ProfitPoint"}) layout.hideByName(QLatin1String(name));
    }
    return true;
}

}  // namespace pravex::grid
