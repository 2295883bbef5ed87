// The trader client library against a tiny loopback counter.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <thread>

#include "TestCerts.h"
#include "TinyCounter.h"
#include "TinyProxy.h"
#include "net/ServiceWire.h"
#include "support/Unpacked.h"
#include "vendor/ErrorCodes.h"
#include "vendor/KestrinTraderApi.h"

using namespace pravex;
using namespace pravex::net;
using namespace pravex::net::test;

namespace {

// One callback as seen by the test. firstByte holds the first byte of the record, or 0 when the
// record pointer was null.
struct Event {
    Event(std::string n, int id = 0, bool l = false, int err = 0, char first = 0)
        : name(std::move(n)), requestId(id), last(l), errorId(err), firstByte(first) {}
    std::string name;
    int requestId = 0;
    bool last = false;
    int errorId = 0;
    char firstByte = 0;
    std::thread::id thread;
};

// Records every callback under m and wakes waiters. The hooks onOrder and onDisconnect run on the
// callback's own thread.
class RecordingSpi : public IKestrinTraderSpi {
public:
    void OnFrontConnected() override { add({"connected"}); }
    void OnFrontDisconnected(int reason, const char* text) override {
        {
            // The reason and text are stored before the event is added. A waiter on "disconnected"
            // therefore already sees them.
            std::lock_guard lock(m);
            disconnectReason = reason;
            disconnectText = text ? text : "";
        }
        add({"disconnected"});
        // The hook is called with m released, so it may call back into the API (Init, for example)
        // without deadlocking against the recorder.
        if (onDisconnect) onDisconnect();
    }
    void OnRspFuncClientLogin(const CClientLoginRspField* r, const TRspInfo* info, int id, bool last) override {
        add({"login", id, last, info->ErrorID, 0});
    }
    void OnRspFuncOrderQry(const COrderField* r, const TRspInfo* info, int id, bool last) override {
        // Tests read the first byte of each order record, and a null record gives 0.
        Event e{"order", id, last, info->ErrorID, r ? reinterpret_cast<const char*>(r)[0] : char(0)};
        if (onOrder) onOrder(e);
        add(e);
    }
    void OnRspFuncClientPwdMod(const void*, const TRspInfo*, int id, bool last) override { add({"pwdmod", id, last}); }
    void OnRspFuncSysLogin(const CSysLoginRspField*, const TRspInfo*, int id, bool last) override { add({"syslogin", id, last}); }
    void OnRtnFuncQhEntrustPush(const CQhEntrustPushField* r) override {
        add({"push", 0, true, 0, reinterpret_cast<const char*>(r)[0]});
    }

    // Stamps the calling thread before locking, so tests can check that every callback ran on one
    // thread.
    void add(Event e) {
        e.thread = std::this_thread::get_id();
        std::lock_guard lock(m);
        events.push_back(e);
        cv.notify_all();
    }
    bool waitFor(const std::string& name, std::size_t count = 1, int ms = 5000) {
        return waitUntil(m, cv, [&] { return countLocked(name) >= count; }, ms);
    }
    std::size_t countOf(const std::string& name) {
        std::lock_guard lock(m);
        return countLocked(name);
    }
    // The caller must hold m. Both waitFor's predicate and countOf call it under the lock.
    std::size_t countLocked(const std::string& name) const {
        std::size_t n = 0;
        for (auto& e : events) n += e.name == name;
        return n;
    }
    std::vector<Event> named(const std::string& name) {
        std::lock_guard lock(m);
        std::vector<Event> out;
        for (auto& e : events)
            if (e.name == name) out.push_back(e);
        return out;
    }

    std::function<void(const Event&)> onOrder;
    std::function<void()> onDisconnect;
    std::mutex m;
    std::condition_variable cv;
    std::vector<Event> events;
    // Stays at -1 until the first disconnect callback.
    int disconnectReason = -1;
    std::string disconnectText;
};

class TraderApiTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(counter.start()); }
    void TearDown() override {
        // Tests that release the API themselves set api to null, so it is not released twice here.
        if (api) api->Release();
    }

    void connect(const CSafeLevelInfo* safe = nullptr, const std::string& front = {}) {
        ASSERT_EQ(CreateKestrinTraderApi("", 0, 0, &api), 0);
        ASSERT_NE(api, nullptr);
        // With no front given, the client connects to the loopback counter.
        api->RegisterFront((front.empty() ? counter.address() : front).c_str(), 0);
        api->RegisterSpi(&spi);
        TProxyInfo proxy;
        ASSERT_EQ(api->Init(&proxy, safe), 0);
    }

    // Waits for the connection, fills the login parameters and sends a login request. It returns
    // once any login answer arrives, accepted or refused. The password must have 16 readable
    // bytes, because 16 are always copied.
    void login(const char* password = TinyCounter::kPassword) {
        ASSERT_TRUE(spi.waitFor("connected"));
        CKestrinLoginParams* p = api->GetLoginParams();
        std::memcpy(p->FundAccount, "10001", 5);
        // The login parameters always hold the counter's password. Only the request carries the
        // password under test.
        std::memcpy(p->Password, TinyCounter::kPassword, 16);
        CClientLoginReqField req{};
        req.EntrustWay = '7';
        std::memcpy(req.Password, password, 16);
        req.PasswordKind = '2';
        req.AccountKind = '1';
        std::memcpy(req.Account, "10001", 5);
        ASSERT_EQ(api->ReqFuncClientLogin(&req, 0), 0);
        ASSERT_TRUE(spi.waitFor("login"));
    }

    TinyCounter counter;
    RecordingSpi spi;
    IKestrinTraderApi* api = nullptr;
};

}  // namespace

TEST_F(TraderApiTest, MultiRecordAnswersKeepRequestNumberOrderAndLastFlag) {
    connect();
    login();
    COrderQryReqField q{};
    q.QueryKind = '0';
    q.RowsPerAnswer = 500;
    // The counter answers this query with three records, whose first bytes are 'a', 'b' and 'c'.
    // Only the third is flagged last.
    ASSERT_EQ(api->ReqFuncOrderQry(&q, -1002), 0);
    ASSERT_TRUE(spi.waitFor("order", 3));
    // With no rows, the second query is answered with a single null record flagged last.
    counter.orderRows = 0;
    ASSERT_EQ(api->ReqFuncOrderQry(&q, 9999), 0);  // an empty query: one null record, last
    ASSERT_TRUE(spi.waitFor("order", 4));
    const auto orders = spi.named("order");
    ASSERT_EQ(orders.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(orders[i].requestId, -1002);
        EXPECT_EQ(orders[i].last, i == 2);
        EXPECT_EQ(orders[i].firstByte, char('a' + i));
    }
    EXPECT_EQ(orders[3].requestId, 9999);
    EXPECT_TRUE(orders[3].last);
    EXPECT_EQ(orders[3].firstByte, 0);  // null record
    // Every callback ran on one network thread, not on the caller's.
    const auto first = spi.named("connected")[0].thread;
    EXPECT_NE(first, std::this_thread::get_id());
    // Held while reading events, since the network thread could still be adding to it.
    std::lock_guard lock(spi.m);
    for (const Event& e : spi.events) EXPECT_EQ(e.thread, first) << e.name;
}

TEST_F(TraderApiTest, RequestHeadIsCompletedFromTheLoginParameters) {
    connect();
    login();
    CKestrinEmptyReqField keepAlive{};
    // The test sends an empty request and checks which head fields the client filled in before
    // sending.
    ASSERT_EQ(api->ReqFuncSysLogin(&keepAlive, 0), 0);
    ASSERT_TRUE(spi.waitFor("syslogin"));
    std::lock_guard lock(counter.m);
    // The sys-login answer has arrived, so the last frame the counter received is that request.
    const Frame& sent = counter.received.back();
    ASSERT_EQ(std::size_t(sent.record.size()), sizeof(CKestrinEmptyReqField));
    CKestrinEmptyReqField got;
    std::memcpy(&got, sent.record.constData(), sizeof got);
    EXPECT_STREQ(got.Head.FundAccount, "10001");
    EXPECT_EQ(unpacked(got.Head.SessionNo), TinyCounter::kSessionNo);  // taken from the login answer
    // Set in the login request sent by login(), and copied into later request heads.
    EXPECT_EQ(got.Head.EntrustWay, '7');
}

TEST_F(TraderApiTest, RefusedLoginIsAnAnswerNotAnError) {
    connect();
    login("wrong-password!!");
    const auto l = spi.named("login");
    // The refusal comes back as the login callback's error number, not as a failed call.
    EXPECT_EQ(l[0].errorId, -61);
    EXPECT_EQ(api->SendFuncRequest(FunctionId::FuncOrderQry, "x", 1, 1), KestrinResult::NotLoggedIn);
}

TEST_F(TraderApiTest, SendFuncRequestNeedsALogin) {
    connect();
    ASSERT_TRUE(spi.waitFor("connected"));
    COrderQryReqField q{};
    // Before login, the call is refused with a non-zero result and nothing is sent.
    EXPECT_EQ(api->SendFuncRequest(FunctionId::FuncOrderQry, &q, -999999, sizeof q), -1000);
    login();
    EXPECT_EQ(api->SendFuncRequest(FunctionId::FuncOrderQry, &q, -999999, sizeof q), 0);
    ASSERT_TRUE(spi.waitFor("order", 3));
    // The order callbacks carry the request number the caller passed in.
    EXPECT_EQ(spi.named("order")[0].requestId, -999999);
    // A null record with a non-zero length is refused before anything is sent.
    EXPECT_EQ(api->SendFuncRequest(FunctionId::FuncOrderQry, nullptr, 1, 10), KestrinResult::InvalidArgument);
}

TEST_F(TraderApiTest, SynchronousPasswordChangeBypassesTheCallbacks) {
    connect();
    login();
    CClientPwdModReqField req{};
    req.PasswordType = '2';
    // The call waits up to 3000 ms for the answer and returns 0 once it has arrived.
    ASSERT_EQ(api->SendSync(FunctionId::FuncClientPwdMod, &req, sizeof req, 3000), 0);
    // Only one synchronous answer is held at a time. Until FreeSync, a second call is refused as
    // busy.
    EXPECT_EQ(api->SendSync(FunctionId::FuncClientPwdMod, &req, sizeof req, 3000), KestrinResult::Busy);
    char buffer[1 << 10];
    TRspInfo info{};
    // Copies the held answer into the buffer and returns its length, here 4 bytes, filling info
    // with the error number and message.
    EXPECT_EQ(api->RecvSync(buffer, sizeof buffer, &info), 4);
    EXPECT_EQ(unpacked(info.ErrorID), 0);
    EXPECT_STREQ(info.ErrorMsg, "changed");
    EXPECT_EQ(std::memcmp(buffer, "\x01\x02\x03\x04", 4), 0);
    api->FreeSync();
    // FreeSync drops the held answer, so the next receive finds nothing.
    EXPECT_EQ(api->RecvSync(buffer, sizeof buffer, &info), KestrinResult::NoAnswer);
    // Synchronous answers never reach the SPI.
    EXPECT_EQ(spi.countOf("pwdmod"), 0u);

    counter.answerSync = false;  // the counter stays silent: the wait ends at the time-out
    EXPECT_EQ(api->SendSync(FunctionId::FuncClientPwdMod, &req, sizeof req, 100), KestrinResult::Timeout);
    counter.answerSync = true;
    // The late answer of the timed-out call arrives first; the next call takes its own.
    EXPECT_EQ(api->SendSync(FunctionId::FuncClientPwdMod, &req, sizeof req, 3000), 0);  // usable again
    EXPECT_EQ(api->RecvSync(buffer, sizeof buffer, &info), 4);
    EXPECT_EQ(unpacked(info.ErrorID), 0);
    EXPECT_STREQ(info.ErrorMsg, "changed");
    api->FreeSync();
}

TEST_F(TraderApiTest, ReleaseFromInsideItsOwnCallbackDoesNotDeadlock) {
    connect();
    login();
    std::atomic<int> afterRelease{0};
    std::atomic<bool> released{false};
    // The lambda captures its own copy of the pointer, so Release can be called from the network
    // thread while the test thread waits.
    spi.onOrder = [&, self = api](const Event&) {
        if (released) {
            ++afterRelease;
            return;
        }
        released = true;
        self->Release();  // last reference, on the network thread
    };
    COrderQryReqField q{};
    ASSERT_EQ(api->ReqFuncOrderQry(&q, 1), 0);
    // The counter sees the connection close once the last reference is gone. After that no further
    // order callback and no disconnect callback may arrive.
    ASSERT_TRUE(counter.waitClosed());  // the instance disconnected and freed itself
    api = nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(afterRelease, 0);
    EXPECT_EQ(spi.countOf("disconnected"), 0u);
}

TEST_F(TraderApiTest, ReleaseFromAnotherThreadStopsCallbacksBeforeReturning) {
    connect();
    login();
    // 20 queries of 200 rows each keep callbacks flowing while Release is called.
    counter.orderRows = 200;
    COrderQryReqField q{};
    for (int i = 0; i < 20; ++i) api->ReqFuncOrderQry(&q, i);
    ASSERT_TRUE(spi.waitFor("order", 10));
    api->Release();
    api = nullptr;
    const std::size_t seen = spi.named("order").size();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Release has returned, so the count of order events must not grow afterwards.
    EXPECT_EQ(spi.named("order").size(), seen);
}

TEST_F(TraderApiTest, AddRefKeepsTheInstanceAcrossOneRelease) {
    connect();
    login();
    // AddRef and Release return the new reference count, so one Release leaves the instance alive.
    EXPECT_EQ(api->AddRef(), 2);
    EXPECT_EQ(api->Release(), 1);
    COrderQryReqField q{};
    EXPECT_EQ(api->ReqFuncOrderQry(&q, 5), 0);  // still alive and connected
    ASSERT_TRUE(spi.waitFor("order", 3));
}

TEST_F(TraderApiTest, DisconnectReportsReasonZeroAndAllowsANewInit) {
    connect();
    ASSERT_TRUE(spi.waitFor("connected"));
    // A disconnect the caller asks for is reported with reason 0.
    api->Disconnect(0);
    ASSERT_TRUE(spi.waitFor("disconnected"));
    EXPECT_EQ(spi.disconnectReason, 0);
    COrderQryReqField q{};
    // Requests are refused while disconnected.
    EXPECT_EQ(api->ReqFuncOrderQry(&q, 1), KestrinResult::NotConnected);
    TProxyInfo proxy;
    // Init works again on the same instance after a disconnect.
    ASSERT_EQ(api->Init(&proxy, nullptr), 0);
    ASSERT_TRUE(spi.waitFor("connected", 2));
}

// Each case gets its own client and recorder. Every failure must come only as a disconnect whose
// reason and text match the case, with no connected callback first.
TEST_F(TraderApiTest, ConnectionFailuresArriveAsDisconnectWithReasonAndText) {
    struct Case {
        const char* name;
        std::string front;
        const char* mode;
        const char* kind;
        int reason;
        const char* textPart;
    } cases[] = {
        {"nothing listens", "127.0.0.1:1", "", "", KestrinDisconnectReason::ConnectFailed, "127.0.0.1:1"},
        {"national cipher", "", "ssl", "gergmssl", KestrinDisconnectReason::UnsupportedCertKind, "gergmssl"},
        {"ssl without CA", "", "ssl", "", KestrinDisconnectReason::TlsFailed, "CA"},
        {"unknown mode", "", "tls13", "", KestrinDisconnectReason::TlsFailed, "tls13"},
    };
    for (const Case& c : cases) {
        RecordingSpi s;
        IKestrinTraderApi* a = nullptr;
        ASSERT_EQ(CreateKestrinTraderApi("", 0, 0, &a), 0);
        a->RegisterFront((c.front.empty() ? counter.address() : c.front).c_str(), 0);
        a->RegisterSpi(&s);
        CSafeLevelInfo safe;
        std::strcpy(safe.SafeMode, c.mode);
        std::strcpy(safe.CertKind, c.kind);
        // Init itself succeeds even when the connection fails. The failure arrives later, through
        // the callback.
        ASSERT_EQ(a->Init(nullptr, &safe), 0) << c.name;
        ASSERT_TRUE(s.waitFor("disconnected")) << c.name;
        EXPECT_EQ(s.disconnectReason, c.reason) << c.name;
        EXPECT_NE(s.disconnectText.find(c.textPart), std::string::npos) << c.name << ": " << s.disconnectText;
        // Every reason used here has a non-empty error text.
        EXPECT_STRNE(a->GetErrorText(c.reason), "");
        EXPECT_EQ(s.countOf("connected"), 0u) << c.name;
        a->Release();
    }
}

TEST_F(TraderApiTest, PushesAndStrayFramesFromTheCounter) {
    connect();
    login();
    const auto* push = findTraderFunction(FunctionId::FuncQhEntrustPush);
    ASSERT_NE(push, nullptr);
    // A record one byte short of the push's record size is dropped, as is an unknown function
    // number. Neither reaches the SPI.
    counter.push(FunctionId::FuncQhEntrustPush, push->recordSize - 1, 'x');  // wrong size: dropped
    counter.push(123456789, 10, 'u');                                        // unknown function: dropped
    // The valid push is sent last on the same connection, so by the time it is recorded the two
    // stray frames have already been handled.
    counter.push(FunctionId::FuncQhEntrustPush, push->recordSize, 'p');
    ASSERT_TRUE(spi.waitFor("push"));
    const auto pushes = spi.named("push");
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].firstByte, 'p');
}

TEST_F(TraderApiTest, SecureModeSslUsesTlsVerifiedAgainstTheConfiguredCa) {
    const TestCerts& certs = testCerts();
    if (!certs.ok()) GTEST_SKIP() << certs.error.toStdString();
    TinyCounter tlsCounter;
    TlsSettings ts;
    ts.certFile = certs.serverCert.toStdString();
    ts.keyFile = certs.serverKey.toStdString();
    std::string error;
    ASSERT_TRUE(tlsCounter.start(TlsContext::server(ts, error))) << error;
    CSafeLevelInfo safe;
    std::strcpy(safe.SafeMode, "ssl");
    // CertStore names the CA file the client verifies the counter against.
    std::strncpy(safe.CertStore, certs.caFile.toUtf8().constData(), sizeof safe.CertStore - 1);
    connect(&safe, tlsCounter.address());
    login();
    EXPECT_EQ(spi.named("login")[0].errorId, 0);
}

TEST_F(TraderApiTest, InitAgainFromInsideTheDisconnectCallbackReconnects) {
    std::atomic<int> retries{0};
    // Only the first disconnect retries. It points the client at the counter and calls Init from
    // inside the callback.
    spi.onDisconnect = [&] {
        if (retries++ > 0) return;
        api->RegisterFront(counter.address().c_str(), 0);
        EXPECT_EQ(api->Init(nullptr, nullptr), 0);
    };
    // The first connect fails, and the retry in the callback must lead to a connection and a
    // successful login.
    connect(nullptr, "127.0.0.1:1");  // nothing listens there
    ASSERT_TRUE(spi.waitFor("connected"));
    login();
    EXPECT_EQ(spi.named("login")[0].errorId, 0);
}

TEST(ClientLibraries, FactoriesAreExportedWithCLinkage) {
    // dlsym finds these names only if they are exported unmangled, which is what C linkage gives.
    for (const char* name : {"CreateKestrinTraderApi", "CreateKestrinMdApi", "CreateKestrinUpdateApi"})
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
    // A null out-pointer is refused.
    EXPECT_EQ(CreateKestrinTraderApi("", 0, 0, nullptr), KestrinResult::InvalidArgument);
}

TEST_F(TraderApiTest, AnnouncedCloseIsReportedWithTheCountersReasonAndText) {
    connect();
    login();
    const QByteArray notice = encodeDisconnectNotice(-77, QByteArray("\xd5\xcb\xbb\xa7\xd2\xd1\xd4\xda\xc6\xe4\xcb\xfb\xb5\xd8\xb5\xe3\xb5\xc7\xc2\xbc"));
    // The counter sends the disconnect notice as a push and then closes. The client must report
    // the notice's reason and text, not a plain connection loss.
    counter.server.send(counter.client, Frame::push(kDisconnectNoticeFunction, notice.constData(), std::size_t(notice.size())));
    counter.server.close(counter.client);
    ASSERT_TRUE(spi.waitFor("disconnected"));
    std::lock_guard lock(spi.m);
    EXPECT_EQ(spi.disconnectReason, -77);
    EXPECT_EQ(spi.disconnectText, "账户已在其他地点登录");  // GBK on the wire, UTF-8 to the callback
}

TEST_F(TraderApiTest, ProxyRecordTunnelsThroughSocks5WithUserAndPassword) {
    // The proxy accepts only this user name and password, and it records the target it was asked
    // to reach.
    TinyProxy proxy(ProxyKind::Socks5, "trader", "s3cret");
    ASSERT_EQ(CreateKestrinTraderApi("", 0, 0, &api), 0);
    api->RegisterFront(counter.address().c_str(), 0);
    api->RegisterSpi(&spi);
    TProxyInfo p;
    p.UseProxy = true;
    p.ProxyType = TProxyInfo::Socks5;
    std::strcpy(p.Host, "127.0.0.1");
    p.Port = proxy.port();
    p.UserCheck = true;
    std::strcpy(p.UserName, "trader");
    std::strcpy(p.Password, "s3cret");
    ASSERT_EQ(api->Init(&p, nullptr), 0);
    login();
    EXPECT_EQ(spi.named("login")[0].errorId, 0);
    // The client asked the proxy for the counter's own address.
    EXPECT_EQ(proxy.requestedTarget(), counter.address());
}
