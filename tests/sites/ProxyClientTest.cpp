// Proxy-client connections: one login per proxy client with its unscrambled
// password, no duplicates, the own account skipped, passwords wiped on
// release; the condition channel logs in, carries requests and is refused
// without a server.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <thread>
#include <cstring>
#include <mutex>
#include <set>

#include "base/Gbk.h"
#include "base/TextScrambler.h"
#include "counter/SimulatedCounter.h"
#include "support/TempHome.h"
#include "net/FrameServer.h"
#include "session/sites/CObjMode.h"
#include "session/sites/FrontChoice.h"
#include "support/Unpacked.h"
#include "vendor/FunctionIds.h"
#include "vendor/FunctionTable.h"
#include "vendor/PasswordEncoding.h"
#include "vendor/records/Login.h"

using namespace pravex;
using namespace pravex::sites;

namespace {

// Accepts every login and records account and encoded password.
class LoginRecorder final : public net::ServerHandler {
public:
    // Registers itself as the server's handler, so every frame reaches onFrame. The start error
    // text is dropped, so a failed start shows only as waitLogins timing out.
    LoginRecorder() : server(this) {
        std::string e;
        server.start(net::ServerSettings{}, e);
    }
    // Stops the server in the destructor body, before the mutex, condition variable and list are
    // destroyed. Those members are declared after the server and so go first, and stopping here
    // keeps a late onFrame from touching them.
    ~LoginRecorder() override { server.stop(); }
    // Builds the loopback address from the port the server actually bound.
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(server.port()); }

    void onFrame(net::ConnectionId id, net::Frame& f) override {
        // Anything other than a client login whose record is exactly one request struct is
        // ignored, so stray frames neither count as logins nor get an answer.
        if (std::int32_t(f.functionId) != FunctionId::FuncClientLogin ||
            f.record.size() != qsizetype(sizeof(CClientLoginReqField)))
            return;
        CClientLoginReqField req;
        // Copies the record into a local struct before reading it, so field access does not depend
        // on the alignment of the frame's buffer.
        std::memcpy(&req, f.record.constData(), sizeof req);
        {
            std::lock_guard lock(m);
            // Keeps the password as the whole fixed-width field, bytes after the text included, so
            // the test's comparison covers the full encoded array.
            logins.emplace_back(getField(req.Account), QByteArray(req.Password, sizeof req.Password));
        }
        // Notifies after the lock is released, so a woken waitLogins can take the mutex at once.
        cv.notify_all();
        CClientLoginRspField rsp{};
        server.send(id, net::Frame::answerTo(f, &rsp, sizeof rsp, net::AnswerInfo{}, true));
    }
    // Returns true once at least n logins are recorded, or false after five seconds. The predicate
    // also covers logins that arrived before the wait began.
    bool waitLogins(std::size_t n) {
        std::unique_lock lock(m);
        return cv.wait_for(lock, std::chrono::seconds(5), [&] { return logins.size() >= n; });
    }

    net::FrameServer server;
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::pair<QString, QByteArray>> logins;
};

// Builds a proxy-client entry. The struct is zeroed, and the account is cut short so its last byte
// stays zero. The password is stored scrambled with a fixed seed over its GBK bytes, while an
// empty password stays an empty field instead of being scrambled.
CFutuProxyClientField client(char kind, const char* account, const QString& plainPassword) {
    CFutuProxyClientField c;
    std::memset(&c, 0, sizeof c);
    c.Kind = kind;
    std::strncpy(c.FundAccount, account, sizeof c.FundAccount - 1);
    const QByteArray scrambled = plainPassword.isEmpty() ? QByteArray() : SeedScrambler().encodeBytes(toGbk(plainPassword), 123456);
    setFieldBytes(c.Password, scrambled);
    return c;
}

// Every connection gets the default trader API, whatever argument the factory is given. The
// reconnect hook is installed only when a counter is passed, so tests without one leave it unset.
ObjModePorts ports(std::atomic<int>* reconnects = nullptr) {
    ObjModePorts p;
    p.createApi = [](const QString&) { return defaultTraderApiFactory()(); };
    if (reconnects) p.enableReconnectTimer = [reconnects] { ++*reconnects; };
    return p;
}

}  // namespace

TEST(ProxyClients, OneLoginPerClientWithItsOwnPasswordAndNoDuplicates) {
    LoginRecorder counter;
    ProxyClientConnections list(ports());
    ProxyClientConnections::Link link;
    link.front = counter.address();
    link.logRoot = QString();
    // Of the four entries only 9001 and 9003 qualify: 8001 equals the own account passed below,
    // and 9002 has kind '1'. That gives the expected count of 2.
    const std::vector<CFutuProxyClientField> clients = {
        client('2', "9001", QStringLiteral("pw-one")),
        client('2', "8001", QStringLiteral("own")),      // the user's own account
        client('1', "9002", QStringLiteral("kind-one")),  // not traded through its own connection
        client('2', "9003", QStringLiteral("pw-three")),
    };
    EXPECT_EQ(list.CreatConnTrade(clients, QStringLiteral("8001"), link), 2);
    EXPECT_EQ(list.CreatConnTrade(clients, QStringLiteral("8001"), link), 0);  // a second list adds nothing
    EXPECT_EQ(list.Count(), 2);
    // Logins happen asynchronously after CreatConnTrade returns, so the test waits for them. The
    // short sleep afterwards gives any duplicate or third login time to arrive before the count is
    // checked.
    ASSERT_TRUE(counter.waitLogins(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::lock_guard lock(counter.m);
    ASSERT_EQ(counter.logins.size(), 2u);
    // Duplicate accounts would collapse in this map, which is why the exact count is asserted
    // first.
    std::map<QString, QByteArray> byAccount(counter.logins.begin(), counter.logins.end());
    // The recorder sees encodePassword of the plain text, so each connection must unscramble its
    // client's stored password before encoding it for login.
    const EncodedPassword one = encodePassword("pw-one");
    const EncodedPassword three = encodePassword("pw-three");
    EXPECT_EQ(byAccount[QStringLiteral("9001")], QByteArray(one.data(), int(one.size())));
    EXPECT_EQ(byAccount[QStringLiteral("9003")], QByteArray(three.data(), int(three.size())));
    EXPECT_EQ(byAccount.count(QStringLiteral("8001")), 0u);
}

TEST(ProxyClients, PasswordsAreWipedOnReleaseAndAFailedLinkAsksForReconnect) {
    std::atomic<int> reconnects{0};
    ProxyClientConnections list(ports(&reconnects));
    ProxyClientConnections::Link link;
    // Nothing listens here, so both connections are created but fail, and each failure asks for
    // the reconnect timer.
    link.front = QStringLiteral("127.0.0.1:1");  // nothing listens
    // The count covers created entries, not successful logins: both clients are added even though
    // neither can connect.
    ASSERT_EQ(list.CreatConnTrade({client('2', "9001", QStringLiteral("pw")), client('2', "9002", QString())},
                                  QStringLiteral("8001"), link),
              2);
    CObjMode* obj = list.GetObjMode(QStringLiteral("9001"));
    ASSERT_TRUE(obj);
    EXPECT_TRUE(obj->HoldsPassword());
    EXPECT_FALSE(list.GetObjMode(QStringLiteral("9002"))->HoldsPassword());  // an empty one stays empty
    // Polls for up to two seconds (100 × 20 ms) until both failed links have asked for a
    // reconnect.
    for (int i = 0; i < 100 && reconnects < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(reconnects, 2);
    EXPECT_FALSE(obj->Connected());
    // Releasing the connection clears the held password even though the link never came up.
    obj->ReleaseConnection();
    EXPECT_FALSE(obj->HoldsPassword());
    // DestroyObjMode drops every entry, leaving the list empty.
    list.DestroyObjMode();
    EXPECT_EQ(list.Count(), 0);
}

// A proxy-client connection forwards the same answer with the same size as
// the trading session: 338209 is one 8-byte record on both.
TEST(ProxyClients, ForwardTableMatchesThePluginSizes) {
    // Each row pairs a slot with its function id and forwarded size. The check on the last line
    // ties the forward size to the trading function table's plug-in record size for the same slot.
    const struct {
        int slot, functionId, size;
    } rows[] = {{17, 332252, 2240}, {46, 338209, 8}, {108, 339851, 4002}, {147, 338557, 992}};
    for (const auto& r : rows) {
        const std::optional<ForwardEntry> f = objForwardEntry(r.slot);
        ASSERT_TRUE(f) << r.slot;
        EXPECT_EQ(f->functionId, r.functionId);
        EXPECT_EQ(f->size, r.size);
        EXPECT_EQ(std::uint32_t(f->size), findTraderFunctionBySlot(r.slot)->pluginRecordSize);
    }
    // Slot 19 has no forward entry, so its lookup yields an empty optional.
    EXPECT_FALSE(objForwardEntry(19));
}

// The plug-ins never get bytes past the record the counter sent: slot 46
// forwards exactly its 8 bytes.
TEST(ProxyClients, ForwardedRecordsAreCopiedWithinTheirSize) {
    QByteArray got;
    ObjModePorts p;
    p.forward = [&](const session::PluginPacket& packet) { got = packet.record; };
    // A proxy-client object with an empty password is enough here, because the callback is driven
    // directly and the object is never connected.
    CObjMode obj(CObjMode::Role::ProxyClient, QStringLiteral("9001"), QByteArray(), p);
    // Bytes after the record are 0x7f: a 40-byte forward would carry them.
    QByteArray buffer(48, '\x7f');
    // Sets the record bytes to 1..8, so the expected forward is exactly buffer.left(8).
    for (int i = 0; i < 8; ++i) buffer[i] = char(i + 1);
    TRspInfo info{};
    obj.OnRspFunc338209(buffer.constData(), &info, 0, true);
    EXPECT_EQ(got, buffer.left(8));
}

TEST(ConditionChannel, RequestsWithoutAChannelGetAnErrorAnswer) {
    // A default-constructed channel has no holder, so it is not available.
    CConditionChannel channel;
    EXPECT_FALSE(channel.Available());
    TRspInfo refusal{};
    const char data[8] = {};
    // The refusal is reported twice, as the return value and in the error info passed in, whose
    // message is checked below; 7 is only the request id.
    EXPECT_EQ(channel.SendRequest(338500, data, sizeof data, 7, &refusal), CConditionChannel::kNoChannelError);
    EXPECT_EQ(unpacked(refusal.ErrorID), CConditionChannel::kNoChannelError);
    EXPECT_EQ(getField(refusal.ErrorMsg), QStringLiteral("指令中台未连接，请求未发送"));
}

// The condition channel logs in with the session's own account, subscribes
// once the login is accepted, carries a plug-in request and brings its answer
// back by request number; without a holder, and after its server went away,
// requests are refused and the reconnect timer is asked for.
TEST(ConditionChannel, LogsInCarriesRequestsAndIsRefusedOnceItsServerIsGone) {
    pravex::test::TempHome home;
    counter::CounterConfig cfg;
    cfg.quoteIntervalMs = 0;
    counter::AccountConfig a;
    a.info.account = QStringLiteral("60001");
    a.info.rights = QStringLiteral("78");
    a.password = QStringLiteral("pw60001");
    cfg.accounts.push_back(a);
    // A simulated counter with one account, 60001, whose password matches the one the channel logs
    // in with below.
    counter::SimulatedCounter server(cfg, home.path(), nullptr, std::nullopt);
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    counter::ScriptedAnswer scripted;
    // Function 338551 is scripted to answer with one 340-byte record of 'c' bytes, which the size
    // and first-byte checks look for.
    scripted.records = {QByteArray(340, 'c')};
    server.trading().scripted().Set(338551, scripted);

    std::mutex m;
    std::vector<session::PluginPacket> got;
    std::atomic<int> reconnects{0};
    ObjModePorts p = ports(&reconnects);
    p.forward = [&](const session::PluginPacket& packet) {
        std::lock_guard lock(m);
        got.push_back(packet);
    };
    CConditionChannel channel(p);
    CConditionChannel::Link link;
    const char data[8] = {};
    TRspInfo refusal{};
    // Before Create there is no holder, so the request is refused and ReConnectConditionObj has
    // nothing to reconnect.
    EXPECT_EQ(channel.SendRequest(338551, data, sizeof data, -1000000, &refusal), CConditionChannel::kNoChannelError);
    EXPECT_FALSE(channel.ReConnectConditionObj(link));  // no holder yet

    // The password is passed already encoded, the same form the proxy-client logins send.
    channel.Create(server.tradeAddress(), QStringLiteral("60001"), encodePassword("pw60001"));
    // With a holder and no connection, ReConnectConditionObj starts connecting and returns true.
    ASSERT_TRUE(channel.ReConnectConditionObj(link));
    // Polls for up to 15 seconds (750 × 20 ms) for the login and subscription to complete.
    for (int i = 0; i < 750 && !channel.Available(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(channel.Available());
    EXPECT_FALSE(channel.ReConnectConditionObj(link));  // connected: nothing to do
    // A single session for the account shows the channel logged in once.
    EXPECT_EQ(server.trading().sessionCount(QStringLiteral("60001")), 1);

    // A return of 0 means the request was sent; its answer is matched below by function id and the
    // negative request id.
    ASSERT_EQ(channel.SendRequest(338551, data, sizeof data, -1000000, &refusal), 0);
    auto answered = [&] {
        std::lock_guard lock(m);
        for (const session::PluginPacket& packet : got)
            if (packet.functionId == 338551 && packet.requestId == -1000000) return true;
        return false;
    };
    for (int i = 0; i < 750 && !answered(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(answered());
    {
        std::lock_guard lock(m);
        ASSERT_EQ(got.size(), 1u);  // the subscription's answer is the channel's own
        EXPECT_TRUE(got[0].isLast);
        // The answer is a reply to a request, marked as last and not as a push.
        EXPECT_FALSE(got[0].push);
        ASSERT_EQ(got[0].record.size(), 340);
        EXPECT_EQ(got[0].record[0], 'c');
    }

    // Stopping the counter drops the link. The poll then waits up to 15 seconds until the channel
    // is unavailable and has asked for the reconnect timer.
    server.stop();
    for (int i = 0; i < 750 && (channel.Available() || reconnects == 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(channel.Available());
    EXPECT_GE(reconnects, 1);
    // Exactly one failure is recorded after the server went away.
    EXPECT_EQ(channel.Obj()->FailCount(), 1);
    EXPECT_EQ(channel.SendRequest(338551, data, sizeof data, -1000001, &refusal), CConditionChannel::kNoChannelError);
    // Destroy removes the holder, so Exists turns false.
    channel.Destroy();
    EXPECT_FALSE(channel.Exists());
}
