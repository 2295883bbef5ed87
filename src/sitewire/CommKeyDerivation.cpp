/*
 * Hashes the key's Latin-1 bytes with MD5, upper-cases the hex digest and keeps its first
 * kCommKeyLength characters.
 */
#include "sitewire/CommKeyDerivation.h"

#include <QCryptographicHash>

namespace pravex::sites {

QString DeriveCommKey(const QString& key) {
    const QByteArray digest = QCryptographicHash::hash(key.toLatin1(), QCryptographicHash::Md5).toHex().toUpper();
    return QString::fromLatin1(digest.left(kCommKeyLength));
}

}  // namespace pravex::sites
