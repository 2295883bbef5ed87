/*
 * Picks and stores the process-wide home folder and the account folders below it. resolve only
 * computes a path; set creates the folder and stores it under a mutex, and dir, path and userDir
 * then read it. Until set runs, dir is empty, path yields "/relative" and userDir refuses every
 * account.
 */
#include "base/Home.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <mutex>

#include "base/ProgramLayout.h"

namespace pravex {
namespace {

std::mutex homeMutex;
QString homeDir;

bool isWritableDir(const QString& dir) {
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) return false;
    // Creating a temporary file is the writability test; the probe file is removed when it goes
    // out of scope.
    QTemporaryFile probe(dir + "/.pravex-write-probe-XXXXXX");
    return probe.open();
}

QString clean(const QString& dir) {
    QString p = QDir(dir).absolutePath();
    while (p.size() > 1 && p.endsWith('/')) p.chop(1);
    return p;
}

}  // namespace

QString Home::resolve(const QStringList& arguments, const QString& executableDir) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--home") && i + 1 < arguments.size()) return clean(arguments[i + 1]);
        // mid(7) skips "--home="; the first match wins, and a bare "--home" as the last argument
        // is ignored.
        if (a.startsWith(QLatin1String("--home="))) return clean(a.mid(7));
    }
    const QByteArray env = qgetenv("PRAVEX_HOME");
    if (!env.isEmpty()) return clean(QString::fromLocal8Bit(env));
    // An installed program's folder may be writable (root, an unpacked
    // package) but is shared by every user: its home is always per user.
    if (ProgramLayout::detect(executableDir).kind != ProgramLayout::Kind::Installed && isWritableDir(executableDir))
        return clean(executableDir);
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Used only when Qt reports no data location.
    if (data.isEmpty()) data = QDir::homePath() + "/.local/share";
    return clean(data + "/pravex");
}

void Home::set(const QString& dir) {
    const QString d = clean(dir);
    // The folder is created before it is published.
    QDir().mkpath(d);
    std::lock_guard lock(homeMutex);
    homeDir = d;
}

QString Home::dir() {
    std::lock_guard lock(homeMutex);
    return homeDir;
}

QString Home::path(const QString& relative) { return dir() + QLatin1Char('/') + relative; }

bool Home::isValidAccount(const QString& account) {
    if (account.isEmpty() || account.size() > 16) return false;
    for (const QChar c : account) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
                        u == '-';
        if (!ok) return false;
    }
    return true;
}

std::optional<QString> Home::userDir(const QString& account) {
    const QString trimmed = account.trimmed();
    // Trimming first makes " ab " and "ab" the same folder; the character check keeps '/' and '.'
    // out, so the folder is always a direct child of home.
    if (!isValidAccount(trimmed)) return std::nullopt;
    const QString base = dir();
    if (base.isEmpty()) return std::nullopt;
    const QString d = base + QLatin1Char('/') + trimmed;
    if (!QDir().mkpath(d)) return std::nullopt;
    return d;
}

}  // namespace pravex
