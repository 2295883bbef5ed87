#pragma once
// The time of a window's last query on the monotonic clock, against which
// the next query is checked, so that midnight or a change of the wall clock
// neither blocks a query nor lets one through. GUI thread.
#include <cstdint>

namespace pravex::query {

class LastQuery {
public:
    // True when nothing was recorded since the reset or at least `minMs` passed.
    bool Allows(std::int64_t nowMs, std::int64_t minMs) const { return lastMs_ < 0 || nowMs - lastMs_ >= minMs; }
    void Record(std::int64_t nowMs) { lastMs_ = nowMs; }
    void Reset() { lastMs_ = -1; }  // as when the window is shown

private:
    std::int64_t lastMs_ = -1;
};

}  // namespace pravex::query
