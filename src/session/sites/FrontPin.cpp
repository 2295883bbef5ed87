/*
 * Records a site's front security as "mode|ca" text, keyed by "kind|address|port", and compares an
 * offered front against that record. weakerThanPin returns a message when the mode or the CA
 * differs, and an empty string when both match.
 */
#include "session/sites/FrontPin.h"

namespace pravex::sites {

QString frontPinKey(const TSiteEntry& site) {
    return siteKind(site) + QLatin1Char('|') + siteAddress(site) + QLatin1Char('|') + QString::number(site.Port);
}

FrontSecurity frontSecurity(const SiteFront& front) {
    FrontSecurity s;
    s.mode = front.SafeMode.trimmed().toLower();
    // A non-empty CertStore wins; otherwise SafeString2 names the CA.
    s.ca = front.CertStore.trimmed().isEmpty() ? front.SafeString2.trimmed() : front.CertStore.trimmed();
    return s;
}

QString formatFrontPin(const FrontSecurity& pin) { return pin.mode + QLatin1Char('|') + pin.ca; }

std::optional<FrontSecurity> parseFrontPin(const QString& text) {
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar < 0) return std::nullopt;
    // The split is at the first '|', so the CA part may itself contain '|'. The mode is lowercased
    // to match frontSecurity.
    FrontSecurity s{text.left(bar).trimmed().toLower(), text.mid(bar + 1).trimmed()};
    if (s.mode.isEmpty()) return std::nullopt;  // nothing pinned
    return s;
}

QString weakerThanPin(const FrontSecurity& pin, const FrontSecurity& offered) {
    // The mode is checked before the CA, so when both differ only the mode message is returned.
    if (offered.mode != pin.mode)
        return QStringLiteral("安全模式\"%1\"低于本站点记录的\"%2\"").arg(offered.mode, pin.mode);
    if (offered.ca != pin.ca) return QStringLiteral("证书\"%1\"与本站点记录的\"%2\"不符").arg(offered.ca, pin.ca);
    return {};
}

}  // namespace pravex::sites
