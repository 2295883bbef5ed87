/*
 * Saves and loads per-account lists of combination codes, one file per exchange code F1 to F6 and
 * one code per line. writeCombCodeFiles groups records by exchange and writes each file whole, and
 * readCombCodeFile reads one back. Both build their paths with combCodeFilePath.
 */
#include "data/CombCodeFile.h"

#include <QFile>
#include <QSaveFile>
#include <map>

#include "base/Home.h"
#include "data/StoreText.h"

namespace pravex::data {

bool isFileExchange(QByteArrayView exchange) {
    // Exactly two bytes: "F3" passes, while "F7", "f1" and "F10" do not.
    return exchange.size() == 2 && exchange[0] == 'F' && exchange[1] >= '1' && exchange[1] <= '6';
}

std::optional<QString> combCodeFilePath(const QString& account, QByteArrayView exchange) {
    if (!isFileExchange(exchange)) return std::nullopt;
    const std::optional<QString> dir = Home::userDir(account);
    if (!dir) return std::nullopt;
    return *dir + '/' + QString::fromLatin1(exchange.data(), exchange.size()) + QStringLiteral("AC.dat");
}

bool writeCombCodeFiles(const QString& account, const std::vector<TCombContractRecord>& list) {
    std::map<QByteArray, QByteArray> contents;  // exchange -> file text
    for (const TCombContractRecord& rec : list) {
        const QByteArray exchange = fieldCode(rec.ExchType);
        if (!isFileExchange(exchange)) continue;
        contents[exchange] += fieldBytes(rec.ArbitCode) + "\r\n";
    }
    bool ok = true;
    for (const auto& [exchange, text] : contents) {
        const std::optional<QString> path = combCodeFilePath(account, exchange);
        // A path failure returns at once and leaves later exchanges unwritten; a write failure
        // only marks the result false. QSaveFile replaces the file only on commit.
        if (!path) return false;
        QSaveFile file(*path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) ok = false;
    }
    return ok;
}

QList<QByteArray> readCombCodeFile(const QString& account, QByteArrayView exchange) {
    QList<QByteArray> codes;
    const std::optional<QString> path = combCodeFilePath(account, exchange);
    if (!path) return codes;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) return codes;
    // Accepts LF or CRLF line ends and drops empty lines.
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (!line.isEmpty()) codes.push_back(line);
    }
    return codes;
}

}  // namespace pravex::data
