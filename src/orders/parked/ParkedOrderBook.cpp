/*
 * Keeps parked orders as lines of a GBK text file and finds, parks, removes or modifies them by
 * number. Every public method calls readLines for the whole file, works on that list in memory
 * and, for changes, writes the full list back with writeLines. Nothing is cached between calls, so
 * each call sees the file as it is now. Lines are matched on their first field through indexOf.
 */
#include "orders/parked/ParkedOrderBook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include "base/Gbk.h"

namespace pravex::orders::parked {

namespace {

// The number is the text before the first ";", trimmed the same way DecodeLine trims it, so both
// agree on it.
QString numberOf(const QString& line) { return line.section(QLatin1Char(';'), 0, 0).trimmed(); }

}  // namespace

std::optional<QStringList> ParkedOrderBook::readLines() const {
    QFile f(path_);
    // A missing file is an empty list, but an open or read error returns nothing, so callers never
    // overwrite the file with an empty list.
    if (!f.exists()) return QStringList();
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    QStringList lines;
    for (QByteArray raw : bytes.split('\n')) {
        // Accepts both CR LF and bare LF line ends.
        if (raw.endsWith('\r')) raw.chop(1);
        lines << fromGbk(raw);
    }
    // The final "\r\n" leaves one empty piece after the split; only that single trailing piece is
    // dropped.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

bool ParkedOrderBook::writeLines(const QStringList& lines) const {
    // Creates the folder first so the first park works in a fresh user folder.
    if (!QDir().mkpath(QFileInfo(path_).absolutePath())) return false;
    QSaveFile out(path_);
    if (!out.open(QIODevice::WriteOnly)) return false;
    QByteArray bytes;
    for (const QString& l : lines) {
        bytes += toGbk(l);
        bytes += "\r\n";
    }
    // On a short write the temporary file is discarded and the original stays as it was.
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

qsizetype ParkedOrderBook::indexOf(const QStringList& lines, const QString& number) const {
    // An empty number never matches, even a line whose first field is empty.
    if (number.isEmpty()) return -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (numberOf(lines.at(i)) == number) return i;
    return -1;
}

QVector<ParkedOrder> ParkedOrderBook::Load() const {
    QVector<ParkedOrder> out;
    const auto lines = readLines();
    // An unreadable file shows as an empty list.
    if (!lines) return out;
    for (const QString& l : *lines)
        if (auto o = DecodeLine(l)) out.push_back(*o);
    return out;
}

std::optional<ParkedOrder> ParkedOrderBook::Find(const QString& number) const {
    const auto lines = readLines();
    if (!lines) return std::nullopt;
    const qsizetype i = indexOf(*lines, number);
    if (i < 0) return std::nullopt;
    // This can still give nothing when the matched line lacks a contract or has status "-1".
    return DecodeLine(lines->at(i));
}

QString ParkedOrderBook::Park(ParkedOrder order, int tradeDate, const QDateTime& now) {
    auto lines = readLines();
    if (!lines) return {};
    QSet<QString> taken;
    // Numbers of every line are counted, including removed and undecodable ones, so a new number
    // never equals any line in the file.
    for (const QString& l : *lines) taken.insert(numberOf(l));
    // Numbers stay in the file's form; a taken one moves on by a millisecond
    // (within the day) so that later actions find exactly this line.
    QTime t = now.time();
    QString number = ParkedNumber(tradeDate, t);
    // Example: if "…093005007" is taken, "…093005008" is tried next. The bound of one day's
    // milliseconds stops the loop.
    for (int step = 0; taken.contains(number) && step < 86400000; ++step) {
        t = t.addMSecs(1);
        number = ParkedNumber(tradeDate, t);
    }
    // When every millisecond is taken, the order is not parked and an empty number is returned.
    if (taken.contains(number)) return {};
    order.number = number;
    lines->append(EncodeLine(order));
    return writeLines(*lines) ? number : QString();
}

bool ParkedOrderBook::Remove(const QString& number) {
    auto lines = readLines();
    if (!lines) return false;
    const qsizetype i = indexOf(*lines, number);
    if (i < 0) return false;
    // Only the first line with the number is removed.
    lines->removeAt(i);
    return writeLines(*lines);
}

bool ParkedOrderBook::Modify(const QString& number, const ParkedEdit& edit) {
    auto lines = readLines();
    if (!lines) return false;
    const qsizetype i = indexOf(*lines, number);
    if (i < 0) return false;
    (*lines)[i] = ModifyLine(lines->at(i), edit);
    return writeLines(*lines);
}

}  // namespace pravex::orders::parked
