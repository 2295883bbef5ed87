#pragma once
// The rows of the margin window: which contracts the exchange box, the
// criterion and the value keep, and what each row shows. Any thread.
#include <QString>
#include <QStringList>
#include <vector>

#include "data/StoreRecords.h"

namespace pravex::query {

// "筛选条件", in the order of its box.
enum class BailCriterion { Code, Name, Multiplier, Tick, MinVolume, MaxVolume, MarginRatio };

struct BailFilter {
    QString exchange;  // "F1" … "F6": the exchange box
    QString value;     // the value box as typed
    BailCriterion criterion = BailCriterion::Code;
    bool english = false;  // the name column repeats the code
};

// The contracts the filter keeps, in store order, as the window's rows:
// exchange name, code, name, multiplier, tick, minimum and maximum order
// volume, buy ratio, buy amount, sell ratio, sell amount.
//
// The value is trimmed and upper-cased. Empty: the contracts of the exchange.
// "*": every contract. Otherwise every exchange is searched: code and name
// keep what contains the value, multiplier, tick and volumes what shows
// exactly the value, and the margin ratio what has the value as its buy or
// its sell ratio, given as a fraction ("0.12") or a percentage ("12%").
std::vector<QStringList> BailRows(const std::vector<data::TContractRecord>& contracts, const BailFilter& filter);

}  // namespace pravex::query
