// Client and server ends of the transport over 127.0.0.1.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "NetTestSupport.h"
#include "net/Socket.h"

using namespace pravex::net;
using namespace pravex::net::test;

TEST(Loopback, AnswersKeepOrderRequestNumbersAndLastFlags) {
    // The test expects the server built with 3 to answer each request with three frames that echo
    // its record.
    EchoServer server(3);
    ASSERT_TRUE(server.start());
    RecordingClient client;
    ClientConnection conn(&client);
    conn.start(settingsFor(server.address()));
    ASSERT_TRUE(client.waitConnected());
    // The edge values zero, negative numbers and INT32_MAX must all come back unchanged through
    // the 32-bit field.
    const std::int32_t ids[] = {0, 1, -1002, 9999, -999999, 2147483647};
    for (std::int32_t id : ids) {
        const std::string rec = "req" + std::to_string(id);
        ASSERT_TRUE(conn.send(Frame::request(338301, id, rec.data(), rec.size())));
    }
    ASSERT_TRUE(client.waitFrames(std::size(ids) * 3));
    // The network thread appends to the frames, so reading them needs client.m.
    std::lock_guard lock(client.m);
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        for (int k = 0; k < 3; ++k) {
            // The answers to request i sit at i*3 to i*3+2, so the order across requests is
            // checked as well.
            const Frame& f = client.frames[i * 3 + k];
            EXPECT_EQ(f.kind, FrameKind::Answer);
            EXPECT_EQ(f.requestId, ids[i]);
            EXPECT_EQ(f.last, k == 2);
            EXPECT_EQ(f.record.toStdString(), "req" + std::to_string(ids[i]));
        }
    }
}

// Four threads send 250 requests each, 1000 in all. The request number is t*1000+i, so 2037
// decodes to thread 2, request 37.
TEST(Loopback, RequestsFromManyThreadsAllArrive) {
    EchoServer server;
    ASSERT_TRUE(server.start());
    RecordingClient client;
    ClientConnection conn(&client);
    conn.start(settingsFor(server.address()));
    ASSERT_TRUE(client.waitConnected());
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t)
        senders.emplace_back([&, t] {
            for (int i = 0; i < 250; ++i) conn.send(Frame::request(1, t * 1000 + i, "x", 1));
        });
    for (auto& s : senders) s.join();
    ASSERT_TRUE(client.waitFrames(1000));
    // Each thread's requests come back in the order that thread sent them.
    std::lock_guard lock(client.m);
    int lastSeen[4] = {-1, -1, -1, -1};
    for (const Frame& f : client.frames) {
        const int t = f.requestId / 1000, i = f.requestId % 1000;
        // Frames from different threads may interleave, but each thread's numbers must rise.
        EXPECT_GT(i, lastSeen[t]);
        lastSeen[t] = i;
    }
}

TEST(Loopback, ServerPushAndBroadcastReachTheClient) {
    EchoServer server;
    ASSERT_TRUE(server.start());
    RecordingClient a, b;
    ClientConnection ca(&a), cb(&b);
    ca.start(settingsFor(server.address()));
    cb.start(settingsFor(server.address()));
    ASSERT_TRUE(a.waitConnected());
    ASSERT_TRUE(b.waitConnected());
    // Both connections must be accepted before the broadcast, or it could reach fewer than 2.
    ASSERT_TRUE(server.waitAccepted(2));
    EXPECT_EQ(server.server.broadcast(Frame::push(620001, "quote", 5)), 2);
    ASSERT_TRUE(a.waitFrames(1));
    ASSERT_TRUE(b.waitFrames(1));
    std::lock_guard lock(a.m);
    EXPECT_EQ(a.frames[0].kind, FrameKind::Push);
    EXPECT_EQ(a.frames[0].functionId, 620001u);
}

// The push is queued before the close, so the client must see the frame, then exactly one
// disconnect caused by the peer. After that, send is refused.
TEST(Loopback, ServerCloseIsReportedOnceAfterPendingFrames) {
    EchoServer server;
    ASSERT_TRUE(server.start());
    RecordingClient client;
    ClientConnection conn(&client);
    conn.start(settingsFor(server.address()));
    ASSERT_TRUE(client.waitConnected());
    ASSERT_TRUE(server.waitAccepted());
    server.server.send(server.lastId, Frame::push(1, "bye", 3));
    server.server.close(server.lastId);
    ASSERT_TRUE(client.waitDisconnected());
    std::lock_guard lock(client.m);
    EXPECT_EQ(client.reason, ReasonClosedByPeer);
    EXPECT_EQ(client.events, (std::vector<std::string>{"connected", "frame", "disconnected"}));
    EXPECT_FALSE(conn.isConnected());
    EXPECT_FALSE(conn.send(Frame::request(1, 1, "x", 1)));
}

TEST(Loopback, ConnectionFailuresGiveReasons) {
    // A port that was free a moment ago: nothing listens there.
    std::uint16_t port = 0;
    std::string error;
    { Fd probe = listenTcp("127.0.0.1", 0, port, error); }
    struct Case {
        std::string address;
        int reason;
    } cases[] = {{"127.0.0.1:" + std::to_string(port), ReasonConnectFailed},
                 {"127.0.0.1", ReasonBadAddress},
                 {"127.0.0.1:99999", ReasonBadAddress},
                 {"", ReasonBadAddress}};
    for (const Case& c : cases) {
        RecordingClient client;
        ClientConnection conn(&client);
        conn.start(settingsFor(c.address));
        ASSERT_TRUE(client.waitDisconnected()) << c.address;
        EXPECT_EQ(client.reason, c.reason) << c.address;
        EXPECT_FALSE(client.text.empty());
        EXPECT_FALSE(client.connected);
    }
}

// A raw listener stands in for the server, so anything can be sent as the peer. The text is not a
// valid frame, and the client must drop the link as malformed.
TEST(Loopback, GarbageFromThePeerDisconnectsWithMalformedReason) {
    std::uint16_t port = 0;
    std::string error;
    Fd listener = listenTcp("127.0.0.1", 0, port, error);
    ASSERT_TRUE(listener.valid());
    RecordingClient client;
    ClientConnection conn(&client);
    conn.start(settingsFor("127.0.0.1:" + std::to_string(port)));
    ASSERT_TRUE(waitFd(listener.get(), POLLIN, 5000));
    Fd peer(::accept(listener.get(), nullptr, nullptr));
    ASSERT_TRUE(client.waitConnected());
    const char garbage[] = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
    // sizeof includes the terminating NUL. MSG_NOSIGNAL keeps a closed socket from raising
    // SIGPIPE.
    ASSERT_EQ(::send(peer.get(), garbage, sizeof garbage, MSG_NOSIGNAL), ssize_t(sizeof garbage));
    ASSERT_TRUE(client.waitDisconnected());
    EXPECT_EQ(client.reason, ReasonMalformedFrame);
}

// A raw socket sends 100 0xff bytes. The server must close it, hold no connections, and hand no
// request to its handler.
TEST(Loopback, ServerDropsAClientThatSendsGarbage) {
    EchoServer server;
    ASSERT_TRUE(server.start());
    std::string error;
    Fd raw = connectTcp("127.0.0.1", server.server.port(), 5000, error);
    ASSERT_TRUE(raw.valid());
    ASSERT_TRUE(server.waitAccepted());
    std::string junk(100, '\xff');
    ASSERT_TRUE(sendAll(raw.get(), junk.data(), junk.size(), 5000, error));
    ASSERT_TRUE(server.waitClosed());
    EXPECT_EQ(server.server.connectionCount(), 0);
    EXPECT_EQ(server.requests, 0);
}

// stopped is set only after stop() returns, so any hook call that sees it is a late callback. The
// 50 ms sleep gives stragglers a chance to show up.
TEST(Loopback, StopFromAnotherThreadEndsCallbacksBeforeReturning) {
    EchoServer server;
    ASSERT_TRUE(server.start());
    RecordingClient client;
    std::atomic<bool> stopped{false};
    std::atomic<int> lateCalls{0};
    client.onFrameHook = [&](Frame&) {
        if (stopped) ++lateCalls;
    };
    auto conn = std::make_unique<ClientConnection>(&client);
    conn->start(settingsFor(server.address()));
    ASSERT_TRUE(client.waitConnected());
    for (int i = 0; i < 200; ++i) conn->send(Frame::request(1, i, "x", 1));
    conn->stop();
    stopped = true;
    conn.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(lateCalls, 0);
    EXPECT_FALSE(client.disconnected);  // a deliberate stop is not reported as a failure
}

// The handler deletes the connection through stopFromHandler on the answer to request 5.
// callsAfter counts any later answer that still reaches the hook, and it must stay zero.
TEST(Loopback, DestroyingTheConnectionFromItsOwnCallbackDoesNotDeadlock) {
    EchoServer server;
    ASSERT_TRUE(server.start());
    RecordingClient client;
    std::mutex m;
    std::condition_variable cv;
    bool finished = false;
    bool allSent = false;
    int callsAfter = 0;
    ClientConnection* conn = new ClientConnection(&client);
    client.onFrameHook = [&](Frame& f) {
        if (f.requestId == 5) {
            // The test thread must be done with the connection before the
            // handler frees it; the answers to the later requests are then
            // in flight while the connection stops.
            ASSERT_TRUE(waitUntil(m, cv, [&] { return allSent; }));
            conn->stopFromHandler([&, c = conn] {
                delete c;  // frees the connection on its own thread
                std::lock_guard lock(m);
                finished = true;
                cv.notify_all();
            });
        } else if (f.requestId > 5) {
            ++callsAfter;
        }
    };
    conn->start(settingsFor(server.address()));
    ASSERT_TRUE(client.waitConnected());
    for (int i = 0; i < 20; ++i) conn->send(Frame::request(1, i, "x", 1));
    {
        std::lock_guard lock(m);
        allSent = true;
        cv.notify_all();
    }
    ASSERT_TRUE(waitUntil(m, cv, [&] { return finished; }));
    EXPECT_EQ(callsAfter, 0);
    // The server must see the connection close once the handler has freed it.
    EXPECT_TRUE(server.waitClosed());
}

// Stopping the server must end the client's connection with a reason.
TEST(Loopback, ServerStopEndsConnections) {
    auto server = std::make_unique<EchoServer>();
    ASSERT_TRUE(server->start());
    RecordingClient client;
    ClientConnection conn(&client);
    conn.start(settingsFor(server->address()));
    ASSERT_TRUE(client.waitConnected());
    server->server.stop();
    ASSERT_TRUE(client.waitDisconnected());
    // An orderly close or a reset, depending on what was still in flight.
    EXPECT_TRUE(client.reason == ReasonClosedByPeer || client.reason == ReasonReadFailed) << client.reason;
}

// close() waits until the network thread has delivered the disconnect with ReasonClosed, so the
// state is checked straight after it returns.
TEST(Loopback, CloseReportsReasonZeroOnTheNetworkThreadBeforeReturning) {
    EchoServer server;
    ASSERT_TRUE(server.start());
    RecordingClient client;
    ClientConnection conn(&client);
    conn.start(settingsFor(server.address()));
    ASSERT_TRUE(client.waitConnected());
    conn.close();
    {
        std::lock_guard lock(client.m);  // already delivered: close() waited for it
        EXPECT_TRUE(client.disconnected);
        EXPECT_EQ(client.reason, ReasonClosed);
    }
    EXPECT_FALSE(conn.isConnected());
}

// The hook closes the connection on the first answer. The second answer must never be delivered,
// and the disconnect must be the last event.
TEST(Loopback, CloseFromInsideAHandlerDeliversTheFinalCallbackAfterIt) {
    EchoServer server;
    ASSERT_TRUE(server.start());
    RecordingClient client;
    ClientConnection conn(&client);
    client.onFrameHook = [&](Frame&) { conn.close(); };
    conn.start(settingsFor(server.address()));
    ASSERT_TRUE(client.waitConnected());
    conn.send(Frame::request(1, 1, "x", 1));
    conn.send(Frame::request(1, 2, "x", 1));
    ASSERT_TRUE(client.waitDisconnected());
    std::lock_guard lock(client.m);
    EXPECT_EQ(client.reason, ReasonClosed);
    EXPECT_EQ(client.frames.size(), 1u);  // nothing after the close
    EXPECT_EQ(client.events.back(), "disconnected");
}
