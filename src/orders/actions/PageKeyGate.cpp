/*
 * Accepts a page key only on the last data row, and refuses a repeat within kMinGapMs of the last
 * accepted press.
 */
#include "orders/actions/PageKeyGate.h"

namespace pravex::actions {

PageKeyGate::Result PageKeyGate::Press(bool pageKey, int row, int lastRow, std::int64_t nowMs) {
    if (!pageKey || row < 1 || row != lastRow) return Result::None;
    if (pressed_ && nowMs - last_ < kMinGapMs) return Result::TooFast;
    pressed_ = true;
    last_ = nowMs;
    return Result::NextPage;
}

}  // namespace pravex::actions
