/*
 * Reads and writes the option moneyness colours in the OpColor section of an ini file in the
 * user's folder. Loading starts from the struct's defaults and returns them unchanged when the
 * folder is empty or the file does not reload. Saving reloads first, ignoring a failed reload,
 * then writes all four keys, with the colours as decimal text.
 */
#include "orders/OptionColors.h"

#include <QDir>

#include "base/IniFile.h"

namespace pravex::orders {
namespace {
const QString kSection = QStringLiteral("OpColor");

QString filePath(const QString& userDir) { return QDir(userDir).filePath(QStringLiteral("FutuOptColorSetConfig.ini")); }

// A missing or unreadable key yields the value already held, so each colour keeps its default.
int colour(const IniFile& ini, const char* key, int def) {
    return ini.readInteger(kSection, QLatin1String(key), def);
}
}  // namespace

OptionColors LoadOptionColors(const QString& userDir) {
    OptionColors c;
    if (userDir.isEmpty()) return c;
    IniFile ini(filePath(userDir));
    if (!ini.reload()) return c;
    c.iDefault = ini.readBool(kSection, QStringLiteral("iDefault"), true);
    c.OutOfMoney = colour(ini, "iOptionActual0", c.OutOfMoney);
    c.AtTheMoney = colour(ini, "iOptionActual1", c.AtTheMoney);
    c.InTheMoney = colour(ini, "iOptionActual2", c.InTheMoney);
    return c;
}

bool SaveOptionColors(const QString& userDir, const OptionColors& c) {
    if (userDir.isEmpty()) return false;
    IniFile ini(filePath(userDir), false);
    ini.reload();
    ini.writeBool(kSection, QStringLiteral("iDefault"), c.iDefault);
    ini.writeString(kSection, QStringLiteral("iOptionActual0"), QString::number(c.OutOfMoney));
    ini.writeString(kSection, QStringLiteral("iOptionActual1"), QString::number(c.AtTheMoney));
    ini.writeString(kSection, QStringLiteral("iOptionActual2"), QString::number(c.InTheMoney));
    // The result is whatever the save reports; an empty folder fails before any file is touched.
    return ini.save();
}

}  // namespace pravex::orders
