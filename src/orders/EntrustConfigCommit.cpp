/*
 * Carries out the preferences window's OK: it checks the follow interval, asks about and audits
 * changed confirmation switches, and then writes MyTrade.ini in the user folder.
 */
#include "orders/EntrustConfigCommit.h"

#include <QDir>

#include "base/IniFile.h"
#include "orders/CheckChange.h"

namespace pravex::orders {

// A blank or non-numeric interval stops the commit before any question, audit or write, and a
// negative number is stored as 0. The audit is written only after the user agrees.
CommitResult CommitEntrustConfig(const CommitRequest& r, const std::function<bool(const QString&)>& ask) {
    bool ok = false;
    const int interval = r.followInterval.trimmed().toInt(&ok);
    if (r.followInterval.trimmed().isEmpty() || !ok) return CommitResult::IntervalMissing;
    if (!r.inUse.sameConfirmations(r.edited)) {
        if (!ask(QStringLiteral("交易相关提示功能变动，是否确认修改？"))) return CommitResult::Declined;
        WriteCheckChange(r.userDir, r.inUse, r.edited, r.now);
    }
    TradePreferences p = r.edited;
    p.UpdateTimeInterval = std::max(0, interval);
    IniFile ini(QDir(r.userDir).filePath(QStringLiteral("MyTrade.ini")));
    ini.reload();
    WriteWindowPreferences(ini, p, r.english);
    return CommitResult::Saved;
}

QString NormaliseTimeEdit(const QString& text) {
    const QString t = text.trimmed();
    // "9:30" fails on length and "+1:30" fails the digit test on its first character, although
    // toInt would accept "+1".
    if (t.size() != 5 || t[2] != QLatin1Char(':')) return {};
    bool okH = false, okM = false;
    const int h = t.left(2).toInt(&okH), m = t.mid(3, 2).toInt(&okM);
    if (!okH || !okM || !t[0].isDigit() || !t[3].isDigit() || h < 0 || h >= 24 || m < 0 || m >= 60) return {};
    return t;
}

}  // namespace pravex::orders
