/*
 * Turns the site's upgrade fields into a prompt kind and its text. promptForOffer maps the offer's
 * mode alone. promptForVersion first asks behindSite for a reason and only then reads the mode
 * item of the version field, so a current client never gets a prompt, whatever its mode.
 * behindSite returns the first reason it finds, checking the site version before any required
 * file; an empty string means the client is current.
 */
#include "upgrade/UpgradePrompt.h"

#include <QStringList>

#include "base/DottedVersion.h"

namespace pravex::upgrade {

Prompt promptForOffer(const QString& siteMode) {
    const QString mode = siteMode.trimmed();
    // Only an exact "1" or "3" after trimming selects the notice or the forced prompt; "2", an
    // empty string or any other text falls to the question.
    if (mode == QLatin1String("1")) return Prompt::Notice;
    if (mode == QLatin1String("3")) return Prompt::Forced;
    return Prompt::Question;
}

QString behindSite(const VersionCheck& check) {
    const QString siteVersion = check.versionInfo.section(QLatin1Char(';'), 3, 3).trimmed();
    if (!siteVersion.isEmpty() && compareDottedVersions(siteVersion, check.programVersion) > 0)
        return QStringLiteral("site version %1 > %2").arg(siteVersion, check.programVersion);
    for (const QString& entry : check.requiredFiles.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QString name = entry.section(QLatin1Char('&'), 0, 0).trimmed();
        // Everything after the first '&' is the version, so an entry without '&' has an empty one
        // and is checked for presence only.
        const QString version = entry.section(QLatin1Char('&'), 1).trimmed();
        const QString place = placeOf(name);
        if (place.isEmpty() || !check.installed) continue;  // a name outside the program folder is never looked up
        const InstalledFile local = check.installed(place);
        if (!local.exists) return QStringLiteral("required file %1 missing").arg(name);
        if (version.isEmpty()) continue;
        if (isCertificate(name)) {
            if (version.compare(local.md5, Qt::CaseInsensitive) != 0)
                return QStringLiteral("required file %1 differs (MD5 %2)").arg(name, local.md5);
            continue;
        }
        // An ini file carries its own version.
        if (name.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive)) {
            if (compareDottedVersions(version, local.paramVersion) > 0)
                return QStringLiteral("required file %1 %2 > %3").arg(name, version, local.paramVersion);
            continue;
        }
        // A file whose installed version is not known cannot be shown older.
        if (!local.version.isEmpty() && compareDottedVersions(version, local.version) > 0)
            return QStringLiteral("required file %1 %2 > %3").arg(name, version, local.version);
    }
    return {};
}

Prompt promptForVersion(const VersionCheck& check) {
    if (behindSite(check).isEmpty()) return Prompt::None;
    // The mode is the first ';' item; "0" and any unknown value give the notice.
    const QString mode = check.versionInfo.section(QLatin1Char(';'), 0, 0).trimmed();
    if (mode == QLatin1String("1")) return Prompt::Question;
    if (mode == QLatin1String("2")) return Prompt::Forced;
    return Prompt::Notice;
}

QString promptText(Prompt prompt) {
    switch (prompt) {
    case Prompt::Notice:
        return QStringLiteral("客户端程序已有最新版本发布!") + QLatin1Char('\n') +
               QStringLiteral("请尽快通过帮助菜单下的[在线升级]功能启动升级程序进行系统升级！");
    case Prompt::Question:
        return QStringLiteral("客户端程序已有最新版本发布，是否现在进行在线升级？");
    case Prompt::Forced:
        return QStringLiteral("您当前使用的客户端版本太低，已不能正常使用，现将退出程序进行自动升级！") + QLatin1Char('\n') +
               QStringLiteral("如果自动升级失败，请联系期货经纪公司或至期货公司网站手工下载安装最新版本程序！");
    case Prompt::None:
        break;
    }
    // None, and any value outside the enum, gives an empty text.
    return {};
}

}  // namespace pravex::upgrade
