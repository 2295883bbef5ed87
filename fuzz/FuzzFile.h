#pragma once
// The readers of files take a path: each fuzz input is written to one file
// in a private temporary folder first.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace pravex::fuzz {

// Writes the input to `name` below a temporary folder that lives as long as
// the process, and gives the file's path.
inline QString inputFile(const std::uint8_t* data, std::size_t size, const char* name) {
    static QTemporaryDir dir;
    const QString path = dir.path() + QLatin1Char('/') + QString::fromLatin1(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

}  // namespace pravex::fuzz
