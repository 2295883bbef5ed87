// Proxy handshakes against a small loopback proxy that relays to the echo server.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include <QByteArray>
#include <atomic>
#include <thread>

#include "NetTestSupport.h"
#include "TinyProxy.h"
#include "net/Socket.h"

using namespace pravex::net;
using namespace pravex::net::test;

namespace {

// One row of the proxy matrix. name becomes the test suffix, the proxy gets credentials only when
// proxyNeedsAuth is set, and the client offers them only when clientSendsAuth is set, using
// clientPassword as its password.
struct ProxyCase {
    const char* name;
    ProxyKind kind;
    bool proxyNeedsAuth;
    bool clientSendsAuth;
    const char* clientPassword;
    bool expectConnected;
};

class ProxyHandshake : public ::testing::TestWithParam<ProxyCase> {};

}  // namespace

TEST_P(ProxyHandshake, TunnelsToTheServerOrFailsWithProxyReason) {
    const ProxyCase& c = GetParam();
    EchoServer server;
    ASSERT_TRUE(server.start());
    // With an empty user the proxy accepts anyone; otherwise it demands user trader with password
    // s3cret.
    TinyProxy proxy(c.kind, c.proxyNeedsAuth ? "trader" : "", c.proxyNeedsAuth ? "s3cret" : "");

    RecordingClient client;
    ClientConnection conn(&client);
    ClientSettings s;
    s.address = server.address();
    s.proxy.kind = c.kind;
    s.proxy.host = "127.0.0.1";
    s.proxy.port = proxy.port();
    s.proxy.authenticate = c.clientSendsAuth;
    s.proxy.user = "trader";
    s.proxy.password = c.clientPassword;
    s.connectTimeoutMs = 3000;
    conn.start(s);
    // waitConnected returns on either connect or disconnect, so failure cases finish quickly; on a
    // mismatch the streamed text shows the disconnect reason.
    ASSERT_EQ(client.waitConnected(), c.expectConnected) << client.text;
    if (c.expectConnected) {
        // The proxy stores the target before it sends its success reply, so the target is already
        // set by the time the client reports connected.
        EXPECT_EQ(proxy.requestedTarget(), server.address());
        ASSERT_TRUE(conn.send(Frame::request(338301, -1002, "through", 7)));
        ASSERT_TRUE(client.waitFrames(1));
        // Frames are appended on the network thread, so reading them takes the client's mutex.
        std::lock_guard lock(client.m);
        EXPECT_EQ(client.frames[0].requestId, -1002);
        EXPECT_EQ(client.frames[0].record, QByteArray("through"));
    } else {
        EXPECT_EQ(client.reason, ReasonProxyFailed);
        EXPECT_EQ(client.text.find("s3cret"), std::string::npos);  // the password is never in a reason
        // A failed handshake must never reach the echo server.
        EXPECT_EQ(server.accepted, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ProxyHandshake,
    ::testing::Values(ProxyCase{"socks4", ProxyKind::Socks4, false, false, "", true},
                      ProxyCase{"socks4_userid", ProxyKind::Socks4, true, true, "", true},
                      ProxyCase{"socks5", ProxyKind::Socks5, false, false, "", true},
                      ProxyCase{"socks5_auth", ProxyKind::Socks5, true, true, "s3cret", true},
                      ProxyCase{"socks5_wrong_password", ProxyKind::Socks5, true, true, "wrong", false},
                      ProxyCase{"socks5_auth_required", ProxyKind::Socks5, true, false, "", false},
                      ProxyCase{"http", ProxyKind::Http, false, false, "", true},
                      ProxyCase{"http_auth", ProxyKind::Http, true, true, "s3cret", true},
                      ProxyCase{"http_wrong_password", ProxyKind::Http, true, true, "wrong", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Proxy, UnreachableProxyIsAProxyFailure) {
    std::uint16_t port = 0;
    std::string error;
    { Fd probe = listenTcp("127.0.0.1", 0, port, error); }
    RecordingClient client;
    ClientConnection conn(&client);
    ClientSettings s;
    // The port 1 target is never reached, and the failure must be reported as a proxy failure.
    s.address = "127.0.0.1:1";
    s.proxy.kind = ProxyKind::Socks5;
    s.proxy.host = "127.0.0.1";
    s.proxy.port = port;
    conn.start(s);
    ASSERT_TRUE(client.waitDisconnected());
    EXPECT_EQ(client.reason, ReasonProxyFailed);
}

TEST(Proxy, HttpTargetWithLineBreakIsRefusedBeforeSending) {
    TinyProxy proxy(ProxyKind::Http);
    std::string error;
    Fd fd = connectTcp("127.0.0.1", proxy.port(), 3000, error);
    ASSERT_TRUE(fd.valid());
    ProxySettings p;
    p.kind = ProxyKind::Http;
    // The host contains CR LF, which would add a header line to the CONNECT request; the handshake
    // must refuse it with an error that mentions invalid.
    EXPECT_FALSE(proxyHandshake(fd.get(), p, "evil\r\nX-Injected: 1", 80, 1000, error));
    EXPECT_NE(error.find("invalid"), std::string::npos);
}

TEST(Proxy, TypeNumbersOfTheSettingsMapToKinds) {
    // The numeric setting types 0, 1 and 2 map to the three kinds, and an unknown value such as 7
    // maps to None.
    EXPECT_EQ(proxyKindFromType(0), ProxyKind::Socks4);
    EXPECT_EQ(proxyKindFromType(1), ProxyKind::Socks5);
    EXPECT_EQ(proxyKindFromType(2), ProxyKind::Http);
    EXPECT_EQ(proxyKindFromType(7), ProxyKind::None);
}
