#pragma once
// The process-wide application log and the program's failure convention.
//
// Boundaries (slots, timers, callbacks, thread entries) run their work through
// guarded(): an exception is written to the application log with the class
// and method names and the caller gets the neutral value of its result type.
// Without an application log the failure goes to stderr, so nothing is lost
// silently.
#include <exception>
#include <type_traits>
#include <utility>

#include "vendor/LogSysApi.h"

namespace pravex::logsys {

// Installs the application log (one extra reference is held); null removes it.
void setApplicationLog(ILogSys* log);
// A reference to the application log, or an empty pointer.
LogSysPtr applicationLog();

// Writes a level-1..6 line to the application log (stderr when there is none).
void logLine(const char* text, int level);
// Writes a failure with class and method names to the application log.
void logException(const std::exception& error, const char* className, const char* methodName);
// The same for exceptions that are not std::exception.
void logUnknownException(const char* className, const char* methodName);

// Runs `work`; on an exception logs it and returns the neutral value
// (0, false, empty, or nothing).
template <class Work>
auto guarded(const char* className, const char* methodName, Work&& work) -> std::invoke_result_t<Work> {
    using Result = std::invoke_result_t<Work>;
    try {
        return std::forward<Work>(work)();
    } catch (const std::exception& e) {
        logException(e, className, methodName);
    } catch (...) {
        // An exception escaping a slot or a thread entry would end the process.
        logUnknownException(className, methodName);
    }
    if constexpr (!std::is_void_v<Result>) return Result{};
}

}  // namespace pravex::logsys
