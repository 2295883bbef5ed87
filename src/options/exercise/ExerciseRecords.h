#pragma once
// The records the exercise page and the quote request build before the
// session turns them into counter requests. Any thread.
#include <QString>

#include "options/exercise/ExerciseRules.h"
#include "vendor/records/Options.h"

namespace pravex::options {

struct ExecApplyInput {
    QString FundAccount;
    QString ContractCode;
    QString TradingCode;
    QString Exchange;        // "F1" … "F6"
    ExecFlag Flag = ExecFlag::Exercise;
    int Volume = 0;
    QString HedgeText;       // the row's "套保" as shown
    char Position = '2';     // '2' old, '4' today (F3 and F5)
    bool FuturesHedge = false;
};

// The 405-byte application. The password field stays empty: the counter
// request made from it has no room for a password, so none is copied into
// a record that only lives to be converted.
CExecApplyField BuildExecApply(const ExecApplyInput& in);

// "0" for the shown "投机", "1" for "套保", empty for anything else.
QString HedgeFlagOfText(const QString& hedgeText);

// The line a quote request writes to the order log and the status line
// (without the time stamp).
QString AskQuoteLogText(const QString& fundAccount, const QString& exchangeName, const QString& code,
                        const QString& productKindText);

}  // namespace pravex::options
