#pragma once
// The login server's answer text: a list of fields separated by "#", in one
// of two layouts, or a refusal ("FALSE#message#0" or
// "FALSE#message#1#download type#download address"). Parsing validates every
// field and item count before use; building is the server's side of the same
// definition.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace pravex {
class TextScrambler;
}

namespace pravex::sites {

// One front as a site describes it.
struct SiteFront {
    QString DisplayAddress;
    QString Host;
    int Port = 0;
    QString SafeMode;      // first security string
    QString SafeString2;
    QString SafeString3;
    QString SafeString4;
    QString GmKind;        // national-cipher kind (fifth security string)
    QString CertStore;
    char Option = 0;
    QString NetOperator;   // name-server fronts only

    QString Address() const { return Host + QLatin1Char(':') + QString::number(Port); }
    bool operator==(const SiteFront&) const = default;
};

// Everything an accepted answer carries.
struct LoginSvrSiteInfo {
    int Layout = 1;  // 1 or 2
    SiteFront Trade;
    SiteFront Md;
    bool AutoLogin = false;
    QString QueryType;
    QString CommFiled;  // kept scrambled, as sent
    QString MoveHint;
    QString DownloadType;
    QString DownloadAddress;
    bool UseConfirmCode = false;
    QString VersionInfo;  // whole field; item 0 (";") is the upgrade mode
    QString ConfirmCodeType;
    bool SiteOption14 = false;
    bool ReverseAllowed = true;
    bool UnifiedAuth = false;
    bool RiskRatio = false;
    QString RequiredFiles;
    bool HasDormantTexts = false;
    QString DormantText1;
    QString DormantText2;
    std::optional<bool> ProxyClientAllowed;
    bool SiteOption24 = false;
    QString Option25 = QStringLiteral("0;0;;");
    QString Option26 = QStringLiteral("0");
    QString Option27 = QStringLiteral("15");

    QString UpgradeMode() const { return VersionInfo.section(QLatin1Char(';'), 0, 0); }
    bool operator==(const LoginSvrSiteInfo&) const = default;
};

struct LoginSvrRefusal {
    bool UpgradeOffered = false;  // field 2 "1"; otherwise the client may not log in
    QString Message;
    QString DownloadType;
    QString DownloadAddress;
};

struct LoginSvrAnswer {
    enum Kind { Site, Refusal, Invalid };
    Kind kind = Invalid;
    int fieldCount = 0;
    LoginSvrSiteInfo site;
    LoginSvrRefusal refusal;
    QString problem;  // why an answer is Invalid (for the log)
};

// Smallest field counts an accepted answer must have.
inline constexpr int kLayout1MinFields = 16;
inline constexpr int kLayout2MinFields = 18;

// Parses a descrambled answer text.
LoginSvrAnswer parseLoginSvrAnswer(const QString& text);

// Builds the text of an answer with exactly `fieldCount` fields (the layout's
// minimum up to its full length; fields past the count are left out, which is
// how older servers answer). Used by the simulated login server and tests.
QString formatLoginSvrAnswer(const LoginSvrSiteInfo& site, int fieldCount = -1);
QString formatLoginSvrRefusal(const LoginSvrRefusal& refusal);
// Full field count of a layout (29 for layout 1, 30 for layout 2).
int fullFieldCount(int layout);

// Payload helpers: text -> GBK -> scrambled letters -> zlib, and back.
QByteArray encodeAnswerPayload(const QString& text, const TextScrambler& scrambler);
// Nothing when the payload does not inflate within the text area.
std::optional<QString> decodeAnswerPayload(QByteArrayView payload, const TextScrambler& scrambler);

}  // namespace pravex::sites
