/*
 * Converts scheduled transfers between TScheduledTransfer records and ";"-separated GBK lines of
 * SubFund.ini. Reading notes stray password fields and fills zeroed records. Writing puts every
 * record out with empty password fields and replaces the whole file through QSaveFile. Append and
 * remove load all records, change the list and rewrite it, so old password fields are dropped.
 */
#include "config/ScheduledTransfer.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <cstring>

#include "base/Gbk.h"

namespace pravex {
namespace {

constexpr int kNoteField = 8;

// The note is the last field; a ";" inside it is kept rather than cutting it.
QString noteField(const QStringList& f) {
    if (f.size() <= kNoteField) return QString();
    QStringList rest = f.mid(kNoteField);
    // Drops the empty piece left by the trailing ";": "x;y;" after the eighth field gives the note
    // "x;y".
    if (rest.size() > 1 && rest.last().trimmed().isEmpty()) rest.removeLast();
    return rest.join(QLatin1Char(';'));
}

}  // namespace

bool parseScheduledTransferLine(const QString& line, TScheduledTransfer* out) {
    const QStringList f = line.split(QLatin1Char(';'));
    const auto field = [&f](int i) { return i < f.size() ? f[i].trimmed() : QString(); };
    if (field(0).isEmpty()) return false;
    // Zeroing first leaves both password arrays and any unset field empty.
    std::memset(out, 0, sizeof *out);
    setField(out->SerialNo, field(0));
    setField(out->TransferType, field(1));
    setField(out->Amount, field(2));
    setField(out->BankID, field(3));
    setField(out->MoneyType, field(4));
    // Fields 5 and 6 held the fund and bank passwords; they are not taken back.
    setField(out->TriggerTime, field(7));
    setField(out->Note, noteField(f));
    // State is not part of the line, so each parsed record starts at "0".
    setField(out->State, u"0");
    return true;
}

QString formatScheduledTransferLine(const TScheduledTransfer& r) {
    const QChar sep = QLatin1Char(';');
    QString line;
    // Fields 5 and 6 are written empty, and every field, note included, gets a trailing ";".
    for (const QString& v : {getField(r.SerialNo), getField(r.TransferType), getField(r.Amount), getField(r.BankID),
                             getField(r.MoneyType), QString(), QString(), getField(r.TriggerTime),
                             fieldText(r.Note, sizeof r.Note)}) {
        line += v;
        line += sep;
    }
    return line;
}

ScheduledTransferFile readScheduledTransfers(const QString& path) {
    ScheduledTransferFile result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return result;
    // Splitting on '\n' and then chopping '\r' accepts both CRLF and LF line ends.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (QByteArray raw : lines) {
        if (raw.endsWith('\r')) raw.chop(1);
        const QString line = fromGbk(raw);
        if (line.trimmed().isEmpty()) continue;
        const QStringList f = line.split(QLatin1Char(';'));
        // Passwords are detected on the raw fields, before parsing discards them.
        if ((f.size() > 5 && !f[5].trimmed().isEmpty()) || (f.size() > 6 && !f[6].trimmed().isEmpty()))
            result.hadPasswords = true;
        TScheduledTransfer r;
        if (parseScheduledTransferLine(line, &r)) result.records.push_back(r);
    }
    return result;
}

bool writeScheduledTransfers(const QString& path, const std::vector<TScheduledTransfer>& records) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    for (const TScheduledTransfer& r : records) {
        file.write(toGbk(formatScheduledTransferLine(r)));
        file.write("\r\n");
    }
    // The old file is replaced only when commit succeeds.
    return file.commit();
}

bool appendScheduledTransfer(const QString& path, const TScheduledTransfer& record) {
    // An unreadable file reads as empty, so the rewrite then holds only the new record.
    std::vector<TScheduledTransfer> records = readScheduledTransfers(path).records;
    records.push_back(record);
    return writeScheduledTransfers(path, records);
}

bool removeScheduledTransfer(const QString& path, const QString& serialNo) {
    std::vector<TScheduledTransfer> records = readScheduledTransfers(path).records;
    // Compares against the trimmed serial number; every match goes, and with no match the file is
    // still rewritten.
    std::erase_if(records, [&](const TScheduledTransfer& r) { return getField(r.SerialNo) == serialNo.trimmed(); });
    return writeScheduledTransfers(path, records);
}

}  // namespace pravex
