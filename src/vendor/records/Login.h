#pragma once
// Login, logout, keep-alive, login action and login log records.
#include "vendor/records/RecordSupport.h"

namespace pravex {

#pragma pack(push, 1)

// ReqFuncClientLogin request (328 bytes).
struct CClientLoginReqField {
    std::int32_t Reserved;
    char EntrustWay;           // order channel, "7"
    char Pad1[3];
    char ClientInfo[256];      // filled by the client library from the login parameters
    std::int32_t Reserved2;
    char Password[16];         // encoded password
    char PasswordKind;         // "2"
    char AccountKind;          // "1"
    char Account[19];
    char Pad2[23];
};
KESTRIN_OFFSET(CClientLoginReqField, EntrustWay, 4);
KESTRIN_OFFSET(CClientLoginReqField, ClientInfo, 8);
KESTRIN_OFFSET(CClientLoginReqField, Password, 268);
KESTRIN_OFFSET(CClientLoginReqField, PasswordKind, 284);
KESTRIN_OFFSET(CClientLoginReqField, AccountKind, 285);
KESTRIN_OFFSET(CClientLoginReqField, Account, 286);
KESTRIN_SIZE(CClientLoginReqField, 328);

// OnRspFuncClientLogin answer. Offsets up to LoginOption are what the
// terminal reads; the last-login and password-risk fields between are ours
// and feed the message window and the notice pop-up.
struct CClientLoginRspField {
    std::int32_t TradeDate;        // yyyymmdd
    std::int32_t SystemTime;       // hhmmss of the counter
    char LastLoginAddress[65];     // where the account logged in last
    char Pad0[3];
    std::int32_t LastLoginDate;    // yyyymmdd of the previous login, 0 = none
    std::int32_t LastLoginTime;    // hhmmss of the previous login
    char PasswordRisk;             // "1" not changed for long, "2" still the initial one, 0 none
    char Pad1[23];
    std::int32_t SessionNo;        // kept as text for the logout
    char LoginAccount[19];
    char ClientName[61];
    char Pad2[24];
    char FundAccount[19];          // copied whole into the store's login parameters
    char Rights[65];               // feature characters, see the session
    char Notice[808];              // counter's login notice (free text)
    char NeedConfirmBill;          // "1" = show the statement for confirmation
    char Pad3[3];
    std::int32_t LoginActionValue; // kept for the login-action request
    char CounterVersion[5];        // "2.0" switches counter-2.0 behaviour
    char LoginKind;                // "2" = password must be changed first
    char LoginOption;
    char Pad4[5];
};
KESTRIN_OFFSET(CClientLoginRspField, TradeDate, 0);
KESTRIN_OFFSET(CClientLoginRspField, LastLoginDate, 76);
KESTRIN_OFFSET(CClientLoginRspField, PasswordRisk, 84);
KESTRIN_OFFSET(CClientLoginRspField, SessionNo, 108);
KESTRIN_OFFSET(CClientLoginRspField, LoginAccount, 112);
KESTRIN_OFFSET(CClientLoginRspField, ClientName, 131);
KESTRIN_OFFSET(CClientLoginRspField, FundAccount, 216);
KESTRIN_OFFSET(CClientLoginRspField, Rights, 235);
KESTRIN_OFFSET(CClientLoginRspField, NeedConfirmBill, 1108);
KESTRIN_OFFSET(CClientLoginRspField, LoginActionValue, 1112);
KESTRIN_OFFSET(CClientLoginRspField, CounterVersion, 1116);
KESTRIN_OFFSET(CClientLoginRspField, LoginKind, 1121);
KESTRIN_OFFSET(CClientLoginRspField, LoginOption, 1122);
KESTRIN_SIZE(CClientLoginRspField, 1128);

// ReqFuncClientLogout request (328 bytes); same layout as the login parameters.
struct CClientLogoutReqField {
    std::int32_t Reserved;     // first field of the login parameters
    char ClientInfo[256];
    char EntrustWay;           // "7"
    char Pad1[3];
    std::int32_t SessionNo;
    char FundAccount[19];
    char Account[19];
    char Password[16];
    char Pad2[6];
};
KESTRIN_OFFSET(CClientLogoutReqField, ClientInfo, 4);
KESTRIN_OFFSET(CClientLogoutReqField, EntrustWay, 260);
KESTRIN_OFFSET(CClientLogoutReqField, SessionNo, 264);
KESTRIN_OFFSET(CClientLogoutReqField, FundAccount, 268);
KESTRIN_OFFSET(CClientLogoutReqField, Account, 287);
KESTRIN_OFFSET(CClientLogoutReqField, Password, 306);
KESTRIN_SIZE(CClientLogoutReqField, 328);

// OnRspFuncSysLogin (keep-alive) answer: the counter's trade date first.
struct CSysLoginRspField {
    std::int32_t TradeDate;    // yyyymmdd
    std::int32_t SystemTime;   // hhmmss
    std::int32_t Reserved[2];
};
KESTRIN_OFFSET(CSysLoginRspField, TradeDate, 0);
KESTRIN_SIZE(CSysLoginRspField, 16);

// FutuLoginAction request (12 bytes).
struct CFutuLoginActionReqField {
    std::int32_t Reserved;     // 0
    char Action;               // "1"
    char Pad[3];
    std::int32_t LoginActionValue;  // value kept from the login answer
};
KESTRIN_OFFSET(CFutuLoginActionReqField, Action, 4);
KESTRIN_OFFSET(CFutuLoginActionReqField, LoginActionValue, 8);
KESTRIN_SIZE(CFutuLoginActionReqField, 12);

// OnRspFuncFutuLoginAction answer.
struct CFutuLoginActionRspField {
    std::int32_t Reserved[3];
    std::int32_t BillDate;     // yyyymmdd; non-zero replaces the login answer's value
    char Notice[4000];         // notice text kept by the main window
};
KESTRIN_OFFSET(CFutuLoginActionRspField, BillDate, 12);
KESTRIN_OFFSET(CFutuLoginActionRspField, Notice, 16);
KESTRIN_SIZE(CFutuLoginActionRspField, 4016);

// FutuLoginLogInsert request (2903 bytes).
struct CFutuLoginLogInsertReqField {
    char FrontAddress[256];    // host address of the chosen trading front
    char Source;               // "S"
    char FileVersion[256];
    char OSName[33];
    char ComputerName[33];
    char UserName[33];
    char ClientInfo1[256];
    char ClientInfo2[33];
    char LogKind;              // "I" login, "O" logout
    char Text[2001];
};
KESTRIN_OFFSET(CFutuLoginLogInsertReqField, Source, 256);
KESTRIN_OFFSET(CFutuLoginLogInsertReqField, FileVersion, 257);
KESTRIN_OFFSET(CFutuLoginLogInsertReqField, OSName, 513);
KESTRIN_OFFSET(CFutuLoginLogInsertReqField, ComputerName, 546);
KESTRIN_OFFSET(CFutuLoginLogInsertReqField, UserName, 579);
KESTRIN_OFFSET(CFutuLoginLogInsertReqField, ClientInfo1, 612);
KESTRIN_OFFSET(CFutuLoginLogInsertReqField, ClientInfo2, 868);
KESTRIN_OFFSET(CFutuLoginLogInsertReqField, LogKind, 901);
KESTRIN_OFFSET(CFutuLoginLogInsertReqField, Text, 902);
KESTRIN_SIZE(CFutuLoginLogInsertReqField, 2903);

// OnRspFuncFutuLoginLogInsert answer: three ";"-separated parts.
struct CFutuLoginLogInsertRspField {
    char Text[2001];
};
KESTRIN_SIZE(CFutuLoginLogInsertRspField, 2001);

// FuncClientPwdChk request (17 bytes): fund-password check.
struct CClientPwdChkReqField {
    char Password[16];         // encoded fund password
    char Kind;                 // "1"
};
KESTRIN_OFFSET(CClientPwdChkReqField, Kind, 16);
KESTRIN_SIZE(CClientPwdChkReqField, 17);

// ReqFuncClientPwdMod request (87 bytes): passwords in encoded form.
struct CClientPwdModReqField {
    char FundAccount[19];
    char OldPassword[16];
    char PasswordType;         // "2" trade, "1" fund
    char NewPassword[51];      // encoded new password in the first 16 bytes
};
KESTRIN_OFFSET(CClientPwdModReqField, OldPassword, 19);
KESTRIN_OFFSET(CClientPwdModReqField, PasswordType, 35);
KESTRIN_OFFSET(CClientPwdModReqField, NewPassword, 36);
KESTRIN_SIZE(CClientPwdModReqField, 87);

// ImpowerCodeMod request (4 bytes). The code has at most eight digits.
inline constexpr std::int32_t kMaxAuthorizationCode = 99'999'999;
struct CImpowerReqField {
    std::int32_t NewCode;
};
KESTRIN_SIZE(CImpowerReqField, 4);

// OnRspFuncImpower answer (28 bytes, refresh kind 29).
struct CImpowerRspField {
    char FundAccount[19];
    char Result;
    std::int32_t NewCode;
    std::int32_t Reserved;
};
KESTRIN_SIZE(CImpowerRspField, 28);

// Unified-authentication request (588 bytes), sent by function id.
struct CUnifiedAuthReqField {
    char Reserved[256];
    char Text[256];        // left empty
    char ServiceCode[9];   // "1000"
    char AccountKind;      // "1"
    char Account[65];
    char AuthKind;         // "2"
};
KESTRIN_OFFSET(CUnifiedAuthReqField, Text, 256);
KESTRIN_OFFSET(CUnifiedAuthReqField, ServiceCode, 512);
KESTRIN_OFFSET(CUnifiedAuthReqField, AccountKind, 521);
KESTRIN_OFFSET(CUnifiedAuthReqField, Account, 522);
KESTRIN_OFFSET(CUnifiedAuthReqField, AuthKind, 587);
KESTRIN_SIZE(CUnifiedAuthReqField, 588);

// OnRspFuncUnifiedAuth answer (38 bytes, refresh kind 26). "1" in
// UnionFlag with "2" in AccessMode: the account is reached through the
// unified-access component.
struct CUnifiedAuthRspField {
    char FundAccount[17];
    char UnionFlag;
    char AccessMode;
    char AuthCode[19];
};
KESTRIN_OFFSET(CUnifiedAuthRspField, UnionFlag, 17);
KESTRIN_OFFSET(CUnifiedAuthRspField, AccessMode, 18);
KESTRIN_SIZE(CUnifiedAuthRspField, 38);

#pragma pack(pop)

}  // namespace pravex
