#pragma once
// Proxy (agent) trading records: proxy clients and their groups.
#include "vendor/records/RecordSupport.h"

namespace pravex {

#pragma pack(push, 1)

// OnRspFuncFutuProxyClientQry answer: one proxy client (232 bytes, refresh kind 38).
struct CFutuProxyClientField {
    std::int32_t GroupNo;
    char Kind;                    // "2" = a client account traded through its own connection
    char FundAccount[19];
    char Password[33];            // kept scrambled by the counter and the terminal
    char ClientName[61];
    char GroupName[33];
    char Status;
    char Pad[2];
    char Reserved[78];
};
KESTRIN_OFFSET(CFutuProxyClientField, Kind, 4);
KESTRIN_OFFSET(CFutuProxyClientField, FundAccount, 5);
KESTRIN_OFFSET(CFutuProxyClientField, Password, 24);
KESTRIN_SIZE(CFutuProxyClientField, 232);

// Proxy-client group requests (FutuTradeGroupSet, FutuProxyAccountGroupAdd/Del,
// FutuProxyClientCheck).
struct CFutuProxyGroupReqField {
    CKestrinReqHead Head;
    char Pad[3];
    std::int32_t GroupNo;
    char GroupName[33];
    char FundAccount[19];
    char Password[33];            // scrambled as in the proxy-client record
    char Pad2[3];
};
KESTRIN_OFFSET(CFutuProxyGroupReqField, GroupNo, 520);
KESTRIN_SIZE(CFutuProxyGroupReqField, 612);

// OnRspFuncFutuProxyClientCheck answer (88 bytes, refresh kind 25).
struct CFutuProxyClientCheckField {
    char FundAccount[19];
    char ClientName[61];
    char CheckResult;             // "1" accepted
    char Pad[7];
};
KESTRIN_SIZE(CFutuProxyClientCheckField, 88);

#pragma pack(pop)

}  // namespace pravex
