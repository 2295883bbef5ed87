#pragma once
// Where the files shipped with the program lie: the configuration templates
// (res/), the language packs (locales/) and the plug-in libraries.
//
// Two layouts. A build's `bin` folder, or a copy of it, keeps them beside the
// executables (bin/res, bin/locales, bin/plugins). An installed or unpacked
// package keeps them in <prefix>/share/pravex and <prefix>/lib/pravex/plugins
// beside <prefix>/bin. Programs run from elsewhere in the build tree (tests,
// tools) fall back to the source tree's files.
//
// Any thread; reads the file system only.
#include <QString>

namespace pravex {

struct ProgramLayout {
    enum class Kind {
        Portable,   // files beside the executable: the home may be the executable's folder
        Installed,  // files in <prefix>/share/pravex: the home is the user's data folder
        SourceTree  // neither: the build machine's source tree (tests, tools)
    };

    Kind kind = Kind::SourceTree;
    QString dataDir;    // holds res/ and locales/
    QString pluginDir;  // the plug-in libraries

    QString resDir() const { return dataDir + QStringLiteral("/res"); }
    QString localesDir() const { return dataDir + QStringLiteral("/locales"); }

    // The layout of a program whose executable lies in `executableDir`.
    static ProgramLayout detect(const QString& executableDir);
    // The layout of the running program (needs a QCoreApplication; without
    // one, the source tree's).
    static ProgramLayout current();
};

}  // namespace pravex
