#pragma once
// Which offered files an update fetches and where each goes.
//
// Pure rules over the offered records and what the installed program holds
// (InstalledTree); table-tested. A name that could form a path outside the
// program folder is refused, never placed. A file is fetched when it is
// missing, when its offered version is newer than the installed one, or, at
// the same or an unknown version, when its content differs; an offered
// version older than the installed one is never fetched, so a server cannot
// roll a signed file back. Any thread.
#include <QString>
#include <functional>
#include <vector>

#include "vendor/records/Update.h"

namespace pravex::upgrade {

// The place of an offered file relative to the program folder: language
// packs in "locales/", sounds in "res/sound/", certificates (".pem",
// ".ecpem", ".cer") in "data/cert/", everything else at the top. Empty when
// the name is refused.
QString placeOf(const QString& name);
// A certificate name: its version is the MD5 of its content.
bool isCertificate(const QString& name);

// What the installed program holds at a place.
struct InstalledFile {
    bool exists = false;
    QString version;       // empty when not known
    QString sha256;        // lower-case hexadecimal, empty when missing
    QString paramVersion;  // an ".ini" file's own [Param] Version ("1.0.0.0" when it has none); empty for another kind
    QString md5;           // a certificate's, lower-case hexadecimal; empty for another kind
};
using InstalledLookup = std::function<InstalledFile(const QString& place)>;

struct PlannedFile {
    CUpdateFileField offer;
    QString name;
    QString place;
};

struct FilePlan {
    std::vector<PlannedFile> fetch;
    std::vector<QString> refused;  // offered names that would leave the program folder
};

FilePlan planUpdate(const std::vector<CUpdateFileField>& offered, const InstalledLookup& installed);

}  // namespace pravex::upgrade
