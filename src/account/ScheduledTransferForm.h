#pragma once
// The registration of "预约转账" (`TfrmOrderFund`), GUI-free: the checks of
// "确认" in their fixed order and the record they build.
#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

#include "config/ScheduledTransfer.h"

namespace pravex::account {

struct ScheduledTransferInput {
    QString type;          // "1 银转期", "2 期转银" or empty
    QString bank;          // "<bank id> <bank name>" or empty
    QString fundPassword;
    QString bankPassword;
    int currencyIndex = -1;  // 0 renminbi, 1 US dollar
    QString amount;
    QTime trigger;
    QString note;
};

struct ScheduledTransferCheck {
    QString message;  // empty: accepted; untranslated, caption "操作提示"
    TScheduledTransfer record{};
};

// The checks of "确认"; on success the record in state "0" with the serial
// number `tradeDate` followed by the registration time "hhmmsszzz". The
// passwords are in the record (memory only; SubFund.ini never gets them).
ScheduledTransferCheck CheckScheduledTransfer(const ScheduledTransferInput& in, int tradeDate, const QTime& now);

}  // namespace pravex::account
