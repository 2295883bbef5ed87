/*
 * Keeps an ini file as a list of raw byte lines, so a save writes back untouched lines, comments,
 * line endings and a UTF-8 mark byte for byte. Each line is parsed once into a kind, a name and a
 * value. rebuildIndex maps case-folded section names to section indices and, within each section,
 * key names to line indices. Reads go through those maps. Each edit changes lines_ and then calls
 * commit, which rebuilds the index and saves when autoSave is set. Text is decoded from GBK and
 * written back as GBK.
 */
#include "base/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <limits>

#include "base/Gbk.h"

namespace pravex {
namespace {

// Case folding makes section and key lookups case-insensitive.
QString folded(const QString& name) { return name.toCaseFolded(); }

bool hasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// Decodes one line; plain ASCII (most lines) skips the converter.
QString decodeLine(const QByteArray& raw) {
    for (const char c : raw)
        if (static_cast<unsigned char>(c) >= 0x80) return fromGbk(raw);
    // No byte reaches 0x80, so the line is ASCII, which Latin-1 decodes the same way as GBK.
    return QString::fromLatin1(raw);
}

bool isNumberStart(QChar c, bool hex) {
    return hex ? (c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))) : c.isDigit();
}

bool parseInteger(const QString& text, int* out) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    QStringView digits(t);
    bool negative = false;
    if (digits.startsWith(QLatin1Char('-'))) {
        negative = true;
        digits = digits.mid(1);
    } else if (digits.startsWith(QLatin1Char('+'))) {
        digits = digits.mid(1);
    }
    int base = 10;
    if (digits.startsWith(QLatin1Char('$'))) {
        base = 16;
        digits = digits.mid(1);
    } else if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        digits = digits.mid(2);
    }
    // One sign only: a second one ("--5", "-$-1") is not a number, and the
    // magnitude stays positive, so negating it cannot overflow.
    if (digits.isEmpty() || !isNumberStart(digits.front(), base == 16)) return false;
    bool ok = false;
    qlonglong v = digits.toLongLong(&ok, base);
    if (!ok || v < 0) return false;
    // Example: "$FFFFFFFF" gives 4294967295, which passes the unsigned limit and is stored as the
    // int -1; "$100000000" is refused.
    if (negative) v = -v;
    // Hexadecimal colours such as $00FFFFFF fit 32 bits as unsigned values.
    if (v < std::numeric_limits<int>::min() || v > qlonglong(std::numeric_limits<unsigned int>::max())) return false;
    *out = int(static_cast<unsigned int>(v));
    return true;
}

}  // namespace

IniFile::IniFile(QString path, bool autoSave) : path_(std::move(path)), autoSave_(autoSave) { reload(); }

IniFile::Line IniFile::parseLine(QByteArray raw, QByteArray eol) {
    Line line{std::move(raw), std::move(eol), LineKind::Other, QString(), QString()};
    const QString t = decodeLine(line.raw).trimmed();
    // A line that starts with '[' and holds a ']' is a section, and text after the ']' is ignored;
    // "[a" with no ']' falls through and may still parse as a key.
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        if (close >= 0) {
            line.kind = LineKind::Section;
            line.name = t.mid(1, close - 1).trimmed();
            return line;
        }
    }
    // Blank lines and ';' comments stay Other and keep only their raw bytes.
    if (t.isEmpty() || t.startsWith(QLatin1Char(';'))) return line;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    // Rejects lines with no '=' and lines like "=x" that have an empty name.
    if (eq <= 0) return line;
    line.kind = LineKind::Key;
    line.name = t.left(eq).trimmed();
    QString v = t.mid(eq + 1).trimmed();
    // One pair of matching quotes is stripped: key="a b" reads as a b, while key="a' keeps both
    // quotes.
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    line.value = std::move(v);
    return line;
}

bool IniFile::reload() {
    std::lock_guard lock(mutex_);
    QFile f(path_);
    if (path_.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        // An empty path or an unreadable file leaves an empty file in memory.
        loadBytes(QByteArray());
        return false;
    }
    loadBytes(f.readAll());
    return true;
}

void IniFile::loadBytes(const QByteArray& bytes) {
    std::lock_guard lock(mutex_);
    lines_.clear();
    bom_.clear();
    static const QByteArray crLf = QByteArrayLiteral("\r\n"), lf = QByteArrayLiteral("\n");
    qsizetype pos = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {  // a UTF-8 mark left by an editor is kept, not read
        bom_ = bytes.left(3);
        pos = 3;
    }
    const bool anyCrLf = bytes.contains("\r\n");
    // New lines use CRLF if any line has it or the file has no LF at all, empty files included;
    // only LF-only files get LF.
    eol_ = anyCrLf || !bytes.contains('\n') ? crLf : lf;
    while (pos < bytes.size()) {
        const qsizetype nl = bytes.indexOf('\n', pos);
        if (nl < 0) {
            // A final line without a newline keeps an empty eol, so it is written back without
            // one.
            lines_.push_back(parseLine(bytes.mid(pos), QByteArray()));
            break;
        }
        qsizetype end = nl;
        // Only a CR directly before the LF moves into eol; a lone CR stays in raw.
        if (end > pos && bytes[end - 1] == '\r') --end;
        lines_.push_back(parseLine(bytes.mid(pos, end - pos), end < nl ? crLf : lf));
        pos = nl + 1;
    }
    rebuildIndex();
}

void IniFile::rebuildIndex() {
    sections_.clear();
    firstSection_.clear();
    // Each section runs from its header to the next header or the end; lines before the first
    // header belong to no section and can't be read.
    for (int i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind != LineKind::Section) continue;
        if (!sections_.isEmpty()) sections_.back().end = i;
        sections_.push_back(Section{i, int(lines_.size()), {}});
    }
    // The first matching section and the first matching key win: walking
    // backwards lets earlier ones replace later ones.
    for (int s = int(sections_.size()) - 1; s >= 0; --s) {
        Section& sec = sections_[s];
        // Keys in a later duplicate section are never reachable, because lookups only reach the
        // first section of a name.
        firstSection_.insert(folded(lines_[sec.header].name), s);
        for (int i = sec.end - 1; i > sec.header; --i)
            if (lines_[i].kind == LineKind::Key) sec.keys.insert(folded(lines_[i].name), i);
    }
}

const IniFile::Section* IniFile::findSection(const QString& section) const {
    const auto it = firstSection_.constFind(folded(section));
    // The pointer aims into sections_ and stays valid only until the next rebuildIndex.
    return it == firstSection_.cend() ? nullptr : &sections_[*it];
}

QByteArray IniFile::bytes() const {
    std::lock_guard lock(mutex_);
    QByteArray out = bom_;
    for (const Line& l : lines_) {
        out += l.raw;
        out += l.eol;
    }
    return out;
}

bool IniFile::save() const {
    std::lock_guard lock(mutex_);
    if (path_.isEmpty()) return false;
    const QFileInfo info(path_);
    QDir().mkpath(info.absolutePath());
    const QByteArray out = bytes();
    // QSaveFile replaces the file only on commit, so a failed or short write leaves the old file
    // in place.
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(out) != out.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

void IniFile::insertLine(int pos, const QString& text) {
    // A last line without a line break gets one before anything follows it.
    if (pos == lines_.size() && pos > 0 && lines_[pos - 1].eol.isEmpty()) lines_[pos - 1].eol = eol_;
    // The new text is encoded to GBK and parsed like a loaded line; the index stays stale until
    // commit rebuilds it.
    lines_.insert(pos, parseLine(toGbk(text), eol_));
}

bool IniFile::commit() {
    rebuildIndex();
    // Without autoSave, edits stay in memory until save is called.
    return autoSave_ ? save() : true;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    std::lock_guard lock(mutex_);
    const Section* s = findSection(section);
    if (!s) return def;
    const auto it = s->keys.constFind(folded(key));
    return it == s->keys.cend() ? def : lines_[*it].value;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    int v = 0;
    // A missing key gives "", which parseInteger rejects, as it does any text that isn't a whole
    // integer, so def comes back; "0x1F" reads as 31.
    return parseInteger(readString(section, key), &v) ? v : def;
}

double IniFile::readFloat(const QString& section, const QString& key, double def) const {
    bool ok = false;
    const double v = readString(section, key).trimmed().toDouble(&ok);
    return ok ? v : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    // Any non-zero integer is true; text such as "yes" is not an integer and yields def.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    // A line break would split the entry into lines that parse differently, so the write is
    // refused before anything changes.
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value)) return false;
    std::lock_guard lock(mutex_);
    // A value with surrounding blanks or quotes reads back without them, because the stored line
    // is reparsed.
    const QString entry = key + QLatin1Char('=') + value;
    const Section* s = findSection(section);
    if (!s) {
        // A missing section goes at the end, after one blank line unless the last line is already
        // blank.
        if (!lines_.isEmpty() && !lines_.back().raw.trimmed().isEmpty()) insertLine(int(lines_.size()), QString());
        insertLine(int(lines_.size()), QLatin1Char('[') + section + QLatin1Char(']'));
        insertLine(int(lines_.size()), entry);
        return commit();
    }
    const auto it = s->keys.constFind(folded(key));
    if (it != s->keys.cend()) {
        Line& line = lines_[*it];
        // The line keeps its own ending; the old spacing around '=' and any quotes are lost.
        line = parseLine(toGbk(entry), line.eol);
        return commit();
    }
    // Append after the last non-blank line of the section.
    int pos = s->end;
    while (pos > s->header + 1 && lines_[pos - 1].raw.trimmed().isEmpty()) --pos;
    insertLine(pos, entry);
    return commit();
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value) {
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value) {
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::deleteKey(const QString& section, const QString& key) {
    std::lock_guard lock(mutex_);
    const Section* s = findSection(section);
    // Deleting something already absent counts as success and saves nothing.
    if (!s) return true;
    const auto it = s->keys.constFind(folded(key));
    if (it == s->keys.cend()) return true;
    // Only the first matching line goes; a duplicate later in the section becomes the one found
    // after commit.
    lines_.remove(*it);
    return commit();
}

bool IniFile::eraseSection(const QString& section) {
    std::lock_guard lock(mutex_);
    const Section* s = findSection(section);
    if (!s) return true;
    // Removes the header and every line up to the next header, comments included; a later section
    // with the same name then becomes the one found.
    lines_.remove(s->header, s->end - s->header);
    return commit();
}

bool IniFile::sectionExists(const QString& section) const {
    std::lock_guard lock(mutex_);
    return findSection(section) != nullptr;
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    std::lock_guard lock(mutex_);
    const Section* s = findSection(section);
    return s && s->keys.contains(folded(key));
}

QStringList IniFile::sections() const {
    std::lock_guard lock(mutex_);
    QStringList out;
    QSet<QString> seen;
    for (const Section& s : sections_) {
        const QString& name = lines_[s.header].name;
        // A section name that appears more than once is listed once, spelled as at its first
        // appearance, in file order.
        if (!seen.contains(folded(name))) {
            seen.insert(folded(name));
            out << name;
        }
    }
    return out;
}

QStringList IniFile::keys(const QString& section) const {
    std::lock_guard lock(mutex_);
    QStringList out;
    const Section* s = findSection(section);
    if (!s) return out;
    // Lists key lines in file order, including duplicates that reads cannot reach.
    for (int i = s->header + 1; i < s->end; ++i)
        if (lines_[i].kind == LineKind::Key) out << lines_[i].name;
    return out;
}

}  // namespace pravex
