#pragma once
// When the terminal tells the user about a newer release, and how.
//
// Two checks lead to a prompt. The offer check: the update front lists files
// the installed program lacks; the site's upgrade mode ("1" notice, "2"
// question, "3" forced, anything else the question) picks the prompt. The
// version check after login: the site's version field ("mode;...;...;version")
// names a version newer than the program's, or a required file of the site
// ("name&version|...") is missing or behind the installed one - an ini file
// by its own [Param] Version, a certificate by its MD5 (the entry's version
// is the MD5 the site holds), any other file by the version installed; the
// mode item ("0" notice, "1" question, "2" forced) picks the prompt. Versions
// compare part by part as numbers. Pure rules, any thread.
#include <QString>

#include "upgrade/FilePlan.h"

namespace pravex::upgrade {

enum class Prompt { None, Notice, Question, Forced };

// The prompt for an offer with at least one file to fetch.
Prompt promptForOffer(const QString& siteMode);

struct VersionCheck {
    QString versionInfo;     // the site's version field
    QString requiredFiles;   // the site's required-file list
    QString programVersion;  // the running program's four-part version
    InstalledLookup installed;
};

// Why the client is behind the site; empty when it is not.
QString behindSite(const VersionCheck& check);
// The prompt of the version check: None when the client is current.
Prompt promptForVersion(const VersionCheck& check);

// The texts of the prompts (untranslated), caption "系统提示".
QString promptText(Prompt prompt);

}  // namespace pravex::upgrade
