/*
 * Opens the dated per-account order log through the vendor log library and sets its level and mode
 * from the debug switch.
 */
#include "app/OrderLog.h"

#include "logsys/AppLog.h"
#include "logsys/DailyPath.h"

namespace pravex::app {

LogSysPtr OpenOrderLog(const QString& userDir, const QDate& day, bool debug, int logLevel) {
    // Without a user directory no path can be formed, so an empty pointer is returned without
    // logging.
    if (userDir.isEmpty()) return {};
    const QString path = logsys::orderLogPath(userDir, day);
    ILogSys* raw = nullptr;
    if (CreateLogSys(path.toUtf8().constData(), 0, &raw) != 0 || !raw) {
        logsys::logLine(("cannot create the order log " + path).toUtf8().constData(), 1);
        return {};
    }
    // Level and mode are set only after the creation call has returned zero and a non-null log.
    LogSysPtr log(raw);
    log->SetLevel(debug ? logLevel : 1);
    log->SetMode(debug ? 0 : 1);
    return log;
}

}  // namespace pravex::app
