#pragma once
// The per-exchange files of combination codes ("F1AC.dat" .. "F6AC.dat") in
// the account's folder: one combination code per line, GBK.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

#include "data/StoreRecords.h"

namespace pravex::data {

// True for the exchange codes that may name a file: "F1" .. "F6".
bool isFileExchange(QByteArrayView exchange);

// Path of the file of one exchange in the account's folder; nothing when the
// account or the exchange code is not acceptable.
std::optional<QString> combCodeFilePath(const QString& account, QByteArrayView exchange);

// Writes one file per exchange holding every combination code of that
// exchange in list order. Records of other exchange codes are skipped.
// Returns false when a file could not be written.
bool writeCombCodeFiles(const QString& account, const std::vector<TCombContractRecord>& list);

// Reads the combination codes of one exchange back; empty when the file is missing.
QList<QByteArray> readCombCodeFile(const QString& account, QByteArrayView exchange);

}  // namespace pravex::data
