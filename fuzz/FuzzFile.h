#pragma once
// The readers of files take a path: each fuzz input is written to one file
// in a private temporary folder first.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace pravex::fuzz {

// The folder is on /dev/shm when the machine has it: the readers write their
// files back through QSaveFile, whose sync on a disk would bound a run to a
// few hundred inputs per second.
inline QString fuzzFolderTemplate() {
    const QDir shm(QStringLiteral("/dev/shm"));
    const QDir base = shm.exists() ? shm : QDir(QDir::tempPath());
    return base.filePath(QStringLiteral("pravex-fuzz-XXXXXX"));
}

// Writes the input to `name` below a temporary folder that lives as long as
// the process, and gives the file's path.
inline QString inputFile(const std::uint8_t* data, std::size_t size, const char* name) {
    static QTemporaryDir dir(fuzzFolderTemplate());
    const QString path = dir.path() + QLatin1Char('/') + QString::fromLatin1(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

}  // namespace pravex::fuzz
