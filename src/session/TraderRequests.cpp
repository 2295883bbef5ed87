// Request operations of the trading session: each builds a zero-filled
// record, fills the fields the counter reads and sends it.
#include <cstring>

#include <QSysInfo>

#include "base/BuildInfo.h"
#include "base/Gbk.h"
#include "data/BasicInfoImpl.h"
#include "logsys/AppLog.h"
#include "session/CTraderMode.h"
#include "session/RequestHead.h"
#include "session/SecureZero.h"
#include "session/TraderSend.h"
#include "vendor/ErrorCodes.h"
#include "vendor/PasswordEncoding.h"

namespace pravex::session {

namespace {

// Accepts only 101-byte fields, so a record whose position field has another width fails to
// compile instead of being filled past its end. The bytes go through setFieldBytes as they are,
// with no text conversion.
void setPosition(char (&field)[101], const QByteArray& position) { setFieldBytes(field, position); }

}  // namespace

// Sends a raw record by function id instead of through a named API operation. The instance pointer
// is read and its count raised under apiMutex_, so a concurrent release cannot free it while
// SendWithHead runs; the count is dropped afterwards. With no instance it returns NotConnected and
// leaves requests_ unchanged; otherwise requests_ grows by one after the send, whatever its
// result.
int CTraderMode::SendFuncRequest(int functionId, const void* record, int length, int requestId) {
    return logsys::guarded("CTraderMode", "SendFuncRequest", [&]() -> int {
        IKestrinTraderApi* api = nullptr;
        {
            std::lock_guard l(apiMutex_);
            api = api_;
            if (api) api->AddRef();
        }
        if (!api) return KestrinResult::NotConnected;
        const int rc = SendWithHead(*api, functionId, record, length, requestId);
        api->Release();
        ++requests_;
        return rc;
    });
}

// Runs a caller-supplied request against a counted reference to the instance, with operation used
// as the log name. Unlike SendFuncRequest, the reference is dropped by the Unref guard's
// destructor, so it is released on every way out of the lambda, including an exception thrown from
// request.
int CTraderMode::Call(const char* operation, const std::function<int(IKestrinTraderApi&)>& request) {
    return logsys::guarded("CTraderMode", operation, [&]() -> int {
        IKestrinTraderApi* api = nullptr;
        {
            std::lock_guard l(apiMutex_);
            api = api_;
            if (api) api->AddRef();
        }
        if (!api) return KestrinResult::NotConnected;
        struct Unref {
            IKestrinTraderApi* api;
            ~Unref() { api->Release(); }
        } unref{api};
        // requests_ is raised before request is checked, so an empty std::function still counts as
        // a request and returns InvalidArgument.
        ++requests_;
        return request ? request(*api) : KestrinResult::InvalidArgument;
    });
}

// Login sends an all-zero record with request id 0.
int CTraderMode::ReqFuncSysLogin() {
    auto r = zeroed<CKestrinEmptyReqField>();
    return send(&IKestrinTraderApi::ReqFuncSysLogin, r, 0, "ReqFuncSysLogin");
}

int CTraderMode::QryOrder() {
    QByteArray position;
    // When the paging gate refuses, nothing is sent and 0 is returned, the same value a successful
    // send gives. When it opens, position is filled and copied into PositionStr, so the page
    // continues from there.
    if (!paging_.BeginOrderQuery(&position)) return 0;
    auto r = zeroed<COrderQryReqField>();
    // Query kind '0', the page size from QueryPaging and Continue = 1 are set the same way in
    // QryTrade; only the row constant and the request id differ (-1002 here, 0 there).
    r.QueryKind = '0';
    r.RowsPerAnswer = QueryPaging::kOrderRows;
    setPosition(r.PositionStr, position);
    r.Continue = 1;
    const int rc = send(&IKestrinTraderApi::ReqFuncOrderQry, r, -1002, "QryOrder");
    if (rc != 0) paging_.OrderRefused();  // not sent: the gate must not stay closed
    return rc;
}

int CTraderMode::QryTrade() {
    QByteArray position;
    if (!paging_.BeginTradeQuery(&position)) return 0;
    auto r = zeroed<CTradeQryReqField>();
    r.QueryKind = '0';
    r.RowsPerAnswer = QueryPaging::kTradeRows;
    setPosition(r.PositionStr, position);
    r.Continue = 1;
    const int rc = send(&IKestrinTraderApi::ReqFuncTradeQry, r, 0, "QryTrade");
    // As with orders, a failed send reopens the trade gate through TradeRefused, so the next
    // QryTrade can start.
    if (rc != 0) paging_.TradeRefused();
    return rc;
}

int CTraderMode::QryInvestorposition(bool byHedge) {
    auto r = zeroed<CInvestorpositionQryReqField>();
    r.QueryKind = '1';
    // The split is asked for when either the caller or the host's checkbox asks; with no host only
    // byHedge counts. Example: byHedge false with the box checked gives ByHedge '1' and request id
    // 9999; both false gives '0' and id 0.
    const bool split = byHedge || (ports_.host && ports_.host->HoldByHedgeChecked());
    r.ByHedge = split ? '1' : '0';
    return send(&IKestrinTraderApi::ReqFuncInvestorpositionQry, r, split ? 9999 : 0, "QryInvestorposition");
}

int CTraderMode::QryInvestorpositiondetail() {
    auto r = zeroed<CKestrinEmptyReqField>();
    return send(&IKestrinTraderApi::ReqFuncInvestorpositiondetailQry, r, 0, "QryInvestorpositiondetail");
}

int CTraderMode::QryTradingaccount() {
    // With a store, the query is sent only when the login parameters hold a non-empty account and
    // a non-default encoded password. The copy's encoded bytes are wiped before the early return,
    // so both paths clear them. Without a store it goes straight to the send.
    if (store_) {
        data::LoginParams lp = store_->GetLoginParams();
        const bool known = !lp.Account.isEmpty() && lp.Encoded != EncodedPassword{};
        secureZero(lp.Encoded.data(), lp.Encoded.size());
        if (!known) return 0;
    }
    auto r = zeroed<CTradingaccountQryReqField>();
    return send(&IKestrinTraderApi::ReqFuncTradingaccountQry, r, 0, "QryTradingaccount");
}

int CTraderMode::QryExchangetime() {
    auto r = zeroed<CKestrinEmptyReqField>();
    return send(&IKestrinTraderApi::ReqFuncExchangetimeQry, r, 0, "QryExchangetime");
}

// The caller chooses the request id; the record stays all zero.
int CTraderMode::QryTradingcode(int requestId) {
    auto r = zeroed<CTradingcodeQryReqField>();
    return send(&IKestrinTraderApi::ReqFuncTradingcodeQry, r, requestId, "QryTradingcode");
}

// Sends one page of margin rows starting at position. Paging state is not consulted here, so the
// caller decides which position to pass.
int CTraderMode::QryFutuContractbail(const QByteArray& position) {
    auto r = zeroed<CFutuContractbailQryReqField>();
    r.RowsPerAnswer = QueryPaging::kMarginRows;
    setPosition(r.PositionStr, position);
    r.Continue = 1;
    return send(&IKestrinTraderApi::ReqFuncFutuContractbailQry, r, 0, "QryFutuContractbail");
}

int CTraderMode::QryInstrumentmarginrate(const QString& product, const QString& contract) {
    auto r = zeroed<CInstrumentRateQryReqField>();
    // Margin and commission queries share one record type. Only the margin query fills the
    // contract code, and QryMarginRate passes an empty contract string.
    setField(r.ProductCode, product);
    setField(r.ContractCode, contract);
    return send(&IKestrinTraderApi::ReqFuncInstrumentmarginrateQry, r, 0, "QryInstrumentmarginrate");
}

int CTraderMode::QryInstrumentcommissionrate(const QString& product) {
    auto r = zeroed<CInstrumentRateQryReqField>();
    setField(r.ProductCode, product);
    return send(&IKestrinTraderApi::ReqFuncInstrumentcommissionrateQry, r, 0, "QryInstrumentcommissionrate");
}

void CTraderMode::QryMarginRate() {
    // Collects each distinct product of the held contracts and asks its margin and commission
    // rates. The result codes of these queries are not checked.
    logsys::guarded("CTraderMode", "QryMarginRate", [&] {
        QStringList products;
        auto add = [&](const QString& code) {
            // Empty codes and codes already listed are skipped, so two contracts of one product
            // add it once and lead to a single pair of queries.
            if (!code.isEmpty() && !products.contains(code)) products << code;
        };
        if (store_) {
            for (const auto& h : store_->GetHoldList()) {
                // Hold rows are trimmed to their field width before lookup, while detail rows are
                // read with getField. Contracts the store does not know add nothing.
                const QString code = fieldTrimmed(h.ContractCode, sizeof h.ContractCode);
                if (auto c = store_->GetFutuContract(code.toLatin1())) add(getField(c->ProductCode));
            }
            for (const auto& d : store_->GetHolddetail()) {
                const QString code = getField(d.ContractCode);
                if (auto c = store_->GetFutuContract(code.toLatin1())) add(getField(c->ProductCode));
            }
        }
        // With no product to ask about, AfterLogin is posted to the main window at once. When
        // products exist, this method does not post it.
        if (products.isEmpty()) {
            post(Window::Main, msg::AfterLogin, 0);
            return;
        }
        // Each product costs two requests: three products send six requests back to back.
        for (const QString& p : products) {
            QryInstrumentmarginrate(p, QString());
            QryInstrumentcommissionrate(p);
        }
    });
}

int CTraderMode::QryArginstrument(const QString& exchange, const QString& code) {
    auto r = zeroed<CArginstrumentQryReqField>();
    setField(r.ExchType, exchange);
    setField(r.ArbitCode, code);
    return send(&IKestrinTraderApi::ReqFuncArginstrumentQry, r, 0, "QryArginstrument");
}

// The spread-quote and contract-quote queries share the one-field record that holds only a
// contract code.
int CTraderMode::QryArgquote(const QString& code) {
    auto r = zeroed<CContractCodeReqField>();
    setField(r.ContractCode, code);
    return send(&IKestrinTraderApi::ReqFuncArgquoteQry, r, 0, "QryArgquote");
}

int CTraderMode::QryFutuContracthq(const QString& code) {
    auto r = zeroed<CContractCodeReqField>();
    setField(r.ContractCode, code);
    return send(&IKestrinTraderApi::ReqFuncFutuContracthqQry, r, 0, "QryFutuContracthq");
}

// The exchange narrows the legs asked for; the request id comes from the caller.
int CTraderMode::QryFutuMarginCombinationLeg(const QString& exchange, int requestId) {
    auto r = zeroed<CFutuMarginCombinationLegQryReqField>();
    setField(r.ExchType, exchange);
    return send(&IKestrinTraderApi::ReqFuncFutuMarginCombinationLegQry, r, requestId, "QryFutuMarginCombinationLeg");
}

// Defines a parameterless member that sends an all-zero record with request id 0, logging under
// the operation's own name through stringizing. The macro is undefined after its uses, so it does
// not reach later code.
#define PRAVEX_EMPTY_QUERY(Operation, Request)                          \
    int CTraderMode::Operation() {                                     \
        auto r = zeroed<CKestrinEmptyReqField>();                      \
        return send(&IKestrinTraderApi::Request, r, 0, #Operation);    \
    }
PRAVEX_EMPTY_QUERY(QryFutuComholeinfo, ReqFuncFutuComholeinfoQry)
PRAVEX_EMPTY_QUERY(QryFutuComentrustinfo, ReqFuncFutuComentrustinfoQry)
PRAVEX_EMPTY_QUERY(QryFutuProxyClient, ReqFuncFutuProxyClientQry)
PRAVEX_EMPTY_QUERY(QryOptFund, ReqFuncOptFundQry)
PRAVEX_EMPTY_QUERY(QryFutuSwapinfo, ReqFuncFutuSwapinfoQry)
PRAVEX_EMPTY_QUERY(QryCfmmctradingaccountkey, ReqFuncCfmmctradingaccountkeyQry)
PRAVEX_EMPTY_QUERY(QryFutuIdentityInfo, ReqFuncFutuIdentityInfoQry)
PRAVEX_EMPTY_QUERY(CombPositionQry, ReqFuncCombPositionQry)
PRAVEX_EMPTY_QUERY(ClientSPBMDetailQry, ReqFuncClientSPBMDetailQry)
PRAVEX_EMPTY_QUERY(SPMMTeamMarginQry, ReqFuncSPMMTeamMarginQry)
PRAVEX_EMPTY_QUERY(SPMMGrpMarginQry, ReqFuncSPMMGrpMarginQry)
PRAVEX_EMPTY_QUERY(RULEMarginDetailQry, ReqFuncRULEMarginDetailQry)
PRAVEX_EMPTY_QUERY(RCAMSMarginDetailQry, ReqFuncRCAMSMarginDetailQry)
PRAVEX_EMPTY_QUERY(ReqReqFuncFuemgholdSumQry, ReqFuncFuemgholdSumQry)
PRAVEX_EMPTY_QUERY(QryClientBankacct, ReqFuncClientBankacctQry)
PRAVEX_EMPTY_QUERY(QryFundFutuBankinfo, ReqFuncFundFutuBankinfoQry)
#undef PRAVEX_EMPTY_QUERY

int CTraderMode::QryFuncMarginPreference(int requestId) {
    // Sends the same empty record as the macro queries, but the request id comes from the caller,
    // which the macro's fixed 0 cannot express.
    auto r = zeroed<CKestrinEmptyReqField>();
    return send(&IKestrinTraderApi::ReqFuncMarginPreferenceQuery, r, requestId, "QryFuncMarginPreference");
}

int CTraderMode::QryInvestorpositioninit(int requestId) {
    auto r = zeroed<CKestrinEmptyReqField>();
    return send(&IKestrinTraderApi::ReqFuncFutuInvestorpositioninitQry, r, requestId, "QryInvestorpositioninit");
}

// Both exercise lists are answered whole: each query starts them afresh.
int CTraderMode::QryExpireinvestorposition(const QString& exchange) {
    // The list is cleared before the send, so it stays empty if the send fails or no instance
    // exists.
    if (store_) store_->ClearAnswers(data::AnswerList::OptHold);
    auto r = zeroed<CExpireinvestorpositionQryReqField>();
    setField(r.ExchType, exchange);
    return send(&IKestrinTraderApi::ReqFuncExpireinvestorpositionQry, r, 0, "QryExpireinvestorposition");
}

int CTraderMode::QryFutuExpireserial() {
    if (store_) store_->ClearAnswers(data::AnswerList::ExpireSerial);
    auto r = zeroed<CFutuExpireserialQryReqField>();
    r.QueryKind = '0';
    // The page size is fixed at 200 rows here, not taken from QueryPaging, and no position is set.
    r.RowsPerAnswer = 200;
    return send(&IKestrinTraderApi::ReqFuncFutuExpireserialQry, r, 0, "QryFutuExpireserial");
}

int CTraderMode::QryFutuTradeDateQry() {
    auto r = zeroed<CFutuTradeDateQryReqField>();
    return send(&IKestrinTraderApi::ReqFuncFutuTradeDateQry, r, 0, "QryFutuTradeDateQry");
}

int CTraderMode::QryMessageNotification() {
    // System messages are cleared before the query, like the exercise lists.
    if (store_) store_->ClearAnswers(data::AnswerList::SystemMessage);
    auto r = zeroed<CMessageNotificationQryReqField>();
    return send(&IKestrinTraderApi::ReqFuncMessageNotificationQry, r, 0, "QryMessageNotification");
}

int CTraderMode::MessageReadStatusConfirm(const QString& key) {
    // A key that is empty or only whitespace returns -1 without sending. Otherwise the trimmed key
    // is written: ' 42 ' becomes '42'.
    if (key.trimmed().isEmpty()) return -1;
    auto r = zeroed<CMessageReadStatusReqField>();
    setField(r.MsgKey, key.trimmed());
    r.ReadFlag = '1';
    return send(&IKestrinTraderApi::ReqFuncMessageReadStatusConfirm, r, 0, "MessageReadStatusConfirm");
}

int CTraderMode::FutuLoginAction() {
    auto r = zeroed<CFutuLoginActionReqField>();
    r.Action = '1';
    // QString::toInt yields 0 for text that is not a whole number, so a missing or malformed value
    // sends 0.
    r.LoginActionValue = Info().LoginActionValue.toInt();
    return send(&IKestrinTraderApi::ReqFuncFutuLoginAction, r, 0, "FutuLoginAction");
}

int CTraderMode::FutuLoginLogInsert(char kind, const QString& text) {
    auto r = zeroed<CFutuLoginLogInsertReqField>();
    const TradeSessionInfo info = Info();
    // The port is cut at the last colon: 'front:7001' becomes 'front'. A colon at position 0, or
    // none at all, keeps the string whole.
    QString host = FrontAddress();
    const int colon = host.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) host = host.left(colon);
    setField(r.FrontAddress, host);
    r.Source = 'S';
    // The client description comes from the build version, the system and host names as Qt reports
    // them, and the USER environment variable, which is empty when unset.
    setField(r.FileVersion, QString::fromLatin1(build::kVersion));
    setField(r.OSName, QSysInfo::prettyProductName());
    setField(r.ComputerName, QSysInfo::machineHostName());
    setField(r.UserName, qEnvironmentVariable("USER"));
    setField(r.ClientInfo1, info.ClientInfo1);
    setField(r.ClientInfo2, info.ClientInfo2);
    r.LogKind = kind;
    setField(r.Text, text);
    return send(&IKestrinTraderApi::ReqFuncFutuLoginLogInsert, r, 0, "FutuLoginLogInsert");
}

int CTraderMode::FuncClientPwdChk(const QByteArray& password) {
    auto r = zeroed<CClientPwdChkReqField>();
    // The password is encoded straight into the record. The whole record is wiped after the send,
    // whatever its result, so the encoded form lives only for the call.
    encodePasswordInto(r.Password, password);
    r.Kind = '1';
    const int rc = send(&IKestrinTraderApi::ReqFuncClientPwdChk, r, 0, "FuncClientPwdChk");
    secureZero(&r, sizeof r);
    return rc;
}

int CTraderMode::Orderinsert(const QString& tradingCode, const QString& contract, char direction, char offset,
                             char hedge, int volume, double price, const QString& priceMarker, int requestId,
                             int source) {
    auto r = zeroed<COrderinsertReqField>();
    setField(r.FutuAccount, tradingCode);
    setField(r.ContractCode, contract);
    r.EntrustBS = direction;
    r.EntrustKP = offset;
    r.Hedge = hedge;
    r.EntrustAmount = volume;
    r.EntrustPrice = price;
    // A zero price or the F1 marker sets the two-byte price type; the byte after it stays zero
    // from zeroed. Any other marker leaves PriceType all zero. A nonzero source is written as
    // decimal text, so 3 becomes '3'.
    if (price == 0.0 || priceMarker == QLatin1String("F1")) std::memcpy(r.PriceType, "F1", 2);
    // Orders of the panel leave the source empty (0).
    if (source != 0) setField(r.EntrustSource, QString::number(source));
    return send(&IKestrinTraderApi::ReqFuncOrderinsert, r, requestId, "Orderinsert");
}

int CTraderMode::Argorderinsert(const QString& tradingCode, const QString& combinationCode, char direction,
                                char offset, char hedge, int volume, double price, int source) {
    auto r = zeroed<CArgorderinsertReqField>();
    setField(r.FutuAccount, tradingCode);
    setField(r.ArbitCode, combinationCode);
    r.EntrustBS = direction;
    r.EntrustKP = offset;
    r.Hedge = hedge;
    r.EntrustAmount = volume;
    r.EntrustPrice = price;
    // Unlike Orderinsert, the source is stored as a number, and zero is written as it is.
    r.EntrustSource = source;
    return send(&IKestrinTraderApi::ReqFuncArgorderinsert, r, 0, "Argorderinsert");
}

// Asks for the largest volume allowed. No account, volume or request id is set.
int CTraderMode::Maxordervolume(const QString& contract, char direction, char offset, double price, char hedge) {
    auto r = zeroed<CMaxordervolumeReqField>();
    setField(r.ContractCode, contract);
    r.EntrustBS = direction;
    r.EntrustKP = offset;
    r.Hedge = hedge;
    r.EntrustPrice = price;
    return send(&IKestrinTraderApi::ReqFuncMaxordervolume, r, 0, "Maxordervolume");
}

// The entrust number also serves as the request id, so cancelling order 1234 sends id 1234.
int CTraderMode::Orderaction(int entrustNo) {
    auto r = zeroed<COrderactionReqField>();
    r.EntrustNo = entrustNo;
    return send(&IKestrinTraderApi::ReqFuncOrderaction, r, entrustNo, "Orderaction");
}

}  // namespace pravex::session
