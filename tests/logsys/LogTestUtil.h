/*
 * Reads a UTF-8 file into lines, giving an empty list when it cannot be opened and dropping the
 * empty piece after a final newline.
 */
#pragma once
#include <QFile>
#include <QString>
#include <QStringList>

namespace pravex::test {

inline QStringList readLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

}  // namespace pravex::test
