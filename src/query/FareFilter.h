#pragma once
// The rows of the fee window. Any thread.
#include <QString>
#include <QStringList>
#include <vector>

#include "data/StoreRecords.h"

namespace pravex::query {

struct FareFilter {
    QString exchange;      // "F1" … "F6": the exchange box
    char productKind = 0;  // '1' futures, '2' options, 0 "全部"
    QString code;          // the code box as typed
};

// The contracts the filter keeps, in store order: exchange name, product
// type ("期货"/"期权", translated), category, code, then for open, close, close-today and
// exercise the ratio as a percentage and the amount per lot.
//
// The code is trimmed and upper-cased. Empty: the contracts of the
// exchange; otherwise of every exchange whose code contains it or is
// contained in it. The product kind applies either way.
std::vector<QStringList> FareRows(const std::vector<data::TContractRecord>& contracts, const FareFilter& filter);

}  // namespace pravex::query
