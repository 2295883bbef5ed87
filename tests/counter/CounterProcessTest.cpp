// The stand-alone pravex-counter as its own process with a small open-file
// limit: once every file is used, its accept loops pause instead of spinning,
// say so once while the shortage lasts, keep serving the connections they have and accept again when
// connections close.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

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
