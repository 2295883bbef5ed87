#pragma once
// Counter messages, settlement statement, monitoring-centre key, identity
// information and client system information records.
#include "vendor/records/RecordSupport.h"

namespace pravex {

#pragma pack(push, 1)

// OnRspFuncMessageNotificationQry answer: one message (4232 bytes, refresh kind 35).
struct CMessageNotificationField {
    std::int32_t MsgDate;         // yyyymmdd
    std::int32_t MsgTime;         // hhmmss
    char MsgKind[20];             // last character: "0" system, "1" risk control, "2" other
    char Title[65];
    char Content[4001];
    char MsgKey[101];             // identifier used to pick one message
    char ReadFlag;                // "0" unread, "1" read
    char MsgNo[33];               // shown as the message number
    char Pad[3];
};
KESTRIN_OFFSET(CMessageNotificationField, MsgKind, 8);
KESTRIN_OFFSET(CMessageNotificationField, Title, 28);
KESTRIN_OFFSET(CMessageNotificationField, Content, 93);
KESTRIN_OFFSET(CMessageNotificationField, MsgKey, 4094);
KESTRIN_OFFSET(CMessageNotificationField, ReadFlag, 4195);
KESTRIN_OFFSET(CMessageNotificationField, MsgNo, 4196);
KESTRIN_SIZE(CMessageNotificationField, 4232);

// OnRtnFuncQhMessageNotificationPush: a pushed message (4128 bytes, refresh kind 34).
struct CQhMessageNotificationPushField {
    std::int32_t MsgDate;
    std::int32_t MsgTime;
    char MsgKind[20];
    char Title[65];
    char Content[4001];
    char FundAccount[19];         // empty = every account
    char Reserved[15];
};
KESTRIN_OFFSET(CQhMessageNotificationPushField, Content, 93);
KESTRIN_SIZE(CQhMessageNotificationPushField, 4128);

// QryMessageNotification request: the empty 112-byte record.
struct CMessageNotificationQryReqField {
    char Reserved[112];
};
KESTRIN_SIZE(CMessageNotificationQryReqField, 112);

// MessageReadStatusConfirm request: mark one message read.
struct CMessageReadStatusReqField {
    char MsgKey[101];
    char ReadFlag;                // "1"
    char Pad[2];
};
KESTRIN_SIZE(CMessageReadStatusReqField, 104);

// QrySettlementinfo request (date, 0 = last trading day; Kind "0" daily, "2"
// monthly: the month of TradeDate; MoneyType "0" renminbi, "1" US dollar).
struct CSettlementinfoQryReqField {
    CKestrinReqHead Head;
    char Pad[3];
    std::int32_t TradeDate;
    char Kind;
    char MoneyType;
    char Pad2[2];
};
KESTRIN_OFFSET(CSettlementinfoQryReqField, TradeDate, 520);
KESTRIN_SIZE(CSettlementinfoQryReqField, 528);

// OnRspFuncSettlementinfoQry answer: one statement piece (4002 bytes, refresh kind 16).
struct CSettlementinfoField {
    std::int32_t TradeDate;
    std::int32_t SequenceNo;
    char FundAccount[19];
    char Reserved[1974];
    char Content[2001];           // up to 2001 characters of statement text
};
KESTRIN_OFFSET(CSettlementinfoField, Content, 2001);
KESTRIN_SIZE(CSettlementinfoField, 4002);

// SettlementInfoConfirm request.
struct CSettlementInfoConfirmReqField {
    CKestrinReqHead Head;
    char Pad[3];
    std::int32_t ConfirmDate;
    std::int32_t ConfirmTime;
};
KESTRIN_SIZE(CSettlementInfoConfirmReqField, 528);

// OnRspFuncCfmmctradingaccountkeyQry answer (120 bytes, refresh kind 19).
struct CCfmmctradingaccountkeyField {
    char BrokerId[11];
    char FundAccount[19];
    std::int32_t KeyId;
    char CurrentKey[86];          // one-time key of the monitoring centre, never logged
};
KESTRIN_SIZE(CCfmmctradingaccountkeyField, 120);

// Identity information (QryFutuIdentityInfo answer, FuncFutuIdentityInfoReg request).
struct CFutuIdentityInfoField {
    char FundAccount[19];
    char IdentityKind;
    char ReservedInfo[129];       // reserved verification text chosen by the client
    char Pad[3];
};
KESTRIN_SIZE(CFutuIdentityInfoField, 152);

// ClientSysInfoSubmit request: the terminal's system information.
struct CClientSysInfoReqField {
    char FundAccount[19];
    char SysInfo[1001];
};
KESTRIN_SIZE(CClientSysInfoReqField, 1020);

// QrySysConfig request.
struct CSysConfigQryReqField {
    std::int32_t ConfigNo;        // 0 = all
    char Reserved[60];
};
KESTRIN_SIZE(CSysConfigQryReqField, 64);

#pragma pack(pop)

}  // namespace pravex
