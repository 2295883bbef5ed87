#pragma once
// PageUp/PageDown on the last row of a query grid asks for the next page;
// presses closer than 250 ms to the last accepted one are refused.
#include <cstdint>

namespace pravex::actions {

class PageKeyGate {
public:
    static constexpr std::int64_t kMinGapMs = 250;
    enum class Result { None, NextPage, TooFast };

    // `row` and `lastRow` are grid rows (data from 1); `nowMs` a monotonic time.
    Result Press(bool pageKey, int row, int lastRow, std::int64_t nowMs);

private:
    bool pressed_ = false;
    std::int64_t last_ = 0;
};

}  // namespace pravex::actions
