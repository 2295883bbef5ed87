/*
 * Decides the process language from two ini files in the program folder, checks that a pack file
 * for it exists, and turns that setting into a Translator that is installed for the whole process.
 * LoadLanguageSetting feeds LoadTransLibrary, and initTranslation chains the two and installs the
 * result. SaveLanguageSetting writes only to UserInfo.ini, the file read first, so a stored choice
 * overrides Client.ini at the next start.
 */
#include "i18n/LanguageSetting.h"

#include <QDir>
#include <QFileInfo>

#include "base/Home.h"
#include "base/ProgramLayout.h"
#include "base/IniFile.h"

namespace pravex::i18n {

namespace {
QString iniPath(const QString& programDir, const char* name) { return programDir + u'/' + QLatin1String(name); }
}  // namespace

LanguageSetting LoadLanguageSetting(const QString& programDir, const QString& localesDir) {
    LanguageSetting s;
    const IniFile userInfo(iniPath(programDir, "UserInfo.ini"));
    const IniFile client(iniPath(programDir, "Client.ini"));
    s.language = userInfo.readInteger(QStringLiteral("Language"), QStringLiteral("LType"), 0);
    // A zero from UserInfo.ini, whether stored or missing, means no user choice, so Client.ini
    // decides; kChinese is used only when Client.ini has no value either.
    if (s.language == 0) s.language = client.readInteger(QStringLiteral("Language"), QStringLiteral("LType"), kChinese);
    bool ok = false;
    s.limitShow = client.readString(QStringLiteral("Language"), QStringLiteral("iLimitShow"), QStringLiteral("0"))
                      .trimmed()
                      .toInt(&ok);
    if (!ok) s.limitShow = 0;
    // Chinese never gets a pack name, and neither does a language whose file is absent, so
    // LoadTransLibrary then builds an inactive translator.
    if (s.language != kChinese && packExists(localesDir, s.language)) s.packName = packBaseName(s.language);
    return s;
}

bool SaveLanguageSetting(const QString& programDir, const QString& section, const QString& key, int value) {
    IniFile userInfo(iniPath(programDir, "UserInfo.ini"));
    return userInfo.writeInteger(section, key, value);
}

bool packExists(const QString& localesDir, int language) {
    return !localesDir.isEmpty() && QFileInfo(localesDir + u'/' + packFileName(language)).isFile();
}

QString defaultLocalesDir() {
    // Programs run from the build tree (tests) take their packs from the home.
    const ProgramLayout layout = ProgramLayout::current();
    // A source-tree build always uses the home folder, even when the layout's locales folder
    // exists.
    if (layout.kind != ProgramLayout::Kind::SourceTree && QFileInfo(layout.localesDir()).isDir())
        return layout.localesDir();
    return Home::path(QStringLiteral("locales"));
}

std::shared_ptr<const Translator> LoadTransLibrary(const LanguageSetting& setting, const QString& localesDir) {
    std::shared_ptr<const LanguagePack> pack;
    // An unreadable file leaves pack null, and the Translator constructor then marks itself
    // inactive.
    if (!setting.packName.isEmpty())
        pack = LanguagePack::loadFile(localesDir + u'/' + setting.packName + QStringLiteral(".tsv"));
    return std::make_shared<const Translator>(setting.language, std::move(pack), setting.limitShow);
}

bool initTranslation(const QString& programDir, const QString& localesDir) {
    auto translator = LoadTransLibrary(LoadLanguageSetting(programDir, localesDir), localesDir);
    // Read before the move, since install takes ownership of the pointer.
    const bool active = translator->active();
    Translator::install(std::move(translator));
    return active;
}

}  // namespace pravex::i18n
