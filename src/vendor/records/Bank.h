#pragma once
// Bank-futures transfer records.
#include "vendor/records/RecordSupport.h"

namespace pravex {

#pragma pack(push, 1)

// QryBankTransfer (function 1011 transfer, 1013 bank balance) request.
// Passwords are those the client typed for the bank and the fund account;
// they travel only inside this record and are never logged.
struct CBankTransferReqField {
    CKestrinReqHead Head;
    char Pad1[3];
    std::int32_t FunctionNo;      // 1011 transfer, 1013 balance query, 338418 option fund transfer
    char BankNo[11];              // bank id
    char TransferType;            // "1" bank to futures, "2" futures to bank, "4" balance query
    char MoneyType;               // "0" renminbi, "1" US dollar
    char OptionDirection;         // "1" futures to stock options, "2" back (option transfers)
    char FundPassword[16];
    char BankPassword[16];
    char Amount[16];              // amount text as confirmed
    char Remark[256];
    char Pad2[6];
};
KESTRIN_OFFSET(CBankTransferReqField, FunctionNo, 520);
KESTRIN_OFFSET(CBankTransferReqField, BankNo, 524);
KESTRIN_SIZE(CBankTransferReqField, 848);

// OnRspFuncBankTransfer / OnRspFuncFundamtQry answer.
struct CBankTransferRspField {
    std::int32_t SerialNo;
    char BankNo[11];
    char MoneyType;
    double Amount;                // transferred amount or bank balance
    double FetchBalance;          // withdrawable funds afterwards
    char Remark[256];
};
KESTRIN_OFFSET(CBankTransferRspField, Amount, 16);
KESTRIN_SIZE(CBankTransferRspField, 288);

// OnRspFuncClientBankacctQry answer: one bank account of the client (132 bytes, refresh kind 41).
struct CClientBankacctField {
    char FundAccount[19];
    char Pad1[4];
    char MoneyType[4];            // currency
    char BankNo[5];               // bank id
    char BankName[65];
    char BankAccount[33];
    char Flag;
    char Pad2;
};
KESTRIN_OFFSET(CClientBankacctField, MoneyType, 23);
KESTRIN_OFFSET(CClientBankacctField, BankNo, 27);
KESTRIN_OFFSET(CClientBankacctField, BankName, 32);
KESTRIN_OFFSET(CClientBankacctField, BankAccount, 97);
KESTRIN_OFFSET(CClientBankacctField, Flag, 130);
KESTRIN_SIZE(CClientBankacctField, 132);

// Fields shared by the transfer answers (first 224 bytes).
#define KESTRIN_TRANSFER_COMMON_FIELDS \
    std::int32_t SerialNo; \
    std::int32_t InitDate; \
    std::int32_t TransferTime; \
    char FundAccount[19]; \
    char BankNo[11]; \
    char BankName[65]; \
    char MoneyType; \
    char TransferType; \
    char TransferStatus; \
    char Pad1[10]; \
    double Amount; \
    char BankAccount[33]; \
    char StatusText[63];

// OnRspFuncBanktransferQry answer: one transfer of the day (4632 bytes, refresh kind 31).
struct CBanktransferField {
    KESTRIN_TRANSFER_COMMON_FIELDS
    char Remark[4001];
    char Reserved[407];
};
KESTRIN_OFFSET(CBanktransferField, Amount, 120);
KESTRIN_SIZE(CBanktransferField, 4632);

// OnRspFuncSvrbankHisBktransferQry answer: history transfer (2224 bytes, refresh kind 28).
struct CSvrbankHisBktransferField {
    KESTRIN_TRANSFER_COMMON_FIELDS
    char Remark[2000];
};
KESTRIN_SIZE(CSvrbankHisBktransferField, 2224);

// OnRspFuncSvrbankPreDrawjourQry answer: withdrawal appointment (2496 bytes, refresh kind 42).
struct CSvrbankPreDrawjourField {
    KESTRIN_TRANSFER_COMMON_FIELDS
    std::int32_t DrawDate;        // appointed date
    char Remark[2001];
    char Reserved[267];
};
KESTRIN_SIZE(CSvrbankPreDrawjourField, 2496);

// SvrbankPreDrawReg request: register a withdrawal appointment.
struct CSvrbankPreDrawRegReqField {
    CKestrinReqHead Head;
    char Pad[3];
    std::int32_t DrawDate;
    char BankNo[11];
    char MoneyType;
    char Pad2[4];
    double Amount;
};
KESTRIN_OFFSET(CSvrbankPreDrawRegReqField, DrawDate, 520);
KESTRIN_SIZE(CSvrbankPreDrawRegReqField, 548);

// OnRspFundFutuBankinfoQry answer: futures company bank account (103 bytes, refresh kind 40).
struct CFundFutuBankinfoField {
    char BankNo[5];
    char BankName[65];
    char BankAccount[33];
};
KESTRIN_SIZE(CFundFutuBankinfoField, 103);

#pragma pack(pop)

}  // namespace pravex
