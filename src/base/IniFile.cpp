#include "base/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <limits>

#include "base/Gbk.h"

namespace pravex {
namespace {

bool isSectionHeader(const QString& line, QString* name) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('['))) return false;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0) return false;
    if (name) *name = t.mid(1, close - 1).trimmed();
    return true;
}

// Splits "key = value"; false for comments and lines without '='.
bool splitKey(const QString& line, QString* key, QString* value) {
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';'))) return false;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0) return false;
    if (key) *key = t.left(eq).trimmed();
    if (value) {
        QString v = t.mid(eq + 1).trimmed();
        if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        *value = v;
    }
    return true;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool parseInteger(const QString& text, int* out) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    qlonglong v = 0;
    QString digits = t;
    bool negative = false;
    if (digits.startsWith(QLatin1Char('-'))) {
        negative = true;
        digits = digits.mid(1);
    } else if (digits.startsWith(QLatin1Char('+'))) {
        digits = digits.mid(1);
    }
    if (digits.startsWith(QLatin1Char('$')))
        v = digits.mid(1).toLongLong(&ok, 16);
    else if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = digits.mid(2).toLongLong(&ok, 16);
    else
        v = digits.toLongLong(&ok, 10);
    if (!ok) return false;
    if (negative) v = -v;
    // Hexadecimal colours such as $00FFFFFF fit 32 bits as unsigned values.
    if (v < std::numeric_limits<int>::min() || v > qlonglong(std::numeric_limits<unsigned int>::max())) return false;
    *out = int(static_cast<unsigned int>(v));
    return true;
}

}  // namespace

IniFile::IniFile(QString path, bool autoSave) : path_(std::move(path)), autoSave_(autoSave) { reload(); }

bool IniFile::reload() {
    std::lock_guard lock(mutex_);
    lines_.clear();
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);  // tolerate a UTF-8 mark left by an editor
    const QString text = fromGbk(bytes);
    eol_ = text.contains(QLatin1String("\r\n")) || !text.contains(QLatin1Char('\n')) ? QStringLiteral("\r\n")
                                                                                     : QStringLiteral("\n");
    QStringList parts = text.split(QLatin1Char('\n'));
    if (!parts.isEmpty() && parts.back().isEmpty()) parts.pop_back();
    lines_.reserve(parts.size());
    for (QString& p : parts) {
        if (p.endsWith(QLatin1Char('\r'))) p.chop(1);
        lines_.push_back({p});
    }
    return true;
}

bool IniFile::save() const {
    std::lock_guard lock(mutex_);
    const QFileInfo info(path_);
    QDir().mkpath(info.absolutePath());
    QString text;
    for (const Line& l : lines_) {
        text += l.text;
        text += eol_;
    }
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = toGbk(text);
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

int IniFile::findSection(const QString& section) const {
    QString name;
    for (int i = 0; i < lines_.size(); ++i)
        if (isSectionHeader(lines_[i].text, &name) && sameName(name, section)) return i;
    return -1;
}

int IniFile::sectionEnd(int header) const {
    int i = header + 1;
    while (i < lines_.size() && !isSectionHeader(lines_[i].text, nullptr)) ++i;
    return i;
}

int IniFile::findKey(int header, const QString& key, QString* value) const {
    const int end = sectionEnd(header);
    QString k;
    for (int i = header + 1; i < end; ++i)
        if (splitKey(lines_[i].text, &k, value) && sameName(k, key)) return i;
    return -1;
}

bool IniFile::commit() { return autoSave_ ? save() : true; }

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    std::lock_guard lock(mutex_);
    const int h = findSection(section);
    if (h < 0) return def;
    QString value;
    if (findKey(h, key, &value) < 0) return def;
    return value;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    int v = 0;
    return parseInteger(readString(section, key), &v) ? v : def;
}

double IniFile::readFloat(const QString& section, const QString& key, double def) const {
    bool ok = false;
    const double v = readString(section, key).trimmed().toDouble(&ok);
    return ok ? v : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    std::lock_guard lock(mutex_);
    const QString entry = key + QLatin1Char('=') + value;
    int h = findSection(section);
    if (h < 0) {
        if (!lines_.isEmpty() && !lines_.back().text.trimmed().isEmpty()) lines_.push_back({QString()});
        lines_.push_back({QLatin1Char('[') + section + QLatin1Char(']')});
        lines_.push_back({entry});
        return commit();
    }
    const int k = findKey(h, key, nullptr);
    if (k >= 0) {
        lines_[k].text = entry;
        return commit();
    }
    // Append after the last non-blank line of the section.
    int pos = sectionEnd(h);
    while (pos > h + 1 && lines_[pos - 1].text.trimmed().isEmpty()) --pos;
    lines_.insert(pos, {entry});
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
    const int h = findSection(section);
    if (h < 0) return true;
    const int k = findKey(h, key, nullptr);
    if (k < 0) return true;
    lines_.remove(k);
    return commit();
}

bool IniFile::eraseSection(const QString& section) {
    std::lock_guard lock(mutex_);
    const int h = findSection(section);
    if (h < 0) return true;
    lines_.remove(h, sectionEnd(h) - h);
    return commit();
}

bool IniFile::sectionExists(const QString& section) const {
    std::lock_guard lock(mutex_);
    return findSection(section) >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    std::lock_guard lock(mutex_);
    const int h = findSection(section);
    return h >= 0 && findKey(h, key, nullptr) >= 0;
}

QStringList IniFile::sections() const {
    std::lock_guard lock(mutex_);
    QStringList out;
    QString name;
    for (const Line& l : lines_)
        if (isSectionHeader(l.text, &name)) {
            bool seen = false;
            for (const QString& s : out) seen = seen || sameName(s, name);
            if (!seen) out << name;
        }
    return out;
}

QStringList IniFile::keys(const QString& section) const {
    std::lock_guard lock(mutex_);
    QStringList out;
    const int h = findSection(section);
    if (h < 0) return out;
    const int end = sectionEnd(h);
    QString k;
    for (int i = h + 1; i < end; ++i)
        if (splitKey(lines_[i].text, &k, nullptr)) out << k;
    return out;
}

}  // namespace pravex
