#pragma once
// SIGTERM, SIGINT and SIGHUP end the program through the shutdown routine
// (log out, save, flush) instead of killing it mid-write. The signal handler
// only writes to a pipe; the callback runs on the GUI thread.
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace pravex::app {

class TerminationSignals : public QObject {
public:
    // One instance per process; later instances do nothing.
    explicit TerminationSignals(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
    ~TerminationSignals() override;
    bool Installed() const { return notifier_ != nullptr; }

private:
    std::function<void(int)> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace pravex::app
