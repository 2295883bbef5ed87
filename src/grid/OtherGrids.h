#pragma once
// Fills of the secondary grids from the counter answers the store keeps as
// raw records: the fund journal, the day's bank transfers, combination
// positions and orders, emergency positions and the combination positions
// built from the position details. A record shorter than its layout is
// skipped; history-like lists are shown newest first.
#include <QByteArray>
#include <vector>

#include "data/StoreRecords.h"
#include "grid/GridModel.h"
#include "grid/GridRules.h"

namespace pravex::grid {

struct OtherGridOptions {
    bool english = false;         // the journal remark is reworded in English mode
    bool showOpenRealAvg = true;  // "bShowOpenRealAvg"
    bool showBusinessPrice = true;  // "bShowBusinessPrice"
    TickLookup ticks;             // price decimals of a contract
};

void FillFundJournalGrid(TGridModel& grid, const std::vector<QByteArray>& records, const OtherGridOptions& options);
void FillBankCurrentGrid(TGridModel& grid, const std::vector<QByteArray>& records);
void FillCombHoldGrid(TGridModel& grid, const std::vector<QByteArray>& records);
void FillCombEntrustGrid(TGridModel& grid, const std::vector<QByteArray>& records);
void FillEmergencyHoldGrid(TGridModel& grid, const std::vector<QByteArray>& records, const OtherGridOptions& options);
// "履约保证金" shows the margin after the combination preference, as the
// counter's answer on its registered combinations (`registered`, the
// combination position answers) gives it for the row's legs, direction and
// hedge; with `beforeDiscount` ("显示优惠前保证金"), or for a row the counter
// names no preference for, the margin the position details sum to.
void FillArbitHoldGrid(TGridModel& grid, const std::vector<data::TCombHoldRecord>& holds,
                       const std::vector<QByteArray>& registered = {}, bool beforeDiscount = false);

// The journal remark as shown in English mode: business words replaced by
// their translations with separators, in the fixed order of replacements.
QString JournalSummaryText(const QString& remark, const QString& businessName);

}  // namespace pravex::grid
