#pragma once
// Scheduled bank transfers: the 362-byte record the data store keeps and the
// SubFund.ini line format of the account folder.
//
// A line holds nine fields, each followed by ";": serial number, type, amount,
// bank id, currency, fund password, bank password, trigger time, note.
// Passwords are never written to the file: lines are written with both
// password fields empty and password fields found in a file are ignored.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <vector>

namespace pravex {

#pragma pack(push, 1)
struct TScheduledTransfer {
    char BankPassword[16];
    char FundPassword[16];
    char SerialNo[33];     // trading date + registration time "hhnnsszzz"
    char MoneyType[2];     // "0" renminbi, "1" US dollar
    char TransferType[2];  // "1" bank to futures, "2" futures to bank
    char State[2];         // "0" registered, "1" armed, "2" sent, "3" deleted
    char BankID[11];
    char Amount[16];
    char TriggerTime[9];   // "HHMMSS"
    char Note[255];
};
#pragma pack(pop)

static_assert(offsetof(TScheduledTransfer, BankPassword) == 0);
static_assert(offsetof(TScheduledTransfer, FundPassword) == 16);
static_assert(offsetof(TScheduledTransfer, SerialNo) == 32);
static_assert(offsetof(TScheduledTransfer, MoneyType) == 65);
static_assert(offsetof(TScheduledTransfer, TransferType) == 67);
static_assert(offsetof(TScheduledTransfer, State) == 69);
static_assert(offsetof(TScheduledTransfer, BankID) == 71);
static_assert(offsetof(TScheduledTransfer, Amount) == 82);
static_assert(offsetof(TScheduledTransfer, TriggerTime) == 98);
static_assert(offsetof(TScheduledTransfer, Note) == 107);
static_assert(sizeof(TScheduledTransfer) == 362);

inline constexpr const char* kScheduledTransferFile = "SubFund.ini";

// A zeroed record filled from one line, state "0", both passwords empty.
// Nothing when the line holds no serial number.
bool parseScheduledTransferLine(const QString& line, TScheduledTransfer* out);

// The file line of a record, passwords left empty, without line break.
QString formatScheduledTransferLine(const TScheduledTransfer& record);

struct ScheduledTransferFile {
    std::vector<TScheduledTransfer> records;
    bool hadPasswords = false;  // the file still held password fields
};

// Reads a GBK SubFund.ini; a missing file gives no records.
ScheduledTransferFile readScheduledTransfers(const QString& path);

// Writes the records (passwords empty) as the whole file, atomically.
bool writeScheduledTransfers(const QString& path, const std::vector<TScheduledTransfer>& records);

// Adds one record's line at the end of the file (creating it).
bool appendScheduledTransfer(const QString& path, const TScheduledTransfer& record);
// Removes the lines whose serial number matches; false when the file cannot be rewritten.
bool removeScheduledTransfer(const QString& path, const QString& serialNo);

}  // namespace pravex
