/*
 * Reads and writes TOption.ini through IniFile. The look keys all sit in section "Common", and
 * each shown column's width sits in a section named after the column. LoadChainStyle first writes
 * the design when no file exists, so a new account's file starts from the design widths and is
 * then read back like any other. SaveChainStyle creates the folder, writes fonts, colours, row
 * height and the positive widths, and reports whether the save succeeded.
 */
#include "options/ChainStyle.h"

#include <QDir>
#include <QFileInfo>

#include "base/IniFile.h"

namespace pravex::options {

namespace {
const QString kCommon = QStringLiteral("Common");
constexpr int kDefaultWidth = 64;

// A column is hidden exactly when its header in kChainColumns is empty.
bool hidden(int c) { return kChainColumns[std::size_t(c)].header[0] == '\0'; }

// Writes "$" followed by eight zero-padded uppercase hex digits; for example, 65535 becomes
// "$0000FFFF".
QString colorValue(int c) { return QStringLiteral("$%1").arg(uint(c), 8, 16, QLatin1Char('0')).toUpper(); }

// Keys are the prefix itself (the font name) and the prefix plus Size, Color, Style and CharSet.
// Each missing key keeps the ChainFont default.
ChainFont readFont(const IniFile& ini, const QString& prefix) {
    ChainFont f;
    f.name = ini.readString(kCommon, prefix, f.name);
    f.size = ini.readInteger(kCommon, prefix + QStringLiteral("Size"), f.size);
    f.color = ini.readInteger(kCommon, prefix + QStringLiteral("Color"), f.color);
    f.style = ini.readInteger(kCommon, prefix + QStringLiteral("Style"), f.style);
    f.charSet = ini.readInteger(kCommon, prefix + QStringLiteral("CharSet"), f.charSet);
    return f;
}

// Only the colour is written as a "$" hex string; every other field is written as a plain integer.
void writeFont(IniFile& ini, const QString& prefix, const ChainFont& f) {
    ini.writeString(kCommon, prefix, f.name);
    ini.writeInteger(kCommon, prefix + QStringLiteral("Size"), f.size);
    ini.writeString(kCommon, prefix + QStringLiteral("Color"), colorValue(f.color));
    ini.writeInteger(kCommon, prefix + QStringLiteral("Style"), f.style);
    ini.writeInteger(kCommon, prefix + QStringLiteral("CharSet"), f.charSet);
}
}  // namespace

// Only the header background and the widths differ from the struct defaults. Hidden columns get
// width 0 straight from the table.
ChainStyle ChainStyle::Design(int fixedColor) {
    ChainStyle s;
    s.headerBackground = fixedColor;
    for (int c = 0; c < col::Count; ++c) s.widths[std::size_t(c)] = kChainColumns[std::size_t(c)].width;
    return s;
}

QString ChainStylePath(const QString& userDir) {
    return QDir(userDir).filePath(QStringLiteral("style/TOption.ini"));
}

ChainStyle LoadChainStyle(const QString& path, int fixedColor) {
    // A missing file is created from the design before reading, so its widths are the design
    // widths rather than the fallback of 64.
    if (!QFileInfo::exists(path)) SaveChainStyle(path, ChainStyle::Design(fixedColor));
    ChainStyle s;
    IniFile ini(path);
    ini.reload();
    // The background defaults to 0, while the moneyness colours below fall back to the struct's
    // defaults.
    s.bgColor = ini.readInteger(kCommon, QStringLiteral("BgColor"), 0);
    s.headerFont = readFont(ini, QStringLiteral("HeaderFont"));
    s.font = readFont(ini, QStringLiteral("Font"));
    s.headerBackground = ini.readInteger(kCommon, QStringLiteral("HeaderBackGround"), fixedColor);
    s.inTheMoney = ini.readInteger(kCommon, QStringLiteral("ViewOptionUp"), s.inTheMoney);
    s.outOfTheMoney = ini.readInteger(kCommon, QStringLiteral("ViewOptionDown"), s.outOfTheMoney);
    s.atTheMoney = ini.readInteger(kCommon, QStringLiteral("ViewOptionFlat"), s.atTheMoney);
    s.strike = ini.readInteger(kCommon, QStringLiteral("ViewOptionEP"), s.strike);
    // Hidden columns stay 0 whatever the file says. A shown column without a Width key gets 64,
    // not its design width.
    for (int c = 0; c < col::Count; ++c)
        s.widths[std::size_t(c)] =
            hidden(c) ? 0 : ini.readInteger(QString::fromLatin1(kChainColumns[std::size_t(c)].name), QStringLiteral("Width"), kDefaultWidth);
    return s;
}

bool SaveChainStyle(const QString& path, const ChainStyle& s) {
    // When the folder cannot be created, nothing is written and the result is false.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    IniFile ini(path, false);
    ini.reload();
    writeFont(ini, QStringLiteral("HeaderFont"), s.headerFont);
    writeFont(ini, QStringLiteral("Font"), s.font);
    ini.writeString(kCommon, QStringLiteral("BgColor"), colorValue(s.bgColor));
    ini.writeString(kCommon, QStringLiteral("HeaderBackGround"), colorValue(s.headerBackground));
    // Row height is written as derived from the font and is not read back by LoadChainStyle. For
    // example, font size 9 gives 9 + (9/17 + 1) * 10 = 19.
    ini.writeInteger(kCommon, QStringLiteral("RowHight"), s.rowHeight());
    ini.writeString(kCommon, QStringLiteral("ViewOptionUp"), colorValue(s.inTheMoney));
    ini.writeString(kCommon, QStringLiteral("ViewOptionDown"), colorValue(s.outOfTheMoney));
    ini.writeString(kCommon, QStringLiteral("ViewOptionFlat"), colorValue(s.atTheMoney));
    ini.writeString(kCommon, QStringLiteral("ViewOptionEP"), colorValue(s.strike));
    // Zero widths are skipped, so hidden columns never get a section of their own.
    for (int c = 0; c < col::Count; ++c)
        if (s.widths[std::size_t(c)] > 0)
            ini.writeInteger(QString::fromLatin1(kChainColumns[std::size_t(c)].name), QStringLiteral("Width"),
                             s.widths[std::size_t(c)]);
    return ini.save();
}

}  // namespace pravex::options
