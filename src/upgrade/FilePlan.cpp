/*
 * Decides, for each offered update record, whether to fetch it and where it goes in the program
 * folder. planUpdate reads the fixed-size record fields and skips records that are not of a
 * download kind, as well as the one excluded file. It then maps the name through placeOf and asks
 * the InstalledLookup about that place before comparing versions and hashes.
 */
#include "upgrade/FilePlan.h"

#include <cstring>

#include "base/DottedVersion.h"
#include "net/ServiceWire.h"

namespace pravex::upgrade {

namespace {

QString fieldText(const char* data, std::size_t size) {
    // strnlen keeps an unterminated fixed field within its array.
    return QString::fromLocal8Bit(data, qsizetype(strnlen(data, size)));
}

// The one file of the counter's vendor that the update never touches.
bool neverFetched(const QString& name) { return name.compare(QLatin1String("futuefs.dll"), Qt::CaseInsensitive) == 0; }

}  // namespace

QString placeOf(const QString& name) {
    if (!net::isPlainFileName(name.toStdString())) return {};
    // The first matching rule wins: a "ZEZAvo" name that also contains "wav" goes to "locales/".
    if (name.startsWith(QLatin1String("ZEZAvo"), Qt::CaseInsensitive)) return QStringLiteral("locales/") + name;
    // Any "wav" in the name counts, not only the extension.
    if (name.contains(QLatin1String("wav"), Qt::CaseInsensitive)) return QStringLiteral("res/sound/") + name;
    if (isCertificate(name)) return QStringLiteral("data/cert/") + name;
    return name;
}

bool isCertificate(const QString& name) {
    for (const char* kind : {".pem", ".ecpem", ".cer"})
        if (name.contains(QLatin1String(kind), Qt::CaseInsensitive)) return true;
    return false;
}

FilePlan planUpdate(const std::vector<CUpdateFileField>& offered, const InstalledLookup& installed) {
    FilePlan plan;
    for (const CUpdateFileField& offer : offered) {
        const QString name = fieldText(offer.FileName, sizeof offer.FileName);
        if (!fieldText(offer.FileKind, sizeof offer.FileKind).contains(QLatin1String("download"))) continue;
        if (neverFetched(name)) continue;
        const QString place = placeOf(name);
        if (place.isEmpty()) {
            plan.refused.push_back(name);
            continue;
        }
        const InstalledFile local = installed(place);
        const QString version = fieldText(offer.Version, sizeof offer.Version);
        bool fetch = !local.exists;
        // Versions are compared only when both are known; otherwise the hash decides.
        if (!fetch && !version.isEmpty() && !local.version.isEmpty()) {
            const int order = compareDottedVersions(version, local.version);
            if (order < 0) continue;  // never back to an older version
            fetch = order > 0;
        }
        // The offered hash is lower-cased to match the installed form.
        if (!fetch) fetch = fieldText(offer.Sha256, sizeof offer.Sha256).toLower() != local.sha256;
        if (fetch) plan.fetch.push_back({offer, name, place});
    }
    return plan;
}

}  // namespace pravex::upgrade
