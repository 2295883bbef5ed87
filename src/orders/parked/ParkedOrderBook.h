#pragma once
// The account's parked-order file (PreEntrust.ini in the user folder). Every
// change reads the whole file and writes it back through a temporary file
// that replaces it in one rename, so a crash or a full disk leaves either
// the old or the new list, never half a line. A missing file is an empty
// list. Used on the GUI thread.
#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

#include "orders/parked/ParkedOrder.h"

namespace pravex::orders::parked {

class ParkedOrderBook {
public:
    explicit ParkedOrderBook(QString path) : path_(std::move(path)) {}
    const QString& path() const { return path_; }

    // The orders the list shows, in file order (oldest first).
    QVector<ParkedOrder> Load() const;
    // The first line with this number; nothing when absent or unreadable.
    std::optional<ParkedOrder> Find(const QString& number) const;
    // Appends the order with a number made of `tradeDate` and the time of
    // `now`; when that number is taken already (two parks in the same
    // millisecond) the next free millisecond is used. Returns the number,
    // empty when the file could not be written.
    QString Park(ParkedOrder order, int tradeDate, const QDateTime& now);
    // Removes the line with this number; false when there is none or the
    // file could not be rewritten (it is then unchanged).
    bool Remove(const QString& number);
    // Rewrites the line with this number (ModifyLine); false when absent.
    bool Modify(const QString& number, const ParkedEdit& edit);

private:
    std::optional<QStringList> readLines() const;
    bool writeLines(const QStringList& lines) const;
    qsizetype indexOf(const QStringList& lines, const QString& number) const;

    QString path_;
};

}  // namespace pravex::orders::parked
