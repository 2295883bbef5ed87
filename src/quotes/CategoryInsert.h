#pragma once
// Where the self-select editor puts a new entry when "按类别插入" is ticked:
// next to the entries of its product (the first two characters of the code),
// futures in order of their month digits, options grouped by type and
// ordered by underlying month and strike.
#include <QString>
#include <QStringList>

namespace pravex::quotes {

// The index at which `entry` goes into `list` (list.size() = append).
qsizetype CategoryInsertPosition(const QStringList& list, const QString& entry);
// Inserts the entry (appends when byCategory is off or the list is empty);
// returns its index.
qsizetype InsertEntry(QStringList& list, const QString& entry, bool byCategory);

}  // namespace pravex::quotes
