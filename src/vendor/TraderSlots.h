/*
 * X-macro lists: a user defines RSP and RTN, or REQ, to emit a declaration, a switch case or a
 * table row for each entry, expands the list, then drops the definition. Slots run from 2 to 186
 * with no gaps, each listed once. Entries up to 158 are answers except push slot 64, and entries
 * from 159 on are pushes except the subscription answers at 167 and 170. Each entry hands its slot
 * number to the expansion explicitly, so inserting a line moves no other slot. Consumers must
 * therefore index by that number, not by the order of expansion.
 */
#pragma once
// The callback slots of IKestrinTraderSpi after OnFrontConnected (0) and
// OnFrontDisconnected (1), in slot order, and the request operations of
// IKestrinTraderApi. One list, expanded where the interfaces, the dispatch
// and the function table need it, so the three cannot drift apart.
//
// KESTRIN_TRADER_SLOTS(RSP, RTN):
//   RSP(slot, Callback, RecordType)  answer: (record or null, info, request number, last flag)
//   RTN(slot, Callback, RecordType)  push: (record)
// RecordType is void where the terminal reads nothing of the record (its
// size is then in the function table). "Reserved" slots carry no function
// the terminal uses; they keep the slot numbering.
//
// KESTRIN_TRADER_REQUESTS(REQ):
//   REQ(Request, RequestRecordType, FunctionId, AnswerSlot)
#include "vendor/FunctionIds.h"
#include "vendor/records/KestrinRecords.h"

// clang-format off
#define KESTRIN_TRADER_SLOTS(RSP, RTN) \
    RSP(2, OnRspFuncSvrbankHisBktransferQry, CSvrbankHisBktransferField) \
    RSP(3, OnRspFuncSysLogin, CSysLoginRspField) \
    RSP(4, OnRspFuncClientLogout, void) \
    RSP(5, OnRspFuncClientPwdChk, void) \
    RSP(6, OnRspFuncReserved6, void) \
    RSP(7, OnRspFuncReserved7, void) \
    RSP(8, OnRspFuncReserved8, void) \
    RSP(9, OnRspFuncReserved9, void) \
    RSP(10, OnRspFuncBankTransfer, CBankTransferRspField) \
    RSP(11, OnRspFuncBanktransferQry, CBanktransferField) \
    RSP(12, OnRspFuncFundamtQry, CBankTransferRspField) \
    RSP(13, OnRspFuncReserved13, void) \
    RSP(14, OnRspFuncReserved14, void) \
    RSP(15, OnRspFuncClientBankacctQry, CClientBankacctField) \
    RSP(16, OnRspFuncReserved16, void) \
    RSP(17, OnRspFuncFundjourQry, CFundjourField) \
    RSP(18, OnRspFuncReserved18, void) \
    RSP(19, OnRspFuncClientLogin, CClientLoginRspField) \
    RSP(20, OnRspFuncClientPwdMod, void) \
    RSP(21, OnRspFuncForquoteinsert, CForquoteinsertRspField) \
    RSP(22, OnRspFuncReserved22, void) \
    RSP(23, OnRspFuncReserved23, void) \
    RSP(24, OnRspFuncReserved24, void) \
    RSP(25, OnRspFuncReserved25, void) \
    RSP(26, OnRspFuncReserved26, void) \
    RSP(27, OnRspFuncExecorderinsert, CExecorderRspField) \
    RSP(28, OnRspFuncExecorderaction, CExecorderRspField) \
    RSP(29, OnRspFuncExpireinvestorpositionQry, CExpireinvestorpositionField) \
    RSP(30, OnRspFuncFutuExpireserialQry, CFutuExpireserialField) \
    RSP(31, OnRspFuncOptHedgeSet, void) \
    RSP(32, OnRspFuncOptHedgeCancel, void) \
    RSP(33, OnRspFuncOptHedgeResultQry, COptHedgeResultField) \
    RSP(34, OnRspFuncOptHedgeFlowQry, COptHedgeFlowField) \
    RSP(35, OnRspFuncCombPositionQry, CCombPositionField) \
    RSP(36, OnRspFuncClientSPBMDetailQry, CClientSPBMDetailField) \
    RSP(37, OnRspFuncSPMMTeamMarginQry, CSPMMTeamMarginField) \
    RSP(38, OnRspFuncSPMMGrpMarginQry, CSPMMGrpMarginField) \
    RSP(39, OnRspFuncRULEMarginDetailQry, CRULEMarginDetailField) \
    RSP(40, OnRspFuncRCAMSMarginDetailQry, CRCAMSMarginDetailField) \
    RSP(41, OnRspFuncArginstrumentQry, CArginstrumentField) \
    RSP(42, OnRspFuncArgquoteQry, CKestrinCombineHqField) \
    RSP(43, OnRspFuncArgorderinsert, CArgorderinsertRspField) \
    RSP(44, OnRspFuncFutuProxyOrderInsert, void) \
    RSP(45, OnRspFuncBatchOrderinsert, CBatchOrderinsertRspField) \
    RSP(46, OnRspFunc338209, void) \
    RSP(47, OnRspFuncFutuProxyOrderAction, void) \
    RSP(48, OnRspFunc338222, void) \
    RSP(49, OnRspFuncFutuOrderAllAction, void) \
    RSP(50, OnRspFuncFutuCombmarginactionInsert, CFutuCombmarginactionRspField) \
    RSP(51, OnRspFuncInstrumentcommissionrateQry, CInstrumentcommissionrateField) \
    RSP(52, OnRspFuncInstrumentmarginrateQry, CInstrumentmarginrateField) \
    RSP(53, OnRspFuncReserved53, void) \
    RSP(54, OnRspFuncReserved54, void) \
    RSP(55, OnRspFuncFutuProxyOrderQry, void) \
    RSP(56, OnRspFunc338316, void) \
    RSP(57, OnRspFuncFutuOrderAllQry, CFutuOrderAllField) \
    RSP(58, OnRspFunc338318, void) \
    RSP(59, OnRspFunc338319, void) \
    RSP(60, OnRspFuncReserved60, void) \
    RSP(61, OnRspFuncReserved61, void) \
    RSP(62, OnRspFuncFutuComholeinfoQry, CFutuComholeinfoField) \
    RSP(63, OnRspFuncFutuComentrustinfoQry, CFutuComentrustinfoField) \
    RTN(64, OnRtnFuncStoreRecord, void) \
    RSP(65, OnRspFuncFutuLoginLogInsert, CFutuLoginLogInsertRspField) \
    RSP(66, OnRspFuncFutuProxyTradeGroupAdd, void) \
    RSP(67, OnRspFuncFutuProxyTradeGroupMod, void) \
    RSP(68, OnRspFuncFutuProxyTradeGroupDel, void) \
    RSP(69, OnRspFuncFutuProxyClientGroupAdd, void) \
    RSP(70, OnRspFuncFutuProxyClientGroupMod, void) \
    RSP(71, OnRspFuncFutuProxyClientGroupDel, void) \
    RSP(72, OnRspFuncFutuProxyClientCheck, CFutuProxyClientCheckField) \
    RSP(73, OnRspFuncFutuTradeGroupSet, void) \
    RSP(74, OnRspFuncFutuProxyAccountGroupAdd, void) \
    RSP(75, OnRspFuncFutuProxyAccountGroupDel, void) \
    RSP(76, OnRspFuncFutuIdentityInfoReg, void) \
    RSP(77, OnRspFuncFutuIdentityInfoQry, CFutuIdentityInfoField) \
    RSP(78, OnRspFuncMessageNotificationQry, CMessageNotificationField) \
    RSP(79, OnRspFuncMessageReadStatusConfirm, void) \
    RSP(80, OnRspFuncReserved80, void) \
    RSP(81, OnRspFuncReserved81, void) \
    RSP(82, OnRspFuncFutuContracthqQry, CFutuContracthqField) \
    RSP(83, OnRspFuncFutuContractbailQry, CFutuContractbailField) \
    RSP(84, OnRspFuncExchangetimeQry, CExchangetimeField) \
    RSP(85, OnRspFuncCfmmctradingaccountkeyQry, CCfmmctradingaccountkeyField) \
    RSP(86, OnRspFuncReserved86, void) \
    RSP(87, OnRspFuncTradingcodeQry, CTradingcodeField) \
    RSP(88, OnRspFuncSettlementInfoConfirm, void) \
    RSP(89, OnRspFundFutuBankinfoQry, CFundFutuBankinfoField) \
    RSP(90, OnRspFuncFutuCheckFutuCode, CFutuCheckFutuCodeField) \
    RSP(91, OnRspFuncMaxordervolume, CMaxordervolumeRspField) \
    RSP(92, OnRspFuncOrderinsert, COrderinsertRspField) \
    RSP(93, OnRspFuncReserved93, void) \
    RSP(94, OnRspFuncReserved94, void) \
    RSP(95, OnRspFuncOrderaction, COrderactionRspField) \
    RSP(96, OnRspFuncOrderQry, COrderField) \
    RSP(97, OnRspFuncTradeQry, CTradeField) \
    RSP(98, OnRspFuncInvestorpositionQry, CInvestorpositionField) \
    RSP(99, OnRspFuncReserved99, void) \
    RSP(100, OnRspFuncInvestorpositiondetailQry, CInvestorpositiondetailField) \
    RSP(101, OnRspFuncReserved101, void) \
    RSP(102, OnRspFuncFutuProxyClientQry, CFutuProxyClientField) \
    RSP(103, OnRspFuncFutuInvestorpositioninitQry, CFutuInvestorpositioninitField) \
    RSP(104, OnRspFuncFutuMarginCombinationLegQry, CFutuMarginCombinationLegField) \
    RSP(105, OnRspFuncReserved105, void) \
    RSP(106, OnRspFuncFutuLoginAction, CFutuLoginActionRspField) \
    RSP(107, OnRspFuncReserved107, void) \
    RSP(108, OnRspFuncSettlementinfoQry, CSettlementinfoField) \
    RSP(109, OnRspFuncHisorderQry, CHisorderField) \
    RSP(110, OnRspFuncHistoryTradeQry, CHistoryTradeField) \
    RSP(111, OnRspFuncReserved111, void) \
    RSP(112, OnRspFuncTradingaccountQry, CTradingaccountField) \
    RSP(113, OnRspFuncFrontQry, CFrontInfoField) \
    RSP(114, OnRspFuncSiteParamQry, CSiteParamField) \
    RSP(115, OnRspFuncFundDrawer, void) \
    RSP(116, OnRspFuncOptFundQry, COptFundField) \
    RSP(117, OnRspFuncImpower, CImpowerRspField) \
    RSP(118, OnRspFuncSysConfigQry, CSysConfigField) \
    RSP(119, OnRspFuncMarginPreferenceQuery, CMarginPreferenceField) \
    RSP(120, OnRspFunc719000, void) \
    RSP(121, OnRspFuncUnifiedAuth, CUnifiedAuthRspField) \
    RSP(122, OnRspFunc719001, void) \
    RSP(123, OnRspFunc719026, void) \
    RSP(124, OnRspFunc719029, void) \
    RSP(125, OnRspFuncReserved125, void) \
    RSP(126, OnRspFuncReserved126, void) \
    RSP(127, OnRspFuncClientSysInfoSubmit, void) \
    RSP(128, OnRspFunc338500, void) \
    RSP(129, OnRspFunc338501, void) \
    RSP(130, OnRspFunc338502, void) \
    RSP(131, OnRspFunc338503, void) \
    RSP(132, OnRspFunc338504, void) \
    RSP(133, OnRspFunc338505, void) \
    RSP(134, OnRspFunc338506, void) \
    RSP(135, OnRspFunc338507, void) \
    RSP(136, OnRspFunc338508, void) \
    RSP(137, OnRspFunc338599, void) \
    RSP(138, OnRspFuncSvrbankPreDrawReg, void) \
    RSP(139, OnRspFuncSvrbankPreDrawjourQry, CSvrbankPreDrawjourField) \
    RSP(140, OnRspFunc338550, void) \
    RSP(141, OnRspFunc338551, void) \
    RSP(142, OnRspFunc338552, void) \
    RSP(143, OnRspFunc338553, void) \
    RSP(144, OnRspFunc338554, void) \
    RSP(145, OnRspFunc338555, void) \
    RSP(146, OnRspFunc338556, void) \
    RSP(147, OnRspFunc338557, void) \
    RSP(148, OnRspFuncFutuTradeDateQry, CFutuTradeDateField) \
    RSP(149, OnRspFuncReserved149, void) \
    RSP(150, OnRspFuncFutuSwapinsert, void) \
    RSP(151, OnRspFuncFutuSwapinfoQry, CFutuSwapinfoField) \
    RSP(152, OnRspFuncFutuSwapaction, void) \
    RSP(153, OnRspFuncFuemgholdSumQry, CFuemgholdSumField) \
    RSP(154, OnRspFuncReserved154, void) \
    RSP(155, OnRspFuncReserved155, void) \
    RSP(156, OnRspFuncReserved156, void) \
    RSP(157, OnRspFuncReserved157, void) \
    RSP(158, OnRspFuncReserved158, void) \
    RTN(159, OnRtnFuncQhEntrustPush, CQhEntrustPushField) \
    RTN(160, OnRtnFuncQhRealPush, CQhRealPushField) \
    RTN(161, OnRtnFuncReserved161, void) \
    RTN(162, OnRtnFuncReserved162, void) \
    RTN(163, OnRtnFuncReserved163, void) \
    RTN(164, OnRtnFuncReserved164, void) \
    RTN(165, OnRtnFuncReserved165, void) \
    RTN(166, OnRtnFuncCombChanged, void) \
    RSP(167, OnRspFuncSubscribe33110, void) \
    RTN(168, OnRtnFuncPush33110, void) \
    RTN(169, OnRtnFuncExecChanged, void) \
    RSP(170, OnRspFuncSubscribe33113, void) \
    RTN(171, OnRtnFuncPush33113, void) \
    RTN(172, OnRtnFuncQhMessageNotificationPush, CQhMessageNotificationPushField) \
    RTN(173, OnRtnFuncReserved173, void) \
    RTN(174, OnRtnFuncReserved174, void) \
    RTN(175, OnRtnFuncOptOffsetChanged, void) \
    RTN(176, OnRtnFuncReserved176, void) \
    RTN(177, OnRtnFuncReserved177, void) \
    RTN(178, OnRtnFuncPush33111, void) \
    RTN(179, OnRtnFuncReserved179, void) \
    RTN(180, OnRtnFuncReserved180, void) \
    RTN(181, OnRtnFuncPush33125, void) \
    RTN(182, OnRtnFuncPush33124, void) \
    RTN(183, OnRtnFuncReserved183, void) \
    RTN(184, OnRtnFuncReserved184, void) \
    RTN(185, OnRtnFuncReserved185, void) \
    RTN(186, OnRtnFuncReserved186, void)

// Each REQ names the answer slot in KESTRIN_TRADER_SLOTS. For example, ReqFuncOrderinsert sends a
// COrderinsertReqField under FunctionId::FuncOrderinsert, and its answer arrives at slot 92,
// OnRspFuncOrderinsert, carrying a COrderinsertRspField. Not every answer slot has a request here:
// reserved slots, numbered slots such as 46, and slots like 45 and 57 have none. One request
// record can serve several operations. CFundjourQryReqField feeds slots 2, 11, 17 and 139, and
// CKestrinEmptyReqField feeds many queries. The FunctionId is fully qualified, so the list expands
// correctly in any namespace. The last entry has no trailing backslash, so appending an entry
// means adding one to the line before it.
#define KESTRIN_TRADER_REQUESTS(REQ) \
    REQ(ReqFuncSvrbankHisBktransferQry, CFundjourQryReqField, ::pravex::FunctionId::FuncSvrbankHisBktransferQry, 2) \
    REQ(ReqFuncSysLogin, CKestrinEmptyReqField, ::pravex::FunctionId::FuncSysLogin, 3) \
    REQ(ReqFuncClientLogout, CClientLogoutReqField, ::pravex::FunctionId::FuncClientLogout, 4) \
    REQ(ReqFuncClientPwdChk, CClientPwdChkReqField, ::pravex::FunctionId::FuncClientPwdChk, 5) \
    REQ(ReqFuncBankTransfer, CBankTransferReqField, ::pravex::FunctionId::FuncBankTransfer, 10) \
    REQ(ReqFuncBanktransferQry, CFundjourQryReqField, ::pravex::FunctionId::FuncBanktransferQry, 11) \
    REQ(ReqFuncFundamtQry, CBankTransferReqField, ::pravex::FunctionId::FuncFundamtQry, 12) \
    REQ(ReqFuncClientBankacctQry, CKestrinEmptyReqField, ::pravex::FunctionId::FuncClientBankacctQry, 15) \
    REQ(ReqFuncFundjourQry, CFundjourQryReqField, ::pravex::FunctionId::FuncFundjourQry, 17) \
    REQ(ReqFuncClientLogin, CClientLoginReqField, ::pravex::FunctionId::FuncClientLogin, 19) \
    REQ(ReqFuncClientPwdMod, CClientPwdModReqField, ::pravex::FunctionId::FuncClientPwdMod, 20) \
    REQ(ReqFuncForquoteinsert, CForquoteinsertReqField, ::pravex::FunctionId::FuncForquoteinsert, 21) \
    REQ(ReqFuncExecorderinsert, CExecorderinsertReqField, ::pravex::FunctionId::FuncExecorderinsert, 27) \
    REQ(ReqFuncExecorderaction, CExecorderactionReqField, ::pravex::FunctionId::FuncExecorderaction, 28) \
    REQ(ReqFuncExpireinvestorpositionQry, CExpireinvestorpositionQryReqField, ::pravex::FunctionId::FuncExpireinvestorpositionQry, 29) \
    REQ(ReqFuncFutuExpireserialQry, CFutuExpireserialQryReqField, ::pravex::FunctionId::FuncFutuExpireserialQry, 30) \
    REQ(ReqFuncOptHedgeSet, COptHedgeSetReqField, ::pravex::FunctionId::FuncOptHedgeSet, 31) \
    REQ(ReqFuncOptHedgeCancel, COptHedgeCancelReqField, ::pravex::FunctionId::FuncOptHedgeCancel, 32) \
    REQ(ReqFuncOptHedgeResultQry, COptHedgeResultQryReqField, ::pravex::FunctionId::FuncOptHedgeResultQry, 33) \
    REQ(ReqFuncOptHedgeFlowQry, COptHedgeFlowQryReqField, ::pravex::FunctionId::FuncOptHedgeFlowQry, 34) \
    REQ(ReqFuncCombPositionQry, CKestrinEmptyReqField, ::pravex::FunctionId::FuncCombPositionQry, 35) \
    REQ(ReqFuncClientSPBMDetailQry, CKestrinEmptyReqField, ::pravex::FunctionId::FuncClientSPBMDetailQry, 36) \
    REQ(ReqFuncSPMMTeamMarginQry, CKestrinEmptyReqField, ::pravex::FunctionId::FuncSPMMTeamMarginQry, 37) \
    REQ(ReqFuncSPMMGrpMarginQry, CKestrinEmptyReqField, ::pravex::FunctionId::FuncSPMMGrpMarginQry, 38) \
    REQ(ReqFuncRULEMarginDetailQry, CKestrinEmptyReqField, ::pravex::FunctionId::FuncRULEMarginDetailQry, 39) \
    REQ(ReqFuncRCAMSMarginDetailQry, CKestrinEmptyReqField, ::pravex::FunctionId::FuncRCAMSMarginDetailQry, 40) \
    REQ(ReqFuncArginstrumentQry, CArginstrumentQryReqField, ::pravex::FunctionId::FuncArginstrumentQry, 41) \
    REQ(ReqFuncArgquoteQry, CContractCodeReqField, ::pravex::FunctionId::FuncArgquoteQry, 42) \
    REQ(ReqFuncArgorderinsert, CArgorderinsertReqField, ::pravex::FunctionId::FuncArgorderinsert, 43) \
    REQ(ReqFuncFutuCombmarginactionInsert, CFutuCombmarginactionReqField, ::pravex::FunctionId::FuncFutuCombmarginactionInsert, 50) \
    REQ(ReqFuncInstrumentcommissionrateQry, CInstrumentRateQryReqField, ::pravex::FunctionId::FuncInstrumentcommissionrateQry, 51) \
    REQ(ReqFuncInstrumentmarginrateQry, CInstrumentRateQryReqField, ::pravex::FunctionId::FuncInstrumentmarginrateQry, 52) \
    REQ(ReqFuncFutuComholeinfoQry, CKestrinEmptyReqField, ::pravex::FunctionId::FuncFutuComholeinfoQry, 62) \
    REQ(ReqFuncFutuComentrustinfoQry, CKestrinEmptyReqField, ::pravex::FunctionId::FuncFutuComentrustinfoQry, 63) \
    REQ(ReqFuncFutuLoginLogInsert, CFutuLoginLogInsertReqField, ::pravex::FunctionId::FuncFutuLoginLogInsert, 65) \
    REQ(ReqFuncFutuProxyClientCheck, CFutuProxyGroupReqField, ::pravex::FunctionId::FuncFutuProxyClientCheck, 72) \
    REQ(ReqFuncFutuTradeGroupSet, CFutuProxyGroupReqField, ::pravex::FunctionId::FuncFutuTradeGroupSet, 73) \
    REQ(ReqFuncFutuProxyAccountGroupAdd, CFutuProxyGroupReqField, ::pravex::FunctionId::FuncFutuProxyAccountGroupAdd, 74) \
    REQ(ReqFuncFutuProxyAccountGroupDel, CFutuProxyGroupReqField, ::pravex::FunctionId::FuncFutuProxyAccountGroupDel, 75) \
    REQ(ReqFuncFutuIdentityInfoReg, CFutuIdentityInfoField, ::pravex::FunctionId::FuncFutuIdentityInfoReg, 76) \
    REQ(ReqFuncFutuIdentityInfoQry, CKestrinEmptyReqField, ::pravex::FunctionId::FuncFutuIdentityInfoQry, 77) \
    REQ(ReqFuncMessageNotificationQry, CMessageNotificationQryReqField, ::pravex::FunctionId::FuncMessageNotificationQry, 78) \
    REQ(ReqFuncMessageReadStatusConfirm, CMessageReadStatusReqField, ::pravex::FunctionId::FuncMessageReadStatusConfirm, 79) \
    REQ(ReqFuncFutuContracthqQry, CContractCodeReqField, ::pravex::FunctionId::FuncFutuContracthqQry, 82) \
    REQ(ReqFuncFutuContractbailQry, CFutuContractbailQryReqField, ::pravex::FunctionId::FuncFutuContractbailQry, 83) \
    REQ(ReqFuncExchangetimeQry, CKestrinEmptyReqField, ::pravex::FunctionId::FuncExchangetimeQry, 84) \
    REQ(ReqFuncCfmmctradingaccountkeyQry, CKestrinEmptyReqField, ::pravex::FunctionId::FuncCfmmctradingaccountkeyQry, 85) \
    REQ(ReqFuncTradingcodeQry, CTradingcodeQryReqField, ::pravex::FunctionId::FuncTradingcodeQry, 87) \
    REQ(ReqFuncSettlementInfoConfirm, CSettlementInfoConfirmReqField, ::pravex::FunctionId::FuncSettlementInfoConfirm, 88) \
    REQ(ReqFuncFundFutuBankinfoQry, CKestrinEmptyReqField, ::pravex::FunctionId::FuncFundFutuBankinfoQry, 89) \
    REQ(ReqFuncFutuCheckFutuCode, CContractCodeReqField, ::pravex::FunctionId::FuncFutuCheckFutuCode, 90) \
    REQ(ReqFuncMaxordervolume, CMaxordervolumeReqField, ::pravex::FunctionId::FuncMaxordervolume, 91) \
    REQ(ReqFuncOrderinsert, COrderinsertReqField, ::pravex::FunctionId::FuncOrderinsert, 92) \
    REQ(ReqFuncOrderaction, COrderactionReqField, ::pravex::FunctionId::FuncOrderaction, 95) \
    REQ(ReqFuncOrderQry, COrderQryReqField, ::pravex::FunctionId::FuncOrderQry, 96) \
    REQ(ReqFuncTradeQry, CTradeQryReqField, ::pravex::FunctionId::FuncTradeQry, 97) \
    REQ(ReqFuncInvestorpositionQry, CInvestorpositionQryReqField, ::pravex::FunctionId::FuncInvestorpositionQry, 98) \
    REQ(ReqFuncInvestorpositiondetailQry, CKestrinEmptyReqField, ::pravex::FunctionId::FuncInvestorpositiondetailQry, 100) \
    REQ(ReqFuncFutuProxyClientQry, CKestrinEmptyReqField, ::pravex::FunctionId::FuncFutuProxyClientQry, 102) \
    REQ(ReqFuncFutuInvestorpositioninitQry, CKestrinEmptyReqField, ::pravex::FunctionId::FuncFutuInvestorpositioninitQry, 103) \
    REQ(ReqFuncFutuMarginCombinationLegQry, CFutuMarginCombinationLegQryReqField, ::pravex::FunctionId::FuncFutuMarginCombinationLegQry, 104) \
    REQ(ReqFuncFutuLoginAction, CFutuLoginActionReqField, ::pravex::FunctionId::FuncFutuLoginAction, 106) \
    REQ(ReqFuncSettlementinfoQry, CSettlementinfoQryReqField, ::pravex::FunctionId::FuncSettlementinfoQry, 108) \
    REQ(ReqFuncHisorderQry, CHisQryReqField, ::pravex::FunctionId::FuncHisorderQry, 109) \
    REQ(ReqFuncHistoryTradeQry, CHisQryReqField, ::pravex::FunctionId::FuncHistoryTradeQry, 110) \
    REQ(ReqFuncTradingaccountQry, CTradingaccountQryReqField, ::pravex::FunctionId::FuncTradingaccountQry, 112) \
    REQ(ReqFuncFrontQry, CFrontQryReqField, ::pravex::FunctionId::FuncFrontQry, 113) \
    REQ(ReqFuncSiteParamQry, CSiteParamQryReqField, ::pravex::FunctionId::FuncSiteParamQry, 114) \
    REQ(ReqFuncFundDrawer, CFundDrawerReqField, ::pravex::FunctionId::FuncFundDrawer, 115) \
    REQ(ReqFuncOptFundQry, CKestrinEmptyReqField, ::pravex::FunctionId::FuncOptFundQry, 116) \
    REQ(ReqFuncImpower, CImpowerReqField, ::pravex::FunctionId::FuncImpower, 117) \
    REQ(ReqFuncSysConfigQry, CSysConfigQryReqField, ::pravex::FunctionId::FuncSysConfigQry, 118) \
    REQ(ReqFuncMarginPreferenceQuery, CKestrinEmptyReqField, ::pravex::FunctionId::FuncMarginPreferenceQuery, 119) \
    REQ(ReqFuncClientSysInfoSubmit, CClientSysInfoReqField, ::pravex::FunctionId::FuncClientSysInfoSubmit, 127) \
    REQ(ReqFuncSvrbankPreDrawReg, CSvrbankPreDrawRegReqField, ::pravex::FunctionId::FuncSvrbankPreDrawReg, 138) \
    REQ(ReqFuncSvrbankPreDrawjourQry, CFundjourQryReqField, ::pravex::FunctionId::FuncSvrbankPreDrawjourQry, 139) \
    REQ(ReqFuncFutuTradeDateQry, CFutuTradeDateQryReqField, ::pravex::FunctionId::FuncFutuTradeDateQry, 148) \
    REQ(ReqFuncFutuSwapinsert, CFutuSwapReqField, ::pravex::FunctionId::FuncFutuSwapinsert, 150) \
    REQ(ReqFuncFutuSwapinfoQry, CKestrinEmptyReqField, ::pravex::FunctionId::FuncFutuSwapinfoQry, 151) \
    REQ(ReqFuncFutuSwapaction, CFutuSwapReqField, ::pravex::FunctionId::FuncFutuSwapaction, 152) \
    REQ(ReqFuncFuemgholdSumQry, CKestrinEmptyReqField, ::pravex::FunctionId::FuncFuemgholdSumQry, 153) \
    REQ(ReqFuncSubscribe33110, CKestrinEmptyReqField, ::pravex::FunctionId::FuncSubscribe33110, 167) \
    REQ(ReqFuncSubscribe33113, CKestrinEmptyReqField, ::pravex::FunctionId::FuncSubscribe33113, 170)
// clang-format on
