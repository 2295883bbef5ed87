/*
 * Reads the scrambled order channel code from EntrustWay.ini and falls back to '7' at any step
 * that cannot give one usable character.
 */
#include "app/OrderChannel.h"

#include <QFileInfo>

#include "base/IniFile.h"

namespace pravex::app {

char ReadOrderChannelCode(const QString& path, const ITextUnscrambler* unscrambler) {
    if (!unscrambler || !QFileInfo::exists(path)) return kDefaultOrderChannel;
    const IniFile ini(path);
    const QString stored = ini.readString(QStringLiteral("EntrustWay"), QStringLiteral("Type"));
    if (stored.isEmpty()) return kDefaultOrderChannel;
    const QString code = unscrambler->UnscrambleText(stored);
    // One printable ASCII character fits the one-byte login field.
    if (code.size() != 1 || code[0].unicode() < 0x21 || code[0].unicode() > 0x7E) return kDefaultOrderChannel;
    return char(code[0].unicode());
}

}  // namespace pravex::app
