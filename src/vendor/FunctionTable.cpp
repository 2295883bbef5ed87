/*
 * Describes every trader function the client libraries know in one constant table, with one entry
 * per callback slot from 2 to 186 in slot order, plus small tables for market-data functions and
 * refresh-queue copy sizes. A caller finds an entry by function id through a hash map built once
 * on first use, by slot through direct indexing, or by request name through a linear scan. The
 * record size of an entry drives both copyPluginRecord, which copies into a zero-filled buffer,
 * and dispatchTraderCallback, which checks a frame's length before a generated switch on the slot
 * calls the matching IKestrinTraderSpi method.
 */
#include "vendor/FunctionTable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include "vendor/ErrorCodes.h"

namespace pravex {
namespace {

// clang-format off
constexpr TraderFunctionInfo kFunctions[] = {
    {FunctionId::FuncSvrbankHisBktransferQry, 2, CallbackKind::Answer, "OnRspFuncSvrbankHisBktransferQry", "ReqFuncSvrbankHisBktransferQry", true, sizeof(CSvrbankHisBktransferField), sizeof(CFundjourQryReqField), 28, -1, 339902, sizeof(CSvrbankHisBktransferField)},
    {FunctionId::FuncSysLogin, 3, CallbackKind::Answer, "OnRspFuncSysLogin", "ReqFuncSysLogin", true, sizeof(CSysLoginRspField), sizeof(CKestrinEmptyReqField), -1, -1, 339903, sizeof(CSysLoginRspField)},
    {FunctionId::FuncClientLogout, 4, CallbackKind::Answer, "OnRspFuncClientLogout", "ReqFuncClientLogout", false, 0, sizeof(CClientLogoutReqField), -1, -1, 339904, 0},
    {FunctionId::FuncClientPwdChk, 5, CallbackKind::Answer, "OnRspFuncClientPwdChk", "ReqFuncClientPwdChk", false, 0, sizeof(CClientPwdChkReqField), -1, -1, 339905, 0},
    {FunctionId::FuncReserved6, 6, CallbackKind::Answer, "OnRspFuncReserved6", nullptr, false, 0, 0, -1, -1, 339906, 0},
    {FunctionId::FuncReserved7, 7, CallbackKind::Answer, "OnRspFuncReserved7", nullptr, false, 0, 0, -1, -1, 339907, 0},
    {FunctionId::FuncReserved8, 8, CallbackKind::Answer, "OnRspFuncReserved8", nullptr, false, 0, 0, -1, -1, 339908, 0},
    {FunctionId::FuncReserved9, 9, CallbackKind::Answer, "OnRspFuncReserved9", nullptr, false, 0, 0, -1, -1, 339909, 0},
    {FunctionId::FuncBankTransfer, 10, CallbackKind::Answer, "OnRspFuncBankTransfer", "ReqFuncBankTransfer", true, sizeof(CBankTransferRspField), sizeof(CBankTransferReqField), -1, -1, 339910, sizeof(CBankTransferRspField)},
    {FunctionId::FuncBanktransferQry, 11, CallbackKind::Answer, "OnRspFuncBanktransferQry", "ReqFuncBanktransferQry", true, sizeof(CBanktransferField), sizeof(CFundjourQryReqField), 31, -1, 339911, sizeof(CBanktransferField)},
    {FunctionId::FuncFundamtQry, 12, CallbackKind::Answer, "OnRspFuncFundamtQry", "ReqFuncFundamtQry", true, sizeof(CBankTransferRspField), sizeof(CBankTransferReqField), -1, -1, 339912, sizeof(CBankTransferRspField)},
    {FunctionId::FuncReserved13, 13, CallbackKind::Answer, "OnRspFuncReserved13", nullptr, false, 0, 0, -1, -1, 339913, 0},
    {FunctionId::FuncReserved14, 14, CallbackKind::Answer, "OnRspFuncReserved14", nullptr, false, 0, 0, -1, -1, 339914, 0},
    {FunctionId::FuncClientBankacctQry, 15, CallbackKind::Answer, "OnRspFuncClientBankacctQry", "ReqFuncClientBankacctQry", true, sizeof(CClientBankacctField), sizeof(CKestrinEmptyReqField), 41, -1, 339915, sizeof(CClientBankacctField)},
    {FunctionId::FuncReserved16, 16, CallbackKind::Answer, "OnRspFuncReserved16", nullptr, false, 0, 0, -1, -1, 339916, 0},
    {FunctionId::FuncFundjourQry, 17, CallbackKind::Answer, "OnRspFuncFundjourQry", "ReqFuncFundjourQry", true, sizeof(CFundjourField), sizeof(CFundjourQryReqField), 11, -1, 332252, 2240},
    {FunctionId::FuncReserved18, 18, CallbackKind::Answer, "OnRspFuncReserved18", nullptr, false, 0, 0, -1, -1, 339918, 0},
    {FunctionId::FuncClientLogin, 19, CallbackKind::Answer, "OnRspFuncClientLogin", "ReqFuncClientLogin", true, sizeof(CClientLoginRspField), sizeof(CClientLoginReqField), -1, -1, 339919, sizeof(CClientLoginRspField)},
    {FunctionId::FuncClientPwdMod, 20, CallbackKind::Answer, "OnRspFuncClientPwdMod", "ReqFuncClientPwdMod", false, 0, sizeof(CClientPwdModReqField), -1, -1, 339920, 0},
    {FunctionId::FuncForquoteinsert, 21, CallbackKind::Answer, "OnRspFuncForquoteinsert", "ReqFuncForquoteinsert", true, sizeof(CForquoteinsertRspField), sizeof(CForquoteinsertReqField), -1, -1, 339921, sizeof(CForquoteinsertRspField)},
    {FunctionId::FuncReserved22, 22, CallbackKind::Answer, "OnRspFuncReserved22", nullptr, false, 0, 0, -1, -1, 339922, 0},
    {FunctionId::FuncReserved23, 23, CallbackKind::Answer, "OnRspFuncReserved23", nullptr, false, 0, 0, -1, -1, 339923, 0},
    {FunctionId::FuncReserved24, 24, CallbackKind::Answer, "OnRspFuncReserved24", nullptr, false, 0, 0, -1, -1, 339924, 0},
    {FunctionId::FuncReserved25, 25, CallbackKind::Answer, "OnRspFuncReserved25", nullptr, false, 0, 0, -1, -1, 339925, 0},
    {FunctionId::FuncReserved26, 26, CallbackKind::Answer, "OnRspFuncReserved26", nullptr, false, 0, 0, -1, -1, 339926, 0},
    {FunctionId::FuncExecorderinsert, 27, CallbackKind::Answer, "OnRspFuncExecorderinsert", "ReqFuncExecorderinsert", true, sizeof(CExecorderRspField), sizeof(CExecorderinsertReqField), -1, -1, 339927, sizeof(CExecorderRspField)},
    {FunctionId::FuncExecorderaction, 28, CallbackKind::Answer, "OnRspFuncExecorderaction", "ReqFuncExecorderaction", true, sizeof(CExecorderRspField), sizeof(CExecorderactionReqField), -1, -1, 339928, sizeof(CExecorderRspField)},
    {FunctionId::FuncExpireinvestorpositionQry, 29, CallbackKind::Answer, "OnRspFuncExpireinvestorpositionQry", "ReqFuncExpireinvestorpositionQry", true, sizeof(CExpireinvestorpositionField), sizeof(CExpireinvestorpositionQryReqField), 10, -1, 339929, sizeof(CExpireinvestorpositionField)},
    {FunctionId::FuncFutuExpireserialQry, 30, CallbackKind::Answer, "OnRspFuncFutuExpireserialQry", "ReqFuncFutuExpireserialQry", true, sizeof(CFutuExpireserialField), sizeof(CFutuExpireserialQryReqField), 13, -1, 339930, sizeof(CFutuExpireserialField)},
    {FunctionId::FuncOptHedgeSet, 31, CallbackKind::Answer, "OnRspFuncOptHedgeSet", "ReqFuncOptHedgeSet", false, 0, sizeof(COptHedgeSetReqField), -1, -1, 339931, 0},
    {FunctionId::FuncOptHedgeCancel, 32, CallbackKind::Answer, "OnRspFuncOptHedgeCancel", "ReqFuncOptHedgeCancel", false, 0, sizeof(COptHedgeCancelReqField), -1, -1, 339932, 0},
    {FunctionId::FuncOptHedgeResultQry, 33, CallbackKind::Answer, "OnRspFuncOptHedgeResultQry", "ReqFuncOptHedgeResultQry", true, sizeof(COptHedgeResultField), sizeof(COptHedgeResultQryReqField), 32, -1, 339933, sizeof(COptHedgeResultField)},
    {FunctionId::FuncOptHedgeFlowQry, 34, CallbackKind::Answer, "OnRspFuncOptHedgeFlowQry", "ReqFuncOptHedgeFlowQry", true, sizeof(COptHedgeFlowField), sizeof(COptHedgeFlowQryReqField), 33, -1, 339934, sizeof(COptHedgeFlowField)},
    {FunctionId::FuncCombPositionQry, 35, CallbackKind::Answer, "OnRspFuncCombPositionQry", "ReqFuncCombPositionQry", true, sizeof(CCombPositionField), sizeof(CKestrinEmptyReqField), 49, -1, 339935, sizeof(CCombPositionField)},
    {FunctionId::FuncClientSPBMDetailQry, 36, CallbackKind::Answer, "OnRspFuncClientSPBMDetailQry", "ReqFuncClientSPBMDetailQry", true, sizeof(CClientSPBMDetailField), sizeof(CKestrinEmptyReqField), 50, -1, 339936, sizeof(CClientSPBMDetailField)},
    {FunctionId::FuncSPMMTeamMarginQry, 37, CallbackKind::Answer, "OnRspFuncSPMMTeamMarginQry", "ReqFuncSPMMTeamMarginQry", true, sizeof(CSPMMTeamMarginField), sizeof(CKestrinEmptyReqField), 51, -1, 339937, sizeof(CSPMMTeamMarginField)},
    {FunctionId::FuncSPMMGrpMarginQry, 38, CallbackKind::Answer, "OnRspFuncSPMMGrpMarginQry", "ReqFuncSPMMGrpMarginQry", true, sizeof(CSPMMGrpMarginField), sizeof(CKestrinEmptyReqField), 52, -1, 339938, sizeof(CSPMMGrpMarginField)},
    {FunctionId::FuncRULEMarginDetailQry, 39, CallbackKind::Answer, "OnRspFuncRULEMarginDetailQry", "ReqFuncRULEMarginDetailQry", true, sizeof(CRULEMarginDetailField), sizeof(CKestrinEmptyReqField), 53, -1, 339939, sizeof(CRULEMarginDetailField)},
    {FunctionId::FuncRCAMSMarginDetailQry, 40, CallbackKind::Answer, "OnRspFuncRCAMSMarginDetailQry", "ReqFuncRCAMSMarginDetailQry", true, sizeof(CRCAMSMarginDetailField), sizeof(CKestrinEmptyReqField), 54, -1, 339940, sizeof(CRCAMSMarginDetailField)},
    {FunctionId::FuncArginstrumentQry, 41, CallbackKind::Answer, "OnRspFuncArginstrumentQry", "ReqFuncArginstrumentQry", true, sizeof(CArginstrumentField), sizeof(CArginstrumentQryReqField), 22, -1, 339941, sizeof(CArginstrumentField)},
    {FunctionId::FuncArgquoteQry, 42, CallbackKind::Answer, "OnRspFuncArgquoteQry", "ReqFuncArgquoteQry", true, sizeof(CKestrinCombineHqField), sizeof(CContractCodeReqField), -1, -1, 339942, sizeof(CKestrinCombineHqField)},
    {FunctionId::FuncArgorderinsert, 43, CallbackKind::Answer, "OnRspFuncArgorderinsert", "ReqFuncArgorderinsert", true, sizeof(CArgorderinsertRspField), sizeof(CArgorderinsertReqField), -1, -1, 339943, sizeof(CArgorderinsertRspField)},
    {FunctionId::FuncFutuProxyOrderInsert, 44, CallbackKind::Answer, "OnRspFuncFutuProxyOrderInsert", nullptr, false, 16, 0, -1, -1, 338207, 16},
    {FunctionId::FuncBatchOrderinsert, 45, CallbackKind::Answer, "OnRspFuncBatchOrderinsert", nullptr, true, sizeof(CBatchOrderinsertRspField), 0, -1, -1, 338208, 40},
    {FunctionId::Func338209, 46, CallbackKind::Answer, "OnRspFunc338209", nullptr, false, 8, 0, -1, -1, 338209, 8},
    {FunctionId::FuncFutuProxyOrderAction, 47, CallbackKind::Answer, "OnRspFuncFutuProxyOrderAction", nullptr, false, 4, 0, -1, -1, 338221, 4},
    {FunctionId::Func338222, 48, CallbackKind::Answer, "OnRspFunc338222", nullptr, false, 8104, 0, -1, -1, 338222, 8104},
    {FunctionId::FuncFutuOrderAllAction, 49, CallbackKind::Answer, "OnRspFuncFutuOrderAllAction", nullptr, false, 0, 0, -1, -1, 339949, 0},
    {FunctionId::FuncFutuCombmarginactionInsert, 50, CallbackKind::Answer, "OnRspFuncFutuCombmarginactionInsert", "ReqFuncFutuCombmarginactionInsert", true, sizeof(CFutuCombmarginactionRspField), sizeof(CFutuCombmarginactionReqField), -1, -1, 338224, 236},
    {FunctionId::FuncInstrumentcommissionrateQry, 51, CallbackKind::Answer, "OnRspFuncInstrumentcommissionrateQry", "ReqFuncInstrumentcommissionrateQry", true, sizeof(CInstrumentcommissionrateField), sizeof(CInstrumentRateQryReqField), 15, -1, 339951, sizeof(CInstrumentcommissionrateField)},
    {FunctionId::FuncInstrumentmarginrateQry, 52, CallbackKind::Answer, "OnRspFuncInstrumentmarginrateQry", "ReqFuncInstrumentmarginrateQry", true, sizeof(CInstrumentmarginrateField), sizeof(CInstrumentRateQryReqField), 24, -1, 339952, sizeof(CInstrumentmarginrateField)},
    {FunctionId::FuncReserved53, 53, CallbackKind::Answer, "OnRspFuncReserved53", nullptr, false, 0, 0, -1, -1, 339953, 0},
    {FunctionId::FuncReserved54, 54, CallbackKind::Answer, "OnRspFuncReserved54", nullptr, false, 0, 0, -1, -1, 339954, 0},
    {FunctionId::FuncFutuProxyOrderQry, 55, CallbackKind::Answer, "OnRspFuncFutuProxyOrderQry", nullptr, false, 1120, 0, -1, -1, 338315, 1120},
    {FunctionId::Func338316, 56, CallbackKind::Answer, "OnRspFunc338316", nullptr, false, 528, 0, -1, -1, 338316, 528},
    {FunctionId::FuncFutuOrderAllQry, 57, CallbackKind::Answer, "OnRspFuncFutuOrderAllQry", nullptr, true, sizeof(CFutuOrderAllField), 0, 17, -1, 339957, sizeof(CFutuOrderAllField)},
    {FunctionId::Func338318, 58, CallbackKind::Answer, "OnRspFunc338318", nullptr, false, 248, 0, -1, -1, 338318, 248},
    {FunctionId::Func338319, 59, CallbackKind::Answer, "OnRspFunc338319", nullptr, false, 280, 0, -1, -1, 338319, 280},
    {FunctionId::FuncReserved60, 60, CallbackKind::Answer, "OnRspFuncReserved60", nullptr, false, 0, 0, -1, -1, 339960, 0},
    {FunctionId::FuncReserved61, 61, CallbackKind::Answer, "OnRspFuncReserved61", nullptr, false, 0, 0, -1, -1, 339961, 0},
    {FunctionId::FuncFutuComholeinfoQry, 62, CallbackKind::Answer, "OnRspFuncFutuComholeinfoQry", "ReqFuncFutuComholeinfoQry", true, sizeof(CFutuComholeinfoField), sizeof(CKestrinEmptyReqField), 23, -1, 338323, 344},
    {FunctionId::FuncFutuComentrustinfoQry, 63, CallbackKind::Answer, "OnRspFuncFutuComentrustinfoQry", "ReqFuncFutuComentrustinfoQry", true, sizeof(CFutuComentrustinfoField), sizeof(CKestrinEmptyReqField), 37, -1, 338324, 688},
    {FunctionId::FuncStoreRecord, 64, CallbackKind::Push, "OnRtnFuncStoreRecord", nullptr, false, 0, 0, -1, -1, 339964, 0},
    {FunctionId::FuncFutuLoginLogInsert, 65, CallbackKind::Answer, "OnRspFuncFutuLoginLogInsert", "ReqFuncFutuLoginLogInsert", true, sizeof(CFutuLoginLogInsertRspField), sizeof(CFutuLoginLogInsertReqField), -1, -1, 338401, sizeof(CFutuLoginLogInsertRspField)},
    {FunctionId::FuncFutuProxyTradeGroupAdd, 66, CallbackKind::Answer, "OnRspFuncFutuProxyTradeGroupAdd", nullptr, false, 0, 0, -1, -1, 338402, 0},
    {FunctionId::FuncFutuProxyTradeGroupMod, 67, CallbackKind::Answer, "OnRspFuncFutuProxyTradeGroupMod", nullptr, false, 0, 0, -1, -1, 338403, 0},
    {FunctionId::FuncFutuProxyTradeGroupDel, 68, CallbackKind::Answer, "OnRspFuncFutuProxyTradeGroupDel", nullptr, false, 0, 0, -1, -1, 338404, 0},
    {FunctionId::FuncFutuProxyClientGroupAdd, 69, CallbackKind::Answer, "OnRspFuncFutuProxyClientGroupAdd", nullptr, false, 0, 0, -1, -1, 338405, 0},
    {FunctionId::FuncFutuProxyClientGroupMod, 70, CallbackKind::Answer, "OnRspFuncFutuProxyClientGroupMod", nullptr, false, 0, 0, -1, -1, 338406, 0},
    {FunctionId::FuncFutuProxyClientGroupDel, 71, CallbackKind::Answer, "OnRspFuncFutuProxyClientGroupDel", nullptr, false, 0, 0, -1, -1, 338407, 0},
    {FunctionId::FuncFutuProxyClientCheck, 72, CallbackKind::Answer, "OnRspFuncFutuProxyClientCheck", "ReqFuncFutuProxyClientCheck", true, sizeof(CFutuProxyClientCheckField), sizeof(CFutuProxyGroupReqField), 25, -1, 338408, 88},
    {FunctionId::FuncFutuTradeGroupSet, 73, CallbackKind::Answer, "OnRspFuncFutuTradeGroupSet", "ReqFuncFutuTradeGroupSet", false, 0, sizeof(CFutuProxyGroupReqField), -1, -1, 339973, 0},
    {FunctionId::FuncFutuProxyAccountGroupAdd, 74, CallbackKind::Answer, "OnRspFuncFutuProxyAccountGroupAdd", "ReqFuncFutuProxyAccountGroupAdd", false, 0, sizeof(CFutuProxyGroupReqField), -1, -1, 339974, 0},
    {FunctionId::FuncFutuProxyAccountGroupDel, 75, CallbackKind::Answer, "OnRspFuncFutuProxyAccountGroupDel", "ReqFuncFutuProxyAccountGroupDel", false, 0, sizeof(CFutuProxyGroupReqField), -1, -1, 339975, 0},
    {FunctionId::FuncFutuIdentityInfoReg, 76, CallbackKind::Answer, "OnRspFuncFutuIdentityInfoReg", "ReqFuncFutuIdentityInfoReg", false, 0, sizeof(CFutuIdentityInfoField), -1, -1, 339976, 0},
    {FunctionId::FuncFutuIdentityInfoQry, 77, CallbackKind::Answer, "OnRspFuncFutuIdentityInfoQry", "ReqFuncFutuIdentityInfoQry", true, sizeof(CFutuIdentityInfoField), sizeof(CKestrinEmptyReqField), -1, -1, 339977, sizeof(CFutuIdentityInfoField)},
    {FunctionId::FuncMessageNotificationQry, 78, CallbackKind::Answer, "OnRspFuncMessageNotificationQry", "ReqFuncMessageNotificationQry", true, sizeof(CMessageNotificationField), sizeof(CMessageNotificationQryReqField), 35, -1, 339978, sizeof(CMessageNotificationField)},
    {FunctionId::FuncMessageReadStatusConfirm, 79, CallbackKind::Answer, "OnRspFuncMessageReadStatusConfirm", "ReqFuncMessageReadStatusConfirm", false, 0, sizeof(CMessageReadStatusReqField), -1, -1, 339979, 0},
    {FunctionId::FuncReserved80, 80, CallbackKind::Answer, "OnRspFuncReserved80", nullptr, false, 0, 0, -1, -1, 339980, 0},
    {FunctionId::FuncReserved81, 81, CallbackKind::Answer, "OnRspFuncReserved81", nullptr, false, 0, 0, -1, -1, 339981, 0},
    {FunctionId::FuncFutuContracthqQry, 82, CallbackKind::Answer, "OnRspFuncFutuContracthqQry", "ReqFuncFutuContracthqQry", true, sizeof(CFutuContracthqField), sizeof(CContractCodeReqField), -1, -1, 339982, sizeof(CFutuContracthqField)},
    {FunctionId::FuncFutuContractbailQry, 83, CallbackKind::Answer, "OnRspFuncFutuContractbailQry", "ReqFuncFutuContractbailQry", true, sizeof(CFutuContractbailField), sizeof(CFutuContractbailQryReqField), 30, -1, 330851, sizeof(CFutuContractbailField)},
    {FunctionId::FuncExchangetimeQry, 84, CallbackKind::Answer, "OnRspFuncExchangetimeQry", "ReqFuncExchangetimeQry", true, sizeof(CExchangetimeField), sizeof(CKestrinEmptyReqField), -1, -1, 339984, sizeof(CExchangetimeField)},
    {FunctionId::FuncCfmmctradingaccountkeyQry, 85, CallbackKind::Answer, "OnRspFuncCfmmctradingaccountkeyQry", "ReqFuncCfmmctradingaccountkeyQry", true, sizeof(CCfmmctradingaccountkeyField), sizeof(CKestrinEmptyReqField), 19, -1, 339985, sizeof(CCfmmctradingaccountkeyField)},
    {FunctionId::FuncReserved86, 86, CallbackKind::Answer, "OnRspFuncReserved86", nullptr, false, 0, 0, -1, -1, 339986, 0},
    {FunctionId::FuncTradingcodeQry, 87, CallbackKind::Answer, "OnRspFuncTradingcodeQry", "ReqFuncTradingcodeQry", true, sizeof(CTradingcodeField), sizeof(CTradingcodeQryReqField), -1, -1, 339987, sizeof(CTradingcodeField)},
    {FunctionId::FuncSettlementInfoConfirm, 88, CallbackKind::Answer, "OnRspFuncSettlementInfoConfirm", "ReqFuncSettlementInfoConfirm", false, 1, sizeof(CSettlementInfoConfirmReqField), -1, -1, 331851, 1},
    {FunctionId::FuncFundFutuBankinfoQry, 89, CallbackKind::Answer, "OnRspFundFutuBankinfoQry", "ReqFuncFundFutuBankinfoQry", true, sizeof(CFundFutuBankinfoField), sizeof(CKestrinEmptyReqField), 40, -1, 339989, sizeof(CFundFutuBankinfoField)},
    {FunctionId::FuncFutuCheckFutuCode, 90, CallbackKind::Answer, "OnRspFuncFutuCheckFutuCode", "ReqFuncFutuCheckFutuCode", true, sizeof(CFutuCheckFutuCodeField), sizeof(CContractCodeReqField), 47, -1, 338200, 152},
    {FunctionId::FuncMaxordervolume, 91, CallbackKind::Answer, "OnRspFuncMaxordervolume", "ReqFuncMaxordervolume", true, sizeof(CMaxordervolumeRspField), sizeof(CMaxordervolumeReqField), 18, -1, 338201, 8},
    {FunctionId::FuncOrderinsert, 92, CallbackKind::Answer, "OnRspFuncOrderinsert", "ReqFuncOrderinsert", true, sizeof(COrderinsertRspField), sizeof(COrderinsertReqField), 5, -1, 338202, 176},
    {FunctionId::FuncReserved93, 93, CallbackKind::Answer, "OnRspFuncReserved93", nullptr, false, 0, 0, -1, -1, 339993, 0},
    {FunctionId::FuncReserved94, 94, CallbackKind::Answer, "OnRspFuncReserved94", nullptr, false, 0, 0, -1, -1, 339994, 0},
    {FunctionId::FuncOrderaction, 95, CallbackKind::Answer, "OnRspFuncOrderaction", "ReqFuncOrderaction", true, sizeof(COrderactionRspField), sizeof(COrderactionReqField), 6, -1, 338217, 92},
    {FunctionId::FuncOrderQry, 96, CallbackKind::Answer, "OnRspFuncOrderQry", "ReqFuncOrderQry", true, sizeof(COrderField), sizeof(COrderQryReqField), 7, -1, 338301, 888},
    {FunctionId::FuncTradeQry, 97, CallbackKind::Answer, "OnRspFuncTradeQry", "ReqFuncTradeQry", true, sizeof(CTradeField), sizeof(CTradeQryReqField), 8, -1, 338302, 512},
    {FunctionId::FuncInvestorpositionQry, 98, CallbackKind::Answer, "OnRspFuncInvestorpositionQry", "ReqFuncInvestorpositionQry", true, sizeof(CInvestorpositionField), sizeof(CInvestorpositionQryReqField), 9, 39, 338303, 328},
    {FunctionId::FuncReserved99, 99, CallbackKind::Answer, "OnRspFuncReserved99", nullptr, false, 0, 0, -1, -1, 339999, 0},
    {FunctionId::FuncInvestorpositiondetailQry, 100, CallbackKind::Answer, "OnRspFuncInvestorpositiondetailQry", "ReqFuncInvestorpositiondetailQry", true, sizeof(CInvestorpositiondetailField), sizeof(CKestrinEmptyReqField), 21, -1, 340000, sizeof(CInvestorpositiondetailField)},
    {FunctionId::FuncReserved101, 101, CallbackKind::Answer, "OnRspFuncReserved101", nullptr, false, 0, 0, -1, -1, 340001, 0},
    {FunctionId::FuncFutuProxyClientQry, 102, CallbackKind::Answer, "OnRspFuncFutuProxyClientQry", "ReqFuncFutuProxyClientQry", true, sizeof(CFutuProxyClientField), sizeof(CKestrinEmptyReqField), 38, -1, 338320, 232},
    {FunctionId::FuncFutuInvestorpositioninitQry, 103, CallbackKind::Answer, "OnRspFuncFutuInvestorpositioninitQry", "ReqFuncFutuInvestorpositioninitQry", true, sizeof(CFutuInvestorpositioninitField), sizeof(CKestrinEmptyReqField), 14, -1, 340003, sizeof(CFutuInvestorpositioninitField)},
    {FunctionId::FuncFutuMarginCombinationLegQry, 104, CallbackKind::Answer, "OnRspFuncFutuMarginCombinationLegQry", "ReqFuncFutuMarginCombinationLegQry", true, sizeof(CFutuMarginCombinationLegField), sizeof(CFutuMarginCombinationLegQryReqField), 36, 46, 338329, sizeof(CFutuMarginCombinationLegField)},
    {FunctionId::FuncReserved105, 105, CallbackKind::Answer, "OnRspFuncReserved105", nullptr, false, 0, 0, -1, -1, 340005, 0},
    {FunctionId::FuncFutuLoginAction, 106, CallbackKind::Answer, "OnRspFuncFutuLoginAction", "ReqFuncFutuLoginAction", true, sizeof(CFutuLoginActionRspField), sizeof(CFutuLoginActionReqField), -1, -1, 338400, sizeof(CFutuLoginActionRspField)},
    {FunctionId::FuncReserved107, 107, CallbackKind::Answer, "OnRspFuncReserved107", nullptr, false, 0, 0, -1, -1, 340007, 0},
    {FunctionId::FuncSettlementinfoQry, 108, CallbackKind::Answer, "OnRspFuncSettlementinfoQry", "ReqFuncSettlementinfoQry", true, sizeof(CSettlementinfoField), sizeof(CSettlementinfoQryReqField), 16, -1, 339851, 4002},
    {FunctionId::FuncHisorderQry, 109, CallbackKind::Answer, "OnRspFuncHisorderQry", "ReqFuncHisorderQry", true, sizeof(CHisorderField), sizeof(CHisQryReqField), 12, -1, 340009, sizeof(CHisorderField)},
    {FunctionId::FuncHistoryTradeQry, 110, CallbackKind::Answer, "OnRspFuncHistoryTradeQry", "ReqFuncHistoryTradeQry", true, sizeof(CHistoryTradeField), sizeof(CHisQryReqField), 27, -1, 340010, sizeof(CHistoryTradeField)},
    {FunctionId::FuncReserved111, 111, CallbackKind::Answer, "OnRspFuncReserved111", nullptr, false, 0, 0, -1, -1, 340011, 0},
    {FunctionId::FuncTradingaccountQry, 112, CallbackKind::Answer, "OnRspFuncTradingaccountQry", "ReqFuncTradingaccountQry", true, sizeof(CTradingaccountField), sizeof(CTradingaccountQryReqField), 20, -1, 338300, 304},
    {FunctionId::FuncFrontQry, 113, CallbackKind::Answer, "OnRspFuncFrontQry", "ReqFuncFrontQry", true, sizeof(CFrontInfoField), sizeof(CFrontQryReqField), -1, -1, 340013, sizeof(CFrontInfoField)},
    {FunctionId::FuncSiteParamQry, 114, CallbackKind::Answer, "OnRspFuncSiteParamQry", "ReqFuncSiteParamQry", true, sizeof(CSiteParamField), sizeof(CSiteParamQryReqField), -1, -1, 340014, sizeof(CSiteParamField)},
    {FunctionId::FuncFundDrawer, 115, CallbackKind::Answer, "OnRspFuncFundDrawer", "ReqFuncFundDrawer", false, 0, sizeof(CFundDrawerReqField), -1, -1, 338418, 0},
    {FunctionId::FuncOptFundQry, 116, CallbackKind::Answer, "OnRspFuncOptFundQry", "ReqFuncOptFundQry", true, sizeof(COptFundField), sizeof(CKestrinEmptyReqField), -1, -1, 340016, sizeof(COptFundField)},
    {FunctionId::FuncImpower, 117, CallbackKind::Answer, "OnRspFuncImpower", "ReqFuncImpower", true, sizeof(CImpowerRspField), sizeof(CImpowerReqField), 29, -1, 340017, sizeof(CImpowerRspField)},
    {FunctionId::FuncSysConfigQry, 118, CallbackKind::Answer, "OnRspFuncSysConfigQry", "ReqFuncSysConfigQry", true, sizeof(CSysConfigField), sizeof(CSysConfigQryReqField), -1, -1, 340018, sizeof(CSysConfigField)},
    {FunctionId::FuncMarginPreferenceQuery, 119, CallbackKind::Answer, "OnRspFuncMarginPreferenceQuery", "ReqFuncMarginPreferenceQuery", true, sizeof(CMarginPreferenceField), sizeof(CKestrinEmptyReqField), -1, -1, 340019, sizeof(CMarginPreferenceField)},
    {FunctionId::Func719000, 120, CallbackKind::Answer, "OnRspFunc719000", nullptr, false, 5260, 0, -1, -1, 719000, 5260},
    {FunctionId::FuncUnifiedAuth, 121, CallbackKind::Answer, "OnRspFuncUnifiedAuth", nullptr, true, sizeof(CUnifiedAuthRspField), 0, 26, -1, 340021, sizeof(CUnifiedAuthRspField)},
    {FunctionId::Func719001, 122, CallbackKind::Answer, "OnRspFunc719001", nullptr, false, 0, 0, -1, -1, 719001, 0},
    {FunctionId::Func719026, 123, CallbackKind::Answer, "OnRspFunc719026", nullptr, false, 2340, 0, -1, -1, 719026, 2340},
    {FunctionId::Func719029, 124, CallbackKind::Answer, "OnRspFunc719029", nullptr, false, 4, 0, -1, -1, 719029, 4},
    {FunctionId::FuncReserved125, 125, CallbackKind::Answer, "OnRspFuncReserved125", nullptr, false, 0, 0, -1, -1, 340025, 0},
    {FunctionId::FuncReserved126, 126, CallbackKind::Answer, "OnRspFuncReserved126", nullptr, false, 0, 0, -1, -1, 340026, 0},
    {FunctionId::FuncClientSysInfoSubmit, 127, CallbackKind::Answer, "OnRspFuncClientSysInfoSubmit", "ReqFuncClientSysInfoSubmit", false, 0, sizeof(CClientSysInfoReqField), -1, -1, 340027, 0},
    {FunctionId::Func338500, 128, CallbackKind::Answer, "OnRspFunc338500", nullptr, false, 77, 0, -1, -1, 338500, 77},
    {FunctionId::Func338501, 129, CallbackKind::Answer, "OnRspFunc338501", nullptr, false, 45, 0, -1, -1, 338501, 45},
    {FunctionId::Func338502, 130, CallbackKind::Answer, "OnRspFunc338502", nullptr, false, 1360, 0, -1, -1, 338502, 1360},
    {FunctionId::Func338503, 131, CallbackKind::Answer, "OnRspFunc338503", nullptr, false, 77, 0, -1, -1, 338503, 77},
    {FunctionId::Func338504, 132, CallbackKind::Answer, "OnRspFunc338504", nullptr, false, 45, 0, -1, -1, 338504, 45},
    {FunctionId::Func338505, 133, CallbackKind::Answer, "OnRspFunc338505", nullptr, false, 1304, 0, -1, -1, 338505, 1304},
    {FunctionId::Func338506, 134, CallbackKind::Answer, "OnRspFunc338506", nullptr, false, 0, 0, -1, -1, 338506, 0},
    {FunctionId::Func338507, 135, CallbackKind::Answer, "OnRspFunc338507", nullptr, false, 0, 0, -1, -1, 338507, 0},
    {FunctionId::Func338508, 136, CallbackKind::Answer, "OnRspFunc338508", nullptr, false, 88, 0, -1, -1, 338508, 88},
    {FunctionId::Func338599, 137, CallbackKind::Answer, "OnRspFunc338599", nullptr, false, 0, 0, -1, -1, 338599, 0},
    {FunctionId::FuncSvrbankPreDrawReg, 138, CallbackKind::Answer, "OnRspFuncSvrbankPreDrawReg", "ReqFuncSvrbankPreDrawReg", false, 0, sizeof(CSvrbankPreDrawRegReqField), -1, -1, 340038, 0},
    {FunctionId::FuncSvrbankPreDrawjourQry, 139, CallbackKind::Answer, "OnRspFuncSvrbankPreDrawjourQry", "ReqFuncSvrbankPreDrawjourQry", true, sizeof(CSvrbankPreDrawjourField), sizeof(CFundjourQryReqField), 42, -1, 340039, sizeof(CSvrbankPreDrawjourField)},
    {FunctionId::Func338550, 140, CallbackKind::Answer, "OnRspFunc338550", nullptr, false, 664, 0, -1, -1, 338550, 664},
    {FunctionId::Func338551, 141, CallbackKind::Answer, "OnRspFunc338551", nullptr, false, 340, 0, -1, -1, 338551, 340},
    {FunctionId::Func338552, 142, CallbackKind::Answer, "OnRspFunc338552", nullptr, false, 400, 0, -1, -1, 338552, 400},
    {FunctionId::Func338553, 143, CallbackKind::Answer, "OnRspFunc338553", nullptr, false, 1040, 0, -1, -1, 338553, 1040},
    {FunctionId::Func338554, 144, CallbackKind::Answer, "OnRspFunc338554", nullptr, false, 712, 0, -1, -1, 338554, 712},
    {FunctionId::Func338555, 145, CallbackKind::Answer, "OnRspFunc338555", nullptr, false, 340, 0, -1, -1, 338555, 340},
    {FunctionId::Func338556, 146, CallbackKind::Answer, "OnRspFunc338556", nullptr, false, 340, 0, -1, -1, 338556, 340},
    {FunctionId::Func338557, 147, CallbackKind::Answer, "OnRspFunc338557", nullptr, false, 992, 0, -1, -1, 338557, 992},
    {FunctionId::FuncFutuTradeDateQry, 148, CallbackKind::Answer, "OnRspFuncFutuTradeDateQry", "ReqFuncFutuTradeDateQry", true, sizeof(CFutuTradeDateField), sizeof(CFutuTradeDateQryReqField), -1, -1, 338417, sizeof(CFutuTradeDateField)},
    {FunctionId::FuncReserved149, 149, CallbackKind::Answer, "OnRspFuncReserved149", nullptr, false, 0, 0, -1, -1, 340049, 0},
    {FunctionId::FuncFutuSwapinsert, 150, CallbackKind::Answer, "OnRspFuncFutuSwapinsert", "ReqFuncFutuSwapinsert", false, 0, sizeof(CFutuSwapReqField), -1, -1, 340050, 0},
    {FunctionId::FuncFutuSwapinfoQry, 151, CallbackKind::Answer, "OnRspFuncFutuSwapinfoQry", "ReqFuncFutuSwapinfoQry", true, sizeof(CFutuSwapinfoField), sizeof(CKestrinEmptyReqField), 45, -1, 340051, sizeof(CFutuSwapinfoField)},
    {FunctionId::FuncFutuSwapaction, 152, CallbackKind::Answer, "OnRspFuncFutuSwapaction", "ReqFuncFutuSwapaction", false, 0, sizeof(CFutuSwapReqField), -1, -1, 340052, 0},
    {FunctionId::FuncFuemgholdSumQry, 153, CallbackKind::Answer, "OnRspFuncFuemgholdSumQry", "ReqFuncFuemgholdSumQry", true, sizeof(CFuemgholdSumField), sizeof(CKestrinEmptyReqField), 48, -1, 340053, sizeof(CFuemgholdSumField)},
    {FunctionId::FuncReserved154, 154, CallbackKind::Answer, "OnRspFuncReserved154", nullptr, false, 0, 0, -1, -1, 340054, 0},
    {FunctionId::FuncReserved155, 155, CallbackKind::Answer, "OnRspFuncReserved155", nullptr, false, 0, 0, -1, -1, 340055, 0},
    {FunctionId::FuncReserved156, 156, CallbackKind::Answer, "OnRspFuncReserved156", nullptr, false, 0, 0, -1, -1, 340056, 0},
    {FunctionId::FuncReserved157, 157, CallbackKind::Answer, "OnRspFuncReserved157", nullptr, false, 0, 0, -1, -1, 340057, 0},
    {FunctionId::FuncReserved158, 158, CallbackKind::Answer, "OnRspFuncReserved158", nullptr, false, 0, 0, -1, -1, 340058, 0},
    {FunctionId::FuncQhEntrustPush, 159, CallbackKind::Push, "OnRtnFuncQhEntrustPush", nullptr, true, sizeof(CQhEntrustPushField), 0, 2, -1, 33101, 808},
    {FunctionId::FuncQhRealPush, 160, CallbackKind::Push, "OnRtnFuncQhRealPush", nullptr, true, sizeof(CQhRealPushField), 0, 3, -1, 33101, 552},
    {FunctionId::FuncReserved161, 161, CallbackKind::Push, "OnRtnFuncReserved161", nullptr, false, 0, 0, -1, -1, 340061, 0},
    {FunctionId::FuncReserved162, 162, CallbackKind::Push, "OnRtnFuncReserved162", nullptr, false, 0, 0, -1, -1, 340062, 0},
    {FunctionId::FuncReserved163, 163, CallbackKind::Push, "OnRtnFuncReserved163", nullptr, false, 0, 0, -1, -1, 340063, 0},
    {FunctionId::FuncReserved164, 164, CallbackKind::Push, "OnRtnFuncReserved164", nullptr, false, 0, 0, -1, -1, 340064, 0},
    {FunctionId::FuncReserved165, 165, CallbackKind::Push, "OnRtnFuncReserved165", nullptr, false, 0, 0, -1, -1, 340065, 0},
    {FunctionId::FuncCombChanged, 166, CallbackKind::Push, "OnRtnFuncCombChanged", nullptr, false, 0, 0, -1, -1, 340066, 0},
    {FunctionId::FuncSubscribe33110, 167, CallbackKind::Answer, "OnRspFuncSubscribe33110", "ReqFuncSubscribe33110", false, 0, sizeof(CKestrinEmptyReqField), -1, -1, 340067, 0},
    {FunctionId::FuncPush33110, 168, CallbackKind::Push, "OnRtnFuncPush33110", nullptr, false, 0, 0, -1, -1, 33110, 0},
    {FunctionId::FuncExecChanged, 169, CallbackKind::Push, "OnRtnFuncExecChanged", nullptr, false, 0, 0, -1, -1, 340069, 0},
    {FunctionId::FuncSubscribe33113, 170, CallbackKind::Answer, "OnRspFuncSubscribe33113", "ReqFuncSubscribe33113", false, 0, sizeof(CKestrinEmptyReqField), -1, -1, 340070, 0},
    {FunctionId::FuncPush33113, 171, CallbackKind::Push, "OnRtnFuncPush33113", nullptr, false, 0, 0, -1, -1, 33113, 0},
    {FunctionId::FuncQhMessageNotificationPush, 172, CallbackKind::Push, "OnRtnFuncQhMessageNotificationPush", nullptr, true, sizeof(CQhMessageNotificationPushField), 0, 34, -1, 340072, sizeof(CQhMessageNotificationPushField)},
    {FunctionId::FuncReserved173, 173, CallbackKind::Push, "OnRtnFuncReserved173", nullptr, false, 0, 0, -1, -1, 340073, 0},
    {FunctionId::FuncReserved174, 174, CallbackKind::Push, "OnRtnFuncReserved174", nullptr, false, 0, 0, -1, -1, 340074, 0},
    {FunctionId::FuncOptOffsetChanged, 175, CallbackKind::Push, "OnRtnFuncOptOffsetChanged", nullptr, false, 0, 0, -1, -1, 340075, 0},
    {FunctionId::FuncReserved176, 176, CallbackKind::Push, "OnRtnFuncReserved176", nullptr, false, 0, 0, -1, -1, 340076, 0},
    {FunctionId::FuncReserved177, 177, CallbackKind::Push, "OnRtnFuncReserved177", nullptr, false, 0, 0, -1, -1, 340077, 0},
    {FunctionId::FuncPush33111, 178, CallbackKind::Push, "OnRtnFuncPush33111", nullptr, false, 49, 0, -1, -1, 33111, 49},
    {FunctionId::FuncReserved179, 179, CallbackKind::Push, "OnRtnFuncReserved179", nullptr, false, 0, 0, -1, -1, 340079, 0},
    {FunctionId::FuncReserved180, 180, CallbackKind::Push, "OnRtnFuncReserved180", nullptr, false, 0, 0, -1, -1, 340080, 0},
    {FunctionId::FuncPush33125, 181, CallbackKind::Push, "OnRtnFuncPush33125", nullptr, false, 7, 0, -1, -1, 33125, 7},
    {FunctionId::FuncPush33124, 182, CallbackKind::Push, "OnRtnFuncPush33124", nullptr, false, 8, 0, -1, -1, 33124, 8},
    {FunctionId::FuncReserved183, 183, CallbackKind::Push, "OnRtnFuncReserved183", nullptr, false, 0, 0, -1, -1, 340083, 0},
    {FunctionId::FuncReserved184, 184, CallbackKind::Push, "OnRtnFuncReserved184", nullptr, false, 0, 0, -1, -1, 340084, 0},
    {FunctionId::FuncReserved185, 185, CallbackKind::Push, "OnRtnFuncReserved185", nullptr, false, 0, 0, -1, -1, 340085, 0},
    {FunctionId::FuncReserved186, 186, CallbackKind::Push, "OnRtnFuncReserved186", nullptr, false, 0, 0, -1, -1, 340086, 0},
};
// clang-format on
static_assert(std::size(kFunctions) == 185, "one entry per slot 2..186");

// Holds six market-data entries. Only the first two carry a record size and name an OnRtn
// callback; the four subscription entries hold -1 or 0 in their numeric columns.
// findMarketDataFunction returns the first entry whose id matches, so the order only matters if an
// id were repeated, and a later duplicate would never be found. marketDataFunctions exposes the
// entries in exactly this order.
constexpr MdFunctionInfo kMdFunctions[] = {
    {FunctionId::MdSingleHq, 6, "OnRtnSingleHq", sizeof(CKestrinSingleHqField), 0, kPluginFuncSingleHq},
    {FunctionId::MdCombineHq, 9, "OnRtnCombineHq", sizeof(CKestrinCombineHqField), 1, -1},
    {FunctionId::MdSubscribe, -1, "SubscribeMarketData", 0, -1, -1},
    {FunctionId::MdUnSubscribe, -1, "UnSubscribeMarketData", 0, -1, -1},
    {FunctionId::MdSubscribeCombine, -1, "SubscribeCombineMarketData", 0, -1, -1},
    {FunctionId::MdUnSubscribeCombine, -1, "UnSubscribeCombineMarketData", 0, -1, -1},
};

// Bytes copied per refresh-queue kind.
constexpr int kKindSizes[] = {
    360, 168, 808, 552, -1, 176, 92, 888, 512, 328,      // 0..9
    304, 2240, 832, 320, 320, 184, 4002, 632, 8, 120,    // 10..19
    304, 496, 296, 344, 168, 88, 38, 304, 2224, 28,      // 20..29
    368, 4632, 240, 488, 4128, 4232, 264, 688, 232, 328, // 30..39
    103, 132, 2496, 0, 0, 152, 264, 152, 248, 296,       // 40..49
    328, 296, 256, 256, 352,                             // 50..54
};

// Turns the untyped record pointer that a frame arrives with into the record type a callback
// expects. It adds no check of its own, so dispatchTraderCallback's length test is the only check
// on the bytes before the callback reads them as a Record.
template <typename Record>
struct RecordCast {
    // A static_cast from const void* keeps a null pointer null, so a callback can receive nullptr
    // when the frame carries no record, and every callback has to allow for that.
    static const Record* from(const void* p) { return static_cast<const Record*>(p); }
};

}  // namespace

// Returns a view of the whole table: 185 entries ordered by slot, so index i holds slot i + 2. The
// span refers to static storage and stays valid for the life of the program, so callers may keep
// it and iterate it at any time.
std::span<const TraderFunctionInfo> traderFunctions() { return kFunctions; }

// Maps a function id to its entry in constant time after the first call, and returns nullptr for
// an id that no entry carries. The map is a function-local static, so C++ runs its initialisation
// exactly once and makes any concurrent first caller wait for it to finish. After that the map is
// only read, so lookups from several threads need no lock.
const TraderFunctionInfo* findTraderFunction(std::int32_t functionId) {
    // Looked up for every frame a client library receives: index once.
    static const std::unordered_map<std::int32_t, const TraderFunctionInfo*> byId = [] {
        // Holds pointers into kFunctions. That array has static storage, so the stored pointers
        // never dangle and can be handed straight back to callers.
        std::unordered_map<std::int32_t, const TraderFunctionInfo*> m;
        // Enters each of the 185 entries under its function id. emplace never overwrites an
        // existing key, so if two entries shared an id, the lookup would keep returning the one
        // with the lower slot.
        for (const auto& f : kFunctions) m.emplace(f.functionId, &f);
        // The lambda is invoked immediately, which lets the map be declared const. It is filled
        // once inside the lambda and never changed afterwards.
        return m;
    }();
    // find is used instead of operator[], so looking up an unknown id never inserts a null entry
    // into the shared map and never writes to it from a reader thread.
    const auto it = byId.find(functionId);
    // A hit returns the address of the table entry itself, so two results compare equal with ==
    // exactly when they name the same entry. A miss returns nullptr, which the caller must check
    // before using the result.
    return it == byId.end() ? nullptr : it->second;
}

// Returns the entry for a callback slot by plain indexing. This works only because kFunctions
// lists slots 2 to 186 in order with none missing. The static_assert checks the count but not the
// order, so an entry inserted out of place would make this return the wrong function without any
// error.
const TraderFunctionInfo* findTraderFunctionBySlot(int slot) {
    // Slots below 2 or above 186 have no entry. For example, slots 0, 1 and 187 all return
    // nullptr, while slot 186 returns the last entry.
    if (slot < 2 || slot > 186) return nullptr;
    // Slot 2 maps to index 0. So slot 92 returns kFunctions[90], the entry whose second column
    // reads 92, and slot 186 returns kFunctions[184].
    return &kFunctions[slot - 2];
}

// Finds the entry whose request method has the given name by comparing C strings one entry at a
// time, so the cost grows with the size of the table. Entries with a null request name, which
// includes every reserved slot and every push slot, can never match.
const TraderFunctionInfo* findTraderRequest(const char* requestName) {
    // A null name returns nullptr before any strcmp runs, because strcmp must not be given a null
    // pointer.
    if (!requestName) return nullptr;
    // The first entry with an equal name wins. strcmp compares byte for byte, so a name that
    // differs only in case or has extra spaces finds nothing.
    for (const auto& f : kFunctions)
        if (f.requestName && std::strcmp(f.requestName, requestName) == 0) return &f;
    // An unknown name ends here with nullptr, the same result as a null argument, so the return
    // value alone cannot tell the caller which of the two happened.
    return nullptr;
}

// Exposes all six market-data entries in declaration order. Like traderFunctions, the span refers
// to static storage and may be kept.
std::span<const MdFunctionInfo> marketDataFunctions() { return kMdFunctions; }

// Uses a linear search over the six market-data entries instead of the hash map findTraderFunction
// builds, which is cheap for a table this small and needs no static initialisation.
const MdFunctionInfo* findMarketDataFunction(std::int32_t functionId) {
    // Only the function id is compared, so the first entry carrying that id is returned.
    for (const auto& f : kMdFunctions)
        if (f.functionId == functionId) return &f;
    // An id that is not in the market-data table gives nullptr, and the caller must check for it.
    return nullptr;
}

// Returns the number of bytes copied for a refresh-queue kind, or -1 when the kind lies outside
// 0..54. The table itself also holds -1 for kind 4 and 0 for kinds 43 and 44. So a result of -1
// does not by itself mean the kind was out of range, and a caller that copies must also handle a
// size of 0.
int refreshKindSize(int kind) {
    // The upper bound comes from the array's own length of 55 entries, so a value added to
    // kKindSizes extends the accepted range without touching this check. Kind 55 and any negative
    // kind return -1.
    if (kind < 0 || kind >= int(std::size(kKindSizes))) return -1;
    // Worked example: kind 11 is the second value in the row marked 10..19, so refreshKindSize(11)
    // returns 2240. Likewise kind 16 returns 4002 and kind 18 returns 8.
    return kKindSizes[kind];
}

// Fills the caller's buffer of outSize bytes with a record described by info, cutting it short or
// padding it with zeros so that every byte of the buffer is written. For a 16-byte record and a
// 40-byte buffer, the first 16 bytes are copied and the other 24 are zero. For the same record and
// an 8-byte buffer, only the first 8 bytes are copied.
void copyPluginRecord(const TraderFunctionInfo& info, const void* record, void* out, std::size_t outSize) {
    // Zeroing first means that a null record, a record size of 0, or a record shorter than the
    // buffer leaves no stale bytes in out. out must point to at least outSize writable bytes.
    std::memset(out, 0, outSize);
    // The copy length is min(recordSize, outSize), so the buffer is never overrun. The source must
    // still hold info.recordSize readable bytes whenever the buffer is at least that large.
    if (record) std::memcpy(out, record, std::min<std::size_t>(info.recordSize, outSize));
}

// Delivers one received record to the matching IKestrinTraderSpi method. It returns
// KestrinResult::Ok (0) once a callback has run, or InvalidArgument (-2) when the length does not
// match or the slot has no generated case. Slots expanded through the answer form also receive
// rspInfo, requestId and isLast. Slots expanded through the push form receive only the record, so
// those three arguments go unused for them.
int dispatchTraderCallback(IKestrinTraderSpi& spi, const TraderFunctionInfo& info, const void* record,
                           std::size_t length, const TRspInfo* rspInfo, int requestId, bool isLast) {
    // The length must equal the entry's record size exactly, so a longer or padded frame is
    // rejected rather than cut short. For an entry whose record size is 16, both length 8 and
    // length 24 return -2. The test is skipped when record is null or the record size is 0, so
    // such frames reach the callback whatever length they report.
    if (record && info.recordSize > 0 && length != info.recordSize) return KestrinResult::InvalidArgument;
    // The switch is keyed on info.slot rather than on the function id, so the slot alone decides
    // which method is called. An info whose slot does not belong to its function would therefore
    // reach the wrong callback.
    switch (info.slot) {
// Expands to the case for an answer slot. It casts the record to its declared type, passes it
// along with the response information, request id and last-record flag, and returns Ok so control
// never falls into the next case.
#define KESTRIN_DISPATCH_RSP(slot, Name, Record) \
    case slot: spi.Name(RecordCast<Record>::from(record), rspInfo, requestId, isLast); return KestrinResult::Ok;
// Expands to the case for a push slot, which passes only the typed record pointer and then returns
// Ok.
#define KESTRIN_DISPATCH_RTN(slot, Name, Record) \
    case slot: spi.Name(RecordCast<Record>::from(record)); return KestrinResult::Ok;
        // KESTRIN_TRADER_SLOTS applies one of the two macros to each slot it lists, producing one
        // case per slot, so a new callback needs an entry in that list. A slot listed twice would
        // not compile because of the duplicate case label. Both macros are undefined right
        // afterwards so their names do not leak into later code.
        KESTRIN_TRADER_SLOTS(KESTRIN_DISPATCH_RSP, KESTRIN_DISPATCH_RTN)
#undef KESTRIN_DISPATCH_RSP
#undef KESTRIN_DISPATCH_RTN
    default:
        // Any slot that the list does not expand, including a slot outside 2..186 in an info built
        // by hand, returns InvalidArgument without calling anything on spi.
        return KestrinResult::InvalidArgument;
    }
}

}  // namespace pravex
