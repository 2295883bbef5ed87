#include "app/CommKey.h"

#include <QFile>

#include "logsys/AppLog.h"
#include "logsys/Redactor.h"

namespace pravex::app {

std::optional<QString> ReadEKeyFile(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray line = f.readLine(256).trimmed();
    if (line.size() != kCommKeyLength) return std::nullopt;
    for (const char c : line)
        if (c < 0x21 || c > 0x7E) return std::nullopt;
    return QString::fromLatin1(line);
}

QString ReadCommKey(const QString& homeDir) {
    const std::optional<QString> key = ReadEKeyFile(homeDir + QStringLiteral("/EKey.FEM"));
    if (!key) {
        logsys::logLine("[EKey.FEM文件丢失或已损坏]", 1);
        return QString();
    }
    const QString derived = DeriveCommKey(*key);
    logsys::addSecret(key->toStdString());
    logsys::addSecret(derived.toStdString());
    return derived;
}

}  // namespace pravex::app
