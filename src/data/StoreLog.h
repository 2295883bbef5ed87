#pragma once
// Failure reporting of the store: an exception inside an operation goes to the
// application log with the class and operation names, and the operation
// returns its neutral value instead of letting the failure reach a callback
// or the event loop.
#include <exception>
#include <utility>

#include "logsys/AppLog.h"

namespace pravex::data {

template <class R, class Fn>
R guarded(const char* className, const char* method, R neutral, Fn&& fn) noexcept {
    try {
        return std::forward<Fn>(fn)();
    } catch (const std::exception& e) {
        logsys::logException(e, className, method);
    } catch (...) {
        logsys::logUnknownException(className, method);
    }
    return neutral;
}

}  // namespace pravex::data
