// The stand-alone pravex-counter as its own process: with a small open-file
// limit, once every file is used, its accept loops pause instead of spinning,
// say so once while the shortage lasts, keep serving the connections they have and accept again when
// connections close; killed in the middle of a burst of orders, its database
// holds everything it had answered and pushed.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QSet>
#include <vector>

#include "TraderClient.h"
#include "counter/CounterStore.h"
#include "counter/Instruments.h"
#include "net/Frame.h"
#include "net/FrameDecoder.h"
#include "net/Socket.h"
#include "support/CounterProcess.h"
#include "support/TempHome.h"
#include "vendor/FunctionIds.h"

using namespace pravex;

namespace {

// A blocking loopback connection (or -1).
int connectTo(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval tv{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends a query without a login and reads the answer: any answer shows the
// front serves this connection.
bool answered(int fd, std::int32_t requestId) {
    const QByteArray bytes =
        net::encodeFrame(net::Frame::request(std::uint32_t(FunctionId::FuncTradingaccountQry), requestId, nullptr, 0));
    if (::send(fd, bytes.constData(), std::size_t(bytes.size()), MSG_NOSIGNAL) != bytes.size()) return false;
    net::FrameDecoder decoder;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        if (!decoder.feed(buf, std::size_t(n))) return false;
        if (const std::optional<net::Frame> f = decoder.next())
            return f->kind == net::FrameKind::Answer && f->requestId == requestId;
    }
}

}  // namespace

TEST(CounterProcess, AcceptingPausesWhenFilesRunOutAndServesOn) {
    test::TempHome home;
    test::CounterProcess counter;
    QString error;
    ASSERT_TRUE(counter.start(QStringLiteral(PRAVEX_COUNTER_EXECUTABLE), home.path(), 64, &error)) << error.toStdString();

    const int first = connectTo(counter.tradePort());
    ASSERT_GE(first, 0);
    ASSERT_TRUE(answered(first, 1)) << counter.errorOutput().toStdString();

    // More connections than the counter has files: the kernel completes them
    // into the backlog, the counter cannot take them.
    std::vector<int> flood;
    for (int i = 0; i < 100; ++i)
        if (const int fd = connectTo(counter.tradePort()); fd >= 0) flood.push_back(fd);
    ASSERT_TRUE(counter.waitForErrorOutput("accepting pauses", 20000)) << counter.errorOutput().toStdString();
    EXPECT_TRUE(answered(first, 2)) << "a connection it has is still served";
    EXPECT_EQ(counter.errorOutput().count("FrameServer: cannot accept"), 1) << "said once while it lasts";

    for (int fd : flood) ::close(fd);
    const int late = connectTo(counter.tradePort());
    ASSERT_GE(late, 0);
    EXPECT_TRUE(answered(late, 3)) << "accepting resumed";
    ::close(late);
    ::close(first);
}

// Orders are answered only after their group is committed, so a crash (here
// SIGKILL while thousands of orders are in flight) loses none that a client
// was told of: every answered order and every pushed trade is in the
// database when it is opened again.
TEST(CounterProcess, KilledInTheMiddleOfABurstItsDatabaseHoldsEveryAnsweredOrder) {
    using counter::test::Callback;
    test::TempHome home;
    const QString db = QDir(home.path()).filePath(QStringLiteral("killed.db"));
    auto counter = std::make_unique<test::CounterProcess>();
    counter->setDatabase(db);
    QString error;
    ASSERT_TRUE(counter->start(QStringLiteral(PRAVEX_COUNTER_EXECUTABLE), home.path(), 0, &error)) << error.toStdString();

    counter::test::TraderClient client;
    ASSERT_TRUE(client.connect(QStringLiteral("127.0.0.1:%1").arg(counter->tradePort())));
    CClientLoginRspField login{};
    ASSERT_EQ(client.login(QStringLiteral("100001"), QStringLiteral("demo100001"), &login), 0);
    const counter::InstrumentTable table = counter::InstrumentTable::buildDefault(login.TradeDate);
    const counter::Instrument* inst = nullptr;
    for (const counter::Instrument* i : table.ofKind(counter::InstrumentKind::Future))
        if (!inst && i->downLimit() > 20 * i->tick) inst = i;
    ASSERT_NE(inst, nullptr);

    // Round trips that fill (open at the upper limit, close at the lower),
    // between them orders the exchange refuses for their price: every kind
    // of order the counter answers with a number of its own.
    constexpr int kOrders = 20000;
    for (int n = 0; n < kOrders; ++n) {
        COrderinsertReqField r;
        std::memset(&r, 0, sizeof r);
        setField(r.ContractCode, inst->code);
        r.Hedge = '0';
        r.EntrustAmount = 1;
        switch (n % 4) {
        case 0: r.EntrustBS = '1'; r.EntrustKP = '1'; r.EntrustPrice = inst->upLimit(); break;
        case 2: r.EntrustBS = '2'; r.EntrustKP = '2'; r.EntrustPrice = inst->downLimit(); break;
        default: r.EntrustBS = '1'; r.EntrustKP = '1'; r.EntrustPrice = inst->downLimit() - 10 * inst->tick; break;
        }
        client.api->ReqFuncOrderinsert(&r, n + 1);
    }
    auto answered = [](const std::vector<Callback>& cs) {
        std::size_t n = 0;
        for (const Callback& c : cs) n += c.name == "OnRspFuncOrderinsert";
        return n;
    };
    ASSERT_TRUE(client.spi.waitFor([&](const std::vector<Callback>& cs) { return answered(cs) >= kOrders / 10; }, 60000));
    counter->kill();
    counter.reset();

    QSet<int> answeredOrders, pushedTrades;
    std::size_t answers = 0;
    for (const Callback& c : client.spi.snapshot()) {
        if (c.name == "OnRspFuncOrderinsert") {
            ++answers;
            if (c.error == 0 && c.hasRecord) answeredOrders.insert(c.as<COrderinsertRspField>().EntrustNo);
        } else if (c.name == "OnRtnFuncQhRealPush") {
            pushedTrades.insert(getField(c.as<CQhRealPushField>().RealNo).toInt());
        }
    }
    EXPECT_LT(answers, std::size_t(kOrders)) << "the kill came after the burst, not in it";
    EXPECT_GT(answeredOrders.size(), std::size_t(kOrders / 20));
    EXPECT_FALSE(pushedTrades.isEmpty()) << "no order filled";

    counter::CounterStore store(db);
    QSet<int> storedOrders, storedTrades;
    for (const counter::Order& o : store.loadOrders()) storedOrders.insert(o.orderNo);
    for (const counter::Trade& t : store.loadTrades()) storedTrades.insert(t.tradeId);
    QList<int> lostOrders, lostTrades;
    for (int no : answeredOrders)
        if (!storedOrders.contains(no)) lostOrders << no;
    for (int id : pushedTrades)
        if (!storedTrades.contains(id)) lostTrades << id;
    EXPECT_TRUE(lostOrders.isEmpty()) << lostOrders.size() << " of " << answeredOrders.size() << " answered orders lost";
    EXPECT_TRUE(lostTrades.isEmpty()) << lostTrades.size() << " of " << pushedTrades.size() << " pushed trades lost";
}
