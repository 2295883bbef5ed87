#pragma once
// Fund records: funds of the account, fund journal, option funds, fund drawer.
#include "vendor/records/RecordSupport.h"

namespace pravex {

#pragma pack(push, 1)

// OnRspFuncTradingaccountQry answer (304 bytes, refresh kind 20); stored
// whole as the account's fund record. Amounts are in the record's currency.
struct CTradingaccountField {
    char FundAccount[19];
    char Pad1[4];
    char MoneyType[4];             // "0" home currency
    char Pad2[13];
    double EnableBalance;          // available funds
    double FetchBalance;           // withdrawable funds
    double FrozenBalance;          // frozen by the counter
    double UnfrozenBalance;        // released by the counter
    double EntrustFrozen;          // frozen for pending orders
    double PreBalance;             // yesterday's equity
    double InOutBalance;           // deposits minus withdrawals today
    double HoldProfit;             // position profit, mark-to-market
    double HoldProfit_F;           // position profit, floating
    double BeginBalance;           // opening equity
    double CurrentBalance;         // current equity
    double RiskRatio;              // risk degree in percent
    double DropProfit;             // closed profit, mark-to-market
    double DropProfit_F;           // closed profit, floating
    double Fare;                   // commission
    double HoldBail;               // position margin
    double ExchBail;               // exchange margin
    double EntrustBail;            // margin frozen by orders
    double EntrustFare;            // fee frozen by orders
    double PremiumPay;             // premium paid
    double PremiumIncome;          // premium received
    double MarketEquity;           // market-value equity
    double CurrencyPledge;         // currency pledge
    double Deposit;                // deposits today
    double Withdraw;               // withdrawals today
    double Mortgage;               // pledged amount
    double CreditLimit;
    double CashDelivery;
    double OptionFrozen;
    double Interest;
    double OptionMarketValue;      // option market value
    double ReceiptPledge;          // warehouse-receipt pledge
    double Reserved;
};
KESTRIN_OFFSET(CTradingaccountField, MoneyType, 23);
KESTRIN_OFFSET(CTradingaccountField, EnableBalance, 40);
KESTRIN_OFFSET(CTradingaccountField, FetchBalance, 48);
KESTRIN_OFFSET(CTradingaccountField, FrozenBalance, 56);
KESTRIN_OFFSET(CTradingaccountField, UnfrozenBalance, 64);
KESTRIN_OFFSET(CTradingaccountField, EntrustFrozen, 72);
KESTRIN_OFFSET(CTradingaccountField, HoldProfit, 96);
KESTRIN_OFFSET(CTradingaccountField, HoldProfit_F, 104);
KESTRIN_OFFSET(CTradingaccountField, BeginBalance, 112);
KESTRIN_OFFSET(CTradingaccountField, CurrentBalance, 120);
KESTRIN_OFFSET(CTradingaccountField, DropProfit, 136);
KESTRIN_OFFSET(CTradingaccountField, DropProfit_F, 144);
KESTRIN_OFFSET(CTradingaccountField, Fare, 152);
KESTRIN_OFFSET(CTradingaccountField, HoldBail, 160);
KESTRIN_OFFSET(CTradingaccountField, ExchBail, 168);
KESTRIN_OFFSET(CTradingaccountField, PremiumPay, 192);
KESTRIN_OFFSET(CTradingaccountField, PremiumIncome, 200);
KESTRIN_OFFSET(CTradingaccountField, MarketEquity, 208);
KESTRIN_OFFSET(CTradingaccountField, CurrencyPledge, 216);
KESTRIN_OFFSET(CTradingaccountField, OptionMarketValue, 280);
KESTRIN_OFFSET(CTradingaccountField, ReceiptPledge, 288);
KESTRIN_SIZE(CTradingaccountField, 304);

// ReqFuncTradingaccountQry request: the empty 517-byte record.
using CTradingaccountQryReqField = CKestrinEmptyReqField;

// Paged query request used by the fund journal and the other list queries
// that take a date range (first and last date, 0 = today).
struct CFundjourQryReqField {
    CKestrinReqHead Head;
    char Pad[3];
    std::int32_t BeginDate;
    std::int32_t EndDate;
    char MoneyType[4];
    char Pad2[4];
};
KESTRIN_OFFSET(CFundjourQryReqField, BeginDate, 520);
KESTRIN_SIZE(CFundjourQryReqField, 536);

// OnRspFuncFundjourQry answer: one fund journal line (2240 bytes, refresh kind 11).
struct CFundjourField {
    char FundAccount[19];
    char MoneyType[4];
    char BusinessFlag[9];          // business code
    std::int32_t InitDate;         // yyyymmdd
    std::int32_t BusinessTime;     // hhmmss
    std::int32_t SerialNo;
    char Pad1[4];
    double OccurBalance;           // amount, signed
    double PostBalance;            // balance afterwards
    char BusinessName[65];
    char Remark[2001];
    char Reserved[110];
};
KESTRIN_OFFSET(CFundjourField, InitDate, 32);
KESTRIN_OFFSET(CFundjourField, OccurBalance, 48);
KESTRIN_OFFSET(CFundjourField, BusinessName, 64);
KESTRIN_SIZE(CFundjourField, 2240);

// OnRspFuncOptFundQry answer: option funds.
struct COptFundField {
    char FundAccount[19];
    char MoneyType[4];
    char Pad[1];
    double EnableBalance;
    double FetchBalance;
    double CurrentBalance;
    double PremiumPay;
    double PremiumIncome;
    double OptionMarketValue;
    double HoldBail;
    double Reserved[4];
};
KESTRIN_OFFSET(COptFundField, EnableBalance, 24);
KESTRIN_SIZE(COptFundField, 112);

// FundDrawer request: move funds between the futures and the option account.
struct CFundDrawerReqField {
    CKestrinReqHead Head;
    char Pad[3];
    char Direction;                // "1" futures to options, "2" options to futures
    char MoneyType[4];
    char Pad2[3];
    double Amount;
    char FundPassword[16];         // encoded
};
KESTRIN_OFFSET(CFundDrawerReqField, Direction, 520);
KESTRIN_OFFSET(CFundDrawerReqField, Amount, 528);
KESTRIN_SIZE(CFundDrawerReqField, 552);

// OnRspFuncFutuSwapinfoQry answer: currency swap (152 bytes, refresh kind 45).
struct CFutuSwapinfoField {
    std::int32_t SwapNo;
    std::int32_t ApplyDate;
    std::int32_t ApplyTime;
    char FundAccount[19];
    char FromMoneyType[4];
    char ToMoneyType[4];
    char Status;
    double FromAmount;
    double ToAmount;
    double Rate;
    char Remark[76];
    char Pad[12];
};
KESTRIN_OFFSET(CFutuSwapinfoField, FromAmount, 40);
KESTRIN_SIZE(CFutuSwapinfoField, 152);

// Swap request (FutuSwapinsert / FutuSwapaction).
struct CFutuSwapReqField {
    CKestrinReqHead Head;
    char Pad[3];
    std::int32_t SwapNo;           // FutuSwapaction: the swap to cancel
    char FromMoneyType[4];
    char ToMoneyType[4];
    double FromAmount;
};
KESTRIN_OFFSET(CFutuSwapReqField, SwapNo, 520);
KESTRIN_SIZE(CFutuSwapReqField, 540);

#pragma pack(pop)

}  // namespace pravex
