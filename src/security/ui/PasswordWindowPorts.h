#pragma once
// What the password windows need from the sessions and the main window. The
// change itself blocks until the counter answers, so the windows run it on a
// worker thread behind a modal wait; every other port runs on the GUI thread.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

#include "security/PasswordChangeRules.h"
#include "vendor/KestrinCommon.h"

namespace pravex::security::ui {

enum class BoxIcon { Information, Warning, Error, Question };

struct ChangePassPorts {
    std::function<bool()> TradeConnected;
    // The synchronous change: 1 accepted, 0 refused or no answer (`info`
    // then holds the counter's answer). Runs on a worker thread.
    std::function<int(const QString& account, char type, const QByteArray& encodedOld, const QByteArray& encodedNew,
                      TRspInfo* info)>
        SendChange;
    // The authorization code; 0 when the request went out (the session shows the answer).
    std::function<int(std::int32_t code)> SendAuthorizationCode;
    // The main window's result display. On success with a trade password the
    // session's credentials follow `newPassword` (memory only).
    std::function<void(bool ok, const TRspInfo& info, PasswordKind kind, const QString& newPassword)> ShowResult;
    // The server condition-order plug-in is told of a new trade password (message 3033).
    std::function<void()> TellServerPlugin;
};

}  // namespace pravex::security::ui
