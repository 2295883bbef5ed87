/*
 * Reads the local key from EKey.FEM, creating a random owner-only file on a first start, and
 * derives the communication text from it. Both the key and the text are registered as log secrets
 * before the text is returned.
 */
#include "app/CommKey.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "logsys/AppLog.h"
#include "logsys/Redactor.h"

namespace pravex::app {

std::optional<QString> ReadEKeyFile(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray line = f.readLine(256).trimmed();
    // trimmed() has already removed the line end, so a key followed by CR LF still measures 12.
    if (line.size() != kCommKeyLength) return std::nullopt;
    for (const char c : line)
        if (c < 0x21 || c > 0x7E) return std::nullopt;
    return QString::fromLatin1(line);
}

bool CreateEKeyFile(const QString& file) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray key(kCommKeyLength, Qt::Uninitialized);
    // sizeof minus one leaves out the string's terminating zero, so only the 62 letters and digits
    // are drawn.
    for (char& c : key) c = kChars[QRandomGenerator::system()->bounded(int(sizeof kChars - 1))];
    QFile out(file);
    // Owner-only before the first byte lands; an existing file is never replaced.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    // A short write or a failed flush removes the partial file, so a later start can create it
    // again.
    if (out.write(key + "\r\n") == key.size() + 2 && out.flush()) return true;
    out.close();
    QFile::remove(file);
    return false;
}

QString ReadCommKey(const QString& homeDir) {
    const QString file = homeDir + QStringLiteral("/EKey.FEM");
    // An existing but malformed file is not replaced; it falls through to the error below.
    if (!QFileInfo::exists(file) && CreateEKeyFile(file)) logsys::logLine("[EKey.FEM]已生成本机密钥文件", 1);
    const std::optional<QString> key = ReadEKeyFile(file);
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
