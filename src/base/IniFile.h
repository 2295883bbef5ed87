#pragma once
// A Windows-style ini file (private-profile rules):
//  - GBK on disk; section and key names compared without regard to case;
//  - the first matching section and the first matching key win;
//  - keys and values are trimmed, a value in matching quotes loses them;
//  - lines without '=' and lines starting with ';' are not keys;
//  - a write updates the value in place, appends the key to its section or
//    appends a new section, keeping every other line as it was;
//  - every missing key yields the caller's default.
// Writes go to disk at once unless auto-save is off (then call save()).
// All operations are safe from any thread.
#include <QString>
#include <QStringList>
#include <QVector>
#include <mutex>

namespace pravex {

class IniFile {
public:
    explicit IniFile(QString path, bool autoSave = true);

    const QString& path() const { return path_; }
    bool reload();       // re-reads the file; false when it does not exist
    bool save() const;   // writes the file atomically; false on failure
    void setAutoSave(bool on) { autoSave_ = on; }

    QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
    // Delphi rules: an empty or non-numeric value yields the default; "$1F" and "0x1F" are hexadecimal.
    int readInteger(const QString& section, const QString& key, int def) const;
    double readFloat(const QString& section, const QString& key, double def) const;
    bool readBool(const QString& section, const QString& key, bool def) const;  // integer <> 0

    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    bool writeBool(const QString& section, const QString& key, bool value);  // "1" / "0"
    bool deleteKey(const QString& section, const QString& key);
    bool eraseSection(const QString& section);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

private:
    struct Line {
        QString text;  // the line as read, without its line break
    };
    int findSection(const QString& section) const;         // index of the header line or -1
    int sectionEnd(int header) const;                       // index after the last line of the section
    int findKey(int header, const QString& key, QString* value) const;
    bool commit();

    QString path_;
    bool autoSave_;
    QVector<Line> lines_;
    QString eol_ = QStringLiteral("\r\n");
    mutable std::recursive_mutex mutex_;
};

}  // namespace pravex
