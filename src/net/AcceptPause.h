#pragma once
// Accepting while the process (or the system) has no file left: accept()
// fails at once and the connection stays in the backlog, so a listener polled
// again at once would spin a core until some connection closes. AcceptPause
// holds accepting back for a short while, or until a connection of the server
// ends, and reports each shortage once. Used by one thread (the accepting one).
#include <cstdint>

namespace pravex::net {

class AcceptPause {
public:
    static constexpr int kPauseMs = 250;

    // After accept() failed with `error` (an errno value): true, and accepting
    // paused, when the failure was a lack of files or memory. `server` names
    // the listener in the one warning written per shortage.
    bool acceptFailed(int error, const char* server, std::int64_t nowMs);
    // A connection was accepted: the shortage is over.
    void accepted() { reported_ = false; }
    // A connection ended: a file came free, accept again at once.
    void connectionEnded() { until_ = 0; }

    bool paused(std::int64_t nowMs) const { return until_ > nowMs; }
    // Milliseconds until the pause ends; -1 when not paused.
    int waitMs(std::int64_t nowMs) const { return paused(nowMs) ? int(until_ - nowMs) : -1; }

private:
    std::int64_t until_ = 0;
    bool reported_ = false;
};

}  // namespace pravex::net
