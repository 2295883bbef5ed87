// The exported factory of the logging library.
#include <QString>
#include <cstdio>
#include <exception>

#include "base/Clock.h"
#include "logsys/FileLogSys.h"
#include "vendor/LogSysApi.h"

extern "C" int CreateLogSys(const char* filePath, int reserved, pravex::ILogSys** out) {
    // *out is cleared before the remaining checks, so every failure after a non-null out leaves it
    // null.
    if (!out) return -1;
    *out = nullptr;
    // Return codes: 0 on success, -1 for bad arguments, -2 when the file cannot be opened, -3 when
    // an exception escapes.
    if (!filePath || reserved != 0) return -1;
    try {
        QString error;
        pravex::ILogSys* log =
            pravex::logsys::FileLogSys::open(QString::fromUtf8(filePath), pravex::SystemClock::instance(), &error);
        if (!log) {
            std::fprintf(stderr, "CreateLogSys: %s\n", error.toLocal8Bit().constData());
            return -2;
        }
        *out = log;
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "CreateLogSys: %s\n", e.what());
        return -3;
    }
}
