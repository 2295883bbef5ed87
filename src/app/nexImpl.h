#pragma once
// TnexImpl, the application facade: one instance per process, reached through
// TnexImpl::Instance(). It owns the application log, the exchange clocks, the
// proxy and security-level records handed to every connection, and (as their
// parts arrive) the site component and the trading and market-data sessions.
#include <QString>
#include <functional>
#include <memory>

#include "app/ExchangeClock.h"
#include "app/SafeLevel.h"
#include "base/Clock.h"
#include "vendor/KestrinCommon.h"
#include "vendor/LogSysApi.h"

namespace pravex::app {

struct NexOptions {
    QString homeDir;          // the program home; the log goes to home/Log
    bool Debug = false;       // Client.ini "Param"/"Debug"
    int LogLevel = 0;         // Client.ini "Param"/"LogLevel"
    QString ConditionAdress;  // Client.ini "Param"/"ConditionAdress"
    const IClock* clock = nullptr;  // default: the system clock
    // Creates a log on a path; default: CreateLogSys(path, 0).
    std::function<LogSysPtr(const QString& path)> createLog;
};

class TnexImpl {
public:
    // Create: the application log (installed as the process's application
    // log), then the sessions. Failures are logged, never thrown.
    explicit TnexImpl(NexOptions options);
    // Destroy: releases the sessions, then the log.
    ~TnexImpl();
    TnexImpl(const TnexImpl&) = delete;
    TnexImpl& operator=(const TnexImpl&) = delete;

    static TnexImpl* Instance();

    ILogSys* Log() const { return log_.get(); }
    const QString& LogPath() const { return logPath_; }
    void WriteLog(const QString& text, int level) const;

    ExchangeClock& Exchanges() { return exchanges_; }
    double GetExchangeTime(const QString& exchangeCode) const;

    void SetConditionAdress(const QString& address) { options_.ConditionAdress = address; }
    bool IsConditionFuncId(int funcId) const;

    void InitSafeLevelInfo(const QString& account, const QString& password, const SiteSecurity& tradeSite,
                           const SiteSecurity& mdSite);
    SafeLevelSet& SafeLevels() { return safeLevels_; }
    TProxyInfo& ProxyInfo() { return proxy_; }

    int ConditionFailCount = 0;

    // The communication key text of the login-server request (empty when
    // home/EKey.FEM gives none). ReadCommKey reads the key file again.
    const QString& CommKey() const { return commKey_; }
    const QString& ReadCommKey();

private:
    void createLog();

    NexOptions options_;
    const IClock& clock_;
    LogSysPtr log_;
    QString logPath_;
    ExchangeClock exchanges_;
    SafeLevelSet safeLevels_;
    TProxyInfo proxy_;
    QString commKey_;
};

}  // namespace pravex::app
