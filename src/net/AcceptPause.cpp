/*
 * Decides, after a failed accept(), whether the failure is a resource shortage that pauses
 * accepting.
 */
#include "net/AcceptPause.h"

#include <QDebug>
#include <cerrno>
#include <cstring>

namespace pravex::net {

bool AcceptPause::acceptFailed(int error, const char* server, std::int64_t nowMs) {
    if (error != EMFILE && error != ENFILE && error != ENOBUFS && error != ENOMEM) return false;
    // Each such failure restarts the pause: a failure at 1000 ms pauses accepting until 1250.
    until_ = nowMs + kPauseMs;
    if (!reported_) {
        reported_ = true;
        qWarning("%s: cannot accept a connection (%s); accepting pauses until a connection ends", server,
                 std::strerror(error));
    }
    return true;
}

}  // namespace pravex::net
