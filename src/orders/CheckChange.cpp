/*
 * Compares five confirmation switches between two preference snapshots. For each one that differs,
 * it writes a timestamped line to CheckChange.ini under [Param], keyed by the switch name. Keys of
 * unchanged switches keep whatever the file already holds.
 */
#include "orders/CheckChange.h"

#include <QDir>

#include "base/IniFile.h"

namespace pravex::orders {

int WriteCheckChange(const QString& userDir, const TradePreferences& before, const TradePreferences& after,
                     const QDateTime& now) {
    struct Switch {
        const char* key;
        const char* label;
        bool TradePreferences::*field;
    };
    static const Switch kSwitches[] = {
        {"DlClickWithDrawShowMessageBox", "双击委托撤单提示:", &TradePreferences::DlClickWithDrawShowMessageBox},
        {"ConfirmEntrust", "下单前再次确认:", &TradePreferences::ConfirmEntrust},
        {"QuickDropNeedConfirm", "快捷平仓需确认修改:", &TradePreferences::QuickDropNeedConfirm},
        {"DopOpenNeedConfirm", "反向开仓需确认:", &TradePreferences::DopOpenNeedConfirm},
        {"QuickDropOpenNeedConfirm", "市价反手需确认:", &TradePreferences::QuickDropOpenNeedConfirm},
    };
    IniFile ini(QDir(userDir).filePath(QStringLiteral("CheckChange.ini")), false);
    // Reloads first so that keys written earlier survive the save.
    ini.reload();
    int changed = 0;
    const QString stamp = now.toString(QStringLiteral("yyyyMMdd HH:mm:ss"));
    for (const Switch& s : kSwitches) {
        if (before.*(s.field) == after.*(s.field)) continue;
        const QString state = after.*(s.field) ? QStringLiteral("开启") : QStringLiteral("关闭");
        ini.writeString(QStringLiteral("Param"), QLatin1String(s.key), stamp + QString::fromUtf8(s.label) + state);
        ++changed;
    }
    // The file is written only when something changed; the count returned runs from 0 to 5.
    if (changed > 0) ini.save();
    return changed;
}

}  // namespace pravex::orders
