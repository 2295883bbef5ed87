/*
 * Implements the application facade. Construction creates the dated application log under the home
 * directory, installs it process-wide, and registers this object as the instance if none is
 * registered. The destructor unregisters it and uninstalls the log only while it is still the
 * installed one. Exchange time, security-level filling and key reading run inside logsys::guarded,
 * tagged with class and method names.
 */
#include "app/nexImpl.h"

#include <atomic>

#include "app/CommKey.h"
#include "app/ConditionFuncIds.h"
#include "logsys/AppLog.h"
#include "logsys/DailyPath.h"

namespace pravex::app {
namespace {

std::atomic<TnexImpl*> instance{nullptr};

LogSysPtr createLogSys(const QString& path) {
    ILogSys* log = nullptr;
    // A nonzero return code means failure and yields an empty pointer, which createLog then
    // reports.
    if (CreateLogSys(path.toUtf8().constData(), 0, &log) != 0) return {};
    return LogSysPtr(log);
}

}  // namespace

TnexImpl::TnexImpl(NexOptions options)
    : options_(std::move(options)),
      clock_(options_.clock ? *options_.clock : SystemClock::instance()),
      exchanges_(clock_) {
    logsys::guarded("TnexImpl", "Create", [&] { createLog(); });
    TnexImpl* expected = nullptr;
    // Only the first live instance registers; a second one leaves Instance() pointing at the
    // first.
    instance.compare_exchange_strong(expected, this);
}

TnexImpl::~TnexImpl() {
    TnexImpl* self = this;
    // Clears the registration only when it points at this object.
    instance.compare_exchange_strong(self, nullptr);
    if (!log_) return;
    log_->Flush();
    // Uninstalled only while it is still this object's log, so a log installed elsewhere
    // afterwards stays in place.
    if (logsys::applicationLog().get() == log_.get()) logsys::setApplicationLog(nullptr);
}

TnexImpl* TnexImpl::Instance() { return instance.load(); }

void TnexImpl::createLog() {
    // The file name takes the injected clock's date at creation, so a process that runs past
    // midnight keeps writing to the first day's file.
    logPath_ = logsys::appLogPath(options_.homeDir, clock_.now().date());
    log_ = options_.createLog ? options_.createLog(logPath_) : createLogSys(logPath_);
    if (!log_) {
        logsys::logLine(("cannot create the application log " + logPath_).toUtf8().constData(), 1);
        return;
    }
    // Debug applies the configured level with mode 0; otherwise level 3 and mode 1 are fixed
    // regardless of LogLevel.
    if (options_.Debug) {
        log_->SetLevel(options_.LogLevel);
        log_->SetMode(0);
    } else {
        log_->SetLevel(3);
        log_->SetMode(1);
    }
    logsys::setApplicationLog(log_.get());
}

void TnexImpl::WriteLog(const QString& text, int level) const {
    const QByteArray utf8 = text.toUtf8();
    if (log_) {
        log_->WriteLog(utf8.constData(), level, 1, 0, 0);
    } else {
        // Without a created log, text still reaches the process-wide log line output.
        logsys::logLine(utf8.constData(), level);
    }
}

double TnexImpl::GetExchangeTime(const QString& code) const {
    return logsys::guarded("TnexImpl", "GetExchangeTime", [&] { return exchanges_.GetExchangeTime(code); });
}

bool TnexImpl::IsConditionFuncId(int funcId) const {
    return app::IsConditionFuncId(options_.ConditionAdress, funcId);
}

void TnexImpl::InitSafeLevelInfo(const QString& account, const QString& password, const SiteSecurity& tradeSite,
                                 const SiteSecurity& mdSite) {
    logsys::guarded("TnexImpl", "InitSafeLevelInfo",
                    [&] { app::InitSafeLevelInfo(safeLevels_, account, password, tradeSite, mdSite); });
}

}  // namespace pravex::app

namespace pravex::app {

const QString& TnexImpl::ReadCommKey() {
    commKey_ = logsys::guarded("TfrmMain", "ReadEKey", [&] { return app::ReadCommKey(options_.homeDir); });
    return commKey_;
}

}  // namespace pravex::app
