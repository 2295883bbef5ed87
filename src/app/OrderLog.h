#pragma once
// The per-account order log (Log/MyEntrust_YYYYMMDD.log below UserDir),
// opened by the login sequence once UserDir is known.
#include <QDate>
#include <QString>

#include "vendor/LogSysApi.h"

namespace pravex::app {

// Debug on: level LogLevel, mode 0; otherwise level 1, mode 1. Empty when
// the log cannot be created (the reason goes to the application log).
LogSysPtr OpenOrderLog(const QString& userDir, const QDate& day, bool debug, int logLevel);

}  // namespace pravex::app
