// Request operations of the option, funds, statement, history, password and
// proxy windows. Each builds a zero-filled record, fills the fields the
// counter reads and sends it; records that held a password are wiped after
// sending, whatever the outcome.
#include <algorithm>
#include <cstring>
#include <string>

#include "base/Gbk.h"
#include "data/BasicInfoImpl.h"
#include "logsys/AppLog.h"
#include "session/CTraderMode.h"
#include "session/SecureZero.h"
#include "session/TraderSend.h"
#include "vendor/ErrorCodes.h"
#include "vendor/FunctionIds.h"
#include "vendor/PasswordEncoding.h"

namespace pravex::session {

namespace {

// Clears a whole record after a send. It is used on records that held passwords and on the
// authorisation-code record, whatever the send returned.
template <class Record>
void wipe(Record& r) {
    secureZero(&r, sizeof r);
}

// Copies at most the field's width; the rest of the field stays zero.
template <std::size_t N>
void copyBytes(char (&field)[N], const QByteArray& bytes) {
    // Relies on the record having been zero-filled first. When bytes has N or more bytes, the
    // field is filled completely and has no terminating zero. Example: 40 bytes into a 33-byte
    // field copy 33; an empty array copies none.
    std::memcpy(field, bytes.constData(), std::min(N, std::size_t(bytes.size())));
}

// How long the password change waits for its answer.
constexpr int kPasswordChangeWaitMs = 10000;

}  // namespace

// ---- options --------------------------------------------------------------------

int CTraderMode::Execorderinsert(const CExecApplyField& apply) {
    // Account and contract copy one byte less than their width, so the last byte keeps the zero
    // from zeroed. The exchange field is copied at full width.
    auto r = zeroed<CExecorderinsertReqField>();
    const QString exchange = getField(apply.ExchType);
    std::memcpy(r.FutuAccount, apply.FutuAccount, sizeof r.FutuAccount - 1);
    std::memcpy(r.ContractCode, apply.ContractCode, sizeof r.ContractCode - 1);
    // Only the first byte of the exec flag is taken.
    r.ExecFlag = apply.ExecFlag[0];
    r.Amount = apply.Amount;
    r.FuturesHedge = apply.FuturesHedge;
    std::memcpy(r.ExchType, apply.ExchType, sizeof r.ExchType);
    // The first exchange knows speculation only; an empty flag means speculation.
    r.Hedge = (exchange == QLatin1String("F1") || apply.Hedge[0] == 0) ? '0' : apply.Hedge[0];
    // Only the third and the fifth exchange tell old from today's positions.
    const bool choice = exchange == QLatin1String("F3") || exchange == QLatin1String("F5");
    // Other exchanges get '2', whatever the apply record holds. Example: exchange F3 with choice
    // '1' sends '1'; exchange F1 sends '2'.
    r.PositionChoice = choice ? apply.PositionChoice[0] : '2';
    return send(&IKestrinTraderApi::ReqFuncExecorderinsert, r, 0, "Execorderinsert");
}

int CTraderMode::Execorderaction(const QString& contract, int serialNo, const QString& exchange) {
    auto r = zeroed<CExecorderactionReqField>();
    setField(r.ContractCode, contract);
    // Zero1 and Zero2 hold the character '0', not the zero byte that zeroed left there.
    r.Zero1 = '0';
    r.SerialNo = serialNo;
    setField(r.ExchType, exchange);
    r.Zero2 = '0';
    return send(&IKestrinTraderApi::ReqFuncExecorderaction, r, 0, "Execorderaction");
}

int CTraderMode::DoOptionAskQuote(const QString& contract, const QString& exchange, const QString& productKind) {
    auto r = zeroed<CForquoteinsertReqField>();
    setField(r.ExchType, exchange);
    setField(r.ContractCode, contract);
    setField(r.Apply.FundAccount, Info().FundAccount);
    // The local copy of the encoded password is wiped right after it is copied into the record,
    // and the record itself after the send, so both copies are cleared before the method returns
    // its code.
    QByteArray password = GetLoginPassword();  // encoded
    copyBytes(r.Apply.Password, password);
    secureZero(password.data(), std::size_t(password.size()));
    setField(r.Apply.ContractCode, contract);
    setField(r.Apply.ExchType, exchange);
    setField(r.Apply.ProductKind, productKind);
    const int rc = send(&IKestrinTraderApi::ReqFuncForquoteinsert, r, 0, "DoOptionAskQuote");
    wipe(r);
    return rc;
}

int CTraderMode::OptHedgeSet(const COptHedgeSetReqField& request) {
    // send takes the record by non-const reference, so the caller's request is copied and sent
    // unchanged.
    auto r = request;
    return send(&IKestrinTraderApi::ReqFuncOptHedgeSet, r, 0, "OptHedgeSet");
}

int CTraderMode::OptHedgeCancel(const COptHedgeCancelReqField& request) {
    auto r = request;
    return send(&IKestrinTraderApi::ReqFuncOptHedgeCancel, r, 0, "OptHedgeCancel");
}

// Each answer holds every setting (every flow line): the list starts afresh.
int CTraderMode::QryOptHedgeResult() {
    // Cleared before sending, so a failed send leaves the list empty.
    if (store_) store_->ClearAnswers(data::AnswerList::OptOffsetSet);
    auto r = zeroed<COptHedgeResultQryReqField>();
    return send(&IKestrinTraderApi::ReqFuncOptHedgeResultQry, r, 0, "QryOptHedgeResult");
}

int CTraderMode::QryOptHedgeFlow() {
    // The flow list is cleared the same way.
    if (store_) store_->ClearAnswers(data::AnswerList::OptOffsetSerial);
    auto r = zeroed<COptHedgeFlowQryReqField>();
    return send(&IKestrinTraderApi::ReqFuncOptHedgeFlowQry, r, 0, "QryOptHedgeFlow");
}

int CTraderMode::FutuCombmarginactionInsert(const CFutuCombmarginactionReqField& request) {
    auto r = request;
    return send(&IKestrinTraderApi::ReqFuncFutuCombmarginactionInsert, r, 0, "FutuCombmarginactionInsert");
}

// ---- settlement statement -------------------------------------------------------

int CTraderMode::QrySettlementinfo(int date, char kind, char currency) {
    auto r = zeroed<CSettlementinfoQryReqField>();
    r.TradeDate = date;
    r.Kind = kind;
    r.MoneyType = currency;
    // Each statement query takes a fresh request id, one above the previous. statementRequest_
    // grows even when no instance exists and nothing is sent.
    return send(&IKestrinTraderApi::ReqFuncSettlementinfoQry, r, ++statementRequest_, "QrySettlementinfo");
}

int CTraderMode::SettlementInfoConfirm() {
    auto r = zeroed<CSettlementInfoConfirmReqField>();
    return send(&IKestrinTraderApi::ReqFuncSettlementInfoConfirm, r, 0, "SettlementInfoConfirm");
}

// ---- bank transfer and funds ----------------------------------------------------

namespace {

// Builds the shared bank record: the function number and the transfer data go into one layout,
// with bank id, amount and remark trimmed, so ' 100.00 ' becomes '100.00'.
CBankTransferReqField bankRecord(const BankTransferRequest& q, std::int32_t functionNo) {
    auto r = zeroed<CBankTransferReqField>();
    r.FunctionNo = functionNo;
    setField(r.BankNo, q.BankId.trimmed());
    r.TransferType = q.TransferType;
    r.MoneyType = q.MoneyType;
    // Encoded like the login password; an empty box stays an empty field.
    encodePasswordInto(r.FundPassword, q.FundPassword);
    encodePasswordInto(r.BankPassword, q.BankPassword);
    setField(r.Amount, q.Amount.trimmed());
    setField(r.Remark, q.Remark.trimmed());
    return r;
}

}  // namespace

int CTraderMode::QryBankTransfer(const BankTransferRequest& request, int requestId) {
    // Transfers use function number 1011 and the caller's request id. The record holds both
    // encoded passwords, so it is wiped after the send.
    auto r = bankRecord(request, 1011);
    const int rc = send(&IKestrinTraderApi::ReqFuncBankTransfer, r, requestId, "QryBankTransfer");
    wipe(r);
    return rc;
}

int CTraderMode::QryFundamt(const BankTransferRequest& request) {
    // Works on a copy: the transfer type is forced to '4'. Only the copy's passwords are wiped
    // after encoding, so the caller's request is left as it was.
    BankTransferRequest balance = request;
    balance.TransferType = '4';
    balance.Amount.clear();  // a balance query carries no amount
    auto r = bankRecord(balance, 1013);
    secureZero(balance.FundPassword.data(), std::size_t(balance.FundPassword.size()));
    secureZero(balance.BankPassword.data(), std::size_t(balance.BankPassword.size()));
    const int rc = send(&IKestrinTraderApi::ReqFuncFundamtQry, r, 0, "QryFundamt");
    wipe(r);
    return rc;
}

int CTraderMode::FundDrawer(char direction, char currency, double amount) {
    auto r = zeroed<CFundDrawerReqField>();
    r.Direction = direction;
    // The currency fills only the first byte of MoneyType; the rest stays zero.
    r.MoneyType[0] = currency;
    r.Amount = amount;
    return send(&IKestrinTraderApi::ReqFuncFundDrawer, r, 0, "FundDrawer");
}

// Each answer holds the whole day: the list starts afresh, or a second query
// would show every row twice.
int CTraderMode::QryBanktransferQry() {
    if (store_) store_->ClearAnswers(data::AnswerList::BankTransfer);
    auto r = zeroed<CFundjourQryReqField>();
    return send(&IKestrinTraderApi::ReqFuncBanktransferQry, r, 0, "QryBanktransferQry");
}

int CTraderMode::QryFundjour() {
    // The fund journal is cleared the same way before its query.
    if (store_) store_->ClearAnswers(data::AnswerList::FundJour);
    auto r = zeroed<CFundjourQryReqField>();
    return send(&IKestrinTraderApi::ReqFuncFundjourQry, r, 0, "QryFundjour");
}

// The bank-transfer history clears no list. Only the date range is set, and the other fields stay
// zero.
int CTraderMode::QrySvrbankHisBktransfer(int beginDate, int endDate) {
    auto r = zeroed<CFundjourQryReqField>();
    r.BeginDate = beginDate;
    r.EndDate = endDate;
    return send(&IKestrinTraderApi::ReqFuncSvrbankHisBktransferQry, r, 0, "QrySvrbankHisBktransfer");
}

// ---- history --------------------------------------------------------------------

int CTraderMode::QryHisorder(int beginDate, int endDate, const QByteArray& position) {
    // The position is written byte for byte through setFieldBytes. Orders and trades use the same
    // record and differ only in the operation called.
    auto r = zeroed<CHisQryReqField>();
    r.BeginDate = beginDate;
    r.EndDate = endDate;
    setFieldBytes(r.PositionStr, position);
    return send(&IKestrinTraderApi::ReqFuncHisorderQry, r, 0, "QryHisorder");
}

int CTraderMode::QryHistoryTrade(int beginDate, int endDate, const QByteArray& position) {
    auto r = zeroed<CHisQryReqField>();
    r.BeginDate = beginDate;
    r.EndDate = endDate;
    setFieldBytes(r.PositionStr, position);
    return send(&IKestrinTraderApi::ReqFuncHistoryTradeQry, r, 0, "QryHistoryTrade");
}

// ---- passwords ------------------------------------------------------------------

int CTraderMode::SynClientPwdMod(const QString& fundAccount, char kind, const QByteArray& encodedOld,
                                 const QByteArray& encodedNew, TRspInfo* info) {
    // Changes the password synchronously, waiting up to kPasswordChangeWaitMs for the answer.
    // Returns 1 only when an answer arrived with ErrorID 0. Returns 0 when no instance exists, the
    // send fails, no answer is held or the answer reports an error.
    auto r = zeroed<CClientPwdModReqField>();
    setField(r.FundAccount, fundAccount);
    // Both passwords arrive already encoded and are copied as bytes.
    copyBytes(r.OldPassword, encodedOld);
    r.PasswordType = kind;
    copyBytes(r.NewPassword, encodedNew);
    const int accepted = logsys::guarded("CTraderMode", "SynClientPwdMod", [&]() -> int {
        IKestrinTraderApi* api = nullptr;
        {
            std::lock_guard l(apiMutex_);
            api = api_;
            if (api) api->AddRef();
        }
        if (!api) return 0;
        // The guard drops the counted reference on every way out of the lambda, including the
        // early returns below.
        struct Unref {
            IKestrinTraderApi* api;
            ~Unref() { api->Release(); }
        } unref{api};
        ++requests_;
        const int rc = api->SendSync(FunctionId::FuncClientPwdMod, &r, int(sizeof r), kPasswordChangeWaitMs);
        // A failed send is logged with its result code and reported as 0; info is left untouched
        // on this path.
        if (rc != KestrinResult::Ok) {
            logsys::logLine(("CTraderMode SynClientPwdMod: no answer, result " + std::to_string(rc)).c_str(), 1);
            return 0;
        }
        // The answer information decides; a record, if any, is not needed.
        TRspInfo answer{};
        // No record buffer is passed, so only the answer information is read. FreeSync follows,
        // whatever RecvSync returned.
        const bool held = api->RecvSync(nullptr, 0, &answer) != KestrinResult::NoAnswer;
        api->FreeSync();
        // info receives the answer even when none was held; it is then the value-initialised
        // TRspInfo.
        if (info) *info = answer;
        return held && answer.ErrorID == 0 ? 1 : 0;
    });
    // The record is wiped after the synchronous exchange, whether the change was accepted or not.
    wipe(r);
    return accepted;
}

int CTraderMode::ImpowerCodeMod(int newCode) {
    // The new-code record is wiped after the send, like the password records.
    auto r = zeroed<CImpowerReqField>();
    r.NewCode = newCode;
    const int rc = send(&IKestrinTraderApi::ReqFuncImpower, r, 0, "ImpowerCodeMod");
    wipe(r);
    return rc;
}

int CTraderMode::FuncUnifiedAuth(int requestId) {
    auto r = zeroed<CUnifiedAuthReqField>();
    // These fixed codes go through SendFuncRequest by function id, with the caller's request id,
    // instead of through a named operation.
    setField(r.ServiceCode, QStringLiteral("1000"));
    r.AccountKind = '1';
    setField(r.Account, Info().FundAccount);
    r.AuthKind = '2';
    return SendFuncRequest(FunctionId::FuncUnifiedAuth, &r, int(sizeof r), requestId);
}

// ---- proxy-client groups ----------------------------------------------------------

namespace {

// One record layout serves every group request. An empty password copies no bytes, so that field
// stays zero.
CFutuProxyGroupReqField groupRecord(int groupNo, const QString& groupName, const QString& fundAccount,
                                    const QByteArray& password) {
    auto r = zeroed<CFutuProxyGroupReqField>();
    r.GroupNo = groupNo;
    setField(r.GroupName, groupName);
    setField(r.FundAccount, fundAccount);
    copyBytes(r.Password, password);
    return r;
}

}  // namespace

// The API has no named operation for the group requests: they go by function id.
int CTraderMode::FutuProxyTradeGroupAdd(int groupNo, const QString& groupName) {
    // Add, modify and delete send by function id with request id 0, while the other group requests
    // below use named operations.
    auto r = groupRecord(groupNo, groupName, QString(), QByteArray());
    return SendFuncRequest(FunctionId::FuncFutuProxyTradeGroupAdd, &r, int(sizeof r), 0);
}

int CTraderMode::FutuProxyTradeGroupMod(int groupNo, const QString& groupName) {
    auto r = groupRecord(groupNo, groupName, QString(), QByteArray());
    return SendFuncRequest(FunctionId::FuncFutuProxyTradeGroupMod, &r, int(sizeof r), 0);
}

int CTraderMode::FutuProxyTradeGroupDel(int groupNo) {
    // Deleting passes only the group number; name, account and password are left empty.
    auto r = groupRecord(groupNo, QString(), QString(), QByteArray());
    return SendFuncRequest(FunctionId::FuncFutuProxyTradeGroupDel, &r, int(sizeof r), 0);
}

int CTraderMode::FutuTradeGroupSet(int groupNo, const QString& groupName, const QString& fundAccount) {
    auto r = groupRecord(groupNo, groupName, fundAccount, QByteArray());
    return send(&IKestrinTraderApi::ReqFuncFutuTradeGroupSet, r, 0, "FutuTradeGroupSet");
}

int CTraderMode::FutuProxyAccountGroupAdd(int groupNo, const QString& fundAccount, const QByteArray& password) {
    // Records that carry a password are wiped after the send; those without one are not.
    auto r = groupRecord(groupNo, QString(), fundAccount, password);
    const int rc = send(&IKestrinTraderApi::ReqFuncFutuProxyAccountGroupAdd, r, 0, "FutuProxyAccountGroupAdd");
    wipe(r);
    return rc;
}

int CTraderMode::FutuProxyAccountGroupDel(int groupNo, const QString& fundAccount) {
    auto r = groupRecord(groupNo, QString(), fundAccount, QByteArray());
    return send(&IKestrinTraderApi::ReqFuncFutuProxyAccountGroupDel, r, 0, "FutuProxyAccountGroupDel");
}

int CTraderMode::FutuProxyClientCheck(const QString& fundAccount, const QByteArray& password) {
    // The check uses group number 0 and no name, only account and password.
    auto r = groupRecord(0, QString(), fundAccount, password);
    const int rc = send(&IKestrinTraderApi::ReqFuncFutuProxyClientCheck, r, 0, "FutuProxyClientCheck");
    wipe(r);
    return rc;
}

}  // namespace pravex::session
