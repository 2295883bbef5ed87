/*
 * Creates the counter's configuration file from a sample. It copies the sample's bytes to a new
 * owner-only file, then replaces any admin token taken from the sample with a fresh random one.
 */
#include "counter/ConfigSeed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "base/IniFile.h"

namespace pravex::counter {
namespace {

QString newAdminToken() {
    // 24 bytes from the system generator become 48 hexadecimal characters.
    QByteArray bytes(24, '\0');
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toHex());
}

}  // namespace

bool seedCounterConfig(const QString& sample, const QString& target, QString* error) {
    // Stores the reason when the caller passed somewhere to put it, and returns false so each exit
    // fits on one line.
    const auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    QFile in(sample);
    if (!in.open(QIODevice::ReadOnly)) return fail(sample + QStringLiteral(": ") + in.errorString());
    const QByteArray text = in.readAll();
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile out(target);
    // Owner-only before the first byte lands.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(target + QStringLiteral(": ") + out.errorString());
    // A short write or a failed flush counts as failure.
    if (out.write(text) != text.size() || !out.flush()) return fail(target + QStringLiteral(": ") + out.errorString());
    out.close();
    // A sample without a token keeps the admin port closed.
    IniFile config(target);
    if (config.readString(QStringLiteral("Counter"), QStringLiteral("AdminToken")).isEmpty()) return true;
    // A non-empty token from the sample is never kept, so every seeded file gets its own.
    if (!config.writeString(QStringLiteral("Counter"), QStringLiteral("AdminToken"), newAdminToken()))
        return fail(target + QStringLiteral(": cannot write AdminToken"));
    return true;
}

}  // namespace pravex::counter
