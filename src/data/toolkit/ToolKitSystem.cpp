// System facts of TToolKit: program version, OS, computer and user names.
#include <QFileInfo>
#include <QSysInfo>
#include <QtGlobal>

#include "base/BuildInfo.h"
#include "base/IniFile.h"
#include "data/toolkit/ToolKit.h"

namespace pravex {

QString TToolKit::GetFileVersion() {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(build::kVersionMajor)
        .arg(build::kVersionMinor)
        .arg(build::kVersionPatch)
        .arg(build::kVersionTweak);
}

QString TToolKit::ReadIniVersion(const QString& file, const QString& section, const QString& key) {
    if (!QFileInfo(file).isFile()) return QString();
    const IniFile ini(file);
    return ini.readString(section, key, QStringLiteral("1.0.0.0"));
}

QString TToolKit::GetOSName() {
    QString name = QSysInfo::prettyProductName();
    // When Qt reports no product name, the result falls back to the kernel type and kernel version
    // joined by one space.
    if (name.isEmpty()) name = QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion();
    return name;
}

QString TToolKit::GetComputerName() { return QSysInfo::machineHostName(); }

QString TToolKit::GetUserName() {
    // The variables are tried in this order, and the first non-empty one wins. The result is empty
    // when none is set.
    for (const char* var : {"USER", "USERNAME", "LOGNAME"}) {
        const QString v = qEnvironmentVariable(var);
        if (!v.isEmpty()) return v;
    }
    return QString();
}

}  // namespace pravex
