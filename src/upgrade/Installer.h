#pragma once
// Hand-over from the terminal to the updater, and the updater's work.
//
// The terminal writes the list of verified files into the staging folder
// ("upgrade-plan.txt": per file its signed statement and signature) and exits;
// the updater then installs them into the program folder. The updater trusts
// neither the list nor the staging folder: it places each file by its name
// (placeOf), copies it next to its place under a part name created
// exclusively, checks the copy against the signature with the program's own
// public key, and only when every copy verifies renames them over the
// installed files (a failed rename puts back the ones already replaced).
// Any refusal leaves every installed file as it was. The versions installed
// are kept in "installed-versions.txt" of the program folder for the next
// file plan.
//
// Any thread; one installation at a time per program folder.
#include <QString>
#include <string>
#include <vector>

#include "upgrade/FilePlan.h"

namespace pravex::upgrade {

inline constexpr const char* kPlanFileName = "upgrade-plan.txt";
inline constexpr const char* kInstalledVersionsFile = "installed-versions.txt";

// Writes the hand-over list into the staging folder.
bool writeHandover(const QString& stagingDir, const std::vector<PlannedFile>& files, QString& error);

struct InstallResult {
    bool ok = false;
    QString message;           // why nothing was installed
    std::vector<QString> installed;  // places, in list order
};

InstallResult installStaged(const QString& programDir, const QString& stagingDir, const std::string& publicKey);

// What the program folder holds at a place: its SHA-256 and the version the
// last installation recorded; an ini file's own [Param] Version and a
// certificate's MD5, which the site's required-file list names.
InstalledLookup installedTree(const QString& programDir);

}  // namespace pravex::upgrade
