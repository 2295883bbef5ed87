// The request records the trading session builds, seen by a recording
// trader API.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <mutex>

#include "SessionFixture.h"
#include "base/Gbk.h"
#include "data/BasicInfoImpl.h"
#include "logsys/AppLog.h"
#include "session/CRefreshThd.h"
#include "session/CTraderMode.h"
#include "session/RecordingPorts.h"
#include "session/TRefreshHandlers.h"
#include "support/TempHome.h"
#include "support/Unpacked.h"
#include "vendor/ErrorCodes.h"
#include "vendor/FunctionTable.h"
#include "vendor/PasswordEncoding.h"

namespace pravex::session::test {

namespace {

// A request as the recording API received it: the name it went out under, the raw record bytes and
// the request number. as<T>() lets a test read the fields of the exact bytes the session produced.
struct SentRequest {
    QString name;
    QByteArray record;
    int requestId;
    template <class T>
    T as() const {
        T t;
        // Copies sizeof(T) bytes from the front of the recorded bytes into t, so field checks see
        // the record as it would have been sent.
        std::memcpy(&t, record.constData(), sizeof t);
        return t;
    }
};

// A trader API that only records. Every send is appended to sent. AddRef and Release move refs.
// SendSync and RecvSync answer with syncResult and syncAnswer, so each test decides how a
// synchronous call ends.
class RecordingTraderApi final : public IKestrinTraderApi {
public:
    // Always refuses with -1 and hands out no interface.
    long QueryInterface(const char*, void**) override { return -1; }
    // refs starts at 1, so a test can check after Call or DisconnectTrade whether the session gave
    // back each reference it took.
    long AddRef() override { return ++refs; }
    long Release() override { return --refs; }
    // Keeps the front address so a test can compare it with the one given to SetFrontAddress.
    void RegisterFront(const char* a, int) override { front = QString::fromLatin1(a); }
    // Keeps the SPI the session registers, so a test can call its callbacks, such as
    // OnFrontConnected, as though the front had answered.
    void RegisterSpi(IKestrinTraderSpi* s) override { spi = s; }
    // The session reads and writes login data through this pointer into params. Tests seed params
    // there and check what the session stored.
    CKestrinLoginParams* GetLoginParams() override { return &params; }
    int Init(const TProxyInfo*, const CSafeLevelInfo*) override { return 0; }
    // Every error code gets the same fixed text.
    const char* GetErrorText(int) override { return "link lost"; }
    void Disconnect(int) override {}
    // Raw function sends are named "func:<id>". A null data pointer is recorded as an empty record
    // instead of being read.
    int SendFuncRequest(int functionId, const void* data, int requestId, int length) override {
        sent.push_back({QStringLiteral("func:%1").arg(functionId),
                        data ? QByteArray(static_cast<const char*>(data), length) : QByteArray(), requestId});
        return 0;
    }
    // Sync sends are named "sync:<id>" and always recorded with request number 0. syncResult is
    // returned, so a test can simulate success or a timeout.
    int SendSync(int functionId, const void* data, int length, int) override {
        sent.push_back({QStringLiteral("sync:%1").arg(functionId), QByteArray(static_cast<const char*>(data), length), 0});
        return syncResult;
    }
    // Copies syncAnswer into the caller's info only when one is given, and always reports 0.
    int RecvSync(void*, int, TRspInfo* info) override {
        if (info) *info = syncAnswer;
        return 0;
    }
    // Counts releases of a held synchronous answer, so a test can check that each one is freed.
    void FreeSync() override { ++syncFreed; }
    int ProbeFronts(CProbeField*, int, int) override { return 0; }
// Builds one override per typed request. It records the method name as text, sizeof(Record) bytes
// of the record and the request number, then reports success.
#define PRAVEX_RECORD_REQ(Name, Record, functionId, slot)                                                      \
    int Name(const Record* record, int requestId, int) override {                                             \
        sent.push_back({QStringLiteral(#Name), QByteArray(reinterpret_cast<const char*>(record), sizeof(Record)), \
                        requestId});                                                                           \
        return 0;                                                                                              \
    }
    // Expands the recorder over the request list that KESTRIN_TRADER_REQUESTS supplies.
    KESTRIN_TRADER_REQUESTS(PRAVEX_RECORD_REQ)
#undef PRAVEX_RECORD_REQ

    std::vector<SentRequest> named(const QString& n) const {
        // Returns copies of the recorded requests with the given name, in the order they were
        // sent.
        std::vector<SentRequest> out;
        for (const auto& s : sent)
            if (s.name == n) out.push_back(s);
        return out;
    }

    // Returned by SendSync. Setting it to KestrinResult::Timeout makes a synchronous call look
    // unanswered.
    int syncResult = 0;
    // The answer RecvSync copies out. A test sets its ErrorID to make the counter accept or
    // refuse.
    TRspInfo syncAnswer{};
    // Tests reset this before each case and compare it with the expected number of FreeSync calls.
    int syncFreed = 0;
    // Starts at 1, the reference the API begins with. It drops to 0 only when the session releases
    // more than it added.
    int refs = 1;
    QString front;
    IKestrinTraderSpi* spi = nullptr;
    // Value-initialized, so every login field the session does not fill stays zero.
    CKestrinLoginParams params{};
    // All requests in send order. Tests clear it before each case so only that case's requests are
    // checked.
    std::vector<SentRequest> sent;
};

}  // namespace

// Shared set-up. The store holds account "10001" with a clear password, and the session's factory
// always returns the one recording API. No instance exists until a test calls ConnectTrade.
class RequestRecords : public ::testing::Test {
protected:
    RequestRecords() {
        data::LoginParams lp;
        lp.Account = "10001";
        // The clear password the session must encode. Several tests check that this text never
        // appears in a sent record or in the log.
        lp.Password = "secret-pw";
        store.SetLoginParams(lp);
        CTraderMode::Options o;
        // The factory ignores its arguments and returns the recording API, so every instance the
        // session creates can be inspected.
        o.factory = [this](const QByteArray&, int) -> IKestrinTraderApi* { return &api; };
        // The third argument is null here. The MarginPaging test passes a refresh queue in its
        // place.
        session = std::make_unique<CTraderMode>(ports.ports(), &store, nullptr, o);
        session->SetFrontAddress(QStringLiteral("127.0.0.1:7001"));
    }

    // Members are built in declaration order and destroyed in reverse. home is built before the
    // store and session and outlives them.
    pravex::test::TempHome home;
    data::TBasicInfo_Impl store;
    RecordingPorts ports;
    RecordingTraderApi api;
    // Declared last so the session is destroyed first, while the ports, store and API it uses
    // still exist.
    std::unique_ptr<CTraderMode> session;
};

TEST_F(RequestRecords, NothingIsSentWithoutAnInstance) {
    // Before ConnectTrade there is no instance, so both a query and a cancel return NotConnected
    // and nothing is recorded.
    EXPECT_EQ(session->QryTradingaccount(), KestrinResult::NotConnected);
    EXPECT_EQ(session->Orderaction(5), KestrinResult::NotConnected);
    EXPECT_TRUE(api.sent.empty());
}

TEST_F(RequestRecords, ConnectingLogsInWithTheEncodedPasswordOnly) {
    // ClientInfo is seeded as "PC;MAC". The session splits it at the semicolon into ClientInfo1
    // "PC" and ClientInfo2 "MAC", which the test checks below.
    setField(api.params.ClientInfo, QStringLiteral("PC;MAC"));
    // Connecting registers the front and the SPI but sends no login.
    session->ConnectTrade();
    EXPECT_EQ(api.front, QStringLiteral("127.0.0.1:7001"));
    ASSERT_EQ(api.spi, session.get());
    // The login request goes out only once the front reports connected. Without this call no login
    // is recorded.
    api.spi->OnFrontConnected();
    const auto logins = api.named("ReqFuncClientLogin");
    ASSERT_EQ(logins.size(), 1u);
    const auto r = logins[0].as<CClientLoginReqField>();
    // The single-character codes of the login record are compared with the literal values the
    // counter expects.
    EXPECT_EQ(r.EntrustWay, '7');
    EXPECT_EQ(r.PasswordKind, '2');
    EXPECT_EQ(r.AccountKind, '1');
    EXPECT_EQ(getField(r.Account), QStringLiteral("10001"));
    const EncodedPassword expected = encodePassword("secret-pw");
    // The 16-byte password field must equal the encoded form of "secret-pw", byte for byte.
    EXPECT_EQ(QByteArray(r.Password, 16), QByteArray(expected.data(), 16));
    // Searches the whole record, so the clear password must not appear in any field.
    EXPECT_FALSE(logins[0].record.contains("secret-pw"));
    // The session also writes the encoded password back into the API's login params.
    EXPECT_EQ(QByteArray(api.params.Password, 16), QByteArray(expected.data(), 16));
    EXPECT_EQ(session->Info().ClientInfo1, QStringLiteral("PC"));
    EXPECT_EQ(session->Info().ClientInfo2, QStringLiteral("MAC"));
    session->DisconnectTrade();
    // refs falls from its starting 1 to 0, so disconnect released the instance.
    EXPECT_EQ(api.refs, 0);
}

TEST_F(RequestRecords, QueryRecordsAndRequestNumbers) {
    session->ConnectTrade();
    // Opens the order-query gate. The first QryOrder sends and closes it, so the second call sends
    // nothing.
    session->Paging().SetOrderQueryReady();
    session->QryOrder();
    session->QryOrder();  // gate closed: not sent again
    ASSERT_EQ(api.named("ReqFuncOrderQry").size(), 1u);
    const auto q = api.named("ReqFuncOrderQry")[0];
    // Order queries carry request number -1002. The paging test answers with that number to reach
    // the same query.
    EXPECT_EQ(q.requestId, -1002);
    const auto oq = q.as<COrderQryReqField>();
    EXPECT_EQ(oq.QueryKind, '0');
    // 500 rows per answer is the page size. A page of exactly 500 rows makes the session ask for
    // the next one.
    EXPECT_EQ(unpacked(oq.RowsPerAnswer), 500);
    EXPECT_EQ(oq.Continue, 1);

    // byHedge is the argument to QryInvestorposition, box sets ports.holdByHedge, and the last two
    // fields are the expected request number and ByHedge flag.
    struct Case {
        bool byHedge;
        bool box;
        int requestId;
        char flag;
    };
    // Either the argument or the port setting alone gives ByHedge '1' with request number 9999.
    // With both off the flag is '0' and the number is 0.
    for (const Case& c : {Case{false, false, 0, '0'}, Case{true, false, 9999, '1'}, Case{false, true, 9999, '1'}}) {
        api.sent.clear();
        // The session reads this port setting at send time, so it is set before each query.
        ports.holdByHedge = c.box;
        session->QryInvestorposition(c.byHedge);
        ASSERT_EQ(api.sent.size(), 1u);
        EXPECT_EQ(api.sent[0].requestId, c.requestId);
        EXPECT_EQ(api.sent[0].as<CInvestorpositionQryReqField>().ByHedge, c.flag);
        EXPECT_EQ(api.sent[0].as<CInvestorpositionQryReqField>().QueryKind, '1');
    }
}

TEST_F(RequestRecords, OrderInsertMarksMarketOrders) {
    session->ConnectTrade();
    struct Case {
        double price;
        const char* marker;
        const char* type;
    };
    // A price of 2500 with marker "F0" leaves PriceType empty. A zero price with "F0", or marker
    // "F1" at any price, sends price type "F1".
    for (const Case& c : {Case{2500, "F0", ""}, Case{0, "F0", "F1"}, Case{2500, "F1", "F1"}}) {
        api.sent.clear();
        // Arguments are account, contract, three single-character order codes, amount 3, the
        // case's price and the marker. No request number is given, so 0 goes out.
        session->Orderinsert(QStringLiteral("T001"), QStringLiteral("c2605"), '1', '1', '0', 3, c.price, QString::fromLatin1(c.marker));
        ASSERT_EQ(api.sent.size(), 1u);
        const auto r = api.sent[0].as<COrderinsertReqField>();
        EXPECT_EQ(api.sent[0].requestId, 0);
        EXPECT_EQ(getField(r.FutuAccount), QStringLiteral("T001"));
        EXPECT_EQ(getField(r.ContractCode), QStringLiteral("c2605"));
        EXPECT_EQ(unpacked(r.EntrustAmount), 3);
        // Only the used part of the 2-byte PriceType field is compared, so an empty type matches
        // the empty expected text.
        EXPECT_EQ(QByteArray(r.PriceType, qsizetype(fieldLength(r.PriceType, 2))), QByteArray(c.type));
    }
    // The order source goes with the order; the panel's own orders leave it empty.
    for (const auto& [source, text] : {std::pair{0, ""}, std::pair{1, "1"}, std::pair{4, "4"}}) {
        api.sent.clear();
        // The two trailing arguments are the request number 0 and the order source.
        session->Orderinsert(QStringLiteral("T001"), QStringLiteral("c2605"), '1', '1', '0', 1, 2500,
                             QStringLiteral("F0"), 0, source);
        ASSERT_EQ(api.sent.size(), 1u);
        EXPECT_EQ(getField(api.sent[0].as<COrderinsertReqField>().EntrustSource), QString::fromLatin1(text));
    }
    // A combination order names both legs in one code.
    api.sent.clear();
    // A combination order takes its code, buy/sell code, amount 4, price -12 and source 1. The
    // negative price must reach EntrustPrice unchanged.
    session->Argorderinsert(QStringLiteral("T001"), QStringLiteral("SP c2605&c2607"), '2', '1', '0', 4, -12, 1);
    ASSERT_EQ(api.sent.size(), 1u);
    const auto comb = api.sent[0].as<CArgorderinsertReqField>();
    EXPECT_EQ(getField(comb.ArbitCode), QStringLiteral("SP c2605&c2607"));
    EXPECT_EQ(getField(comb.FutuAccount), QStringLiteral("T001"));
    EXPECT_EQ(comb.EntrustBS, '2');
    EXPECT_EQ(unpacked(comb.EntrustAmount), 4);
    EXPECT_EQ(unpacked(comb.EntrustPrice), -12.0);
    EXPECT_EQ(unpacked(comb.EntrustSource), 1);
    api.sent.clear();
    // A cancel is keyed by entrust number. 812 goes out both as the request number and as
    // EntrustNo.
    session->Orderaction(812);
    ASSERT_EQ(api.sent.size(), 1u);
    EXPECT_EQ(api.sent[0].requestId, 812);
    EXPECT_EQ(unpacked(api.sent[0].as<COrderactionReqField>().EntrustNo), 812);
}

// Answers are bound to their requests by the number the request went out
// with: an order of a follow-up action and the after-login chain's queries
// carry theirs.
TEST_F(RequestRecords, RequestNumbersGoOutAsGiven) {
    session->ConnectTrade();
    api.sent.clear();
    // The trailing 41 is the request number. It must reach the API unchanged so the answer can be
    // matched to this order.
    session->Orderinsert(QStringLiteral("T001"), QStringLiteral("c2605"), '2', '2', '0', 3, 2500, QStringLiteral("F0"), 41);
    // Each after-login query passes kAfterLoginRequest, which must go out as given.
    session->QryTradingcode(CTraderMode::kAfterLoginRequest);
    session->QryInvestorpositioninit(CTraderMode::kAfterLoginRequest);
    session->QryFuncMarginPreference(CTraderMode::kAfterLoginRequest);
    // Without an explicit number the same query goes out with request number 0.
    session->QryTradingcode();
    ASSERT_EQ(api.sent.size(), 5u);
    EXPECT_EQ(api.sent[0].requestId, 41);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(api.sent[std::size_t(i)].requestId, CTraderMode::kAfterLoginRequest) << i;
    EXPECT_EQ(api.sent[4].requestId, 0);
}

TEST_F(RequestRecords, AFullOrderPageAsksForTheNextAtOnce) {
    session->ConnectTrade();
    session->Paging().SetOrderQueryReady();
    session->QryOrder();
    // The function-table entry at slot 96, through which the test feeds order rows into the
    // session's callback path.
    const TraderFunctionInfo* fn = findTraderFunctionBySlot(96);
    TRspInfo ok{};
    COrderField r{};
    for (int n = 1; n <= 500; ++n) {
        r.EntrustNo = n;
        // Only the first row gets status '2'. The others get '6'.
        r.Status = n == 1 ? '2' : '6';
        // PositionStr carries the row number. The follow-up query resumes from the last row's
        // value, "500".
        setField(r.PositionStr, QString::number(n));
        // Every row answers request -1002. Only row 500 is flagged as the end of the answer,
        // closing the page.
        dispatchTraderCallback(*session, *fn, &r, sizeof r, &ok, -1002, n == 500);
    }
    const auto queries = api.named("ReqFuncOrderQry");
    // The page held as many rows as RowsPerAnswer asked for, so a second query went out at once,
    // without waiting for a caller.
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(getField(queries[1].as<COrderQryReqField>().PositionStr), QStringLiteral("500"));
    EXPECT_EQ(queries[1].requestId, -1002);
    // Sending the follow-up closed the gate again.
    EXPECT_FALSE(session->Paging().OrderQueryReady());
}

TEST_F(RequestRecords, MarginSweepAsksPerProductOrContinuesTheLoginSequence) {
    session->ConnectTrade();
    // With no product to ask about, the sweep sends no request and posts one AfterLogin message
    // instead.
    session->QryMarginRate();
    EXPECT_TRUE(api.sent.empty());
    EXPECT_EQ(ports.countMessages(msg::AfterLogin), 1);
}

}  // namespace pravex::session::test

namespace pravex::session::test {

TEST_F(RequestRecords, CallerBuiltRequestsGoThroughTheSession) {
    // Builds a settlement query outside the session and sends it through session->Call, which
    // supplies the instance to the lambda.
    auto send = [&] {
        return session->Call("QrySettlementinfo", [](IKestrinTraderApi& api) {
            CSettlementinfoQryReqField r{};
            return api.ReqFuncSettlementinfoQry(&r, 0);
        });
    };
    // Without an instance, Call returns NotConnected and nothing is recorded.
    EXPECT_EQ(send(), KestrinResult::NotConnected);
    session->ConnectTrade();
    // Once connected, the lambda's result comes back through Call.
    EXPECT_EQ(send(), 0);
    // A typed query the session builds itself, recorded after the caller-built one.
    session->CombPositionQry();
    ASSERT_EQ(api.sent.size(), 2u);
    EXPECT_EQ(api.sent[0].name, QStringLiteral("ReqFuncSettlementinfoQry"));
    EXPECT_EQ(api.sent[1].name, QStringLiteral("ReqFuncCombPositionQry"));
    // After a Call, refs is back at its starting 1, so each AddRef the session made was matched by
    // a Release.
    EXPECT_EQ(api.refs, 1) << "every counted reference is given back";
}

// Plug-ins send records as bytes and cannot know the encoded password: the
// head of a record whose typed request has one is completed from the
// connection, unless the sender chose an account; other records go as they are.
TEST_F(RequestRecords, RecordsGivenAsBytesGetTheConnectionsHead) {
    session->ConnectTrade();
    // These login params are the connection values a byte record's head is filled from.
    setField(api.params.FundAccount, QStringLiteral("10001"));
    const EncodedPassword encoded = encodePassword("secret-pw");
    // Copies exactly 16 encoded bytes into the stored password.
    std::memcpy(api.params.Password, encoded.data(), 16);
    api.params.EntrustWay = '7';
    api.params.SessionNo = 4321;
    setField(api.params.ClientInfo, QStringLiteral("PC;MAC"));

    COrderinsertReqField order{};
    setField(order.ContractCode, QStringLiteral("cu2601"));
    // A copy of the order whose head already names account "20002". A chosen account keeps the
    // head untouched.
    COrderinsertReqField chosen = order;
    setField(chosen.Head.FundAccount, QStringLiteral("20002"));
    // A 16-byte record sent under a function id that has no typed request. It must pass through
    // unchanged.
    const char forwardOnly[16] = "proxy-order";
    struct Case {
        const char* what;
        int functionId;
        QByteArray record;
        bool completed;
    };
    // Four cases: an empty head is filled from the connection; a chosen account, a record shorter
    // than a head and an id without a typed request all go out as given.
    const Case cases[] = {
        {"order insert, empty head", 338202, QByteArray(reinterpret_cast<const char*>(&order), sizeof order), true},
        {"order insert, account chosen", 338202, QByteArray(reinterpret_cast<const char*>(&chosen), sizeof chosen),
         false},
        {"shorter than a head", 338202, QByteArray(reinterpret_cast<const char*>(&order), 100), false},
        {"no typed request", 338207, QByteArray(forwardOnly, sizeof forwardOnly), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        api.sent.clear();
        // The record length and request number -1000000 are passed through. The session's return
        // value must be 0.
        EXPECT_EQ(session->SendFuncRequest(c.functionId, c.record.constData(), int(c.record.size()), -1000000), 0);
        ASSERT_EQ(api.sent.size(), 1u);
        const QByteArray& out = api.sent[0].record;
        EXPECT_EQ(api.sent[0].name, QStringLiteral("func:%1").arg(c.functionId));
        EXPECT_EQ(api.sent[0].requestId, -1000000);
        // Filling the head never changes the record's length.
        ASSERT_EQ(out.size(), c.record.size());
        if (!c.completed) {
            // Records that are not completed go out byte for byte.
            EXPECT_EQ(out, c.record);
            continue;
        }
        const auto r = api.sent[0].as<COrderinsertReqField>();
        EXPECT_EQ(getField(r.Head.FundAccount), QStringLiteral("10001"));
        // The head receives the encoded password from the connection, not any clear text.
        EXPECT_EQ(QByteArray(r.Head.Password, 16), QByteArray(encoded.data(), 16));
        EXPECT_EQ(r.Head.EntrustWay, '7');
        EXPECT_EQ(unpacked(r.Head.SessionNo), 4321);
        EXPECT_EQ(getField(r.Head.ClientInfo), QStringLiteral("PC;MAC"));
        // Only the head is filled. The body's contract code stays as the sender set it.
        EXPECT_EQ(getField(r.ContractCode), QStringLiteral("cu2601"));  // the body as given
    }
}

}  // namespace pravex::session::test

// ---- requests of the later windows ------------------------------------------------

namespace pravex::session::test {

namespace {

// The application log as lines, to prove that no password reaches it.
class RecordingLog final : public ILogSys {
public:
    long QueryInterface(const char*, void**) override { return -1; }
    long AddRef() override { return ++refs_; }
    long Release() override { return --refs_; }
    void SetLevel(int) override {}
    void SetMode(int) override {}
    // Appends each line under the mutex, so text() can read while another thread writes.
    void WriteLog(const char* text, int, int, int, int) override {
        std::lock_guard l(mutex_);
        text_ += QByteArray(text) + '\n';
    }
    // Exceptions are logged as context, message and what() on one line, so their text is searched
    // too.
    void WriteException(const std::exception& e, const char* c, const char* m) override {
        std::lock_guard l(mutex_);
        text_ += QByteArray(c) + ' ' + m + ' ' + e.what() + '\n';
    }
    // Secrets registered with the log are ignored and nothing is masked. Any password found in
    // text() was written as it stands.
    void AddSecret(const char*) override {}
    void RemoveSecret(const char*) override {}
    void Flush() override {}
    QByteArray text() const {
        std::lock_guard l(mutex_);
        return text_;
    }

private:
    // mutable so the const text() can still lock it.
    mutable std::mutex mutex_;
    QByteArray text_;
    long refs_ = 1;
};

// Takes the whole fixed-size array, padding included, so comparisons also check the bytes after
// the text.
template <std::size_t N>
QByteArray bytes(const char (&field)[N]) {
    return QByteArray(field, N);
}
// Cuts value to N bytes and zero-fills it to N. For example, padded<33>("scrambled-proxy") is
// those 15 bytes followed by 18 zeros.
template <std::size_t N>
QByteArray padded(const QByteArray& value) {
    QByteArray b = value.left(N);
    b.append(QByteArray(qsizetype(N) - b.size(), '\0'));
    return b;
}
// The encoded form of a clear password as a byte array of the encoder's full size.
QByteArray encoded(const QByteArray& clear) {
    const EncodedPassword e = encodePassword(clear);
    return QByteArray(e.data(), qsizetype(e.size()));
}

}  // namespace

// Connected fixture with the application log redirected. The login answer has already set the
// session's fund account, so later requests can take it from there.
class WindowRequests : public RequestRecords {
protected:
    WindowRequests() {
        // Every line the application logs lands in log, so tests can search it for passwords.
        logsys::setApplicationLog(&log);
        session->ConnectTrade();
        const EncodedPassword encoded = encodePassword("secret-pw");
        // Stores the encoded login password where the session reads it to fill request heads.
        std::memcpy(api.params.Password, encoded.data(), sizeof api.params.Password);
        // The login answer gives the session its fund account.
        CClientLoginRspField login{};
        setField(login.FundAccount, QStringLiteral("10001"));
        TRspInfo ok{};
        // Feeds a successful login answer through the slot-19 entry. The quote request later shows
        // FundAccount "10001" taken from it.
        dispatchTraderCallback(*session, *findTraderFunctionBySlot(19), &login, sizeof login, &ok, 0, true);
        settle();
    }
    // Unhooks the log in the destructor body, which runs before the member log is destroyed, so
    // the global never points at a dead object.
    ~WindowRequests() override { logsys::setApplicationLog(nullptr); }

    RecordingLog log;
};

TEST_F(WindowRequests, EachOperationSendsItsRequestWithTheFieldsTheCounterReads) {
    // The encoded login password as the session holds it. It must appear in requests that need it
    // and never in the log.
    const QByteArray encodedLogin(api.params.Password, 16);
    const QByteArray fundPw("fund-pw-8"), bankPw("bank-pw-8"), proxyPw("scrambled-proxy");
    CExecApplyField apply{};
    setField(apply.FutuAccount, QStringLiteral("T001"));
    setField(apply.ContractCode, QStringLiteral("m2605-C-3000"));
    apply.Amount = 3;
    apply.ExecFlag[0] = '1';
    apply.FuturesHedge = '1';
    apply.Hedge[0] = '1';
    apply.PositionChoice[0] = '4';
    // Copies the base exercise record, replacing its exchange and hedge flag.
    auto exercise = [apply](const char* exchange, char hedge) {
        CExecApplyField a = apply;
        setField(a.ExchType, QString::fromLatin1(exchange));
        a.Hedge[0] = hedge;
        return a;
    };
    BankTransferRequest bank;
    // The bank id and amount carry surrounding spaces. The checks show both are trimmed before
    // sending, to "0102" and "1000.50".
    bank.BankId = QStringLiteral(" 0102 ");
    bank.TransferType = '2';
    bank.MoneyType = '1';
    bank.FundPassword = fundPw;
    bank.BankPassword = bankPw;
    bank.Amount = QStringLiteral(" 1000.50 ");
    // A non-Latin remark must reach the record unchanged.
    bank.Remark = QStringLiteral("月初");

    // Each case has a description, the request name the API must record, the call that sends it,
    // and a check of the record's fields.
    struct Case {
        const char* what;
        const char* request;
        std::function<int(CTraderMode&)> send;
        std::function<void(const SentRequest&)> check;
    };
    const Case cases[] = {
        {"exercise on the third exchange", "ReqFuncExecorderinsert",
         [&](CTraderMode& t) { return t.Execorderinsert(exercise("F3", '1')); },
         [](const SentRequest& s) {
             const auto r = s.as<CExecorderinsertReqField>();
             EXPECT_EQ(getField(r.FutuAccount), QStringLiteral("T001"));
             EXPECT_EQ(getField(r.ContractCode), QStringLiteral("m2605-C-3000"));
             // Single-character fields of the apply record become plain characters in the request.
             EXPECT_EQ(r.ExecFlag, '1');
             EXPECT_EQ(unpacked(r.Amount), 3);
             EXPECT_EQ(r.FuturesHedge, '1');
             EXPECT_EQ(getField(r.ExchType), QStringLiteral("F3"));
             EXPECT_EQ(r.Hedge, '1');
             EXPECT_EQ(r.PositionChoice, '4');
         }},
        {"exercise on the first exchange: speculation, old positions", "ReqFuncExecorderinsert",
         [&](CTraderMode& t) { return t.Execorderinsert(exercise("F1", '1')); },
         [](const SentRequest& s) {
             // On exchange F1, hedge '1' with position choice '4' goes out as '0' and '2'. On F3
             // both were kept.
             EXPECT_EQ(s.as<CExecorderinsertReqField>().Hedge, '0');
             EXPECT_EQ(s.as<CExecorderinsertReqField>().PositionChoice, '2');
         }},
        {"exercise without a hedge flag", "ReqFuncExecorderinsert",
         [&](CTraderMode& t) { return t.Execorderinsert(exercise("F2", '\0')); },
         [](const SentRequest& s) {
             // A zero hedge flag on F2 is sent the same way, as '0' and '2'.
             EXPECT_EQ(s.as<CExecorderinsertReqField>().Hedge, '0');
             EXPECT_EQ(s.as<CExecorderinsertReqField>().PositionChoice, '2');
         }},
        {"exercise cancel", "ReqFuncExecorderaction",
         [](CTraderMode& t) { return t.Execorderaction(QStringLiteral("m2605-C-3000"), 77, QStringLiteral("F3")); },
         [](const SentRequest& s) {
             const auto r = s.as<CExecorderactionReqField>();
             EXPECT_EQ(getField(r.ContractCode), QStringLiteral("m2605-C-3000"));
             // Both filler fields must hold the character '0', not a zero byte.
             EXPECT_EQ(r.Zero1, '0');
             EXPECT_EQ(unpacked(r.SerialNo), 77);
             EXPECT_EQ(getField(r.ExchType), QStringLiteral("F3"));
             EXPECT_EQ(r.Zero2, '0');
         }},
        {"quote request", "ReqFuncForquoteinsert",
         [](CTraderMode& t) { return t.DoOptionAskQuote(QStringLiteral("m2605-C-3000"), QStringLiteral("F3"), QStringLiteral("2")); },
         [&](const SentRequest& s) {
             const auto r = s.as<CForquoteinsertReqField>();
             EXPECT_EQ(getField(r.ExchType), QStringLiteral("F3"));
             EXPECT_EQ(getField(r.ContractCode), QStringLiteral("m2605-C-3000"));
             // The quote request's apply head takes the fund account from the login answer and the
             // encoded login password from the params.
             EXPECT_EQ(getField(r.Apply.FundAccount), QStringLiteral("10001"));
             EXPECT_EQ(bytes(r.Apply.Password), encodedLogin);
             EXPECT_EQ(getField(r.Apply.ContractCode), QStringLiteral("m2605-C-3000"));
             EXPECT_EQ(getField(r.Apply.ExchType), QStringLiteral("F3"));
             EXPECT_EQ(getField(r.Apply.ProductKind), QStringLiteral("2"));
         }},
        {"expiring positions of one exchange", "ReqFuncExpireinvestorpositionQry",
         [](CTraderMode& t) { return t.QryExpireinvestorposition(QStringLiteral("F3")); },
         [](const SentRequest& s) { EXPECT_EQ(getField(s.as<CExpireinvestorpositionQryReqField>().ExchType), QStringLiteral("F3")); }},
        {"exercise flow", "ReqFuncFutuExpireserialQry", [](CTraderMode& t) { return t.QryFutuExpireserial(); },
         [](const SentRequest& s) {
             // Exercise-flow queries ask for 200 rows per answer, not the 500 of order queries.
             EXPECT_EQ(s.as<CFutuExpireserialQryReqField>().QueryKind, '0');
             EXPECT_EQ(unpacked(s.as<CFutuExpireserialQryReqField>().RowsPerAnswer), 200);
         }},
        {"statement", "ReqFuncSettlementinfoQry",
         [](CTraderMode& t) { return t.QrySettlementinfo(20260105, '2', '1'); },
         [](const SentRequest& s) {
             EXPECT_EQ(unpacked(s.as<CSettlementinfoQryReqField>().TradeDate), 20260105);
             EXPECT_EQ(s.as<CSettlementinfoQryReqField>().Kind, '2');
             EXPECT_EQ(s.as<CSettlementinfoQryReqField>().MoneyType, '1');
         }},
        {"statement confirmation", "ReqFuncSettlementInfoConfirm", [](CTraderMode& t) { return t.SettlementInfoConfirm(); },
         [](const SentRequest&) {}},
        {"bank transfer", "ReqFuncBankTransfer", [&](CTraderMode& t) { return t.QryBankTransfer(bank); },
         [&](const SentRequest& s) {
             const auto r = s.as<CBankTransferReqField>();
             // Transfers go out with FunctionNo 1011. The balance query uses 1013 with the same
             // record layout.
             EXPECT_EQ(unpacked(r.FunctionNo), 1011);
             EXPECT_EQ(getField(r.BankNo), QStringLiteral("0102"));
             EXPECT_EQ(r.TransferType, '2');
             EXPECT_EQ(r.MoneyType, '1');
             // Both passwords travel encoded, as the login password.
             EXPECT_EQ(bytes(r.FundPassword), encoded(fundPw));
             EXPECT_EQ(bytes(r.BankPassword), encoded(bankPw));
             EXPECT_EQ(getField(r.Amount), QStringLiteral("1000.50"));
             EXPECT_EQ(getField(r.Remark), QStringLiteral("月初"));
         }},
        {"bank balance", "ReqFuncFundamtQry", [&](CTraderMode& t) { return t.QryFundamt(bank); },
         [&](const SentRequest& s) {
             const auto r = s.as<CBankTransferReqField>();
             EXPECT_EQ(unpacked(r.FunctionNo), 1013);
             // A balance query always sends TransferType '4' and no amount, whatever the request
             // carries.
             EXPECT_EQ(r.TransferType, '4');
             EXPECT_EQ(getField(r.Amount), QString());
             EXPECT_EQ(bytes(r.BankPassword), encoded(bankPw));
         }},
        {"transfers of the day", "ReqFuncBanktransferQry", [](CTraderMode& t) { return t.QryBanktransferQry(); },
         [](const SentRequest&) {}},
        {"funds journal", "ReqFuncFundjourQry", [](CTraderMode& t) { return t.QryFundjour(); }, [](const SentRequest&) {}},
        {"past transfers", "ReqFuncSvrbankHisBktransferQry",
         [](CTraderMode& t) { return t.QrySvrbankHisBktransfer(20251229, 20260102); },
         [](const SentRequest& s) {
             // Past transfers are sent in the funds-journal record layout, with begin and end
             // dates.
             EXPECT_EQ(unpacked(s.as<CFundjourQryReqField>().BeginDate), 20251229);
             EXPECT_EQ(unpacked(s.as<CFundjourQryReqField>().EndDate), 20260102);
         }},
        {"past orders", "ReqFuncHisorderQry",
         [](CTraderMode& t) { return t.QryHisorder(20251229, 20260102, "P-501"); },
         [](const SentRequest& s) {
             const auto r = s.as<CHisQryReqField>();
             EXPECT_EQ(unpacked(r.BeginDate), 20251229);
             EXPECT_EQ(unpacked(r.EndDate), 20260102);
             EXPECT_EQ(getField(r.PositionStr), QStringLiteral("P-501"));
         }},
        {"past trades", "ReqFuncHistoryTradeQry", [](CTraderMode& t) { return t.QryHistoryTrade(20251229, 20260102); },
         [](const SentRequest& s) {
             EXPECT_EQ(unpacked(s.as<CHisQryReqField>().BeginDate), 20251229);
             // Without a position string the field stays empty.
             EXPECT_EQ(getField(s.as<CHisQryReqField>().PositionStr), QString());
         }},
        {"authorization code", "ReqFuncImpower", [](CTraderMode& t) { return t.ImpowerCodeMod(482913); },
         [](const SentRequest& s) { EXPECT_EQ(unpacked(s.as<CImpowerReqField>().NewCode), 482913); }},
        {"proxy group set", "ReqFuncFutuTradeGroupSet",
         [](CTraderMode& t) { return t.FutuTradeGroupSet(3, QStringLiteral("甲组")); },
         [](const SentRequest& s) {
             EXPECT_EQ(unpacked(s.as<CFutuProxyGroupReqField>().GroupNo), 3);
             EXPECT_EQ(getField(s.as<CFutuProxyGroupReqField>().GroupName), QStringLiteral("甲组"));
         }},
        {"proxy client's group set", "ReqFuncFutuTradeGroupSet",
         [](CTraderMode& t) { return t.FutuTradeGroupSet(4, QString(), QStringLiteral("20002")); },
         [](const SentRequest& s) {
             EXPECT_EQ(unpacked(s.as<CFutuProxyGroupReqField>().GroupNo), 4);
             EXPECT_EQ(getField(s.as<CFutuProxyGroupReqField>().FundAccount), QStringLiteral("20002"));
         }},
        {"proxy group added", "func:338402", [](CTraderMode& t) { return t.FutuProxyTradeGroupAdd(0, QStringLiteral("乙组")); },
         [](const SentRequest& s) {
             EXPECT_EQ(unpacked(s.as<CFutuProxyGroupReqField>().GroupNo), 0);
             EXPECT_EQ(getField(s.as<CFutuProxyGroupReqField>().GroupName), QStringLiteral("乙组"));
         }},
        {"proxy group renamed", "func:338403", [](CTraderMode& t) { return t.FutuProxyTradeGroupMod(2, QStringLiteral("丙组")); },
         [](const SentRequest& s) {
             EXPECT_EQ(unpacked(s.as<CFutuProxyGroupReqField>().GroupNo), 2);
             EXPECT_EQ(getField(s.as<CFutuProxyGroupReqField>().GroupName), QStringLiteral("丙组"));
         }},
        {"proxy group deleted", "func:338404", [](CTraderMode& t) { return t.FutuProxyTradeGroupDel(2); },
         [](const SentRequest& s) {
             EXPECT_EQ(unpacked(s.as<CFutuProxyGroupReqField>().GroupNo), 2);
             // Deleting sends only the group number. The name field stays empty.
             EXPECT_EQ(getField(s.as<CFutuProxyGroupReqField>().GroupName), QString());
         }},
        {"proxy account added", "ReqFuncFutuProxyAccountGroupAdd",
         [&](CTraderMode& t) { return t.FutuProxyAccountGroupAdd(3, QStringLiteral("20002"), proxyPw); },
         [&](const SentRequest& s) {
             const auto r = s.as<CFutuProxyGroupReqField>();
             EXPECT_EQ(unpacked(r.GroupNo), 3);
             EXPECT_EQ(getField(r.FundAccount), QStringLiteral("20002"));
             // The proxy password goes out as given, not encoded, zero-padded to the 33-byte
             // field.
             EXPECT_EQ(bytes(r.Password), padded<33>(proxyPw));
         }},
        {"proxy account removed", "ReqFuncFutuProxyAccountGroupDel",
         [](CTraderMode& t) { return t.FutuProxyAccountGroupDel(3, QStringLiteral("20002")); },
         [](const SentRequest& s) {
             EXPECT_EQ(getField(s.as<CFutuProxyGroupReqField>().FundAccount), QStringLiteral("20002"));
             // Removing an account sends no password. The whole field stays zero.
             EXPECT_EQ(bytes(s.as<CFutuProxyGroupReqField>().Password), QByteArray(33, '\0'));
         }},
        {"proxy client check", "ReqFuncFutuProxyClientCheck",
         [&](CTraderMode& t) { return t.FutuProxyClientCheck(QStringLiteral("20002"), proxyPw); },
         [&](const SentRequest& s) { EXPECT_EQ(bytes(s.as<CFutuProxyGroupReqField>().Password), padded<33>(proxyPw)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        api.sent.clear();
        // Each send must report 0 and produce exactly one recorded request.
        EXPECT_EQ(c.send(*session), 0);
        ASSERT_EQ(api.sent.size(), 1u);
        EXPECT_EQ(api.sent[0].name, QString::fromLatin1(c.request));
        // A statement query carries its own number: late pieces of an earlier one are told apart.
        const bool statement = api.sent[0].name == QLatin1String("ReqFuncSettlementinfoQry");
        // Every request here is numbered 0 except the settlement query. It is the first statement
        // of this session, so its number is kStatementRequestBase + 1.
        EXPECT_EQ(api.sent[0].requestId, statement ? CTraderMode::kStatementRequestBase + 1 : 0);
        c.check(api.sent[0]);
        EXPECT_FALSE(api.sent[0].record.contains("secret-pw")) << "only the encoded login password is sent";
    }
    const QByteArray logged = log.text();
    // None of the clear passwords, the proxy password or the encoded login password may appear
    // anywhere in the log.
    for (const QByteArray& secret : {QByteArray("secret-pw"), fundPw, bankPw, proxyPw, encodedLogin})
        EXPECT_FALSE(logged.contains(secret)) << secret.toStdString();
}

TEST_F(WindowRequests, APasswordChangeWaitsForItsAnswer) {
    auto encoded = [](const char* plain) {
        const EncodedPassword e = encodePassword(plain);
        return QByteArray(e.data(), qsizetype(e.size()));
    };
    // The caller passes both passwords already encoded.
    const QByteArray oldPw = encoded("old-pw-1"), newPw = encoded("new-pw-2");
    struct Case {
        const char* what;
        int sendResult;
        int errorId;
        int accepted;
    };
    // Accepted is a good send with error 0. Refused is a good send whose answer carries error
    // 330021. No answer in time is a send that returns Timeout. Only the first returns 1.
    const Case cases[] = {{"accepted", 0, 0, 1}, {"refused", 0, 330021, 0}, {"no answer in time", KestrinResult::Timeout, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        api.sent.clear();
        api.syncFreed = 0;
        api.syncResult = c.sendResult;
        api.syncAnswer = TRspInfo{};
        api.syncAnswer.ErrorID = c.errorId;
        TRspInfo info{};
        // SynClientPwdMod sends synchronously and returns 1 only when the send succeeded and the
        // answer has no error.
        EXPECT_EQ(session->SynClientPwdMod(QStringLiteral("10001"), '2', oldPw, newPw, &info), c.accepted);
        ASSERT_EQ(api.sent.size(), 1u);
        EXPECT_EQ(api.sent[0].name, QStringLiteral("sync:%1").arg(FunctionId::FuncClientPwdMod));
        const auto r = api.sent[0].as<CClientPwdModReqField>();
        EXPECT_EQ(getField(r.FundAccount), QStringLiteral("10001"));
        EXPECT_EQ(bytes(r.OldPassword), oldPw);
        EXPECT_EQ(r.PasswordType, '2');
        // The new password is compared on 16 bytes and the old one on its whole field.
        EXPECT_EQ(QByteArray(r.NewPassword, 16), newPw);
        // An answer is freed only after a successful send. After a timeout there is nothing to
        // free.
        EXPECT_EQ(api.syncFreed, c.sendResult == 0 ? 1 : 0) << "a held answer is always given back";
        if (c.sendResult == 0) {
            // On a completed send, info receives the answer's ErrorID, so the caller can tell a
            // refusal from success.
            EXPECT_EQ(unpacked(info.ErrorID), c.errorId);
        }
    }
    const QByteArray logged = log.text();
    EXPECT_FALSE(logged.contains(oldPw));
    EXPECT_FALSE(logged.contains(newPw));
    session->DisconnectTrade();
    // After disconnect there is no instance. The call returns 0 without sending, and info may be
    // omitted.
    EXPECT_EQ(session->SynClientPwdMod(QStringLiteral("10001"), '1', oldPw, newPw), 0) << "nothing without an instance";
}

// A contract-margin answer of two pages: the second page is asked for at
// the end of the first, and the boards and the order grid are refilled once,
// at the end of the whole scan, not at the end of every page.
TEST(MarginPaging, BoardsAndOrdersRefreshOnceForAMultiPageAnswer) {
    pravex::test::TempHome home;
    data::TBasicInfo_Impl store;
    RecordingPorts ports;
    RecordingTraderApi api;
    // The handlers get the account "10001" and a fixed trading day through the two callbacks.
    TRefreshHandlers handlers(store, ports.ports(), {[] { return QStringLiteral("10001"); }, [] { return 20260105; }});
    // The queue hands each item to the handlers, so stored data and grid refreshes happen off the
    // test thread.
    CRefreshThd queue([&](const RefreshItem& item) { handlers.Handle(item); });
    CTraderMode::Options o;
    o.factory = [&](const QByteArray&, int) -> IKestrinTraderApi* { return &api; };
    // Unlike the fixture's session, this one gets a refresh queue, so margin rows reach the store
    // and the grids.
    CTraderMode session(ports.ports(), &store, &queue, o);
    session.ConnectTrade();
    // Starts the contract-margin scan with an empty argument.
    session.QryFutuContractbail(QByteArray());

    // The function-table entry at slot 83, through which margin rows are fed back as answers.
    const TraderFunctionInfo* fn = findTraderFunctionBySlot(83);
    TRspInfo ok{};
    // Dispatches rows first to first+rows-1. Each row's PositionStr is its number, and only the
    // last row is flagged as the end of the answer.
    auto page = [&](int first, int rows) {
        for (int n = first; n < first + rows; ++n) {
            CFutuContractbailField r{};
            setField(r.ExchType, QStringLiteral("F2"));
            setField(r.ContractCode, QStringLiteral("c%1").arg(n));
            r.LastTradeDate = 20261231;
            setField(r.PositionStr, QString::number(n));
            dispatchTraderCallback(session, *fn, &r, sizeof r, &ok, 0, n == first + rows - 1);
        }
    };
    // A first page of exactly kMarginRows rows is full, so the session asks for the next page from
    // PositionStr kMarginRows.
    page(1, QueryPaging::kMarginRows);
    const auto asked = api.named(QStringLiteral("ReqFuncFutuContractbailQry"));
    ASSERT_EQ(asked.size(), 2u) << "the second page is asked for at the end of the first";
    EXPECT_EQ(getField(asked[1].as<CFutuContractbailQryReqField>().PositionStr),
              QString::number(QueryPaging::kMarginRows));
    // Ten rows make a short page, which ends the scan.
    page(QueryPaging::kMarginRows + 1, 10);
    // Rows reach the store through the queue, so the test waits until all kMarginRows + 10
    // contracts are stored.
    ASSERT_TRUE(waitUntil([&] { return store.ContractCount() == std::size_t(QueryPaging::kMarginRows + 10); }));
    settle();
    EXPECT_TRUE(session.Paging().MarginLoaded());
    // One refresh each for the boards and the orders grid across both pages shows the refill ran
    // once for the whole scan.
    EXPECT_EQ(ports.countRefreshes(Grid::ContractBoards), 1);
    EXPECT_EQ(ports.countRefreshes(Grid::Orders), 1);
    // Disconnects while the queue, handlers and API it uses still exist.
    session.DisconnectTrade();
}

}  // namespace pravex::session::test
