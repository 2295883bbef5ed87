#pragma once
// The logic of the "通讯配置" window: the site grid's texts, the site editor's
// conversions and the checks of the proxy part. GUI-free; the window only
// shows and collects values.
#include <QString>
#include <optional>
#include <vector>

#include "config/ProxySettings.h"
#include "config/SiteEntry.h"

namespace pravex {
class TLoadIniFile_Impl;
}

namespace pravex::sites {

// "格尔国密", "信安国密" or "无".
QString cipherDisplayName(const QString& secureChannel);
// Editor choice 0 none, 1 "gergmssl", 2 "xasjgmssl".
QString cipherFromChoice(int choice);
int choiceFromCipher(const QString& secureChannel);

// What the site editor collects.
struct SiteEditorValues {
    QString chineseName;
    QString englishName;
    QString address;
    QString port;
    QString kind = QString::fromLatin1(kSiteKindLoginServer);  // "LoginSvr" or "Vorn"
    int cipherChoice = 0;
};

// The editor's check: the text of the message box, or nothing when fine.
std::optional<QString> checkSiteEditor(const SiteEditorValues& v);
TSiteEntry siteFromEditor(const SiteEditorValues& v);
SiteEditorValues editorFromSite(const TSiteEntry& e);

// The proxy part's check on OK (texts as the window shows them).
std::optional<QString> checkProxyInput(const ProxySettings& proxy, const QString& portText);
bool isIpv4Address(const QString& text);
// The port box takes digits, backspace and return only.
bool portKeyAccepted(QChar key);

// Everything the window edits.
struct CommConfigValues {
    std::vector<TSiteEntry> sites;
    ProxySettings proxy;
    bool autoFast = false;
    int myOperator = 4;  // 1 China Telecom, 2 China Unicom, 3 China Mobile, 4 other
};

CommConfigValues loadCommConfig(TLoadIniFile_Impl& config);
// Writes the proxy (password to the secret store), AutoFast, MyOperator and
// the site list. Throws what the configuration throws for a bad proxy.
void saveCommConfig(TLoadIniFile_Impl& config, const CommConfigValues& values);

}  // namespace pravex::sites
