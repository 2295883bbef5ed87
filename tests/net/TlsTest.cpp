// TLS with a CA generated for the test.
#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "TestCerts.h"
#include "net/Socket.h"
#include "net/Tls.h"

#include <thread>

using namespace pravex::net;
using namespace pravex::net::test;

namespace {

// Each test gets a TLS echo server that presents the generated server certificate. When the
// certificates could not be made, SetUp skips the whole test instead of failing it.
class Tls : public ::testing::Test {
protected:
    void SetUp() override {
        const TestCerts& c = testCerts();
        if (!c.ok()) GTEST_SKIP() << "test certificates unavailable: " << c.error.toStdString();
        TlsSettings s;
        s.certFile = c.serverCert.toStdString();
        s.keyFile = c.serverKey.toStdString();
        std::string error;
        serverCtx = TlsContext::server(s, error);
        ASSERT_TRUE(serverCtx) << error;
        // The server must be running before any client starts, because the tests connect right
        // away.
        ASSERT_TRUE(server.start(serverCtx));
    }

    // Builds a client context that checks the server against the given CA file. A non-empty
    // peerName overrides the name checked against the certificate.
    std::shared_ptr<TlsContext> clientCtx(const QString& ca, const std::string& peerName = {}) {
        TlsSettings s;
        s.caFile = ca.toStdString();
        s.peerName = peerName;
        std::string error;
        auto ctx = TlsContext::client(s, error);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void. A null context still reaches the caller, and the connection attempt
        // then fails there.
        EXPECT_TRUE(ctx) << error;
        return ctx;
    }

    std::shared_ptr<TlsContext> serverCtx;
    EchoServer server{2};
};

}  // namespace

TEST_F(Tls, VerifiedConnectionCarriesFramesBothWays) {
    RecordingClient client;
    ClientConnection conn(&client);
    conn.start(settingsFor(server.address(), clientCtx(testCerts().caFile)));
    ASSERT_TRUE(client.waitConnected()) << client.text;
    // With 200000 bytes the echo reaches the client as two frames. Only the second is flagged
    // last, and it carries the whole record back.
    const std::string big(200000, 'b');  // spans many TLS records
    ASSERT_TRUE(conn.send(Frame::request(338202, 42, big.data(), big.size())));
    ASSERT_TRUE(client.waitFrames(2));
    std::lock_guard lock(client.m);
    EXPECT_EQ(client.frames[0].requestId, 42);
    EXPECT_FALSE(client.frames[0].last);
    EXPECT_TRUE(client.frames[1].last);
    EXPECT_EQ(client.frames[1].record.size(), qsizetype(big.size()));
}

// Both cases get past TCP, fail verification and must end in a disconnect with the TLS reason.
// They never report connected, and the text must mention the certificate.
TEST_F(Tls, CertificateFailuresRefuseTheConnection) {
    struct Case {
        const char* name;
        QString ca;
        std::string peerName;
    } cases[] = {
        {"unknown CA", testCerts().otherCaFile, ""},
        {"wrong host name", testCerts().caFile, "counter.example"},
    };
    for (const Case& c : cases) {
        RecordingClient client;
        ClientConnection conn(&client);
        conn.start(settingsFor(server.address(), clientCtx(c.ca, c.peerName)));
        ASSERT_TRUE(client.waitDisconnected()) << c.name;
        EXPECT_FALSE(client.connected) << c.name;
        EXPECT_EQ(client.reason, ReasonTlsFailed) << c.name;
        EXPECT_NE(client.text.find("certificate"), std::string::npos) << c.name << ": " << client.text;
    }
}

TEST_F(Tls, PlainClientAgainstTlsServerFailsCleanly) {
    RecordingClient client;
    ClientConnection conn(&client);
    // With no TLS context the client speaks plain frames. The TCP connect still succeeds, but the
    // server drops the link, and no frame may come back.
    conn.start(settingsFor(server.address()));
    ASSERT_TRUE(client.waitConnected());
    conn.send(Frame::request(1, 1, "x", 1));
    ASSERT_TRUE(client.waitDisconnected());
    EXPECT_TRUE(client.frames.empty());
}

TEST(TlsSettings, ClientWithoutCaOrWithMissingFilesIsRefused) {
    std::string error;
    // A client context needs a CA file. Empty settings are refused, with an error that names the
    // CA.
    EXPECT_FALSE(TlsContext::client(TlsSettings{}, error));
    EXPECT_NE(error.find("CA"), std::string::npos);
    TlsSettings missing;
    missing.caFile = "/nonexistent/ca.pem";
    EXPECT_FALSE(TlsContext::client(missing, error));
    TlsSettings server;
    server.certFile = "/nonexistent/server.pem";
    EXPECT_FALSE(TlsContext::server(server, error));
}

TEST(TlsSettings, NationalCipherKindsAreRecognised) {
    // Both of these spellings count as a national cipher kind, while the empty string and "ssl" do
    // not.
    EXPECT_TRUE(isNationalCipherKind("gergmssl"));
    EXPECT_TRUE(isNationalCipherKind("XASJGMSSL"));
    EXPECT_FALSE(isNationalCipherKind(""));
    EXPECT_FALSE(isNationalCipherKind("ssl"));
}

TEST(TlsHandshake, StopInterruptsAHandshakeThatNeverCompletes) {
    const TestCerts& certs = testCerts();
    if (!certs.ok()) GTEST_SKIP() << certs.error.toStdString();
    std::uint16_t port = 0;
    std::string error;
    // Port 0 asks for a free port, which listenTcp writes into port. The kernel completes TCP
    // connects into the backlog, so the client's TLS handshake waits for a reply that never comes.
    Fd silent = listenTcp("127.0.0.1", 0, port, error);  // accepts (backlog) but never answers
    ASSERT_TRUE(silent.valid());
    TlsSettings ts;
    ts.caFile = certs.caFile.toStdString();
    ClientSettings s = settingsFor("127.0.0.1:" + std::to_string(port), TlsContext::client(ts, error));
    // The long time-out means only stop can end the handshake within the test's 30-second bound.
    s.connectTimeoutMs = 600000;  // far beyond the test's own time-out
    RecordingClient client;
    ClientConnection conn(&client);
    conn.start(s);
    // Gives the connection thread time to reach the handshake before stop is called.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto before = std::chrono::steady_clock::now();
    conn.stop();  // must not wait for the handshake time-out
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(30));
    // A stopped handshake reports neither connected nor disconnected.
    EXPECT_FALSE(client.connected);
    EXPECT_FALSE(client.disconnected);
}
