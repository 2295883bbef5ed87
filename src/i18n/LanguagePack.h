#pragma once
// One language pack: the translation tables of one language, read from a
// readable text file in the locales folder ("ZEZAvo<id>.tsv") plus a picture
// folder of the same base name. A pack is immutable once loaded, so any
// thread may read it without a lock.
//
// File format (UTF-8): section lines "[messages]", "[errors]",
// "[dictionary]", "[strings]", "[keep]"; entry lines "source<TAB>translation"
// ("id<TAB>text" in [strings], the bare source text in [keep]). Lines starting
// with '#' and empty lines are ignored. Fields are taken verbatim (leading
// blanks are part of dictionary texts); "\t", "\n", "\r", "\\" and a leading
// "\#" or "\[" are escapes.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <unordered_map>

#include "i18n/TextMap.h"

namespace pravex::i18n {

class LanguagePack {
public:
    // Reads a pack file; nullptr when the file cannot be read. Format problems
    // (bad lines, duplicate sources) are appended to `problems` and the
    // offending lines are skipped; the first entry of a source wins.
    static std::shared_ptr<const LanguagePack> loadFile(const QString& path, QStringList* problems = nullptr);
    static std::shared_ptr<const LanguagePack> parse(const QByteArray& utf8, QStringList* problems = nullptr,
                                                     const QString& pictureDir = QString());

    // Translations by table. Each looks in its own table first and then in
    // the other two, so a text found anywhere in the pack is translated
    // whatever kind the caller asked for. nullptr when the pack lacks it.
    const QString* message(QStringView source) const { return findText(messages_, source); }
    const QString* error(QStringView source) const { return findText(errors_, source); }
    const QString* dictionary(QStringView source) const { return findText(dictionary_, source); }
    // Error numbers and error texts of the [errors] section only.
    const QString* errorOnly(QStringView source) const { return findText(errorOnly_, source); }
    // Text of the string table (form captions by id).
    const QString* string(int id) const;

    // True when the pack translates the text or lists it as kept unchanged.
    bool covers(QStringView source) const;

    // The file of a picture resource ("<pictureDir>/<name>.jpg"), or empty
    // when the name is not a plain resource name or the file is missing.
    QString picturePath(const QString& resourceName) const;
    const QString& pictureDir() const { return pictureDir_; }

    std::size_t entryCount() const { return own_.size(); }

private:
    TextMap messages_, errors_, dictionary_, errorOnly_;
    TextMap own_;  // every source of every table, with its translation
    TextHashMap<bool> keep_;
    std::unordered_map<int, QString> strings_;
    QString pictureDir_;
};

// File name of a language's pack ("ZEZAvo1033.tsv") and its picture folder.
QString packBaseName(int language);
QString packFileName(int language);

}  // namespace pravex::i18n
