// Parked-order file helpers of TBusinessToolKit.
#include "data/toolkit/PreEntrustFile.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>

#include "base/Gbk.h"
#include "data/toolkit/BusinessToolKit.h"
#include "data/toolkit/ToolKit.h"

namespace pravex {

namespace preentrust {

QString field(const QString& line, int n) { return TToolKit::GetField(line, n, u";"); }

}  // namespace preentrust

namespace {

// Lines of a text file without their line breaks; nothing when it cannot be read.
std::optional<QByteArrayList> readLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    QByteArrayList lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QByteArray& l : lines)
        if (l.endsWith('\r')) l.chop(1);
    return lines;
}

QByteArray field0(const QByteArray& line) {
    const qsizetype at = line.indexOf(';');
    return at < 0 ? line : line.left(at);
}

// An absent (empty) number field reads as 0, so a combination order parked
// without the extra fields stays sendable; only text that is not a number fails.
bool toInt(const QString& text, int& out) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        out = 0;
        return true;
    }
    bool ok = false;
    out = t.toInt(&ok);
    return ok;
}

}  // namespace

bool TBusinessToolKit::ReadPreEntrust(const QString& file, const QString& id, PreEntrustOrder& out) {
    out = PreEntrustOrder();
    if (id.isEmpty()) return false;
    const auto lines = readLines(file);
    if (!lines) return false;
    const QByteArray key = toGbk(id);
    for (const QByteArray& raw : *lines) {
        if (field0(raw) != key) continue;
        const QString line = fromGbk(raw);
        auto f = [&](int n) { return preentrust::field(line, n); };
        PreEntrustOrder o;
        o.contractCode = f(1);
        o.combination = o.contractCode.contains(u'&');
        if (o.combination) {
            const qsizetype amp = o.contractCode.indexOf(u'&');
            o.leg1 = o.contractCode.left(amp);
            o.leg2 = o.contractCode.mid(amp + 1);
        }
        o.direction = f(2);
        o.offset = f(3);
        // Field 4 is the price and field 5 the volume, as the lines are written.
        o.price = f(4);
        o.volume = f(5);
        o.hedge = f(6);
        o.upLimit = f(8);
        o.downLimit = f(9);
        const QString trading = f(10);
        o.tradingCode = trading.size() >= 2 ? trading : QString();
        if (o.combination) {
            if (!toInt(f(12), o.field12) || !toInt(f(14), o.field14) || !toInt(f(15), o.field15)) return false;
            o.field13 = f(13);
            o.field16 = f(16);
            o.field17 = f(17);
        }
        o.valid = 1;
        out = o;
        return true;
    }
    return false;
}

bool TBusinessToolKit::RemovePreEntrust(const QString& file, const QString& id, const QString& /*status*/) {
    if (id.isEmpty()) return false;
    auto lines = readLines(file);
    if (!lines) return false;
    const QByteArray key = toGbk(id);
    bool removed = false;
    for (qsizetype i = 0; i < lines->size(); ++i) {
        if (field0(lines->at(i)) == key) {
            lines->removeAt(i);
            removed = true;
            break;
        }
    }
    if (!removed) return false;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return false;
    for (const QByteArray& l : *lines) {
        out.write(l);
        out.write("\r\n");
    }
    return out.commit();
}

bool TBusinessToolKit::AppendLine(const QString& line, const QString& file) {
    const QFileInfo info(file);
    if (!QDir().mkpath(info.absolutePath())) return false;
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite)) return false;
    QByteArray bytes;
    if (f.size() > 0) {
        // Start on a line of its own when the last line has no line break.
        f.seek(f.size() - 1);
        char last = 0;
        if (f.read(&last, 1) == 1 && last != '\n') bytes.append("\r\n");
    }
    bytes.append(toGbk(line));
    bytes.append("\r\n");
    f.seek(f.size());
    return f.write(bytes) == bytes.size() && f.flush();
}

}  // namespace pravex
