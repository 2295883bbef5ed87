/*
 * Reads the unattended-login file named by the environment variable. The path must be a regular
 * file owned by the current user, with no group or other permission bits, before its lines are
 * parsed into account and password. Any failure returns nothing and, when `why` is given, sets it
 * to the path followed by the reason.
 */
#include "app/ScriptedLogin.h"

#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace pravex::app {

std::optional<ScriptedLogin> ScriptedLogin::fromEnvironment(QString* why) {
    // An unset variable and one set to an empty string both mean no scripted login, and neither
    // sets a reason.
    const QByteArray path = qgetenv(kEnvironmentVariable);
    if (path.isEmpty()) return std::nullopt;
    return fromFile(QString::fromLocal8Bit(path), why);
}

std::optional<ScriptedLogin> ScriptedLogin::fromFile(const QString& path, QString* why) {
    const auto refuse = [&](const QString& reason) -> std::optional<ScriptedLogin> {
        if (why) *why = path + QStringLiteral(": ") + reason;
        return std::nullopt;
    };
    const QFileInfo info(path);
    if (!info.isFile()) return refuse(QStringLiteral("no such file"));
    if (info.ownerId() != ::getuid()) return refuse(QStringLiteral("owned by another user"));
    const auto shared = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                        QFileDevice::WriteOther;
    if (info.permissions() & shared) return refuse(QStringLiteral("readable or writable by others (chmod 600)"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return refuse(file.errorString());
    ScriptedLogin login;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Blank lines, lines starting with '#' and lines without '=' are skipped. The split is at
        // the first '=', so a password may itself contain '='. A later line for the same key
        // replaces an earlier one, and unknown keys are ignored.
        if (line.startsWith(QLatin1Char('#')) || eq < 0) continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("account")) login.account = value;
        if (key == QLatin1String("password")) login.password = value;
    }
    if (login.account.isEmpty() || login.password.isEmpty()) return refuse(QStringLiteral("needs account= and password="));
    return login;
}

}  // namespace pravex::app
