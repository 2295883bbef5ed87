/*
 * Reads the order-status colours of the "EntrustStatusColor" section and packs them for hand-over.
 * readStatusColors looks up each key of kStatusColorKeys in turn and parses its text with
 * parseColor, falling back to that key's default, so the result keeps the table's order.
 * statusColorBlock then writes that array as little-endian 32-bit integers.
 */
#include "config/StatusColors.h"

#include <QtEndian>

#include "base/IniFile.h"

namespace pravex {

// Index i here is index i of StatusColors and of the block, so entries must not be reordered or
// removed.
const std::array<StatusColorKey, kStatusColorCount> kStatusColorKeys{{
    {"ColorWithDrawAbolish", 0},
    {"ColorNotReport", 0xFF0000},
    {"ColorWaitReport", 0x800080},
    {"ColorReported", 0x8000},
    {"ColorReportedWaitCancel", 0},
    {"ColorPartOverWaitCancel", 0},
    {"ColorPartCancel", 0},
    {"ColorCancel", 0xFF},
    {"ColorPartOver", 0},
    {"ColorAllOver", 0x8000},
    {"ColorAbolish", 0},
    {"ColorReporting", 0},
    {"ColorWaitCancel", 0},
    {"ColorCancelling", 0},
    {"ColorWaitCheck", 0},
    {"ColorChecked", 0},
    {"ColorCheckError", 0},
}};

StatusColors defaultStatusColors() {
    StatusColors c{};
    // These are the same defaults readStatusColors falls back to for a missing or unreadable key.
    for (std::size_t i = 0; i < c.size(); ++i) c[i] = kStatusColorKeys[i].defaultColor;
    return c;
}

namespace {

struct NamedColor {
    const char* name;
    std::int32_t value;
};

// The standard colour names of the ini files, as 0x00BBGGRR.
constexpr NamedColor kNamedColors[] = {
    {"clBlack", 0x000000},   {"clMaroon", 0x000080}, {"clGreen", 0x008000},      {"clOlive", 0x008080},
    {"clNavy", 0x800000},    {"clPurple", 0x800080}, {"clTeal", 0x808000},       {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},  {"clRed", 0x0000FF},    {"clLime", 0x00FF00},       {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},    {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},      {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
    {"clLtGray", 0xC0C0C0},  {"clDkGray", 0x808080},
};

}  // namespace

std::int32_t parseColor(const QString& text, std::int32_t def) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return def;
    bool ok = false;
    qlonglong v = 0;
    // A "$" or "0x" prefix selects hexadecimal, so "$FF" and "0xff" both give 255; any other text
    // is read as decimal.
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    // Values from INT32_MIN up to UINT32_MAX are accepted and taken as 32 bits: "-1" and
    // "$FFFFFFFF" both give -1. "$100000000" is out of range and yields def without a name lookup.
    if (ok) return (v >= INT32_MIN && v <= qlonglong(UINT32_MAX)) ? std::int32_t(std::uint32_t(v)) : def;
    // Only text that is not a number reaches the names, which are compared without regard to case,
    // so "CLRED" matches "clRed".
    for (const NamedColor& c : kNamedColors)
        if (t.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) return c.value;
    return def;
}

StatusColors readStatusColors(const IniFile& ini) {
    StatusColors c{};
    const QString section = QString::fromLatin1(kStatusColorSection);
    for (std::size_t i = 0; i < c.size(); ++i)
        c[i] = parseColor(ini.readString(section, QString::fromLatin1(kStatusColorKeys[i].key)),
                          kStatusColorKeys[i].defaultColor);
    return c;
}

QByteArray statusColorBlock(const StatusColors& colors) {
    // 17 colours at 4 bytes each make 68 bytes; colour i takes bytes 4*i to 4*i+3, lowest byte
    // first.
    QByteArray block(qsizetype(colors.size() * 4), '\0');
    for (std::size_t i = 0; i < colors.size(); ++i)
        qToLittleEndian<std::int32_t>(colors[i], block.data() + i * 4);
    return block;
}

}  // namespace pravex
