/*
 * Holds the site-editor and proxy logic of the communication window. The editor's fields become a
 * ";"-separated site line, with the name written as "chinese#english", and parseSiteEntry reads
 * that line back into an entry. editorFromSite splits an entry back into the editor's fields. The
 * secure-channel names map to editor choices 0–2 and to display names. The checks return the first
 * failing message-box text, so their order decides which error the user sees. Loading and saving
 * copy the window's values to and from the INI configuration object.
 */
#include "session/sites/CommConfig.h"

#include <QStringList>

#include "base/IniFile.h"
#include "config/LoadIniFile_Impl.h"

namespace pravex::sites {

// An empty or unknown channel shows as "无".
QString cipherDisplayName(const QString& s) {
    if (s == QLatin1String(kSecureChannelGer)) return QStringLiteral("格尔国密");
    if (s == QLatin1String(kSecureChannelXasj)) return QStringLiteral("信安国密");
    return QStringLiteral("无");
}

QString cipherFromChoice(int choice) {
    if (choice == 1) return QString::fromLatin1(kSecureChannelGer);
    if (choice == 2) return QString::fromLatin1(kSecureChannelXasj);
    return QString();
}

// Inverse of cipherFromChoice; any other channel gives 0.
int choiceFromCipher(const QString& s) {
    if (s == QLatin1String(kSecureChannelGer)) return 1;
    if (s == QLatin1String(kSecureChannelXasj)) return 2;
    return 0;
}

std::optional<QString> checkSiteEditor(const SiteEditorValues& v) {
    if (v.chineseName.trimmed().isEmpty()) return QStringLiteral("请输入站点名称！");
    if (v.address.trimmed().isEmpty()) return QStringLiteral("请输入服务器地址！");
    // ";" and "#" separate the values of a site line and of its name.
    for (const QString& t : {v.chineseName, v.englishName, v.address})
        if (t.contains(QLatin1Char(';')) || t.contains(QLatin1Char('#')) || t.contains(QLatin1Char('\n')))
            return QStringLiteral("站点名称和地址不能包含“;”或“#”！");
    // Only the embedded-site address may go without a port; every other address needs a port that
    // parsePort accepts.
    if (v.address.trimmed() != QLatin1String(kEmbeddedSiteAddress) && !parsePort(v.port))
        return QStringLiteral("请输入服务器端口！");
    return std::nullopt;
}

TSiteEntry siteFromEditor(const SiteEditorValues& v) {
    const QString name = v.englishName.trimmed().isEmpty()
                             ? v.chineseName.trimmed()
                             : v.chineseName.trimmed() + QLatin1Char('#') + v.englishName.trimmed();
    const QString line = name + QLatin1Char(';') + v.address.trimmed() + QLatin1Char(';') + v.port.trimmed() +
                         QLatin1Char(';') + v.kind + QLatin1Char(';') + cipherFromChoice(v.cipherChoice);
    return parseSiteEntry(line);
}

SiteEditorValues editorFromSite(const TSiteEntry& e) {
    SiteEditorValues v;
    const QString name = siteName(e);
    // Section 0 is the text before the first '#', and section 1 is everything after it, which is
    // empty when there is no '#'.
    v.chineseName = name.section(QLatin1Char('#'), 0, 0);
    v.englishName = name.section(QLatin1Char('#'), 1);
    v.address = siteAddress(e);
    // Port 0 shows as an empty box rather than "0".
    v.port = e.Port ? QString::number(e.Port) : QString();
    v.kind = siteKind(e);
    v.cipherChoice = choiceFromCipher(siteSecureChannel(e));
    return v;
}

bool isIpv4Address(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4) return false;
    for (const QString& p : parts) {
        bool ok = false;
        const int n = p.toInt(&ok);
        if (!ok || p.isEmpty() || p.size() > 3 || n < 0 || n > 255) return false;
    }
    return true;
}

std::optional<QString> checkProxyInput(const ProxySettings& proxy, const QString& portText) {
    // With the proxy off, nothing is checked. The user name is required only when UserCheck is
    // set.
    if (!proxy.UseProxy) return std::nullopt;
    if (proxy.ip.trimmed().isEmpty()) return QStringLiteral("请输入服务器地址！");
    if (!isIpv4Address(proxy.ip)) return QStringLiteral("请正确输入服务器地址！");
    if (!parsePort(portText)) return QStringLiteral("请输入服务器端口！");
    if (proxy.UserCheck && proxy.user_name.trimmed().isEmpty()) return QStringLiteral("请输入用户名！");
    return std::nullopt;
}

bool portKeyAccepted(QChar key) {
    // 0x08 is backspace and 0x0D is carriage return.
    return key.isDigit() || key == QChar(0x08) || key == QChar(0x0D);
}

CommConfigValues loadCommConfig(TLoadIniFile_Impl& config) {
    CommConfigValues v;
    // The list is reloaded first so the window shows the file's current sites, not an older
    // in-memory copy.
    config.ReloadLoginServers();
    v.sites = config.LoginServers;
    v.proxy = config.LoadProxySettings();
    v.autoFast = config.AutoFast;
    v.myOperator = config.MyOperator;
    return v;
}

void saveCommConfig(TLoadIniFile_Impl& config, const CommConfigValues& v) {
    // The proxy is saved first, so when SaveProxySettings throws, none of the other values is
    // changed.
    config.SaveProxySettings(v.proxy);
    config.Proxy = v.proxy;
    config.AutoFast = v.autoFast;
    config.WriteClientBool(QStringLiteral("LoginServer"), QStringLiteral("AutoFast"), v.autoFast);
    config.MyOperator = v.myOperator;
    config.WriteUserInteger(QStringLiteral("Param"), QStringLiteral("MyOperator"), v.myOperator);
    config.LoginServers = v.sites;
    config.SaveLoginServerList();
}

}  // namespace pravex::sites
