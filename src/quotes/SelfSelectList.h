#pragma once
// The self-selected lists of the account folder: SelectPriceCode.ini,
// SelectArbiPriceCode.ini and SelectOpionCode.ini. Plain GBK text, one entry
// a line, fields separated by "|". Files are read and rewritten whole.
#include <QString>
#include <QStringList>
#include <vector>

#include "quotes/TRCPriceGrid.h"

namespace pravex::quotes {

enum class ListMode { Normal = 0, Combination = 1, Option = 6 };

QString ListFileName(ListMode mode);
// The list file of a mode in the account folder.
QString ListFilePath(const QString& userDir, ListMode mode);

// A missing or unreadable file is an empty list; blank lines are dropped.
QStringList ReadListFile(const QString& path);
// Written through a temporary file, so a failed write never leaves half a list.
bool WriteListFile(const QString& path, const QStringList& lines);

QString FirstField(const QString& line);
ListEntry ParseListLine(const QString& line);
// Exchange: the seventh field when the line has more than one "|", else the second.
CombEntry ParseCombLine(const QString& line);
std::vector<ListEntry> ParseList(const QStringList& lines);
// Combination lines; repeated codes keep their first line.
std::vector<CombEntry> ParseCombList(const QStringList& lines);

// "加入自选": appends code "|" name unless a line already has this code.
bool AddToSelect(QStringList& lines, const QString& code, const QString& name);
// "删除自选": removes the first line with this code.
bool DeleteFromSelect(QStringList& lines, const QString& code);

struct HoldCode {
    QString code;  // the position's contract
    QString name;  // empty when the store does not know the contract
};
// "持仓入自选": walks the positions from the last to the first and appends
// code "|" name for each known contract that no line lists yet. Returns the
// number of lines added.
int AddHoldsToSelect(QStringList& lines, const std::vector<HoldCode>& holds);

}  // namespace pravex::quotes
