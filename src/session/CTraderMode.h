#pragma once
// CTraderMode: the terminal's one trading session. It owns the trader-API
// instance, connects and logs in, sends the requests the windows and the
// login sequence need, and implements every trader callback slot.
//
// Threads: operations may be called from any thread (normally the GUI
// thread). Callbacks arrive on the API's network thread; they never touch
// windows or walk store lists: records are copied into the refresh queue,
// and short results (lines, sounds, prompts, store writes of small answers)
// are queued to the GUI thread, where the ports are called in order.
// Every answer and push with behaviour is forwarded to the plug-in host,
// also when the session's own handling failed.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "base/Clock.h"
#include "session/GuiHandOff.h"
#include "session/QueryPaging.h"
#include "session/SessionPorts.h"
#include "vendor/FunctionTable.h"
#include "vendor/KestrinTraderApi.h"

namespace pravex::data {
class TBasicInfo_Impl;
}

namespace pravex::session {

class CRefreshThd;
class TRefreshHandlers;

// What the login answer told the session (copies; any thread).
struct TradeSessionInfo {
    QString FundAccount;
    QString ClientName;
    QString LoginAccount;
    QString CounterVersion;
    QString LoginKind;
    QString Rights;
    QString SessionNo;         // kept as text for the logout
    QString LoginActionValue;  // kept as text for the login action
    QString BillDate;          // statement date (login action)
    char NeedConfirmBill = 0;
    int TradeDate = 0;
    QString LastLoginError;
    QString ClientInfo1, ClientInfo2;  // client-information text split at ";"
    QString LoginNotice;
    int LastLoginDate = 0, LastLoginTime = 0;  // the account's previous login
    QString LastLoginAddress;
    QString PasswordRisk;  // "1" not changed for long, "2" still the initial one, empty none

    bool HasRight(QChar c) const { return Rights.contains(c); }
    bool IsCounter20() const { return CounterVersion.trimmed() == QLatin1String("2.0"); }
};

// A bank-futures transfer or bank balance query as the transfer page gives
// it; the passwords as typed (empty: none).
struct BankTransferRequest {
    QString BankId;
    char TransferType = '1';   // '1' bank to futures, '2' futures to bank, '4' balance query
    char MoneyType = '0';      // '0' renminbi, '1' US dollar
    QByteArray FundPassword;
    QByteArray BankPassword;
    QString Amount;            // the confirmed amount text
    QString Remark;
};

// Creates a trader-API instance (tests may count or replace it).
using TraderApiFactory = std::function<IKestrinTraderApi*(const QByteArray& logDir, int logLevel)>;

class CTraderMode : public IKestrinTraderSpi {
public:
    struct Options {
        QByteArray logDir;   // UserDir/Log/ (empty: no library log)
        int logLevel = 0;
        TProxyInfo proxy{};
        CSafeLevelInfo safeLevel{};
        TraderApiFactory factory;  // default: CreateKestrinTraderApi
        const IClock* clock = nullptr;
    };

    // Lives on the thread that creates it (the GUI thread): queued UI work
    // runs there.
    CTraderMode(SessionPorts ports, data::TBasicInfo_Impl* store, CRefreshThd* queue, Options options);
    ~CTraderMode();
    CTraderMode(const CTraderMode&) = delete;
    CTraderMode& operator=(const CTraderMode&) = delete;

    // ---- connection
    void SetFrontAddress(const QString& address);
    QString FrontAddress() const;
    // The connection settings (proxy and security records, library log,
    // factory) the session connects with; the extra connections take them too.
    const Options& ConnectionOptions() const { return options_; }
    void ConnectTrade();
    void DisconnectTrade();
    void ReleaseTrade() { DisconnectTrade(); }
    bool IsConnected() const;
    // Connected and logged in again: between a reconnect and its login's
    // answer the counter refuses requests ("未登录").
    bool IsLoggedIn() const;
    QString DisconnectReason() const;
    void LoginTrade();
    void LoginOutTrade();
    void SetLoginPassword(const QByteArray& encoded16);
    QByteArray GetLoginPassword() const;

    // ---- requests (nothing happens without an API instance; 0 or a KestrinResult)
    int ReqFuncSysLogin();
    int QryOrder();
    int QryTrade();
    int QryInvestorposition(bool byHedge);
    int QryInvestorpositiondetail();
    int QryTradingaccount();
    int QryExchangetime();
    // The after-login chain sends its queries with kAfterLoginRequest; only
    // their answers move the chain on, never the same query sent by a window
    // or a plug-in.
    static constexpr int kAfterLoginRequest = -1500;
    static constexpr int kStatementRequestBase = 1'080'000;
    int QryTradingcode(int requestId = 0);
    int QryFutuContractbail(const QByteArray& position);
    int QryInstrumentmarginrate(const QString& product, const QString& contract);
    int QryInstrumentcommissionrate(const QString& product);
    void QryMarginRate();
    int QryArginstrument(const QString& exchange, const QString& code);
    int QryArgquote(const QString& code);
    int QryFutuContracthq(const QString& code);
    int QryFutuMarginCombinationLeg(const QString& exchange, int requestId);
    int QryFutuComholeinfo();
    int QryFutuComentrustinfo();
    int QryFutuProxyClient();
    int QryExpireinvestorposition(const QString& exchange = {});  // empty: every exchange
    int QryFutuExpireserial();
    int QryOptFund();
    int QryFutuSwapinfo();
    int QryFutuTradeDateQry();
    int QryMessageNotification();
    // Marks the message with this key read at the counter; an empty key
    // names no message and is not sent (−1).
    int MessageReadStatusConfirm(const QString& key);
    int QryCfmmctradingaccountkey();
    int QryFutuIdentityInfo();
    int CombPositionQry();
    int ClientSPBMDetailQry();
    int SPMMTeamMarginQry();
    int SPMMGrpMarginQry();
    int RULEMarginDetailQry();
    int RCAMSMarginDetailQry();
    int QryFuncMarginPreference(int requestId = 0);
    int ReqReqFuncFuemgholdSumQry();
    int QryClientBankacct();
    int QryFundFutuBankinfo();
    int QryInvestorpositioninit(int requestId = 0);
    int FutuLoginAction();
    int FutuLoginLogInsert(char kind, const QString& text);
    int FuncClientPwdChk(const QByteArray& password);
    // Returns the request's result; the order number comes with the answer,
    // which carries `requestId` back (a follow-up action binds by it).
    // `source` is the order source (0 panel, 1 parked, 4 one-click); the
    // counter keeps it with the order and reports it back.
    int Orderinsert(const QString& tradingCode, const QString& contract, char direction, char offset, char hedge,
                    int volume, double price, const QString& priceMarker, int requestId = 0, int source = 0);
    // An order on a combination contract ("leg1&leg2"), both legs at once.
    int Argorderinsert(const QString& tradingCode, const QString& combinationCode, char direction, char offset,
                       char hedge, int volume, double price, int source = 0);
    int Maxordervolume(const QString& contract, char direction, char offset, double price, char hedge);
    int Orderaction(int entrustNo);

    // ---- requests of the option, funds, statement, history, password and
    // proxy windows (TraderWindowRequests.cpp). Records holding a password
    // are wiped after sending.
    // Exercise or give-up of an option position from the option window's
    // application record.
    int Execorderinsert(const CExecApplyField& apply);
    // Cancel of an exercise application by its flow number.
    int Execorderaction(const QString& contract, int serialNo, const QString& exchange);
    // Quote request for an option contract (product kind: the contract's code).
    int DoOptionAskQuote(const QString& contract, const QString& exchange, const QString& productKind);
    // Option hedge settings: a setting, a cancel, and the setting and flow
    // queries (each empties its list in the store first).
    int OptHedgeSet(const COptHedgeSetReqField& request);
    int OptHedgeCancel(const COptHedgeCancelReqField& request);
    int QryOptHedgeResult();
    int QryOptHedgeFlow();
    // Combine ("0") or split ("1") two positions (338224).
    int FutuCombmarginactionInsert(const CFutuCombmarginactionReqField& request);
    // Settlement statement of a day (0: the last trading day); kind '0' daily,
    // '2' monthly; currency '0' renminbi, '1' US dollar. Each query gets its
    // own request number: pieces of an earlier one are dropped on arrival.
    int QrySettlementinfo(int date, char kind, char currency = '0');
    int SettlementInfoConfirm();
    // Bank-futures transfer (function number 1011) and bank balance query (1013).
    // The answer carries `requestId` back (a scheduled transfer finds its record by it).
    int QryBankTransfer(const BankTransferRequest& request, int requestId = 0);
    int QryFundamt(const BankTransferRequest& request);
    // Stock-option fund transfer (338418): '1' futures to options, '2' back.
    int FundDrawer(char direction, char currency, double amount);
    // Transfers and the funds journal of the day, past transfers between two dates (yyyymmdd).
    int QryBanktransferQry();
    int QryFundjour();
    int QrySvrbankHisBktransfer(int beginDate, int endDate);
    // Past orders and trades between two dates (yyyymmdd) from a continuation position.
    int QryHisorder(int beginDate, int endDate, const QByteArray& position = {});
    int QryHistoryTrade(int beginDate, int endDate, const QByteArray& position = {});
    // Password change, waiting for the answer: kind '2' trade password, '1'
    // fund password; both passwords encoded (16 bytes). 1 accepted, 0
    // refused, not answered or not sent; *info takes the answer information.
    int SynClientPwdMod(const QString& fundAccount, char kind, const QByteArray& encodedOld,
                        const QByteArray& encodedNew, TRspInfo* info = nullptr);
    int ImpowerCodeMod(int newCode);
    // The unified-authentication request of the logged-in account (after-login step).
    int FuncUnifiedAuth(int requestId);
    // Proxy-client groups; passwords scrambled as in the proxy-client record.
    // Adding a group under number 0 lets the counter number it.
    int FutuProxyTradeGroupAdd(int groupNo, const QString& groupName);
    int FutuProxyTradeGroupMod(int groupNo, const QString& groupName);
    int FutuProxyTradeGroupDel(int groupNo);
    // Without a client account: renames the group, or adds it under that
    // number; with one: puts that client into the group.
    int FutuTradeGroupSet(int groupNo, const QString& groupName, const QString& fundAccount = QString());
    int FutuProxyAccountGroupAdd(int groupNo, const QString& fundAccount, const QByteArray& password);
    int FutuProxyAccountGroupDel(int groupNo, const QString& fundAccount);
    int FutuProxyClientCheck(const QString& fundAccount, const QByteArray& password);

    // Any request of the table by its record (plug-ins, later windows); a
    // record that begins with the request head gets it completed when its
    // account is empty (RequestHead.h).
    int SendFuncRequest(int functionId, const void* record, int length, int requestId);
    // A typed request built by the caller, sent like the operations above:
    //   trader.Call("QrySettlementinfo", [&](IKestrinTraderApi& api) {
    //       return api.ReqFuncSettlementinfoQry(&record, 0); });
    int Call(const char* operation, const std::function<int(IKestrinTraderApi&)>& request);

    // ---- order follow-up (GUI thread)
    // The handlers of the refresh queue this session feeds (null: none).
    void SetRefreshHandlers(TRefreshHandlers* handlers);
    // The follow-up engine fed by those handlers (null: none); a flow set
    // before the handlers are known reaches them when they are.
    void SetOrderFlow(IOrderFlow* flow);

    // ---- state
    TradeSessionInfo Info() const;
    QueryPaging& Paging() { return paging_; }
    bool ComboLoaded() const { return comboLoaded_; }
    // A new login: positions, gates and flags back to the start.
    void ResetDay();
    // Option expiry warning (refresh timer): once per process.
    void CheckOptionExpiry(bool messageWindowBusy);
    int RequestCount() const { return requests_; }

    // ---- callbacks (network thread)
    void OnFrontConnected() override;
    void OnFrontDisconnected(int reason, const char* text) override;
#define PRAVEX_OVERRIDE_RSP(slot, Name, Record) \
    void Name(const Record* record, const TRspInfo* info, int requestId, bool isLast) override;
#define PRAVEX_OVERRIDE_RTN(slot, Name, Record) void Name(const Record* record) override;
    KESTRIN_TRADER_SLOTS(PRAVEX_OVERRIDE_RSP, PRAVEX_OVERRIDE_RTN)
#undef PRAVEX_OVERRIDE_RSP
#undef PRAVEX_OVERRIDE_RTN

private:
    struct Answer {
        int slot;
        const void* record;
        const TRspInfo* info;
        int requestId;
        bool isLast;
        int error() const { return info ? info->ErrorID : 0; }
        QString counterText() const;
    };

    void onAnswer(const Answer& a);
    void onPush(int slot, const void* record);
    void handleAnswer(const Answer& a);   // may throw; onAnswer catches
    void handleCustom(const Answer& a, const TraderFunctionInfo& fn);
    void applyRule(const Answer& a, const TraderFunctionInfo& fn, bool queue);
    void queueRecord(const TraderFunctionInfo& fn, const Answer& a);
    void forward(const TraderFunctionInfo& fn, const void* record, const TRspInfo* info, int requestId, bool isLast);

    // UI work runs on the GUI thread in the order it was queued.
    void ui(std::function<void()> work);
    void showLine(Line line, const QString& text, bool ok);
    void showHint(const QString& text, bool ok);
    void post(Window target, int message, std::intptr_t lParam = 0);
    QString errorText(const Answer& a) const;
    QString refusedOrderText(const Answer& a) const;
    QString stamp() const;

    void onLogin(const Answer& a);
    void onSysLogin(const Answer& a);
    void onOrderQry(const Answer& a);
    void onTradeQry(const Answer& a);
    void onContractbail(const Answer& a);
    void onExchangetime(const Answer& a);
    void onOrderinsert(const Answer& a);
    void onContracthq(const Answer& a);
    // Positions and funds change with every trade, cancel and refusal (what
    // an order holds frozen is freed), and only the counter's answers carry
    // them: one query of each follows a burst of order and trade pushes.
    void queryAccountAfterPush();

    template <class Record, class Op>
    int send(Op op, Record& record, int requestId, const char* name);

    SessionPorts ports_;
    data::TBasicInfo_Impl* store_;
    CRefreshThd* queue_;
    TRefreshHandlers* handlers_ = nullptr;  // GUI thread
    IOrderFlow* orderFlow_ = nullptr;       // GUI thread
    Options options_;
    const IClock& clock_;
    GuiHandOff guiContext_;

    mutable std::mutex apiMutex_;
    IKestrinTraderApi* api_ = nullptr;
    QString frontAddress_;
    std::atomic<bool> connected_{false};
    std::atomic<bool> loggedIn_{false};

    mutable std::mutex infoMutex_;
    TradeSessionInfo info_;
    QString disconnectReason_;

    QueryPaging paging_;
    std::atomic<bool> comboLoaded_{false};
    std::atomic<bool> expiryWarned_{false};
    std::atomic<bool> statementChecked_{false};
    std::atomic<int> statementRequest_{kStatementRequestBase};
    std::atomic<int> requests_{0};
    // Trade-date records of a running trade-date answer (network thread).
    std::vector<std::int32_t> tradeDates_;
    std::atomic<bool> bankAccountSeen_{false};
    std::atomic<bool> accountQueryPending_{false};
};

}  // namespace pravex::session
