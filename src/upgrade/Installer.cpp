/*
 * Installs update files from a staging folder into the program folder. writeHandover records each
 * planned file as a signed statement in a plan file. installStaged later reads that plan, copies
 * each staged file into a part file beside its target and verifies it there. It then swaps the
 * files in, setting old ones aside as ".old" and restoring them if any swap fails. Installed
 * versions are kept as place=version lines, which installedTree reads back for planning.
 */
#include "upgrade/Installer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "data/toolkit/ToolKit.h"
#include "vendor/UpdateSignature.h"
#include "vendor/update/PartFile.h"

namespace pravex::upgrade {

namespace {

// The plan file's first line. A file that starts any other way is refused whole.
constexpr const char* kPlanHead = "pravex-upgrade-plan/1";

struct Staged {
    updsig::FileStatement statement;
    std::string signature;
    QString place;
};

bool readPlan(const QString& stagingDir, std::vector<Staged>& out, QString& error) {
    QFile f(QDir(stagingDir).filePath(QString::fromLatin1(kPlanFileName)));
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("no upgrade list in %1").arg(stagingDir);
        return false;
    }
    // A trailing newline leaves an empty last line, which the loop skips.
    const QList<QByteArray> lines = f.readAll().split('\n');
    if (lines.isEmpty() || lines[0] != kPlanHead) {
        error = QStringLiteral("not an upgrade list");
        return false;
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) continue;
        // Each line holds the name, version, size, SHA-256 and signature, separated by tabs.
        const QList<QByteArray> f5 = lines[i].split('\t');
        bool sizeOk = false;
        Staged s;
        if (f5.size() == 5) {
            s.statement = {f5[0].toStdString(), f5[1].toStdString(), f5[2].toULongLong(&sizeOk), f5[3].toStdString()};
            s.signature = f5[4].toStdString();
            // The place is recomputed with placeOf rather than read from the list. A refused name,
            // a wrong field count or a non-numeric size fails the whole list.
            s.place = placeOf(QString::fromLocal8Bit(f5[0]));
        }
        if (!sizeOk || s.place.isEmpty()) {
            error = QStringLiteral("line %1 of the upgrade list is refused").arg(i + 1);
            return false;
        }
        out.push_back(std::move(s));
    }
    return true;
}

// Copies the staged file through a part file beside its place; false with `error`.
bool copyToPart(const QString& source, update::PartFile& part, const QString& targetDir, const QString& name,
                mode_t mode, QString& error) {
    std::string e;
    // Creates the target folder first, since a new file may go under "locales/", "res/sound/" or
    // "data/cert/".
    if (!QDir().mkpath(targetDir) || !part.open(targetDir.toLocal8Bit().toStdString(), name.toLocal8Bit().toStdString(), e)) {
        error = QString::fromStdString(e.empty() ? "cannot create " + targetDir.toStdString() : e);
        return false;
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1").arg(source);
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray block = in.read(64 * 1024);
        // An empty read before the end counts as a read error.
        if (block.isEmpty() || !part.write(block.constData(), std::size_t(block.size()))) {
            error = QStringLiteral("cannot copy %1").arg(name);
            return false;
        }
    }
    // The mode is set on the finished part file, before anything is replaced.
    if (!part.finish(e) || ::chmod(part.partPath().c_str(), mode) != 0) {
        error = QString::fromStdString(e.empty() ? "cannot set the mode of " + part.partPath() : e);
        return false;
    }
    return true;
}

QString md5Of(const QString& path) {
    QFile f(path);
    QCryptographicHash md5(QCryptographicHash::Md5);
    // Empty when the file cannot be read.
    if (!f.open(QIODevice::ReadOnly) || !md5.addData(&f)) return {};
    return QString::fromLatin1(md5.result().toHex());
}

QString versionsPath(const QString& programDir) { return QDir(programDir).filePath(QString::fromLatin1(kInstalledVersionsFile)); }

QHash<QString, QString> readVersions(const QString& programDir) {
    QHash<QString, QString> out;
    QFile f(versionsPath(programDir));
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        // Lines with no key before '=' are skipped, and a missing file gives an empty table.
        if (eq > 0) out.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    return out;
}

void writeVersions(const QString& programDir, const QHash<QString, QString>& versions) {
    QSaveFile f(versionsPath(programDir));
    if (!f.open(QIODevice::WriteOnly)) return;
    QStringList keys = versions.keys();
    // Keys are sorted so the file's content does not depend on hash order.
    keys.sort();
    for (const QString& k : keys) f.write((k + QLatin1Char('=') + versions.value(k) + QLatin1Char('\n')).toUtf8());
    // The old file stays unless commit succeeds; failures are not reported.
    f.commit();
}

}  // namespace

bool writeHandover(const QString& stagingDir, const std::vector<PlannedFile>& files, QString& error) {
    QSaveFile f(QDir(stagingDir).filePath(QString::fromLatin1(kPlanFileName)));
    if (!f.open(QIODevice::WriteOnly)) {
        error = f.errorString();
        return false;
    }
    f.write(QByteArray(kPlanHead) + '\n');
    for (const PlannedFile& p : files) {
        updsig::FileStatement s;
        std::string sig;
        // updsig turns each planned offer into the statement and signature written on its line.
        updsig::statementOfRecord(p.offer, s, sig);
        f.write(QByteArray::fromStdString(s.name + "\t" + s.version + "\t" + std::to_string(s.size) + "\t" + s.sha256 +
                                          "\t" + sig + "\n"));
    }
    if (!f.commit()) {
        error = f.errorString();
        return false;
    }
    return true;
}

InstallResult installStaged(const QString& programDir, const QString& stagingDir, const std::string& publicKey) {
    InstallResult result;
    std::vector<Staged> staged;
    if (!readPlan(stagingDir, staged, result.message)) return result;

    // Every file is copied beside its place and verified there before any is replaced.
    std::vector<std::unique_ptr<update::PartFile>> parts;
    for (const Staged& s : staged) {
        const QString name = QString::fromStdString(s.statement.name);
        const QString source = QDir(stagingDir).filePath(name);
        const QFileInfo sourceInfo(source);
        // A link or other non-regular staged entry stops the install before anything is copied.
        if (sourceInfo.isSymLink() || !sourceInfo.isFile()) {
            result.message = QStringLiteral("%1 is not a staged file").arg(name);
            return result;
        }
        const QFileInfo target(QDir(programDir).filePath(s.place));
        struct stat st{};
        // An existing regular target passes its permission bits to the new file. A link, which
        // lstat does not follow, or a missing target gives 0644.
        const mode_t mode = ::lstat(target.filePath().toLocal8Bit().constData(), &st) == 0 && S_ISREG(st.st_mode)
                                ? (st.st_mode & 0777)
                                : 0644;
        auto part = std::make_unique<update::PartFile>();
        if (!copyToPart(source, *part, target.absolutePath(), target.fileName(), mode, result.message)) return result;
        // The copy beside the target is verified, not the staged source, so the bytes checked are
        // the ones that get committed.
        if (updsig::checkFile(publicKey, s.statement, s.signature, part->partPath()) != updsig::Verdict::Good) {
            result.message = QStringLiteral("%1 does not verify").arg(name);
            return result;
        }
        parts.push_back(std::move(part));
    }

    // Replace, keeping the old files until every new one is in place.
    struct Done {
        QString target, backup;
    };
    std::vector<Done> done;
    // Undoes the swaps newest first. A target that had an original gets it back from ".old", and a
    // newly added one is deleted.
    auto rollBack = [&] {
        for (auto it = done.rbegin(); it != done.rend(); ++it) {
            if (it->backup.isEmpty())
                ::unlink(it->target.toLocal8Bit().constData());
            else
                ::rename(it->backup.toLocal8Bit().constData(), it->target.toLocal8Bit().constData());
        }
    };
    for (std::size_t i = 0; i < staged.size(); ++i) {
        const QString target = QDir(programDir).filePath(staged[i].place);
        const QString backup = target + QStringLiteral(".old");
        Done d{target, {}};
        // exists() follows links, so isSymLink is what catches a dangling link and sets it aside
        // too.
        if (QFileInfo(target).exists() || QFileInfo(target).isSymLink()) {
            ::unlink(backup.toLocal8Bit().constData());
            if (::rename(target.toLocal8Bit().constData(), backup.toLocal8Bit().constData()) != 0) {
                rollBack();
                result.message = QStringLiteral("cannot set %1 aside").arg(staged[i].place);
                return result;
            }
            d.backup = backup;
        }
        // The entry is recorded before commit, so a failed commit also restores this file's
        // original.
        done.push_back(d);
        std::string e;
        if (!parts[i]->commit(e)) {
            rollBack();
            result.message = QString::fromStdString(e);
            return result;
        }
    }
    // Only after every commit has succeeded are the backups deleted, the versions recorded and the
    // staged copies removed.
    QHash<QString, QString> versions = readVersions(programDir);
    for (std::size_t i = 0; i < staged.size(); ++i) {
        if (!done[i].backup.isEmpty()) ::unlink(done[i].backup.toLocal8Bit().constData());
        // Records the signed statement's version, keyed by place, which is how installedTree looks
        // it up.
        versions.insert(staged[i].place, QString::fromStdString(staged[i].statement.version));
        result.installed.push_back(staged[i].place);
        QFile::remove(QDir(stagingDir).filePath(QString::fromStdString(staged[i].statement.name)));
    }
    writeVersions(programDir, versions);
    // The plan file is removed last, after the versions file has been written.
    QFile::remove(QDir(stagingDir).filePath(QString::fromLatin1(kPlanFileName)));
    result.ok = true;
    return result;
}

InstalledLookup installedTree(const QString& programDir) {
    // Versions are read once here, and the returned lookup keeps that snapshot.
    const QHash<QString, QString> versions = readVersions(programDir);
    return [programDir, versions](const QString& place) {
        InstalledFile f;
        const QString path = QDir(programDir).filePath(place);
        std::string sha;
        std::uint64_t size = 0;
        // A file counts as existing only when QFileInfo sees a file and hashFile succeeds.
        f.exists = QFileInfo(path).isFile() && updsig::hashFile(path.toLocal8Bit().toStdString(), sha, size);
        f.sha256 = QString::fromStdString(sha);
        f.version = versions.value(place);
        // A missing file returns with its recorded version but no ini or certificate data.
        if (!f.exists) return f;
        // Only ".ini" places get a Param version, and only certificate names get an MD5.
        if (place.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
            f.paramVersion = TToolKit::ReadIniVersion(path, QStringLiteral("Param"), QStringLiteral("Version")).trimmed();
        if (isCertificate(place)) f.md5 = md5Of(path);
        return f;
    };
}

}  // namespace pravex::upgrade
