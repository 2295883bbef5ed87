/*
 * Works out which of three layouts a program runs in by probing for res/Client.ini. It looks first
 * beside the executable, then in <prefix>/share/pravex one folder up, and otherwise falls back to
 * the source tree compiled into the build.
 */
#include "base/ProgramLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "base/BuildInfo.h"

namespace pravex {
namespace {

// Client.ini's template marks a folder of shipped files: every layout ships it.
bool holdsShippedFiles(const QString& dir) { return QFileInfo(dir + QStringLiteral("/res/Client.ini")).isFile(); }

}  // namespace

ProgramLayout ProgramLayout::detect(const QString& executableDir) {
    ProgramLayout layout;
    const QString exe = QDir::cleanPath(QDir(executableDir).absolutePath());
    if (!executableDir.isEmpty() && holdsShippedFiles(exe)) {
        layout.kind = Kind::Portable;
        layout.dataDir = exe;
        layout.pluginDir = exe + QStringLiteral("/plugins");
        return layout;
    }
    // Example: an executable in /opt/x/bin gives the prefix /opt/x, so the probe looks for
    // /opt/x/share/pravex/res/Client.ini.
    const QString prefix = QDir::cleanPath(exe + QStringLiteral("/.."));
    const QString shared = prefix + QStringLiteral("/share/pravex");
    if (!executableDir.isEmpty() && holdsShippedFiles(shared)) {
        layout.kind = Kind::Installed;
        layout.dataDir = shared;
        layout.pluginDir = prefix + QStringLiteral("/lib/pravex/plugins");
        return layout;
    }
    // An empty executable folder skips both probes; QDir would otherwise resolve it to the working
    // directory.
    layout.kind = Kind::SourceTree;
    layout.dataDir = QDir::cleanPath(QString::fromUtf8(build::kSourceDir));
    layout.pluginDir = exe + QStringLiteral("/plugins");
    return layout;
}

ProgramLayout ProgramLayout::current() {
    return detect(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString());
}

}  // namespace pravex
