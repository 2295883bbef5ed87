/*
 * Backend of the grid style window. It lists a grid's columns with tick states taken from its
 * layout file, reads the current fonts and colours from the layout, and reads the quote board
 * switches from MyTrade.ini. TGridStyleConfig holds the edited state: Open must succeed first,
 * because Ok returns false until it has. Ok writes the layout file, and for quote boards or order
 * grids also the PriceLink switches or status colours in MyTrade.ini. PreviewLayout applies the
 * same choices to an in-memory copy without writing anything.
 */
#include "grid/GridStyleConfig.h"

#include <QDir>
#include <QFileInfo>

#include "base/IniFile.h"
#include "grid/GridStyleFile.h"
#include "i18n/Translation.h"

namespace pravex::grid {
namespace {

const QString kCommon = QStringLiteral("Common");
const QString kPriceLink = QStringLiteral("PriceLink");
constexpr int kReshownWidth = 64;

bool isPositionGrid(const QString& g) { return g == u"AdvGridQueryHold" || g == u"AdvGridQueryHoldF"; }

// Columns English mode leaves out of the list, by tag.
bool omittedInEnglish(const QString& g, int tag) {
    // For example, tag 10 of the order grid and tags 11–13 of both position grids.
    if (g == u"AdvGridEntrust") return tag == 10;
    if (g == u"AdvGridQueryEntrust") return tag == 16;
    if (isPositionGrid(g)) return tag == 11 || tag == 12 || tag == 13;
    return false;
}

// The hedge column reads "投机" + "套保" in the interface's language.
bool isHedgeHeader(const QString& header) {
    // Compares against both the translated two-word concatenation and the translated single word,
    // so the column is found in either form.
    const QString h = header.trimmed();
    return h == GetTransInfo(QStringLiteral("投机")) + GetTransInfo(QStringLiteral("套保")) ||
           h == GetTransInfo(QStringLiteral("投机套保"));
}

// The codes of the layout file: bold 1, italic 2, both 3.
void writeFont(IniFile& ini, const QString& prefix, const GridFont& f) {
    ini.writeString(kCommon, prefix, f.name);
    ini.writeInteger(kCommon, prefix + QStringLiteral("Size"), f.size);
    ini.writeString(kCommon, prefix + QStringLiteral("Color"), f.color);
    ini.writeInteger(kCommon, prefix + QStringLiteral("Style"), f.style);
    ini.writeInteger(kCommon, prefix + QStringLiteral("CharSet"), f.charSet);
}

// A ticked column keeps its width, or comes back 64 wide; unticked hides it.
int widthByTick(const StyleField& f, const TGridColumn& c) { return !f.checked ? 0 : c.Width > 0 ? c.Width : kReshownWidth; }

}  // namespace

bool isQuoteBoardGrid(const QString& g) {
    static const QStringList kBoards = {
        QStringLiteral("AdvGridPrice_Select"), QStringLiteral("AdvGridPrice_ZZ"),  QStringLiteral("AdvGridPrice_DL"),
        QStringLiteral("AdvGridPrice_SH"),     QStringLiteral("AdvGridPrice_ZJ"),  QStringLiteral("AdvGridPrice_INE"),
        QStringLiteral("AdvGridPrice_Gz"),     QStringLiteral("AdvGridPrice_Arbit"), QStringLiteral("AdvGridPrice_Option")};
    return kBoards.contains(g);
}

bool isOrderStatusGrid(const QString& g) { return g == u"AdvGridEntrust" || g == u"AdvGridQueryEntrust"; }

std::vector<StyleField> StyleFields(const TGridLayout& layout, bool english, const QString& styleFile) {
    const QString g = layout.gridName();
    // A missing or unnamed file leaves every listed column ticked.
    const bool fileExists = !styleFile.isEmpty() && QFileInfo::exists(styleFile);
    std::optional<IniFile> ini;
    if (fileExists) ini.emplace(styleFile);
    std::vector<StyleField> fields;
    // Walks the columns in visual order but records the logical index, which is what the writers
    // use to address columns.
    for (int v = 0; v < layout.columnCount(); ++v) {
        const int logical = layout.logicalAt(v);
        const TGridColumn& c = layout.column(logical);
        // Columns without a header never appear in the list.
        if (c.Header.isEmpty() || (english && omittedInEnglish(g, c.Tag))) continue;
        StyleField f{logical, c.Name, c.Header, true, true};
        // The hedge column of the position grids is listed but cannot be unticked.
        if (isPositionGrid(g) && isHedgeHeader(c.Header)) f.enabled = false;
        // The default of 1 means only a Width key that is present and equal to 0 unticks a column.
        if (ini && ini->valueExists(c.Name, QStringLiteral("Width")) &&
            ini->readInteger(c.Name, QStringLiteral("Width"), 1) == 0)
            f.checked = false;
        fields.push_back(f);
    }
    return fields;
}

const std::array<QString, kStatusColorCount>& StatusColorTexts() {
    static const std::array<QString, kStatusColorCount> kTexts = {
        QStringLiteral("撤废"),   QStringLiteral("未报"),     QStringLiteral("待报"), QStringLiteral("已报"),
        QStringLiteral("已报待撤"), QStringLiteral("部成待撤"), QStringLiteral("部撤"), QStringLiteral("已撤"),
        QStringLiteral("部成"),   QStringLiteral("已成"),     QStringLiteral("废单"), QStringLiteral("正报"),
        QStringLiteral("待撤"),   QStringLiteral("正撤"),     QStringLiteral("待查"), QStringLiteral("已查"),
        QStringLiteral("查错")};
    return kTexts;
}

// Fonts come from the first visually shown column. An empty layout keeps the StyleChoice defaults,
// and each colour falls back to its design default when its text cannot be parsed.
StyleChoice CurrentStyleChoice(const TGridLayout& layout) {
    StyleChoice s;
    const GridCommonStyle& common = layout.common();
    if (layout.columnCount() > 0) {
        const TGridColumn& first = layout.column(layout.logicalAt(0));
        s.headerFont = first.HeaderFont;
        s.cellFont = first.Font;
    }
    s.headerBackground = colorFromText(common.HeaderBackGround, kDesignHeaderColor);
    s.background = colorFromText(common.BgColor, kWhite);
    s.selectedRow = colorFromText(common.SelRowBgColor, kGradientInactiveCaption);
    return s;
}

QuoteBoardSwitches ReadQuoteBoardSwitches(const QString& myTradeIni) {
    const IniFile ini(myTradeIni);
    QuoteBoardSwitches s;
    // Absent keys default to true for the quotation network and false for flashing.
    s.useQuotationNet = ini.readBool(kPriceLink, QStringLiteral("UseQuotationNet"), true);
    s.useHQFlash = ini.readBool(kPriceLink, QStringLiteral("UseHQFlash"), false);
    return s;
}

QString EnsureStyleFolder(const QString& userDir) {
    const QString folder = QDir(userDir).filePath(QStringLiteral("style"));
    // Returns empty on success and the native folder path on failure. Open relies on that
    // convention.
    return QDir().mkpath(folder) && QFileInfo(folder).isDir() ? QString() : QDir::toNativeSeparators(folder);
}

bool WriteStyleChoice(const TGridLayout& layout, const QString& userDir, const StyleChoice& choice,
                      const std::vector<StyleField>& fields) {
    const QString path = styleFilePath(userDir, layout.gridName());
    // No writable path means nothing is written and the choice counts as failed.
    if (path.isEmpty()) return false;
    IniFile ini(path, false);
    writeFont(ini, QStringLiteral("HeaderFont"), choice.headerFont);
    ini.writeInteger(kCommon, QStringLiteral("HeaderBackGround"), int(choice.headerBackground));
    writeFont(ini, QStringLiteral("Font"), choice.cellFont);
    ini.writeString(kCommon, QStringLiteral("BgColor"), colorText(choice.background));
    ini.writeString(kCommon, QStringLiteral("SelRowBgColor"), colorText(choice.selectedRow));
    // The row height is the cell font size plus 10, so size 9 gives 19.
    ini.writeInteger(kCommon, QStringLiteral("RowHight"), choice.cellFont.size + 10);
    for (const StyleField& f : fields) {
        // Field indexes outside the layout are skipped rather than written.
        if (f.logical < 0 || f.logical >= layout.columnCount()) continue;
        const TGridColumn& c = layout.column(f.logical);
        ini.writeInteger(c.Name, QStringLiteral("Width"), widthByTick(f, c));
    }
    return ini.save();
}

TGridLayout PreviewLayout(const TGridLayout& layout, const StyleChoice& choice, const std::vector<StyleField>& fields) {
    TGridLayout out = layout;
    GridCommonStyle& common = out.common();
    common.BgColor = colorText(choice.background);
    common.HeaderBackGround = colorText(choice.headerBackground);
    common.SelRowBgColor = colorText(choice.selectedRow);
    common.RowHeight = rowHeightForFont(choice.cellFont.size);
    common.HeaderRowHeight = headerHeightForFont(choice.headerFont.size);
    common.ActiveCellFontSize = choice.headerFont.size;
    for (int l = 0; l < out.columnCount(); ++l) {
        TGridColumn& c = out.column(l);
        c.HeaderFont = choice.headerFont;
        c.Font = choice.cellFont;
        // Every column's background is set to the grid background in the preview.
        c.Color = common.BgColor;
    }
    for (const StyleField& f : fields)
        if (f.logical >= 0 && f.logical < out.columnCount())
            out.column(f.logical).Width = widthByTick(f, layout.column(f.logical));
    return out;
}

bool WriteQuoteBoardSwitches(const QString& myTradeIni, const QuoteBoardSwitches& s) {
    IniFile ini(myTradeIni, false);
    ini.writeBool(kPriceLink, QStringLiteral("UseQuotationNet"), s.useQuotationNet);
    ini.writeBool(kPriceLink, QStringLiteral("UseHQFlash"), s.useHQFlash);
    return ini.save();
}

bool WriteStatusColors(const QString& myTradeIni, const StatusColors& colors) {
    IniFile ini(myTradeIni, false);
    const QString section = QString::fromLatin1(kStatusColorSection);
    for (std::size_t i = 0; i < colors.size(); ++i)
        ini.writeInteger(section, QString::fromLatin1(kStatusColorKeys[i].key), colors[i]);
    return ini.save();
}

// ---- TGridStyleConfig

TGridStyleConfig::TGridStyleConfig(const TGridLayout& layout, Context context)
    : layout_(layout), ctx_(std::move(context)), statusColors_(ctx_.statusColors) {}

// MyTrade.ini is resolved inside the user directory.
QString TGridStyleConfig::myTradeIni() const { return QDir(ctx_.userDir).filePath(QStringLiteral("MyTrade.ini")); }

QString TGridStyleConfig::Open() {
    const QString failed = EnsureStyleFolder(ctx_.userDir);
    // On failure opened_ stays false, so a later Ok writes nothing.
    if (!failed.isEmpty()) return failed;
    // The file is to reflect the screen before the list reads it.
    SaveGridStyle(layout_, ctx_.userDir);
    fields_ = StyleFields(layout_, ctx_.english, styleFilePath(ctx_.userDir, gridName()));
    choice_ = CurrentStyleChoice(layout_);
    switches_ = ReadQuoteBoardSwitches(myTradeIni());
    opened_ = true;
    return {};
}

bool TGridStyleConfig::SetChecked(int item, bool checked) {
    // Rejects out-of-range items and disabled items, such as the position grids' hedge column.
    if (item < 0 || item >= int(fields_.size()) || !fields_[std::size_t(item)].enabled) return false;
    fields_[std::size_t(item)].checked = checked;
    return true;
}

bool TGridStyleConfig::ShowsStatusColors(int item) const {
    // Only the "Status" column of the two order grids offers status colours.
    return orderGrid() && item >= 0 && item < int(fields_.size()) && fields_[std::size_t(item)].name == u"Status";
}

void TGridStyleConfig::SetStatusColor(int status, std::int32_t color) {
    if (status < 0 || status >= kStatusColorCount) return;
    statusColors_[std::size_t(status)] = color;
    // The callback receives the whole array after every change, although the colours are written
    // to the file only on Ok.
    if (ctx_.statusColorsChanged) ctx_.statusColorsChanged(statusColors_);
}

bool TGridStyleConfig::Ok() {
    if (!opened_) return false;
    bool ok = true;
    if (layout_.columnCount() > 0) ok = WriteStyleChoice(layout_, ctx_.userDir, choice_, fields_);
    // Each write runs before "&& ok", so a failed write does not stop the later ones.
    if (quoteBoard()) ok = WriteQuoteBoardSwitches(myTradeIni(), switches_) && ok;
    if (orderGrid()) ok = WriteStatusColors(myTradeIni(), statusColors_) && ok;
    return ok;
}

}  // namespace pravex::grid
