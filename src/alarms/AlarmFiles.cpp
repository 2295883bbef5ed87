/*
 * Reads and writes an account's alarm settings and sound settings as INI files through IniFile,
 * and the day's alarm records as a GBK-encoded CSV file. Alarms are stored as a count plus
 * numbered keys item0, item1 and so on, each a pipe-joined value that ItemValue builds and
 * ItemFromValue parses. Sound settings use one section per slot in kSounds order, plus a common
 * PC-speaker flag. Both savers collect every write's result and save the file only if all of them
 * succeeded. Records are written through QSaveFile and read back by a small quote-aware CSV
 * parser.
 */
#include "alarms/AlarmFiles.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "base/Gbk.h"
#include "base/IniFile.h"

namespace pravex::alarms {

namespace {
const QString kCommon = QStringLiteral("common"), kAlarm = QStringLiteral("alarm");
const QString kCount = QStringLiteral("count"), kEnable = QStringLiteral("enable"), kHint = QStringLiteral("hintType");

// Strips CR and LF so that a value stays on one INI line.
QString oneLine(QString text) {
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

struct SoundKeys {
    const char* section;
    const char16_t* defaultPath;
};
// The order matches the SoundSlot indices 0 to 2, and the load and save loops index both arrays
// with the same i.
constexpr SoundKeys kSounds[] = {
    {"TradeDisConnect", u"res\\sound\\交易断开.wav"},
    {"HQDisConnect", u"res\\sound\\行情断开.wav"},
    {"AlarmSound", u"res\\sound\\预警声.wav"},
};
}  // namespace

QString ItemValue(const TAlarmItem& item) {
    // The name is cut to kNameLength characters and flattened to one line. It goes last, so a "|"
    // inside it needs no escaping.
    return QString::number(item.type) + u'|' + QString::number(item.condition) + u'|' + ShortestText(item.threshold) +
           u'|' + oneLine(item.name.left(kNameLength));
}

TAlarmItem ItemFromValue(const QString& value) {
    TAlarmItem item;
    const QStringList head = value.split(u'|');
    bool okType = false, okCondition = false, okThreshold = false;
    if (head.size() >= 4) {
        item.type = head[0].trimmed().toInt(&okType);
        item.condition = head[1].trimmed().toInt(&okCondition);
        item.threshold = head[2].trimmed().toDouble(&okThreshold);
        // Everything from the fourth field on is the name. For example, "1|2|3|a|b" gives the name
        // "a|b".
        item.name = value.section(u'|', 3);  // the rest, "|" included
    }
    // Fewer than four fields, or any of the three numbers failing to parse, marks the item
    // invalid. A name that was already read is kept.
    if (!okType || !okCondition || !okThreshold) {
        item.type = item.condition = -1;
        item.threshold = 0;
    }
    return item;
}

AlarmSettings LoadAlarms(const QString& path) {
    AlarmSettings s;
    const IniFile ini(path, false);
    // Missing keys give no items, alarms disabled and hint type 0. A missing item key reads as
    // empty text and parses as an invalid item.
    const int count = ini.readInteger(kCommon, kCount, 0);
    s.enable = ini.readBool(kCommon, kEnable, false);
    s.hintType = ini.readInteger(kCommon, kHint, 0);
    for (int i = 0; i < count; ++i) s.items.push_back(ItemFromValue(ini.readString(kAlarm, QStringLiteral("item%1").arg(i))));
    return s;
}

bool SaveAlarms(const QString& path, const AlarmSettings& s) {
    IniFile ini(path, false);
    // Erasing the section first removes old itemN keys beyond the new count.
    ini.eraseSection(kAlarm);
    bool ok = ini.writeInteger(kCommon, kCount, int(s.items.size()));
    ok &= ini.writeBool(kCommon, kEnable, s.enable);
    ok &= ini.writeInteger(kCommon, kHint, s.hintType);
    for (std::size_t i = 0; i < s.items.size(); ++i)
        ok &= ini.writeString(kAlarm, QStringLiteral("item%1").arg(i), ItemValue(s.items[i]));
    // If any write failed, the && skips the save, so the file on disk is left untouched.
    return ok && ini.save();
}

SoundSettings SoundSettings::Defaults() {
    SoundSettings s;
    // The default paths are relative paths under res\sound.
    for (int i = 0; i < 3; ++i) s.entries[std::size_t(i)].path = QString::fromUtf16(kSounds[i].defaultPath);
    return s;
}

SoundSettings LoadSounds(const QString& path) {
    SoundSettings s = SoundSettings::Defaults();
    const IniFile ini(path, false);
    for (int i = 0; i < 3; ++i) {
        SoundEntry& e = s.entries[std::size_t(i)];
        const QString section = QString::fromLatin1(kSounds[i].section);
        // A missing key keeps its default: enabled true, the default path, and delay 0.
        e.enabled = ini.readBool(section, QStringLiteral("Can"), true);
        e.path = ini.readString(section, QStringLiteral("Path"), e.path);
        e.delaySeconds = ini.readInteger(section, QStringLiteral("Delay"), 0);
    }
    s.pcSpeaker = ini.readBool(QStringLiteral("Common"), QStringLiteral("PCSpeaker"), false);
    return s;
}

bool SaveSounds(const QString& path, const SoundSettings& s) {
    IniFile ini(path, false);
    bool ok = true;
    for (int i = 0; i < 3; ++i) {
        const SoundEntry& e = s.entries[std::size_t(i)];
        const QString section = QString::fromLatin1(kSounds[i].section);
        ok &= ini.writeBool(section, QStringLiteral("Can"), e.enabled);
        // The path is limited to 255 characters and a single line before it is written.
        ok &= ini.writeString(section, QStringLiteral("Path"), oneLine(e.path.left(255)));
        ok &= ini.writeInteger(section, QStringLiteral("Delay"), e.delaySeconds);
    }
    ok &= ini.writeBool(QStringLiteral("Common"), QStringLiteral("PCSpeaker"), s.pcSpeaker);
    return ok && ini.save();
}

AlarmRecord AlarmRecord::fromCells(const QStringList& c) {
    // value() gives empty text for missing cells, so short rows fill the remaining fields with
    // empty strings.
    return {c.value(0), c.value(1), c.value(2), c.value(3), c.value(4), c.value(5)};
}

QString RecordFilePath(const QString& userDir, const QDate& day) {
    // The file name is the day written as the eight digits yyyyMMdd.
    return userDir + QLatin1Char('/') + QLatin1String(kRecordFolder) + QLatin1Char('/') +
           day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".csv");
}

bool SaveRecords(const QString& path, const std::vector<AlarmRecord>& rows) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QString text;
    for (const AlarmRecord& r : rows) {
        QStringList quoted;
        // Each cell is taken by value so the replace leaves the record alone. For example, a cell
        // a"b is written as "a""b".
        for (QString cell : r.cells()) quoted << u'"' + cell.replace(u'"', QStringLiteral("\"\"")) + u'"';
        text += quoted.join(u',') + QStringLiteral("\r\n");
    }
    // The target file is replaced only when commit succeeds; an open or commit failure returns
    // false.
    f.write(toGbk(text));
    return f.commit();
}

std::vector<AlarmRecord> LoadRecords(const QString& path) {
    std::vector<AlarmRecord> rows;
    QFile f(path);
    // A missing or unreadable file gives no rows.
    if (!f.open(QIODevice::ReadOnly)) return rows;
    const QString text = fromGbk(f.readAll());
    QStringList cells;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote adds one quote character and a single quote ends the
            // quoted part. Commas, CR and LF inside quotes stay part of the cell.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            cells << cell;
            cell.clear();
        } else if (c == u'\n') {
            cells << cell;
            cell.clear();
            rows.push_back(AlarmRecord::fromCells(cells));
            cells.clear();
        } else if (c != u'\r') {
            cell += c;
        }
    }
    // A last line without a trailing newline still becomes a row. A file ending in a newline adds
    // nothing more here.
    if (!cell.isEmpty() || !cells.isEmpty()) {
        cells << cell;
        rows.push_back(AlarmRecord::fromCells(cells));
    }
    return rows;
}

}  // namespace pravex::alarms
