/*
 * Parses a UTF-8, tab-separated language pack into lookup tables. Bracketed headers switch between
 * the messages, errors, dictionary, strings and keep sections. Each bad line is reported with its
 * line number into the optional problems list and skipped, so one bad line does not stop the load.
 * Message, error and dictionary entries are merged so that each table falls back on the other two,
 * numbered strings get their own map, and keep lines only mark texts as covered.
 */
#include "i18n/LanguagePack.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <vector>

namespace pravex::i18n {

namespace {

enum class Section { None, Messages, Errors, Dictionary, Strings, Keep };

Section sectionOf(QStringView header) {
    if (header == u"[messages]") return Section::Messages;
    if (header == u"[errors]") return Section::Errors;
    if (header == u"[dictionary]") return Section::Dictionary;
    if (header == u"[strings]") return Section::Strings;
    if (header == u"[keep]") return Section::Keep;
    return Section::None;
}

// Only \t, \n, \r, \\, \# and \[ are decoded. Any other pair, such as \q, keeps both characters,
// and a lone trailing backslash is kept. \# and \[ let a text begin with a character that would
// otherwise make the line a comment or a header.
QString unescape(QStringView field) {
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        if (c != u'\\' || i + 1 == field.size()) {
            out += c;
            continue;
        }
        const QChar n = field[++i];
        switch (n.unicode()) {
        case 't': out += u'\t'; break;
        case 'n': out += u'\n'; break;
        case 'r': out += u'\r'; break;
        case '\\': out += u'\\'; break;
        case '#': out += u'#'; break;
        case '[': out += u'['; break;
        default: out += u'\\'; out += n; break;
        }
    }
    return out;
}

struct Entry {
    QString source;
    QString text;
};

}  // namespace

std::shared_ptr<const LanguagePack> LanguagePack::loadFile(const QString& path, QStringList* problems) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return nullptr;
    const QFileInfo info(path);
    // Pictures live in a directory named like the pack without its last suffix: /p/lang.tsv gives
    // /p/lang.
    return parse(f.readAll(), problems, info.absolutePath() + "/" + info.completeBaseName());
}

std::shared_ptr<const LanguagePack> LanguagePack::parse(const QByteArray& utf8, QStringList* problems,
                                                        const QString& pictureDir) {
    auto pack = std::make_shared<LanguagePack>();
    pack->pictureDir_ = pictureDir;
    auto problem = [&](int line, const QString& what) {
        if (problems) problems->append(QStringLiteral("line %1: %2").arg(line).arg(what));
    };

    std::vector<Entry> messages, errors, dictionary;
    TextHashMap<int> seen;  // source -> first line, per table
    QString text = QString::fromUtf8(utf8);
    // A leading byte order mark is dropped so the first line can still be a section header.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    const QStringList lines = text.split(u'\n');
    Section section = Section::None;
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QStringView line = lines[i];
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        // A bracketed line that has a tab is an entry, not a header. After an unknown header the
        // section is None, so each line under it is reported until the next known header.
        if (line.startsWith(u'[') && line.endsWith(u']') && !line.contains(u'\t')) {
            section = sectionOf(line);
            if (section == Section::None) problem(lineNo, QStringLiteral("unknown section %1").arg(line));
            continue;
        }
        if (section == Section::None) {
            problem(lineNo, QStringLiteral("entry outside a section"));
            continue;
        }
        if (section == Section::Keep) {
            // Keep lines are taken whole, and repeats are ignored.
            pack->keep_.try_emplace(unescape(line), true);
            continue;
        }
        const qsizetype tab = line.indexOf(u'\t');
        // tab <= 0 rejects both a missing tab (-1) and an empty source (0); a second tab is
        // rejected too.
        if (tab <= 0 || line.indexOf(u'\t', tab + 1) >= 0) {
            problem(lineNo, QStringLiteral("expected source<TAB>translation"));
            continue;
        }
        const QString source = unescape(line.left(tab));
        const QString translation = unescape(line.mid(tab + 1));
        if (translation.isEmpty()) {
            problem(lineNo, QStringLiteral("empty translation of \"%1\"").arg(source));
            continue;
        }
        if (section == Section::Strings) {
            bool ok = false;
            // Ids may have surrounding spaces but must be non-negative integers; the first
            // translation of an id stays.
            const int id = source.trimmed().toInt(&ok);
            if (!ok || id < 0) {
                problem(lineNo, QStringLiteral("string id is not a number"));
                continue;
            }
            if (!pack->strings_.try_emplace(id, translation).second)
                problem(lineNo, QStringLiteral("duplicate string id %1").arg(id));
            continue;
        }
        // Prefixing the section number and a unit separator limits duplicate checks to one table,
        // so one source may appear once in each of messages, errors and dictionary.
        const QString tableKey = QString::number(int(section)) + u'\x1f' + source;
        if (const int* first = findText(seen, tableKey)) {
            problem(lineNo, QStringLiteral("duplicate of line %1: \"%2\"").arg(*first).arg(source));
            continue;
        }
        seen.emplace(tableKey, lineNo);
        Entry e{source, translation};
        if (section == Section::Messages) messages.push_back(e);
        else if (section == Section::Errors) errors.push_back(e);
        else dictionary.push_back(e);
    }

    // Own table first, then the others: the first entry of a source wins.
    auto fill = [](TextMap& map, std::initializer_list<const std::vector<Entry>*> order) {
        for (const auto* table : order)
            for (const Entry& e : *table) insertFirst(map, e.source, e.text);
    };
    // own_ holds all three tables and feeds covers(); errorOnly_ holds just the errors.
    fill(pack->messages_, {&messages, &dictionary, &errors});
    fill(pack->errors_, {&errors, &messages, &dictionary});
    fill(pack->dictionary_, {&dictionary, &messages, &errors});
    fill(pack->errorOnly_, {&errors});
    fill(pack->own_, {&messages, &errors, &dictionary});
    return pack;
}

const QString* LanguagePack::string(int id) const {
    const auto it = strings_.find(id);
    return it == strings_.end() ? nullptr : &it->second;
}

bool LanguagePack::covers(QStringView source) const {
    return findText(own_, source) != nullptr || findText(keep_, source) != nullptr;
}

QString LanguagePack::picturePath(const QString& resourceName) const {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,128}$"));
    // The name must be 1 to 128 ASCII letters, digits or underscores, so it cannot contain a
    // separator or a dot; an empty result means a bad name or no such .jpg.
    if (pictureDir_.isEmpty() || !plain.match(resourceName).hasMatch()) return {};
    const QString path = pictureDir_ + "/" + resourceName + ".jpg";
    return QFileInfo::exists(path) ? path : QString();
}

// The language number is appended in decimal, and packFileName adds .tsv.
QString packBaseName(int language) { return QStringLiteral("ZEZAvo") + QString::number(language); }
QString packFileName(int language) { return packBaseName(language) + QStringLiteral(".tsv"); }

}  // namespace pravex::i18n
