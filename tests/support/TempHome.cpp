/*
 * Creates a uniquely named folder under the system temp folder through QTemporaryDir, and reads
 * and writes files below it by relative path. sourceDir() and isOwnerOnly() are free helpers for
 * tests.
 */
#include "support/TempHome.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "base/BuildInfo.h"

namespace pravex::test {

// A folder that cannot be made throws, so no test runs against an unusable home.
TempHome::TempHome() : dir_(QDir::tempPath() + "/pravex-test-XXXXXX") {
    if (!dir_.isValid()) throw std::runtime_error("cannot create temporary home");
    path_ = dir_.path();
}

QString TempHome::file(const QString& relative) const { return path_ + "/" + relative; }

void TempHome::write(const QString& relative, const QByteArray& bytes) const {
    const QString full = file(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write test file");
    f.write(bytes);
}

QByteArray TempHome::read(const QString& relative) const {
    QFile f(file(relative));
    // A missing file reads as empty bytes, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QString sourceDir() {
    const QByteArray env = qgetenv("PRAVEX_SOURCE_DIR");
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    return QString::fromUtf8(build::kSourceDir);
}

bool isOwnerOnly(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    // Any group or other permission bit, execute included, makes the answer false, and so does a
    // failed stat.
    return (st.st_mode & 077) == 0;
}

}  // namespace pravex::test
