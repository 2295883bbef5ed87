#pragma once
// A Windows-style ini file (private-profile rules):
//  - GBK on disk; section and key names compared without regard to case;
//  - the first matching section and the first matching key win;
//  - keys and values are trimmed, a value in matching quotes loses them;
//  - lines without '=' and lines starting with ';' are not keys;
//  - a write replaces the one line of its key, appends the key to its
//    section or appends a new section; every other byte of the file stays as
//    it was (bytes that are not valid GBK, line breaks, a byte-order mark);
//  - a section, key or value holding a line break is refused: it would turn
//    into further lines, keys or sections on the next read;
//  - every missing key yields the caller's default.
// Reading is linear in the file's size; a lookup costs one hash probe.
// Writes go to disk at once unless auto-save is off (then call save()).
// All operations are safe from any thread.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <mutex>

namespace pravex {

class IniFile {
public:
    // An empty path makes an ini without a file: it starts empty and save()
    // fails (loadBytes() and bytes() below give it contents).
    explicit IniFile(QString path, bool autoSave = true);

    const QString& path() const { return path_; }
    bool reload();       // re-reads the file; false when it does not exist
    bool save() const;   // writes the file atomically; false on failure
    // The contents without the file: loadBytes() replaces them as reload()
    // does with the file's bytes (nothing is written, whatever auto-save
    // says), and bytes() gives what save() would write.
    void loadBytes(const QByteArray& bytes);
    QByteArray bytes() const;
    void setAutoSave(bool on) { autoSave_ = on; }

    QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
    // Delphi rules: an empty or non-numeric value yields the default; "$1F" and "0x1F" are hexadecimal.
    int readInteger(const QString& section, const QString& key, int def) const;
    double readFloat(const QString& section, const QString& key, double def) const;
    bool readBool(const QString& section, const QString& key, bool def) const;  // integer <> 0

    // False, and nothing changes, when a name or the value holds CR or LF.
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
    enum class LineKind : unsigned char { Other, Section, Key };
    struct Line {
        QByteArray raw;  // the bytes as read, without the line break
        QByteArray eol;  // the line break as read; empty for a last line without one
        LineKind kind = LineKind::Other;
        QString name;    // section name or key, trimmed
        QString value;   // key value, trimmed and unquoted
    };
    struct Section {
        int header = 0;
        int end = 0;                // index after the section's last line
        QHash<QString, int> keys;   // folded key -> line of its first occurrence
    };

    static Line parseLine(QByteArray raw, QByteArray eol);
    void rebuildIndex();
    const Section* findSection(const QString& section) const;
    void insertLine(int pos, const QString& text);
    bool commit();

    QString path_;
    bool autoSave_;
    QByteArray bom_;
    QVector<Line> lines_;
    QVector<Section> sections_;            // every section header, in file order
    QHash<QString, int> firstSection_;     // folded name -> index in sections_ of its first header
    QByteArray eol_ = QByteArrayLiteral("\r\n");
    mutable std::recursive_mutex mutex_;
};

}  // namespace pravex
