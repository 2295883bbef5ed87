/*
 * Reads and writes condition-order lines of comma-separated text. ParseConditionLine splits a line
 * with SplitConditionLine and fills a zeroed TConditionItem field by field, and
 * FormatConditionLine does the reverse with every field quoted. GetCondition and SaveCondition
 * wrap these with a non-blocking exclusive flock, fromGbk/toGbk conversion, a trade-date filter on
 * reading and a QSaveFile replace on writing. Date-times are fractional days counted from kEpoch
 * and are written as "yyyy-MM-dd hh:mm:ss".
 */
#include "plugin/ConditionFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <cstring>
#include <sys/file.h>

#include "base/Gbk.h"
#include "logsys/AppLog.h"

namespace pravex::plugin {

namespace {

const QDateTime kEpoch(QDate(1899, 12, 30), QTime(0, 0));
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

QString dateTimeText(double days) {
    // Zero writes an empty field, and dateTimeValue reads an empty field back as zero, so an unset
    // time survives a round trip.
    if (days == 0) return {};
    // Rounds to the nearest millisecond, away from zero: 1.5 days gives 129600000 ms, which is
    // noon of the day after kEpoch.
    return kEpoch.addMSecs(qint64(days * 86400000.0 + (days >= 0 ? 0.5 : -0.5))).toString(kDateTimeFormat);
}

double dateTimeValue(const QString& text) {
    QDateTime t = QDateTime::fromString(text.trimmed(), kDateTimeFormat);
    // A field that holds only a date, with no time, is read as that day at midnight.
    if (!t.isValid()) t = QDateTime(QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    if (!t.isValid()) return 0;
    return double(kEpoch.msecsTo(t)) / 86400000.0;
}

std::int32_t intOf(const QString& s) { return s.trimmed().toInt(); }  // 0 when unreadable
double numberOf(const QString& s) { return s.trimmed().toDouble(); }  // 0.0 when unreadable
// FloatingPointShortest writes the fewest digits that read back as the same double, so numberOf
// restores the exact value.
QString numberText(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

template <std::size_t N>
void putText(char (&field)[N], const QString& text) {
    copyTextField(field, N - 1, text);  // keeps the terminator
}
template <std::size_t N>
QString text(const char (&field)[N]) {
    return fieldTrimmed(field, N);
}

QString quoted(const QString& field) {
    QString q = field;
    // Doubles every embedded quote, so a"b is written as "a""b", and SplitConditionLine turns it
    // back into a"b.
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Holds an exclusive lock on an open file; false when another process has it.
bool lockExclusive(QFile& f) { return ::flock(f.handle(), LOCK_EX | LOCK_NB) == 0; }

}  // namespace

QStringList SplitConditionLine(const QString& line) {
    QStringList fields;
    QString cur;
    bool inQuotes = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (inQuotes) {
            // Inside quotes, a doubled quote stands for one literal quote. A single quote ends the
            // quoted part, and any characters after it, up to the next comma, join the same field.
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                cur += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                cur += c;
            }
        } else if (c == QLatin1Char('"') && cur.isEmpty()) {
            inQuotes = true;
        } else if (c == QLatin1Char(',')) {
            fields << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last field has no trailing comma, so it is added after the loop: an empty line gives one
    // empty field, and "a,b," gives three fields.
    fields << cur;
    return fields;
}

TConditionItem ParseConditionLine(const QString& line) {
    TConditionItem it;
    // Every byte that is not written below stays zero, which keeps the 313-byte item zero-filled,
    // text terminators included.
    std::memset(&it, 0, sizeof it);
    QStringList f = SplitConditionLine(line);
    while (f.size() < 29) f << QString();
    it.I0 = intOf(f[0]);
    it.I1 = intOf(f[1]);
    it.Time2 = dateTimeValue(f[2]);
    it.Time3 = dateTimeValue(f[3]);
    it.I4 = intOf(f[4]);
    it.I5 = intOf(f[5]);
    putText(it.ContractCode, f[6].trimmed());
    // Only the first character is kept, which fits the two-byte field with its terminator.
    putText(it.Direction, f[7].trimmed().left(1));
    putText(it.Offset, f[8].trimmed().left(1));
    it.I9 = intOf(f[9]);
    putText(it.T10, f[10].trimmed());
    it.F11 = numberOf(f[11]);
    putText(it.T12, f[12].trimmed());
    putText(it.T13, f[13].trimmed());
    putText(it.T14, f[14].trimmed());
    const QString code = f[15];
    // Drops everything up to and including the first ";". With no ";" indexOf gives -1, so mid(0)
    // keeps the whole field. FormatConditionLine puts the ";" prefix back.
    putText(it.TradingCode, code.mid(code.indexOf(QLatin1Char(';')) + 1).trimmed());
    putText(it.T16, f[16].trimmed());
    putText(it.T17, f[17].trimmed());
    it.I18 = intOf(f[18]);
    it.I19 = intOf(f[19]);
    it.I20 = intOf(f[20]);
    it.F21 = numberOf(f[21]);
    it.I22 = intOf(f[22]);
    it.I23 = intOf(f[23]);
    it.F24 = numberOf(f[24]);
    it.F25 = numberOf(f[25]);
    it.F26 = numberOf(f[26]);
    it.I27 = intOf(f[27]);
    it.TradeDate = intOf(f[28]);
    return it;
}

QString FormatConditionLine(const TConditionItem& it, int tradeDate) {
    const QStringList fields{
        QString::number(it.I0),  QString::number(it.I1),  dateTimeText(it.Time2), dateTimeText(it.Time3),
        QString::number(it.I4),  QString::number(it.I5),  text(it.ContractCode),  text(it.Direction),
        text(it.Offset),         QString::number(it.I9),  text(it.T10),           numberText(it.F11),
        text(it.T12),            text(it.T13),            text(it.T14),           QLatin1Char(';') + text(it.TradingCode),
        text(it.T16),            text(it.T17),            QString::number(it.I18), QString::number(it.I19),
        QString::number(it.I20), numberText(it.F21),      QString::number(it.I22), QString::number(it.I23),
        numberText(it.F24),      numberText(it.F25),      numberText(it.F26),     QString::number(it.I27),
    };
    QString line;
    // The 28 item fields each end with a comma and the trade date comes last with none, giving 29
    // fields. The tradeDate argument is written, not the item's own TradeDate.
    for (const QString& f : fields) line += quoted(f) + QLatin1Char(',');
    return line + quoted(QString::number(tradeDate));
}

std::optional<std::vector<TConditionItem>> GetCondition(const QString& path, int tradeDate) {
    std::vector<TConditionItem> items;
    // A missing file gives an empty list, which is different from the nullopt returned when
    // another process holds the file.
    if (!QFileInfo::exists(path)) return items;
    QFile f(path);
    // The lock lasts until f closes on return, so it covers the whole read.
    if (!f.open(QIODevice::ReadWrite) || !lockExclusive(f)) {
        logsys::logLine("GetCondition时文件被占用！", 1);
        return std::nullopt;
    }
    const QString all = fromGbk(f.readAll());
    // Splits on "\n" only; the "\r" that SaveCondition writes, and any surrounding spaces, are
    // removed by trimmed() before parsing.
    for (const QString& line : all.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.trimmed().isEmpty()) continue;
        const TConditionItem item = ParseConditionLine(line.trimmed());
        if (item.TradeDate >= tradeDate) items.push_back(item);  // older orders end with their day
    }
    return items;
}

bool SaveCondition(const QString& path, const std::vector<TConditionItem>& items, int tradeDate) {
    if (path.isEmpty()) return false;
    QFile held(path);
    // An existing file stays open and locked through held until return, so the lock is held across
    // the write and the commit. A file that does not exist yet is written without a lock.
    if (QFileInfo::exists(path) && (!held.open(QIODevice::ReadWrite) || !lockExclusive(held))) {
        logsys::logLine("SaveCondition时文件被占用！", 1);
        return false;
    }
    QSaveFile out(path);
    // If the temporary file cannot be opened, nothing is written and the old file stays as it was.
    if (!out.open(QIODevice::WriteOnly)) return false;
    // Each line ends in "\r\n" and goes through toGbk before it is written.
    for (const TConditionItem& item : items) out.write(toGbk(FormatConditionLine(item, tradeDate) + QLatin1String("\r\n")));
    return out.commit();  // the temporary file replaces the old one whole
}

}  // namespace pravex::plugin
