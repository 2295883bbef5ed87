/*
 * Converts a parked order between its ";"-terminated text line, the order request sent to the
 * counter, and the modification dialog's edits. EncodeLine and DecodeLine are the pair used to
 * write and read whole lines. ModifyLine works on the raw line text, so fields after the status
 * survive untouched. ToRequest and FromRequest copy fields to and from TEntrustOrderReq through
 * setField and getField.
 */
#include "orders/parked/ParkedOrder.h"

#include "base/Gbk.h"

namespace pravex::orders::parked {

namespace {

// The fields of a line: each is followed by ";", so the text after the last
// ";" (normally nothing) is not a field.
QStringList fieldsOf(const QString& line) {
    // Example: "a;b;" splits into "a", "b", "" and the empty tail is dropped; "a;b" yields only
    // "a", because a field without its closing ";" is not counted.
    QStringList f = line.split(QLatin1Char(';'));
    if (!f.isEmpty()) f.removeLast();
    return f;
}

// A field past the end reads as empty, so short lines decode without index errors; present fields
// come back trimmed.
QString at(const QStringList& f, int n) { return n < f.size() ? f.at(n).trimmed() : QString(); }

}  // namespace

QString ParkedNumber(int tradeDate, const QTime& time) {
    // The date's digits are followed by nine time digits; for example 13:05:02.040 appends
    // "130502040".
    return QString::number(tradeDate) + time.toString(QStringLiteral("hhmmsszzz"));
}

QString EncodeLine(const ParkedOrder& o) {
    // This order must match DecodeLine's indices 0 to 11; extra goes after the status so
    // combination fields come back at 12 and later.
    QStringList f{o.number, o.code,   o.direction, o.offset,    o.price,       o.volume,
                  o.hedge,  o.time,   o.upLimit,   o.downLimit, o.tradingCode, o.status};
    f += o.extra;
    QString line;
    for (const QString& s : f) {
        // A ";" inside a field would shift every later field.
        QString clean = s;
        clean.remove(QLatin1Char(';'));
        // Dropping CR and LF keeps each order on one line, since the book splits the file on line
        // ends.
        clean.remove(QLatin1Char('\r'));
        clean.remove(QLatin1Char('\n'));
        line += clean + QLatin1Char(';');
    }
    return line;
}

std::optional<ParkedOrder> DecodeLine(const QString& line) {
    const QStringList f = fieldsOf(line);
    ParkedOrder o;
    o.number = at(f, 0);
    o.code = at(f, 1);
    // A line without a number or a contract is rejected before any other field is read.
    if (o.number.isEmpty() || o.code.isEmpty()) return std::nullopt;
    o.status = at(f, 11);
    // Removed lines ("-1") decode to nothing, so they never reach the list.
    if (o.status == QLatin1String("-1")) return std::nullopt;
    o.direction = at(f, 2);
    o.offset = at(f, 3);
    o.price = at(f, 4);
    o.volume = at(f, 5);
    o.hedge = at(f, 6);
    o.time = at(f, 7);
    o.upLimit = at(f, 8);
    o.downLimit = at(f, 9);
    const QString trading = at(f, 10);
    // A trading code shorter than two characters, such as "0", is treated as none.
    o.tradingCode = trading.size() >= 2 ? trading : QString();
    // Extra fields are kept untrimmed, exactly as stored.
    for (int i = 12; i < f.size(); ++i) o.extra << f.at(i);
    return o;
}

TEntrustOrderReq ToRequest(const ParkedOrder& o) {
    // Value-initialised, so every field not set below stays zero.
    TEntrustOrderReq r{};
    setField(r.ContractCode, o.code);
    setField(r.EntrustBS, o.direction);
    setField(r.EntrustKP, o.offset);
    setField(r.EntrustPrice, o.price);
    // The line holds no protection price, so the request always carries "0".
    setField(r.ProtectPrice, QStringLiteral("0"));
    setField(r.EntrustAmount, o.volume);
    // An empty hedge is sent as "0".
    setField(r.Hedge, o.hedge.isEmpty() ? QStringLiteral("0") : o.hedge);
    r.EntrustSource = TEntrustOrderReq::Parked;
    r.MarketProtect = 0;
    setField(r.FutuAccount, o.tradingCode);
    setField(r.UpLimitPrice, o.upLimit);
    setField(r.DownLimitPrice, o.downLimit);
    return r;
}

ParkedOrder FromRequest(const TEntrustOrderReq& req, const QDateTime& now) {
    ParkedOrder o;
    o.code = getField(req.ContractCode);
    o.direction = getField(req.EntrustBS);
    o.offset = getField(req.EntrustKP);
    o.price = getField(req.EntrustPrice);
    o.volume = getField(req.EntrustAmount);
    o.hedge = getField(req.Hedge);
    // The number stays empty for the book to assign; only the time of day is recorded, at second
    // precision.
    o.time = now.time().toString(QStringLiteral("HH:mm:ss"));
    o.upLimit = getField(req.UpLimitPrice);
    o.downLimit = getField(req.DownLimitPrice);
    o.tradingCode = getField(req.FutuAccount);
    o.status = QStringLiteral("0");
    return o;
}

QString ModifyLine(const QString& line, const ParkedEdit& edit) {
    // Padding to six fields guarantees that indices 2 to 5 exist; a shorter line gains empty
    // fields before them.
    QStringList f = fieldsOf(line);
    while (f.size() < 6) f << QString();
    // Any direction text other than the buy text becomes "2".
    f[2] = edit.directionText == QStringLiteral("买入") ? QStringLiteral("1") : QStringLiteral("2");
    if (edit.offsetText == QStringLiteral("开仓")) f[3] = QStringLiteral("1");
    else if (edit.offsetText == QStringLiteral("平仓")) f[3] = QStringLiteral("2");
    else if (edit.offsetText == QStringLiteral("平今仓")) f[3] = QStringLiteral("4");
    else f[3] = QStringLiteral("6");
    // Stripping ";" stops an edited price or volume from splitting into extra fields and shifting
    // the status.
    f[4] = QString(edit.price).remove(QLatin1Char(';'));
    f[5] = QString(edit.volume).remove(QLatin1Char(';'));
    QString out;
    // Every field is re-terminated, including the extra fields; text after the last ";" was
    // already dropped by fieldsOf.
    for (const QString& s : f) out += s + QLatin1Char(';');
    return out;
}

}  // namespace pravex::orders::parked
