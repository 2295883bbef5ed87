/*
 * Turns SIGTERM, SIGINT and SIGHUP into a callback on the event loop: the handler writes the
 * signal number as one byte into a socket pair, and a notifier on the read end reads it back and
 * calls the callback.
 */
#include "app/ui/TerminationSignals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

#include "logsys/AppLog.h"

namespace pravex::app {
namespace {

// Shared by all instances; -1 means no instance has set up the pair yet.
int signalPipe[2] = {-1, -1};
const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void onSignal(int sig) {
    const unsigned char b = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &b, 1);  // async-signal-safe
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> callback, QObject* parent)
    : QObject(parent), onSignal_(std::move(callback)) {
    // A later instance leaves notifier_ null, so Installed() is false and its destructor touches
    // nothing.
    if (signalPipe[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        signalPipe[0] = signalPipe[1] = -1;
        logsys::logLine("termination signals are not handled: no socket pair", 1);
        return;
    }
    ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        unsigned char b = 0;
        if (::read(signalPipe[0], &b, 1) != 1) return;
        logsys::logLine(("termination signal " + std::to_string(int(b))).c_str(), 1);
        if (onSignal_) logsys::guarded("TfrmMain", "TerminationSignal", [&] { onSignal_(int(b)); });
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : kSignals) ::sigaction(sig, &sa, nullptr);
}

TerminationSignals::~TerminationSignals() {
    if (!notifier_) return;
    for (int sig : kSignals) std::signal(sig, SIG_DFL);
    delete notifier_;
    notifier_ = nullptr;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

}  // namespace pravex::app
