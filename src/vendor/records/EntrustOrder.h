#pragma once
// TEntrustOrderReq: the one order request record through which every order
// of the terminal is sent (order panel, parked orders, quick actions,
// plug-ins). Not a wire record: the session turns it into COrderinsertReqField.
#include "vendor/records/RecordSupport.h"

namespace pravex {

#pragma pack(push, 1)

struct TEntrustOrderReq {
    enum Source : std::int32_t { Normal = 0, Parked = 1, OneClick = 4 };

    char FundAccount[17];       // 16 characters + NUL
    char Password[17];          // the session's encoded trading password
    char ContractCode[129];     // without a name part after "|"
    char EntrustBS[2];          // "1" buy, "2" sell
    char EntrustKP[2];          // "1" open, "2" close, "4" close today, "6" close today then close
    char EntrustPrice[16];      // decimal text
    char ProtectPrice[16];      // decimal text, "0" when not used
    char EntrustAmount[10];     // decimal text
    char Hedge[2];              // "0" speculation, "1" hedge, "2" arbitrage
    std::int32_t EntrustSource; // Source
    std::int32_t MarketProtect; // 1 when the price is 0 and a protection price was given
    char FutuAccount[13];       // trading code
    char UpLimitPrice[16];      // price text, filled by some callers
    char DownLimitPrice[16];
};
KESTRIN_OFFSET(TEntrustOrderReq, ContractCode, 34);
KESTRIN_OFFSET(TEntrustOrderReq, EntrustSource, 211);
KESTRIN_OFFSET(TEntrustOrderReq, FutuAccount, 219);
KESTRIN_SIZE(TEntrustOrderReq, 264);

#pragma pack(pop)

}  // namespace pravex
