#pragma once
// The process language, decided once at start-up from UserInfo.ini (the
// user's choice) and Client.ini (the installation default), and the pack
// that goes with it.
#include <QString>
#include <memory>

#include "i18n/Translation.h"

namespace pravex::i18n {

struct LanguageSetting {
    int language = kChinese;
    QString packName;   // "ZEZAvo<id>"; empty for Chinese or when the pack file is missing
    int limitShow = 0;  // Client.ini Language/iLimitShow: 0 shows the English-limited controls
};

// UserInfo.ini "Language"/"LType" (0 = none), else Client.ini "Language"/"LType"
// (default 2052); Client.ini "Language"/"iLimitShow" (not a number -> 0). Both
// files lie in `programDir`; the pack is looked for in `localesDir`.
LanguageSetting LoadLanguageSetting(const QString& programDir, const QString& localesDir);

// Writes one integer to UserInfo.ini in `programDir`.
bool SaveLanguageSetting(const QString& programDir, const QString& section, const QString& key, int value);

// True when `localesDir` holds the pack of `language`.
bool packExists(const QString& localesDir, int language);

// The shipped locales folder (beside the executable or in the installed data
// folder), else the one below the program home.
QString defaultLocalesDir();

// Builds the translator of a setting: a Chinese (inactive) one when the
// setting names no pack or the pack cannot be read.
std::shared_ptr<const Translator> LoadTransLibrary(const LanguageSetting& setting, const QString& localesDir);

// Start-up: decide the language, load its pack and install the translator
// process-wide. Returns true when translation is active.
bool initTranslation(const QString& programDir, const QString& localesDir);

}  // namespace pravex::i18n
