/*
 * Keeps one process-wide log pointer behind a mutex. The logging functions copy it under the lock
 * and write through the copy, or, when no log is installed, redact the text and print it to
 * stderr.
 */
#include "logsys/AppLog.h"

#include <string>

#include "logsys/Redactor.h"

#include <cstdio>
#include <mutex>
#include <stdexcept>

namespace pravex::logsys {
namespace {

std::mutex appLogMutex;
LogSysPtr appLog;

}  // namespace

void setApplicationLog(ILogSys* log) {
    // The extra reference is taken before the pointer is stored, so the installed log is held on
    // top of the caller's own reference.
    if (log) log->AddRef();
    LogSysPtr next(log);
    LogSysPtr previous;
    {
        std::lock_guard lock(appLogMutex);
        previous = std::move(appLog);
        appLog = std::move(next);
    }
    // `previous` is released here, outside the lock.
}

LogSysPtr applicationLog() {
    std::lock_guard lock(appLogMutex);
    return appLog;
}

void logLine(const char* text, int level) {
    // The log is used through the copy taken under the lock, so the mutex is not held during the
    // write.
    if (LogSysPtr log = applicationLog()) {
        log->WriteLog(text, level, 1, 0, 0);
        return;
    }
    std::string line = text ? text : "(null)";
    redact(line);
    std::fprintf(stderr, "[%d] %s\n", level, line.c_str());
}

void logException(const std::exception& error, const char* className, const char* methodName) {
    if (LogSysPtr log = applicationLog()) {
        log->WriteException(error, className, methodName);
        return;
    }
    std::string line = error.what();
    redact(line);
    std::fprintf(stderr, "[E] %s.%s: %s\n", className ? className : "?", methodName ? methodName : "?", line.c_str());
}

void logUnknownException(const char* className, const char* methodName) {
    // Wrapped in a std::runtime_error so it takes the same log-or-stderr path as other failures.
    logException(std::runtime_error("unknown exception"), className, methodName);
}

}  // namespace pravex::logsys
