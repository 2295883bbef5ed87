#pragma once
// poll() that looks again for a short while before it sleeps, right after
// the thread had something to do. A thread woken from sleep on an idle core
// starts tens of microseconds later than one that is still running, and an
// order crosses several threads, each of which would pay that once. Only the
// order links use it: their traffic is sparse, so the looking costs little,
// while a market-data link's would take the GUI thread's core.
#include <poll.h>
#include <sched.h>

#include <chrono>

namespace pravex::net {

// How long an order link's thread looks again after activity.
inline constexpr std::chrono::microseconds kOrderLinkLookAgain{100};

class BriefSpin {
public:
    explicit BriefSpin(std::chrono::microseconds window) : window_(window) {}

    // Like ::poll(fds, n, timeoutMs); marks activity when something was ready.
    int poll(pollfd* fds, nfds_t n, int timeoutMs) {
        if (timeoutMs != 0 && window_.count() > 0) {
            while (Clock::now() < until_) {
                const int r = ::poll(fds, n, 0);
                if (r != 0) return mark(r);
                sched_yield();  // a thread woken meanwhile gets this core
            }
        }
        return mark(::poll(fds, n, timeoutMs));
    }

private:
    using Clock = std::chrono::steady_clock;
    int mark(int r) {
        if (r > 0) until_ = Clock::now() + window_;
        return r;
    }
    std::chrono::microseconds window_;
    Clock::time_point until_{};
};

}  // namespace pravex::net
