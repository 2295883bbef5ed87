// The order links' poll that looks again after activity: whatever becomes
// ready is still reported, a time-out is still kept, and a zero time-out
// never looks again.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "net/BriefSpin.h"

using namespace pravex::net;
using namespace std::chrono_literals;

namespace {

struct Pipe {
    Pipe() { EXPECT_EQ(::pipe(fds), 0); }
    ~Pipe() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    void put() { ASSERT_EQ(::write(fds[1], "x", 1), 1); }
    void take() {
        char c;
        ASSERT_EQ(::read(fds[0], &c, 1), 1);
    }
    int fds[2];
};

}  // namespace

TEST(BriefSpin, ReadinessAndTimeOutsAreThoseOfPoll) {
    struct Case {
        const char* name;
        std::chrono::microseconds window;
        std::chrono::microseconds writeAfter;  // negative: nothing is written
        int timeoutMs;
        int expected;
    };
    const Case cases[] = {
        {"no window, nothing comes", 0us, -1us, 20, 0},
        {"nothing comes: looks, then sleeps out its time-out", 100us, -1us, 20, 0},
        {"input during the window", 5000us, 50us, -1, 1},
        {"input after the window: the sleep wakes for it", 100us, 20000us, -1, 1},
        {"a zero time-out returns at once, even inside the window", 2000000us, 200000us, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pipe pipe;
        BriefSpin spin(c.window);
        // Activity first, so the window is open for the call under test.
        pipe.put();
        pollfd first{pipe.fds[0], POLLIN, 0};
        ASSERT_EQ(spin.poll(&first, 1, -1), 1);
        pipe.take();

        std::thread writer;
        if (c.writeAfter >= 0us)
            writer = std::thread([&] {
                std::this_thread::sleep_for(c.writeAfter);
                pipe.put();
            });
        pollfd p{pipe.fds[0], POLLIN, 0};
        const int r = spin.poll(&p, 1, c.timeoutMs);
        EXPECT_EQ(r, c.expected);
        if (c.expected == 1) EXPECT_TRUE(p.revents & POLLIN);
        if (writer.joinable()) writer.join();
    }
}

TEST(BriefSpin, AClosedPeerIsReportedInsideTheWindow) {
    Pipe pipe;
    BriefSpin spin(1000000us);
    pipe.put();
    pollfd first{pipe.fds[0], POLLIN, 0};
    ASSERT_EQ(spin.poll(&first, 1, -1), 1);
    pipe.take();
    ::close(pipe.fds[1]);
    pipe.fds[1] = ::dup(pipe.fds[0]);  // keeps the destructor's close harmless
    pollfd p{pipe.fds[0], POLLIN, 0};
    EXPECT_EQ(spin.poll(&p, 1, -1), 1);
    EXPECT_TRUE(p.revents & POLLHUP);
}
