#pragma once
// Session state of the main window that other parts read: who is logged in,
// how, and where the account's files live. Owned by the main window; GUI-free.
#include <QString>
#include <QStringList>

#include "vendor/LogSysApi.h"

namespace pravex::app {

struct SessionState {
    QString FundAccount;     // fund account of the logged-in user
    QString ClientName;      // client name from the login answer
    QString LoginAccount;    // account as typed for login
    QString CaptionAccount;  // account shown in captions
    QString UserDir;         // home + trimmed fund account; per-user files
    QString CounterVersion;  // "2.0" switches on the counter-2.0 behaviour
    QString LoginKind;       // login kind character from the login answer
    QString TradeDate;       // YYYYMMDD
    bool LoggedIn = false;      // the login dialog ended with OK
    bool SessionReady = false;  // the login sequence has shown the main window
    bool MaximizedAtExit = false;
    LogSysPtr OrderLog;          // per-user order log
    QStringList AfterLoginSteps; // step codes, consumed by the login sequence

    bool IsCounter20() const { return CounterVersion.trimmed() == QLatin1String("2.0"); }
};

// The step codes of the after-login chain, in order.
QStringList DefaultAfterLoginSteps();

}  // namespace pravex::app
