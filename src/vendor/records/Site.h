#pragma once
// Name-server records: front list, site parameters, front probes.
#include "vendor/records/RecordSupport.h"

namespace pravex {

#pragma pack(push, 1)

// Front query request (20 bytes): account and front kind ("0", "1" or "3").
struct CFrontQryReqField {
    char Account[19];
    char FrontKind;
};
KESTRIN_OFFSET(CFrontQryReqField, FrontKind, 19);
KESTRIN_SIZE(CFrontQryReqField, 20);

// Site-parameter query request: the account.
struct CSiteParamQryReqField {
    char Account[19];
};
KESTRIN_SIZE(CSiteParamQryReqField, 19);

// Front answer (779 bytes).
struct CFrontInfoField {
    char FrontKind;               // "0" trading, "1" market data, "3" upgrade
    char SafeMode[7];             // security mode
    char SafeString1[65];
    char SafeString2[129];
    char SafeString3[129];
    char DisplayAddress[65];
    char Address[165];            // host ":" port
    char NetOperator[33];
    char GmKind[19];              // national-cipher kind
    char CertStore[165];
    char Option;
};
KESTRIN_OFFSET(CFrontInfoField, SafeMode, 1);
KESTRIN_OFFSET(CFrontInfoField, SafeString1, 8);
KESTRIN_OFFSET(CFrontInfoField, SafeString2, 73);
KESTRIN_OFFSET(CFrontInfoField, SafeString3, 202);
KESTRIN_OFFSET(CFrontInfoField, DisplayAddress, 331);
KESTRIN_OFFSET(CFrontInfoField, Address, 396);
KESTRIN_OFFSET(CFrontInfoField, NetOperator, 561);
KESTRIN_OFFSET(CFrontInfoField, GmKind, 594);
KESTRIN_OFFSET(CFrontInfoField, CertStore, 613);
KESTRIN_OFFSET(CFrontInfoField, Option, 778);
KESTRIN_SIZE(CFrontInfoField, 779);

// Site-parameter answer (1522 bytes).
struct CSiteParamField {
    char SiteName[101];
    char Reserved[901];
    char ParkedOrderChannel;
    char Notice[256];
    char ProxyAllowed;            // "1" = the proxy setting may be used
    char DisplayOption1;
    char DisplayOption2;
    char UnifiedAuth;             // "1" = on
    char UpgradeMode;
    char MinClientVersion[256];
    char Option;
    char RiskRatioFlag;           // "1" = show the risk ratio
};
KESTRIN_OFFSET(CSiteParamField, ParkedOrderChannel, 1002);
KESTRIN_OFFSET(CSiteParamField, Notice, 1003);
KESTRIN_OFFSET(CSiteParamField, ProxyAllowed, 1259);
KESTRIN_OFFSET(CSiteParamField, DisplayOption1, 1260);
KESTRIN_OFFSET(CSiteParamField, DisplayOption2, 1261);
KESTRIN_OFFSET(CSiteParamField, UnifiedAuth, 1262);
KESTRIN_OFFSET(CSiteParamField, UpgradeMode, 1263);
KESTRIN_OFFSET(CSiteParamField, MinClientVersion, 1264);
KESTRIN_OFFSET(CSiteParamField, Option, 1520);
KESTRIN_OFFSET(CSiteParamField, RiskRatioFlag, 1521);
KESTRIN_SIZE(CSiteParamField, 1522);

// Probe record (192 bytes) handed to the trader API's probe operation.
struct CProbeField {
    char Host[128];
    std::int32_t Port;
    char Pad1[4];
    double DelayMs;               // filled by the probe; −1 = no answer
    char Pad2[12];
    char NetOperator[33];
    char Pad3[3];
};
KESTRIN_OFFSET(CProbeField, Port, 128);
KESTRIN_OFFSET(CProbeField, DelayMs, 136);
KESTRIN_OFFSET(CProbeField, NetOperator, 156);
KESTRIN_SIZE(CProbeField, 192);

#pragma pack(pop)

}  // namespace pravex
