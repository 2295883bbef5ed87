#pragma once
// A temporary program home for one test: created empty, removed at the end.
#include <QString>
#include <QTemporaryDir>

namespace pravex::test {

class TempHome {
public:
    TempHome();
    const QString& path() const { return path_; }
    // Absolute path of a file below the home folder.
    QString file(const QString& relative) const;
    // Writes raw bytes to a file below the home folder, creating folders.
    void write(const QString& relative, const QByteArray& bytes) const;
    QByteArray read(const QString& relative) const;

private:
    QTemporaryDir dir_;
    QString path_;
};

// Folder of the source tree (for shipped data such as locales/).
QString sourceDir();

// True when the file exists and neither group nor others may read or write it.
bool isOwnerOnly(const QString& path);

}  // namespace pravex::test
